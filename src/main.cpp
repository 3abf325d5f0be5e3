// The entry point: with --report the command-line mode, without it the interactive dialogue on
// the terminal; given --diagram, the dialogue redraws that diagram after every report it shows.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "app/diagram_file.hpp"
#include "cli/batch_mode.hpp"
#include "cli/command_line.hpp"
#include "cli/diagram_output.hpp"
#include "cli/standard_output.hpp"
#include "console/console.hpp"
#include "console/escaped_text.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "driver/read_back_save.hpp"
#include "driver/report_listener.hpp"
#include "files/output_path.hpp"
#include "terminal/terminal.hpp"

namespace {

constexpr int STATUS_NO_TERMINAL = 2;
constexpr int STATUS_INTERNAL_FAULT = 70;

// "heatbal: " and the message, escaped (it may name a file), on standard error.
void report_message(const char* message) {
  std::cerr << "heatbal: " << heatbal::escape_control_characters(message) << '\n' << std::flush;
}

// Redraws the diagram after every report the dialogue shows. A failure to write it does not
// stop the dialogue: the first one is kept and told when the terminal is the shell's again.
class DiagramOnEveryReport final : public heatbal::ReportListener {
 public:
  DiagramOnEveryReport(const heatbal::DiagramFileWriter& writer, const heatbal::Program& program)
      : writer_(writer), program_(program) {}

  void report_shown(const heatbal::PlantModel& plant) override { write(plant, std::nullopt); }

  void optimized_report_shown(const heatbal::PlantModel& start,
                              const heatbal::PlantModel& final) override {
    write(final, heatbal::optimized_stamp(heatbal::document::document_from_fits(start),
                                          heatbal::document::document_from_fits(final)));
  }

  const std::optional<std::string>& failure() const { return failure_; }

 private:
  // The diagram with the form's title, and the stamp after the optimizer's search.
  void write(const heatbal::PlantModel& plant,
             std::optional<heatbal::diagram::OptimizedStamp> stamp) {
    // The screen file named at the title screen is known only now: it is never drawn over.
    if (heatbal::FileIdentity(writer_.request().file) ==
        heatbal::FileIdentity(program_.screen_file)) {
      if (!failure_)
        failure_ = "cannot write " + writer_.request().file + ": it is the screen file";
      return;
    }
    try {
      heatbal::write_diagram(writer_, heatbal::document::document_from_fits(plant),
                             program_.screen_file,
                             {heatbal::form_title(program_.form), {}, {}, stamp});
    } catch (const heatbal::DiagramFileError& error) {
      if (!failure_) failure_ = error.what();
    }
  }

  const heatbal::DiagramFileWriter& writer_;
  const heatbal::Program& program_;
  std::optional<std::string> failure_;
};

int run_interactive(const heatbal::DialogueOptions& options,
                    const std::optional<heatbal::DiagramRequest>& diagram) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("heatbal: standard input and output must be a terminal (or give --report FILE)\n",
               stderr);
    return STATUS_NO_TERMINAL;
  }
  // A diagram that cannot be drawn or written is told before the terminal is taken.
  std::optional<heatbal::DiagramFileWriter> writer;
  if (diagram) {
    try {
      writer.emplace(*diagram);
      writer->check_writable();
    } catch (const heatbal::DiagramFileError& error) {
      report_message(error.what());
      return heatbal::EXIT_RUN_TIME_ERROR;
    }
  }
  try {
    heatbal::Terminal terminal;
    heatbal::Console console(terminal);
    heatbal::Program program(console);
    std::optional<DiagramOnEveryReport> redraw;
    if (writer) program.report_listener = &redraw.emplace(*writer, program);
    std::optional<heatbal::ReadBackSave> save;
    if (!options.save_file.empty()) program.read_back_save = &save.emplace(options.save_file);
    try {
      int status = heatbal::run_dialogue(program, options);
      terminal.restore();
      // The last screen stays readable above the shell prompt, also where the terminal showed
      // the program on its alternate screen.
      std::fputs(heatbal::screen_text_for_shell(console.screen()).c_str(), stdout);
      if (redraw && redraw->failure()) {
        report_message(redraw->failure()->c_str());
        if (status == 0) status = heatbal::EXIT_RUN_TIME_ERROR;
      }
      return status;
    } catch (const heatbal::TerminalInterrupt& interrupt) {
      return interrupt.exit_status();
    }
  } catch (const heatbal::TerminalUnavailable& unusable) {
    report_message(unusable.what());
    return STATUS_NO_TERMINAL;
  } catch (const std::exception& fault) {
    // The terminal was restored while the stack unwound.
    report_message(fault.what());
    return STATUS_INTERNAL_FAULT;
  }
}

int run(int argc, char** argv) {
  const heatbal::CommandLine command_line =
      heatbal::parse_command_line(argc, argv, std::cout, std::cerr);
  if (command_line.exit_status) {
    // Help and version text that could not be written is a failure like any other output.
    if (!std::cout.flush()) {
      std::cerr << "heatbal: cannot write the output\n";
      return heatbal::EXIT_RUN_TIME_ERROR;
    }
    return *command_line.exit_status;
  }
  if (command_line.batch) {
    if (const std::optional<int> status =
            heatbal::run_study_or_save(*command_line.batch, std::cout, std::cerr)) {
      return *status;
    }
    const heatbal::BatchResult result = heatbal::run_batch(*command_line.batch, std::cerr);
    if (result.status != heatbal::EXIT_BATCH_OK) return result.status;
    return heatbal::write_output(STDOUT_FILENO, result.output, std::cerr);
  }
  return run_interactive(command_line.dialogue, command_line.interactive_diagram);
}

}  // namespace

int main(int argc, char** argv) {
  // What escapes here comes from the command line or the batch mode (the interactive program
  // catches its own faults): a message and status 1, as every batch failure.
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("heatbal: out of memory\n", stderr);
  } catch (const std::exception& fault) {
    std::fputs("heatbal: internal fault: ", stderr);
    heatbal::write_escaped(std::cerr, fault.what());
    std::cerr << '\n';
  }
  return heatbal::EXIT_RUN_TIME_ERROR;
}
