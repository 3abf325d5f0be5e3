#include "cli/study_mode.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/batch_json.hpp"
#include "cli/plant_study_mode.hpp"
#include "cli/sweep_chart_file.hpp"
#include "form/screen_file.hpp"
#include "heatbal/run_time_error.hpp"
#include "study/csv_cases.hpp"
#include "study/row_sinks.hpp"
#include "study/study_progress.hpp"
#include "study/study_runner.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal {

namespace {

std::string not_a_field_message(const char* option, int field, const std::string& file,
                                int field_count) {
  return std::string(option) + ": field " + std::to_string(field) + " is not a field of " + file +
         " (it has fields 1 to " + std::to_string(field_count) + ")";
}

int default_jobs() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Rows of a file counted ahead, for the progress line's time left.
std::optional<std::int64_t> case_file_rows(const std::string& path) {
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

// Rows to a terminal that also shows the progress line: the line is blanked before rows are
// written and drawn again with the next update.
class RowsBesideProgress : public RowSink {
 public:
  RowsBesideProgress(std::ostream& out, TerminalProgress& progress)
      : rows_(out), progress_(progress) {}
  void take(StudyRow&& row) override {
    progress_.hide();
    rows_.take(std::move(row));
    rows_.flush();
  }
  void flush() override { rows_.flush(); }

 private:
  StreamRowSink rows_;
  TerminalProgress& progress_;
};

// A study's source, plan and the stream its case file comes from.
struct PreparedStudy {
  std::unique_ptr<std::istream> case_file;
  std::unique_ptr<CaseSource> source;
  StudyPlan plan;
};

}  // namespace

StudyStreams study_streams(std::ostream& out, std::ostream& err) {
  return {std::cin, out, err, &out == &std::cout && isatty(STDOUT_FILENO) != 0,
          &err == &std::cerr && isatty(STDERR_FILENO) != 0};
}

int run_study_mode(const BatchOptions& options, const StudyStreams& streams) {
  if (options.is_plant_file()) return run_plant_study_mode(options, streams);
  const StudyOptions& study = options.study;
  const std::string& file = options.report_file;
  std::ostream& err = streams.err;

  ScreenForm form;
  try {
    form = read_screen_form(read_screen_file_bytes(file));
    if (const auto outside = first_setting_outside_form(form, options.settings)) {
      report_usage_error(err, not_a_field_message("--set", outside->field, file, form.field_count));
      return EXIT_USAGE_ERROR;
    }
    apply_field_settings(form, options.settings);
  } catch (const RunTimeError& error) {
    err << "heatbal: " << file << ": " << error.report_line() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  FieldValues base{};
  std::copy(form.field_value.begin(), form.field_value.end(), base.begin());

  PreparedStudy prepared;
  prepared.plan.optimize = options.optimize;
  // --steam compare does not take a study: the command line refuses it.
  prepared.plan.steam = options.steam == SteamChoice::if97 ? SteamModel::if97 : SteamModel::fits;
  const std::string cases_name = study.cases_file.value_or("");
  try {
    if (study.cases_file) {
      std::istream* input = &streams.in;
      if (cases_name != "-") {
        prepared.case_file = std::make_unique<std::ifstream>(cases_name, std::ios::binary);
        if (!*prepared.case_file) {
          err << "heatbal: " << cases_name << ": the case file cannot be read\n";
          return EXIT_RUN_TIME_ERROR;
        }
        input = prepared.case_file.get();
      }
      auto cases = std::make_unique<CsvCases>(*input, base, form.field_count);
      prepared.plan.fields = cases->fields();
      prepared.source = std::move(cases);
    } else {
      for (const SweepRange& range : study.sweeps) {
        if (range.field > form.field_count) {
          report_usage_error(err,
                             not_a_field_message("--sweep", range.field, file, form.field_count));
          return EXIT_USAGE_ERROR;
        }
      }
      prepared.plan.fields = sweep_fields(study.sweeps);
      prepared.source = std::make_unique<SweepCases>(study.sweeps);
    }
  } catch (const CaseFileError& error) {
    report_usage_error(err, "--cases: " + cases_name + ": " + error.what());
    return EXIT_USAGE_ERROR;
  } catch (const CsvReadError& error) {
    err << "heatbal: " << cases_name << ": " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }

  const OutputFormat format_kind =
      study.format.value_or(streams.out_is_terminal ? OutputFormat::text : OutputFormat::csv);
  const std::unique_ptr<RowFormat> format = make_row_format(
      format_kind, prepared.plan,
      [](const PlantModel& balance) { return balance_json(balance).dump(); },
      [](const If97Balance& balance) { return balance_json(balance).dump(); });
  const StudyWork work{base, prepared.plan,
                       prepared.plan.steam == SteamModel::if97
                           ? if97_case_calculation(options.optimize)
                           : fits_case_calculation(options.optimize),
                       format.get()};

  std::unique_ptr<TerminalProgress> progress;
  if (streams.err_is_terminal) {
    std::optional<std::int64_t> total = prepared.source->case_count();
    if (!total && study.cases_file && cases_name != "-") total = case_file_rows(cases_name);
    progress = std::make_unique<TerminalProgress>(err, total);
  }
  StreamRowSink plain_rows(streams.out);
  std::unique_ptr<RowsBesideProgress> rows_beside_progress;
  if (progress && streams.out_is_terminal) {
    rows_beside_progress = std::make_unique<RowsBesideProgress>(streams.out, *progress);
  }
  RowSink& rows = rows_beside_progress ? static_cast<RowSink&>(*rows_beside_progress)
                                       : static_cast<RowSink&>(plain_rows);

  // The sweep chart is drawn after the last row; what can fail before is checked first.
  std::optional<SweepChartFile> chart_file;
  SweepChartCases chart_cases;
  RowFanOut rows_and_chart({&rows, &chart_cases});
  if (!study.sweep_chart.empty()) {
    chart_file.emplace(study.sweep_chart, file, options.charts.units, options.charts.page);
    try {
      chart_file->check();
    } catch (const ChartFileError& error) {
      err << "heatbal: " << error.what() << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }

  StudyTally tally;
  try {
    if (!(streams.out << format->header())) throw RowOutputError();
    tally = run_study(*prepared.source, work, study.jobs.value_or(default_jobs()),
                      chart_file ? static_cast<RowSink&>(rows_and_chart) : rows, progress.get());
  } catch (const CsvReadError& error) {
    if (progress) progress->hide();
    streams.out.flush();
    err << "heatbal: " << cases_name << ": " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  } catch (const RowOutputError& error) {
    if (progress) progress->hide();
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  if (chart_file) {
    chart::SweepChartInput input = sweep_chart_input(study.sweeps, chart_cases.cases());
    input.steam_model = std::string(steam_model_name(prepared.plan.steam));
    input.optimized = options.optimize;
    try {
      chart_file->write(std::move(input));
    } catch (const ChartFileError& error) {
      err << "heatbal: " << error.what() << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  return tally.failed == 0 ? EXIT_BATCH_OK : EXIT_RUN_TIME_ERROR;
}

}  // namespace heatbal
