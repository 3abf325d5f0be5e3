#include "cli/batch_options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>

#include "form/form_operations.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/version.hpp"

namespace heatbal {

namespace {

constexpr const char* PROGRAM_DESCRIPTION =
    "Heat balance of a steam power plant with regenerative feedwater heating.\n"
    "Without arguments heatbal runs on the terminal; with --report it prints the results\n"
    "of a screen file to standard output.";

}  // namespace

std::string version_text() {
  std::string text = std::string("heatbal ") + VERSION;
  if (*GIT_REVISION != '\0') text += std::string(" (git ") + GIT_REVISION + ")";
  return text;
}

std::optional<FieldSetting> parse_field_setting(std::string_view text) {
  const auto equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  const std::string_view number = text.substr(0, equals);
  int field = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), field);
  // Digits only: from_chars would take a leading minus sign.
  if (error != std::errc{} || end != number.data() + number.size() || number.front() == '-') {
    return std::nullopt;
  }
  if (field < 1 || field > MAX_FIELDS) return std::nullopt;
  return FieldSetting{field, std::string(text.substr(equals + 1))};
}

void report_usage_error(std::ostream& err, std::string_view message) {
  err << message << "\nRun with --help for more information.\n";
}

ParsedCommandLine parse_batch_options(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  BatchOptions options;
  std::vector<std::string> setting_texts;

  CLI::App app{PROGRAM_DESCRIPTION, "heatbal"};
  app.set_version_flag("--version", version_text());
  // Every other option works on the loaded file, so --report is required whenever heatbal has
  // arguments (--help and --version aside), but for --diagram and --units alone: they ask the
  // interactive program to keep the diagram of what it shows.
  CLI::Option* report = app.add_option("--report", options.report_file,
                                       "Load the screen FILE, calculate and print the results "
                                       "report")
                            ->option_text("FILE");
  CLI::Option* optimize = app.add_flag(
      "--optimize", options.optimize,
      "Then optimize the heater pressures: the report of every pass and the final one");
  app.add_flag("--json", options.json, "Print one JSON document instead of the reports");
  app.add_option("--set", setting_texts, "Give field N the value VALUE after the load; repeatable")
      ->option_text("N=VALUE")
      ->allow_extra_args(false)
      ->check(
          [](const std::string& text) -> std::string {
            if (parse_field_setting(text)) return {};
            return "expected N=VALUE with N a field number 1 to " + std::to_string(MAX_FIELDS) +
                   ", got '" + text + "'";
          },
          "N=VALUE");
  DiagramRequest diagram;
  CLI::Option* diagram_option =
      app.add_option("--diagram", diagram.file,
                     "Draw the diagram into OUT (.svg, .pdf, .png); without --report, after "
                     "every report on the terminal")
          ->option_text("OUT")
          ->check([](const std::string& file) { return diagram_file_problem(file); }, "OUT");
  std::string units_name = "us";
  CLI::Option* units_option =
      app.add_option("--units", units_name,
                     "Units the diagram and the charts show: us (psia, F, Btu/lb; the default) "
                     "or si (bar, C, kJ/kg)")
          ->option_text("us|si")
          ->check(CLI::IsMember({"us", "si"}));
  add_chart_options(app, options.charts, optimize);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);
    return {std::nullopt, status == 0 ? EXIT_BATCH_OK : EXIT_USAGE_ERROR, std::nullopt};
  }
  if (units_option->count() > 0 && diagram_option->count() == 0 && !options.charts.any()) {
    report_usage_error(err,
                       "--units chooses the units of the diagram and the charts: it needs "
                       "--diagram OUT or a chart");
    return {std::nullopt, EXIT_USAGE_ERROR, std::nullopt};
  }
  if (units_name == "si") options.charts.units = chart::ChartUnits::si;
  std::optional<DiagramRequest> drawn;
  if (diagram_option->count() > 0) {
    diagram.units = *diagram_units_named(units_name);
    drawn = std::move(diagram);
  }
  if (report->count() == 0) {
    // Only the diagram's own options may go without --report.
    if (drawn && !options.optimize && !options.json && setting_texts.empty() &&
        !options.charts.any()) {
      return {std::nullopt, EXIT_BATCH_OK, std::move(drawn)};
    }
    report_usage_error(err, "--report is required");
    return {std::nullopt, EXIT_USAGE_ERROR, std::nullopt};
  }
  options.diagram = std::move(drawn);
  for (const auto& text : setting_texts) options.settings.push_back(*parse_field_setting(text));
  return {std::move(options), EXIT_BATCH_OK, std::nullopt};
}

float read_back_value(std::string_view text) {
  if (const std::optional<float> value = read_back_number(text)) return *value;
  throw RunTimeError(MSG_OVERFLOW, {Module::driver, OP_BATCH_SET_VALUE});
}

std::optional<FieldSetting> first_setting_outside_form(const ScreenForm& form,
                                                       const std::vector<FieldSetting>& settings) {
  for (const auto& setting : settings) {
    if (setting.field < 1 || setting.field > form.field_count) return setting;
  }
  return std::nullopt;
}

void apply_field_settings(ScreenForm& form, const std::vector<FieldSetting>& settings) {
  for (const auto& setting : settings) {
    form.field_value[setting.field] = read_back_value(setting.value_text);
  }
}

}  // namespace heatbal
