#include "cli/batch_mode.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/batch_json.hpp"
#include "cli/batch_options.hpp"
#include "cli/diagram_file.hpp"
#include "form/screen_file.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

namespace {

// A line holding a single form feed: it goes before every report of an optimizer run, so that
// the reports separate like pages.
constexpr const char* PAGE_SEPARATOR = "\f\n";

// What a run produced: the whole standard output, or a usage error found after the load.
struct BatchOutcome {
  std::string output;
  std::optional<std::string> usage_error;
};

std::string setting_outside_form_message(const FieldSetting& setting, const std::string& file,
                                         int field_count) {
  return "--set: field " + std::to_string(setting.field) + " is not a field of " + file +
         " (it has fields 1 to " + std::to_string(field_count) + ")";
}

// The report as the screen shows it, row by row without trailing blanks.
std::string report_text(const PlantModel& plant, std::optional<int> pass = std::nullopt) {
  std::string text;
  for (const std::string& row : screen_width_rows(results_report_lines(plant, pass))) {
    text += row;
    text += '\n';
  }
  return text;
}

// Collects the report page of every pass.
class PassPages : public OptimizerObserver {
 public:
  void on_pass(const OptimizerPass& pass) override {
    pages += PAGE_SEPARATOR + report_text(*pass.kept_balance, pass.number);
  }
  std::string pages;
};

BatchOutcome produce_output(const BatchOptions& options) {
  ScreenForm form = read_screen_form(read_screen_file_bytes(options.report_file));
  if (const auto outside = first_setting_outside_form(form, options.settings)) {
    return {{}, setting_outside_form_message(*outside, options.report_file, form.field_count)};
  }
  apply_field_settings(form, options.settings);

  CalculationContext context;
  PlantModel plant = calculate_balance(form.field_value, context);
  // The diagram shows the balance of the last report: the optimizer's final one when it runs.
  ChartRun charts(options.charts, options.report_file);
  const auto draw = [&](const PlantModel& shown) {
    if (options.diagram) DiagramFileWriter(*options.diagram).write(shown, options.report_file);
    charts.write(shown);
  };

  if (options.json) {
    nlohmann::json document{{"fields", fields_json(form)}, {"balance", balance_json(plant)}};
    if (options.optimize) {
      const OptimizerResult result =
          optimize_extraction_pressures(plant, context, charts.search_observer(plant, nullptr));
      document["optimizer"] = optimizer_json(result);
      draw(result.final_balance);
    } else {
      draw(plant);
    }
    return {document.dump(2) + '\n', std::nullopt};
  }

  if (!options.optimize) {
    draw(plant);
    return {report_text(plant), std::nullopt};
  }
  std::string pages = PAGE_SEPARATOR + report_text(plant);
  PassPages pass_pages;
  const OptimizerResult result =
      optimize_extraction_pressures(plant, context, charts.search_observer(plant, &pass_pages));
  pages += pass_pages.pages;
  pages += PAGE_SEPARATOR + report_text(result.final_balance);
  draw(result.final_balance);
  return {pages, std::nullopt};
}

}  // namespace

int run_batch(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine command_line = parse_batch_options(argc, argv, out, err);
  if (command_line.interactive_diagram) {
    report_usage_error(err, "--report is required");
    return EXIT_USAGE_ERROR;
  }
  if (!command_line.options) return command_line.exit_status;
  return run_batch(*command_line.options, out, err);
}

int run_batch(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  BatchOutcome outcome;
  try {
    outcome = produce_output(options);
  } catch (const RunTimeError& error) {
    err << "heatbal: " << options.report_file << ": " << error.report_line() << '\n';
    return EXIT_RUN_TIME_ERROR;
  } catch (const DiagramFileError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  } catch (const ChartFileError& error) {
    err << "heatbal: " << error.what() << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  if (outcome.usage_error) {
    report_usage_error(err, *outcome.usage_error);
    return EXIT_USAGE_ERROR;
  }
  out << outcome.output << std::flush;
  return EXIT_BATCH_OK;
}

}  // namespace heatbal
