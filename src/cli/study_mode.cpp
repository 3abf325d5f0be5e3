#include "cli/study_mode.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

#include "app/batch_json.hpp"
#include "app/classic_study.hpp"
#include "app/diagram_file.hpp"
#include "cli/diagram_output.hpp"
#include "cli/plant_study_mode.hpp"
#include "cli/standard_output.hpp"
#include "cli/study_end.hpp"
#include "cli/study_files.hpp"
#include "cli/study_input.hpp"
#include "cli/study_signals.hpp"
#include "cli/study_workbook.hpp"
#include "cli/sweep_chart_file.hpp"
#include "console/escaped_text.hpp"
#include "form/screen_file.hpp"
#include "heatbal/run_time_error.hpp"
#include "study/csv_records.hpp"
#include "study/row_sinks.hpp"
#include "study/study_progress.hpp"

namespace heatbal {

namespace {

int default_jobs() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// How long a stop signal waits for a block being written to be written whole (a pipe whose
// reader has stopped reading may hold it forever).
constexpr std::chrono::seconds WAIT_FOR_BLOCK_ON_SIGNAL{2};

// Rows of a regular file counted ahead, for the progress line's time left (a pipe or a device
// can be read only once, or never ends).
std::optional<std::int64_t> case_file_rows(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  try {
    CsvRecords records(file);
    std::int64_t count = -1;  // the header is no case
    while (records.next()) ++count;
    return std::max<std::int64_t>(count, 0);
  } catch (const CsvReadError&) {
    return std::nullopt;
  }
}

// The progress line drawn while `lock` is held: the thread that takes the stop signals blanks
// it under the same lock.
class LockedProgress : public StudyProgress {
 public:
  LockedProgress(TerminalProgress& progress, std::timed_mutex& lock)
      : progress_(progress), lock_(lock) {}
  void cases_done(std::int64_t done) override {
    const std::lock_guard held(lock_);
    progress_.cases_done(done);
  }
  void finished() override {
    const std::lock_guard held(lock_);
    progress_.finished();
  }

 private:
  TerminalProgress& progress_;
  std::timed_mutex& lock_;
};

}  // namespace

StudyStreams study_streams(std::ostream& out, std::ostream& err) {
  const bool standard = &out == &std::cout && &err == &std::cerr;
  StudyStreams streams{std::cin, out, err, &out == &std::cout && isatty(STDOUT_FILENO) != 0,
                       &err == &std::cerr && isatty(STDERR_FILENO) != 0};
  if (standard) {
    streams.in_descriptor = STDIN_FILENO;
    streams.out_descriptor = STDOUT_FILENO;
    streams.watch_signals = true;
  }
  return streams;
}

int run_study_mode(const BatchOptions& options, const StudyStreams& streams) {
  if (options.is_plant_file()) return run_plant_study_mode(options, streams);
  const StudyOptions& study = options.study;
  const std::string& file = options.report_file;
  std::ostream& err = streams.err;

  app::ClassicStudyRequest request;
  request.file = file;
  try {
    request.form = read_screen_form(read_screen_file_bytes(file));
    if (const auto outside = first_setting_outside_form(request.form, options.settings)) {
      report_usage_error(
          err, app::not_a_field_message("--set", outside->field, file, request.form.field_count));
      return EXIT_USAGE_ERROR;
    }
    apply_field_settings(request.form, options.settings);
  } catch (const RunTimeError& error) {
    err << "heatbal: " << escape_control_characters(file) << ": " << error.report_line() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  // The case's diagram is titled as the form is (the request keeps the form itself).
  const std::string title = form_title(request.form);

  // The case file's stream: standard input read straight from its descriptor, or the file.
  CaseFileInput case_file;
  const std::string cases_name = study.cases_file.value_or("");
  if (study.cases_file) {
    if (!open_case_file(cases_name, streams.in, streams.in_descriptor, case_file, err)) {
      return EXIT_RUN_TIME_ERROR;
    }
    request.case_file = case_file.in;
    request.case_file_name = cases_name;
  } else {
    request.sweeps = study.sweeps;
  }
  request.optimize = options.optimize;
  // --steam compare does not take a study: the command line refuses it.
  request.steam = options.steam == SteamChoice::if97 ? SteamModel::if97 : SteamModel::fits;
  request.columns = study.columns;
  request.format =
      study.format.value_or(streams.out_is_terminal ? OutputFormat::text : OutputFormat::csv);
  request.balance_json = [](const document::BalanceDocument& balance) {
    return balance_json(balance).dump();
  };
  request.jobs = study.jobs.value_or(default_jobs());
  request.sweep_chart = !study.sweep_chart.empty();
  if (options.diagram) request.diagram_case = study.diagram_case;

  auto prepared = app::ClassicStudy::prepare(std::move(request));
  if (const auto* refused = std::get_if<app::StudyOutcome>(&prepared)) {
    return report_study_end(*refused, err);
  }
  app::ClassicStudy& classic_study = std::get<app::ClassicStudy>(prepared);

  // Held while a block of rows is written and while the progress line is drawn.
  std::timed_mutex output_lock;
  std::unique_ptr<TerminalProgress> progress;
  std::unique_ptr<LockedProgress> locked_progress;
  if (streams.err_is_terminal) {
    std::optional<std::int64_t> total = classic_study.case_count();
    if (!total && study.cases_file && cases_name != "-") total = case_file_rows(cases_name);
    progress = std::make_unique<TerminalProgress>(err, total);
    locked_progress = std::make_unique<LockedProgress>(*progress, output_lock);
  }
  const auto hide_progress = [&] {
    if (!progress) return;
    const std::lock_guard held(output_lock);
    progress->hide();
  };
  std::unique_ptr<BlockRowSink> rows;
  if (streams.out_descriptor >= 0) {
    rows = std::make_unique<DescriptorRowSink>(streams.out_descriptor, &output_lock);
  } else {
    rows = std::make_unique<StreamRowSink>(streams.out);
  }
  // Rows to the terminal that shows the progress line: the line is blanked before a block is
  // written and drawn again with the next update.
  if (progress && streams.out_is_terminal) rows->before_block = hide_progress;

  // The workbook, a case's diagram and the sweep chart: what can fail before the rows is
  // checked first.
  StudyFiles files;
  if (!open_study_files(options, classic_study.plan(), file, options.charts.units, files, err)) {
    return EXIT_RUN_TIME_ERROR;
  }
  std::unique_ptr<WorkbookRowSink>& workbook = files.workbook;
  std::optional<SweepChartFile>& chart_file = files.chart_file;
  std::optional<DiagramFileWriter>& diagram_writer = files.diagram_writer;

  // A stop signal ends the study where its output ends on a row: it waits for the block being
  // written, blanks the progress line and ends the process with 128 + the signal's number, the
  // lock still held so that no other block is begun.
  std::optional<StudySignals> signals;
  if (streams.watch_signals) {
    signals.emplace([&output_lock, &progress, &workbook](int signal_number) {
      // Should a stalled reader keep the block from being written, the process ends after the
      // wait all the same.
      static_cast<void>(output_lock.try_lock_for(WAIT_FOR_BLOCK_ON_SIGNAL));
      if (progress) progress->hide();
      if (workbook) std::remove(workbook->temporary_file().c_str());
      std::_Exit(128 + signal_number);
    });
  }

  app::StudyOutcome outcome;
  try {
    outcome = classic_study.run({*rows, workbook.get()}, locked_progress.get());
    if (!outcome.ended_early() && workbook) workbook->finish();
  } catch (const WorkbookError& error) {
    hide_progress();
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  if (outcome.ended_early()) return report_study_end(outcome, err, hide_progress);
  if (chart_file) {
    try {
      chart_file->write(std::move(*outcome.sweep_chart));
    } catch (const ChartFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  if (diagram_writer) {
    if (!outcome.diagram_case) {
      err << "heatbal: " << outcome.no_diagram_case << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    try {
      // Drawn as the single run of the case draws it: with the form's title.
      const diagram::DiagramNotes notes{title, {}, {}, std::nullopt};
      write_diagram(*diagram_writer, outcome.diagram_case->result.balance.document(), file, notes);
    } catch (const DiagramFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  return report_study_end(outcome, err, hide_progress);
}

}  // namespace heatbal
