// The entry point: with arguments the command-line mode, without them the interactive dialogue
// on the terminal; given only --diagram (and --units), the dialogue redraws that diagram after
// every report it shows.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "cli/batch_mode.hpp"
#include "cli/batch_options.hpp"
#include "cli/diagram_file.hpp"
#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "driver/report_listener.hpp"
#include "terminal/terminal.hpp"

namespace {

constexpr int STATUS_NO_TERMINAL = 2;
constexpr int STATUS_INTERNAL_FAULT = 70;

// Redraws the diagram after every report the dialogue shows. A failure to write it does not
// stop the dialogue: the first one is kept and told when the terminal is the shell's again.
class DiagramOnEveryReport final : public heatbal::ReportListener {
 public:
  DiagramOnEveryReport(const heatbal::DiagramFileWriter& writer, const heatbal::Program& program)
      : writer_(writer), program_(program) {}

  void report_shown(const heatbal::PlantModel& plant) override {
    try {
      writer_.write(plant, program_.screen_file);
    } catch (const heatbal::DiagramFileError& error) {
      if (!failure_) failure_ = error.what();
    }
  }

  const std::optional<std::string>& failure() const { return failure_; }

 private:
  const heatbal::DiagramFileWriter& writer_;
  const heatbal::Program& program_;
  std::optional<std::string> failure_;
};

int run_interactive(const std::optional<heatbal::DiagramRequest>& diagram) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("heatbal: standard input and output must be a terminal (or give batch arguments)\n",
               stderr);
    return STATUS_NO_TERMINAL;
  }
  std::optional<heatbal::DiagramFileWriter> writer;
  if (diagram) {
    try {
      writer.emplace(*diagram);
      writer->check_writable();
    } catch (const heatbal::DiagramFileError& error) {
      std::fprintf(stderr, "heatbal: %s\n", error.what());
      return heatbal::EXIT_RUN_TIME_ERROR;
    }
  }
  try {
    heatbal::Terminal terminal;
    heatbal::Console console(terminal);
    heatbal::Program program(console);
    std::optional<DiagramOnEveryReport> redraw;
    if (writer) program.report_listener = &redraw.emplace(*writer, program);
    try {
      int status = heatbal::run_dialogue(program);
      terminal.restore();
      // The last screen stays readable above the shell prompt, also where the terminal showed
      // the program on its alternate screen.
      std::fputs(heatbal::screen_text_for_shell(console.screen()).c_str(), stdout);
      if (redraw && redraw->failure()) {
        std::fprintf(stderr, "heatbal: %s\n", redraw->failure()->c_str());
        if (status == 0) status = heatbal::EXIT_RUN_TIME_ERROR;
      }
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
  if (argc == 1) return run_interactive(std::nullopt);
  const heatbal::ParsedCommandLine command_line =
      heatbal::parse_batch_options(argc, argv, std::cout, std::cerr);
  if (command_line.interactive_diagram) return run_interactive(command_line.interactive_diagram);
  if (!command_line.options) return command_line.exit_status;
  return heatbal::run_batch(*command_line.options, std::cout, std::cerr);
}
