#include "cli/plant_study_mode.hpp"

#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>

#include "cli/plant_json.hpp"
#include "cli/sweep_chart_file.hpp"
#include "console/escaped_text.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "study/csv_cases.hpp"
#include "study/plant_case_calculation.hpp"
#include "study/plant_cases.hpp"
#include "study/plant_key_units.hpp"
#include "study/row_sinks.hpp"
#include "study/study_runner.hpp"

namespace heatbal {

int run_plant_study_mode(const BatchOptions& options, const StudyStreams& streams) {
  const StudyOptions& study = options.study;
  std::ostream& err = streams.err;
  // What a plant file's study does not do yet: each is a usage error naming it.
  const char* not_yet = options.optimize                     ? "--optimize"
                        : study.diagram_case                 ? "--diagram-case"
                        : !study.columns.empty()             ? "--columns"
                        : study.format == OutputFormat::xlsx ? "--format xlsx"
                                                             : nullptr;
  if (not_yet != nullptr) {
    report_usage_error(err, std::string(not_yet) +
                                " does not take a plant file's study yet; its rows are csv, "
                                "jsonl or text with the columns of docs/plant-files.md");
    return EXIT_USAGE_ERROR;
  }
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
  const std::unique_ptr<RowFormat> format = make_row_format(
      format_kind, plan, [&file_name, &title](const document::BalanceDocument& document) {
        return plant_balance_json(document.balance, file_name, title).dump();
      });
  StudyWork work{{}, plan, {}, format.get(), plant_case_calculation(file, plan.keys)};
  StreamRowSink rows(streams.out);
  // The sweep chart, in the plant's units, is drawn after the last row; what can fail before is
  // checked first.
  const chart::ChartUnits units =
      base.units == plant::UnitSystem::si ? chart::ChartUnits::si : chart::ChartUnits::us;
  std::optional<SweepChartFile> chart_file;
  SweepChartCases chart_cases;
  RowFanOut rows_and_chart({&rows, &chart_cases});
  if (!study.sweep_chart.empty()) {
    chart_file.emplace(study.sweep_chart, options.report_file, units, options.charts.page);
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
    const int jobs =
        study.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    tally =
        run_study(*source, work, jobs, chart_file ? static_cast<RowSink&>(rows_and_chart) : rows);
  } catch (const CsvReadError& error) {
    streams.out.flush();
    err << "heatbal: " << cases_name << ": " << error.what() << '\n';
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
