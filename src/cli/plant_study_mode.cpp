/*
 * Takes a plant file's study from its options to an exit status: it fills a request, has
 * PlantStudy::prepare check it, opens the files beside the rows, runs the cases, and then writes
 * the sweep chart and the diagram. The order matters. A refused request ends before any output
 * file is opened, a file that cannot be opened ends the study before its first row, and the chart
 * and diagram are made only when the run did not end early.
 */
#include "cli/plant_study_mode.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <variant>

#include "app/plant_study.hpp"
#include "cli/plant_case_diagram.hpp"
#include "cli/study_end.hpp"
#include "cli/study_files.hpp"
#include "cli/study_input.hpp"
#include "cli/study_signals.hpp"
#include "cli/study_workbook.hpp"
#include "cli/sweep_chart_file.hpp"
#include "console/escaped_text.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "render/file_writer.hpp"
#include "study/row_sinks.hpp"

namespace heatbal {

int run_plant_study_mode(const BatchOptions& options, const StudyStreams& streams) {
  const StudyOptions& study = options.study;
  std::ostream& err = streams.err;
  app::PlantStudyRequest request;
  try {
    request.file = read_plant_study_file(options.report_file, options.key_settings);
  } catch (const plant_file::PlantFileError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }

  // The case file's stream: standard input read straight from its descriptor, or the file.
  CaseFileInput case_file;
  if (study.cases_file) {
    const std::string& cases_name = *study.cases_file;
    if (!open_case_file(cases_name, streams.in, streams.in_descriptor, case_file, err)) {
      return EXIT_RUN_TIME_ERROR;
    }
    // case_file lives until the function returns, past the study's run, so what the request takes
    // from it is still there while cases are read.
    request.case_file = case_file.in;
    request.case_file_name = cases_name;
  } else {
    request.sweeps = study.plant_sweeps;
  }
  request.columns = study.column_names;
  request.optimize = options.optimize;
  // Without --format a person at a terminal gets text, and a pipe or a file gets CSV.
  request.format =
      study.format.value_or(streams.out_is_terminal ? OutputFormat::text : OutputFormat::csv);
  // hardware_concurrency may return 0 when the count is not known; the maximum keeps at least one
  // job.
  request.jobs =
      study.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  request.sweep_chart = !study.sweep_chart.empty();
  if (options.diagram) request.diagram_case = study.diagram_case;

  auto prepared = app::PlantStudy::prepare(std::move(request));
  if (const auto* refused = std::get_if<app::StudyOutcome>(&prepared)) {
    return report_study_end(*refused, err);
  }
  app::PlantStudy& plant_study = std::get<app::PlantStudy>(prepared);

  StreamRowSink rows(streams.out);
  // The workbook, a case's diagram and the sweep chart (in the plant's units): what can fail
  // before the rows is checked first.
  StudyFiles files;
  if (!open_study_files(options, plant_study.plan(), options.report_file, plant_study.chart_units(),
                        files, err)) {
    return EXIT_RUN_TIME_ERROR;
  }
  std::unique_ptr<WorkbookRowSink>& workbook = files.workbook;
  std::optional<SweepChartFile>& chart_file = files.chart_file;
  std::optional<DiagramFileWriter>& diagram_writer = files.diagram_writer;

  // A stop signal leaves no workbook behind, not even its temporary file.
  std::optional<StudySignals> signals;
  // _Exit runs no destructors, so the temporary file has to be removed by hand first. The status
  // follows the shell's rule: SIGINT, signal 2, gives 130. `signals` is declared after `files` and
  // so is destroyed before the workbook its handler refers to.
  if (streams.watch_signals && workbook) {
    signals.emplace([&workbook](int signal_number) {
      std::remove(workbook->temporary_file().c_str());
      std::_Exit(128 + signal_number);
    });
  }

  app::StudyOutcome outcome;
  try {
    outcome = plant_study.run({rows, workbook.get()});
    // The workbook is finished only after a run that did not end early, so a study cut short does
    // not pass for a complete one.
    if (!outcome.ended_early() && workbook) workbook->finish();
  } catch (const WorkbookError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  if (outcome.ended_early()) return report_study_end(outcome, err);
  if (chart_file) {
    try {
      // chart_file exists under the same condition that set request.sweep_chart, which is why the
      // outcome's chart is taken without a test.
      chart_file->write(std::move(*outcome.sweep_chart));
    } catch (const ChartFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  if (diagram_writer) {
    // The rows are already out by now; a study with no case to draw still ends with status 1 and
    // the outcome's reason.
    if (!outcome.diagram_case) {
      err << "heatbal: " << escape_control_characters(outcome.no_diagram_case) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    auto drawn = plant_study.case_to_draw(*outcome.diagram_case);
    if (const auto* error = std::get_if<std::string>(&drawn)) {
      err << "heatbal: " << *error << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    try {
      render::write_file_atomically(
          options.diagram->file,
          plant_case_diagram(*diagram_writer, std::get<PlantCaseOutcome>(drawn),
                             options.report_file, plant_study.title()));
    } catch (const DiagramFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    } catch (const render::FileWriteError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  return report_study_end(outcome, err);
}

}  // namespace heatbal
