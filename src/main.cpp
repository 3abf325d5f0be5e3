// The entry point: with arguments the command-line mode, without them the interactive dialogue
// on the terminal.

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "console/console.hpp"
#include "terminal/terminal.hpp"
#include "cli/batch_mode.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"

namespace {

constexpr int STATUS_NO_TERMINAL = 2;
constexpr int STATUS_INTERNAL_FAULT = 70;

int run_interactive() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("heatbal: standard input and output must be a terminal (or give batch arguments)\n",
               stderr);
    return STATUS_NO_TERMINAL;
  }
  try {
    heatbal::Terminal terminal;
    heatbal::Console console(terminal);
    heatbal::Program program(console);
    try {
      const int status = heatbal::run_dialogue(program);
      terminal.restore();
      // The last screen stays readable above the shell prompt, also where the terminal showed
      // the program on its alternate screen.
      std::fputs(heatbal::screen_text_for_shell(console.screen()).c_str(), stdout);
      return status;
    } catch (const heatbal::TerminalInterrupt& interrupt) {
      return interrupt.exit_status();
    }
  } catch (const heatbal::TerminalUnavailable& unusable) {
    std::fprintf(stderr, "heatbal: %s\n", unusable.what());
    return STATUS_NO_TERMINAL;
  } catch (const std::exception& fault) {
    // The terminal was restored while the stack unwound.
    std::fprintf(stderr, "heatbal: %s\n", fault.what());
    return STATUS_INTERNAL_FAULT;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return heatbal::run_batch(argc, argv);
  return run_interactive();
}
