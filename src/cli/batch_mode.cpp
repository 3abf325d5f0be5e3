#include "cli/batch_mode.hpp"

#include <new>
#include <optional>
#include <ostream>
#include <string>

#include "app/batch_run.hpp"
#include "cli/command_line.hpp"
#include "cli/run_outputs.hpp"
#include "cli/study_mode.hpp"
#include "console/escaped_text.hpp"

namespace heatbal {

namespace {

// The outcome's files, written each whole in the order of the output table.
std::optional<std::string> write_files(const app::OutputFiles& files) {
  RunOutputs outputs;
  for (const app::OutputFile& file : files.files) outputs.add(file.option, file.file, file.bytes);
  return outputs.write();
}

}  // namespace

BatchResult run_batch(const BatchOptions& options, std::ostream& err) {
  // The file's name is written straight to the stream: after an allocation has failed, the
  // message must not need memory of its own.
  const auto lead = [&] {
    err << "heatbal: ";
    write_escaped(err, options.report_file);
    err << ": ";
  };
  // A handler may itself run out of memory: the outer handlers take that too.
  try {
    // Every output's folder takes a new file, or nothing is calculated.
    if (!options.is_plant_file()) {
      if (const auto problem = output_folders_problem(options.outputs)) {
        err << "heatbal: ";
        write_escaped(err, *problem);
        err << '\n';
        return {EXIT_RUN_TIME_ERROR, {}};
      }
    }
    const app::RunOutcome outcome = app::run(options);
    if (outcome.usage_error) {
      report_usage_error(err, *outcome.usage_error);
      return {EXIT_USAGE_ERROR, {}};
    }
    for (const std::string& message : outcome.messages) err << message << '\n';
    if (!outcome.succeeded()) return {outcome.status, {}};
    // The files are written once the whole run has succeeded, before anything is printed.
    if (const auto problem = write_files(outcome.files)) {
      err << "heatbal: ";
      write_escaped(err, *problem);
      err << '\n';
      return {EXIT_RUN_TIME_ERROR, {}};
    }
    return {EXIT_BATCH_OK, outcome.output};
  } catch (const std::bad_alloc&) {
    lead();
    err << "out of memory\n";
  } catch (const std::exception& fault) {
    lead();
    err << "internal fault: ";
    write_escaped(err, fault.what());
    err << '\n';
  }
  return {EXIT_RUN_TIME_ERROR, {}};
}

std::optional<int> run_study_or_save(const BatchOptions& options, std::ostream& out,
                                     std::ostream& err) {
  if (options.study.is_study()) return run_study_mode(options, study_streams(out, err));
  return std::nullopt;
}

int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const CommandLine command_line = parse_command_line(argc, argv, out, err);
  if (command_line.exit_status) return *command_line.exit_status;
  if (!command_line.batch) {
    report_usage_error(err, "the interactive program needs a terminal; give --report FILE");
    return EXIT_USAGE_ERROR;
  }
  if (const std::optional<int> status = run_study_or_save(*command_line.batch, out, err)) {
    return *status;
  }
  const BatchResult result = run_batch(*command_line.batch, err);
  if (result.status != EXIT_BATCH_OK) return result.status;
  out << result.output << std::flush;
  if (!out) {
    err << "heatbal: cannot write the output\n";
    return EXIT_RUN_TIME_ERROR;
  }
  return EXIT_BATCH_OK;
}

}  // namespace heatbal
