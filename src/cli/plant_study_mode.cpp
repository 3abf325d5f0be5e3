#include "cli/plant_study_mode.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <variant>

#include "app/plant_json.hpp"
#include "app/study_diagram.hpp"
#include "cli/plant_case_diagram.hpp"
#include "cli/study_signals.hpp"
#include "cli/study_workbook.hpp"
#include "cli/sweep_chart_file.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "render/file_writer.hpp"
#include "study/csv_cases.hpp"
#include "study/plant_case_calculation.hpp"
#include "study/plant_cases.hpp"
#include "study/plant_key_units.hpp"
#include "study/plant_study_plan.hpp"
#include "study/row_sinks.hpp"
#include "study/study_runner.hpp"

namespace heatbal {

int run_plant_study_mode(const BatchOptions& options, const StudyStreams& streams) {
  const StudyOptions& study = options.study;
  std::ostream& err = streams.err;
  PlantStudyFile file;
  try {
    file = read_plant_study_file(options.report_file, options.key_settings);
  } catch (const plant_file::PlantFileError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }

  std::unique_ptr<std::istream> case_file;
  std::unique_ptr<CaseSource> source;
  StudyPlan plan;
  plan.steam = SteamModel::if97;
  const std::string cases_name = study.cases_file.value_or("");
  try {
    if (study.cases_file) {
      std::istream* input = &streams.in;
      if (cases_name != "-") {
        case_file = std::make_unique<std::ifstream>(cases_name, std::ios::binary);
        if (!*case_file) {
          err << "heatbal: " << escape_control_characters(cases_name)
              << ": the case file cannot be read\n";
          return EXIT_RUN_TIME_ERROR;
        }
        input = case_file.get();
      }
      auto cases = std::make_unique<PlantCsvCases>(*input);
      plan.keys = cases->keys();
      source = std::move(cases);
    } else {
      auto cases = std::make_unique<PlantSweepCases>(study.plant_sweeps);
      plan.keys = cases->keys();
      source = std::move(cases);
    }
  } catch (const CaseFileError& error) {
    report_usage_error(err, "--cases: " + cases_name + ": " + error.what());
    return EXIT_USAGE_ERROR;
  } catch (const CsvReadError& error) {
    err << "heatbal: " << cases_name << ": " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  // A key the plant does not have, or one that takes no number, is the command line's fault.
  for (const std::string& key : plan.keys) {
    if (const auto problem = plant_key_problem(file, key)) {
      report_usage_error(err, (study.cases_file ? "--cases: " : "--sweep: ") + *problem);
      return EXIT_USAGE_ERROR;
    }
  }

  const OutputFormat format_kind =
      study.format.value_or(streams.out_is_terminal ? OutputFormat::text : OutputFormat::csv);
  // The title is the file's own (no case sets it): the balance does not carry it.
  const plant::PlantDescription base =
      plant_file::parse_plant_file(*file.text, file.name, file.settings).plant;
  const std::string& title = base.title;
  const std::string file_name = options.report_file;

  auto plant_plan = plant_study_plan(base, study.column_names);
  if (const auto* problem = std::get_if<std::string>(&plant_plan)) {
    report_usage_error(err, "--columns: " + *problem);
    return EXIT_USAGE_ERROR;
  }
  plan.optimize = options.optimize;
  plan.plant = std::get<std::shared_ptr<const PlantStudyPlan>>(plant_plan);

  const std::unique_ptr<RowFormat> format = make_row_format(
      format_kind, plan, [&file_name, &title](const document::BalanceDocument& document) {
        return plant_balance_json(document.balance, file_name, title).dump();
      });
  StudyWork work{
      {}, plan, {}, format.get(), plant_case_calculation(file, plan.keys, options.optimize)};
  StreamRowSink rows(streams.out);
  // A workbook takes the rows in place of the output, and is written after the last.
  std::unique_ptr<WorkbookRowSink> workbook;
  if (format_kind == OutputFormat::xlsx) {
    try {
      workbook = std::make_unique<WorkbookRowSink>(study.output, plan);
    } catch (const WorkbookError& error) {
      err << "heatbal: " << error.what() << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  RowSink& table = workbook ? static_cast<RowSink&>(*workbook) : rows;

  // The sweep chart, in the plant's units, and a case's diagram are drawn after the last row;
  // what can fail before is checked first.
  const chart::ChartUnits units =
      base.units == plant::UnitSystem::si ? chart::ChartUnits::si : chart::ChartUnits::us;
  std::optional<SweepChartFile> chart_file;
  SweepChartCases chart_cases;
  std::optional<DiagramFileWriter> diagram_writer;
  std::optional<app::DiagramCaseKeeper> diagram_case;
  std::vector<RowSink*> sinks;
  if (study.diagram_case && options.diagram) {
    try {
      diagram_writer.emplace(*options.diagram);
      diagram_writer->check_writable();
    } catch (const DiagramFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    diagram_case.emplace(*study.diagram_case);
    sinks.push_back(&*diagram_case);
  }
  if (!study.sweep_chart.empty()) {
    chart_file.emplace(study.sweep_chart, options.report_file, units, options.charts.page);
    try {
      chart_file->check();
    } catch (const ChartFileError& error) {
      err << "heatbal: " << error.what() << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    sinks.push_back(&chart_cases);
  }
  // The table last: it may take the rows' text without a copy.
  sinks.push_back(&table);
  RowFanOut all_sinks(sinks);
  // A stop signal leaves no workbook behind, not even its temporary file.
  std::optional<StudySignals> signals;
  if (streams.watch_signals && workbook) {
    signals.emplace([&workbook](int signal_number) {
      std::remove(workbook->temporary_file().c_str());
      std::_Exit(128 + signal_number);
    });
  }
  StudyTally tally;
  try {
    if (format && !(streams.out << format->header())) throw RowOutputError();
    const int jobs =
        study.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    tally =
        run_study(*source, work, jobs, sinks.size() > 1 ? static_cast<RowSink&>(all_sinks) : table);
    if (workbook) workbook->finish();
  } catch (const CsvReadError& error) {
    streams.out.flush();
    err << "heatbal: " << cases_name << ": " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  } catch (const WorkbookError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  } catch (const RowOutputError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  if (chart_file) {
    const auto swept = [&](const PlantSweepRange& range) {
      chart::SweptField field{0, {}, range.key, plant_key_unit(range.key, base.units)};
      for (std::int64_t i = 0; i < range.count; ++i) field.values.push_back(range.value(i));
      return field;
    };
    chart::SweepChartInput input;
    input.x = swept(study.plant_sweeps.at(0));
    if (study.plant_sweeps.size() > 1) input.curves = swept(study.plant_sweeps[1]);
    input.cases = chart_cases.cases();
    input.steam_model = "IAPWS-IF97";
    input.optimized = options.optimize;
    try {
      chart_file->write(std::move(input));
    } catch (const ChartFileError& error) {
      err << "heatbal: " << error.what() << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  if (diagram_case) {
    const StudyRow* drawn = diagram_case->kept();
    if (drawn == nullptr) {
      err << "heatbal: " << escape_control_characters(diagram_case->nothing_to_draw()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    // The case calculated once more, as its single run calculates it, for the plant it
    // describes (with the optimizer: at the kept pressures).
    CalculationContext context;
    auto outcome = calculate_plant_case(file, plan.keys, drawn->input, options.optimize, context);
    if (const auto* error = std::get_if<std::string>(&outcome)) {
      err << "heatbal: " << *error << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
    try {
      render::write_file_atomically(
          options.diagram->file,
          plant_case_diagram(*diagram_writer, std::get<PlantCaseOutcome>(outcome), file_name,
                             title));
    } catch (const DiagramFileError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    } catch (const render::FileWriteError& error) {
      err << "heatbal: " << escape_control_characters(error.what()) << '\n';
      return EXIT_RUN_TIME_ERROR;
    }
  }
  return tally.failed == 0 ? EXIT_BATCH_OK : EXIT_RUN_TIME_ERROR;
}

}  // namespace heatbal
