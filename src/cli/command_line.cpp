#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_files.hpp"
#include "cli/steam_option.hpp"
#include "cli/study_options.hpp"
#include "console/escaped_text.hpp"

namespace heatbal {

namespace {

constexpr const char* PROGRAM_DESCRIPTION =
    "Heat balance of a steam power plant with regenerative feedwater heating.\n"
    "Without --report heatbal runs on the terminal, on FILE when one is given; with --report\n"
    "it prints the results of a screen file to standard output.";

// Everything the command line can say, before the mode is chosen.
struct Arguments {
  std::string report_file;
  std::string screen_file;
  std::vector<std::string> setting_texts;
  bool optimize = false;
  bool json = false;
  bool strict = false;
  std::string diagram_file;
  std::string units = "us";
  ChartFiles charts;
  StudyOptions study;  // with --save
  std::string steam = "fits";
};

struct Parser {
  CLI::App app{PROGRAM_DESCRIPTION, "heatbal"};
  CLI::Option* report = nullptr;
  CLI::Option* screen_file = nullptr;
  std::vector<CLI::Option*> batch_only;
  CLI::Option* steam = nullptr;
  CLI::Option* diagram = nullptr;
  CLI::Option* units = nullptr;
  // Options that --steam compare does not take (a study's options join them where studies are
  // defined).
  std::vector<CLI::Option*> not_with_compare;
};

void define_options(Parser& parser, Arguments& arguments) {
  CLI::App& app = parser.app;
  app.set_version_flag("--version", version_text());
  parser.screen_file =
      app.add_option("FILE", arguments.screen_file,
                     "Start the interactive program on this screen file without asking");
  parser.report = app.add_option("--report", arguments.report_file,
                                 "Load the screen FILE, calculate and print the results report")
                      ->option_text("FILE");
  CLI::Option* optimize = app.add_flag(
      "--optimize", arguments.optimize,
      "Then optimize the heater pressures: the report of every pass and the final one");
  parser.batch_only.push_back(optimize);
  parser.not_with_compare.push_back(optimize);
  parser.batch_only.push_back(
      app.add_flag("--json", arguments.json, "Print one JSON document instead of the reports"));
  parser.batch_only.push_back(
      app.add_flag("--strict", arguments.strict,
                   "Fail (status 1, no output) when a plausibility rule does not hold"));
  parser.batch_only.push_back(
      app.add_option("--set", arguments.setting_texts,
                     "Give field N the number VALUE after the load; repeatable")
          ->option_text("N=VALUE")
          ->allow_extra_args(false)
          ->check(
              [](const std::string& text) -> std::string {
                if (parse_field_setting(text)) return {};
                return "expected N=VALUE with N a field number 1 to " + std::to_string(MAX_FIELDS) +
                       " and VALUE a number (sign, digits, decimal point, exponent with E or D), "
                       "got '" +
                       text + "'";
              },
              "N=VALUE"));
  parser.steam =
      app.add_option("--steam", arguments.steam, STEAM_OPTION_HELP)
          ->option_text(STEAM_OPTION_VALUES)
          ->check(
              [](const std::string& text) -> std::string {
                if (parse_steam_choice(text)) return {};
                return std::string("expected ") + STEAM_OPTION_VALUES + ", got '" + text + "'";
              },
              STEAM_OPTION_VALUES);
  parser.batch_only.push_back(parser.steam);
  // The diagram belongs to both modes: with --report it is drawn once, without it the
  // interactive program redraws it after every report.
  parser.diagram =
      app.add_option("--diagram", arguments.diagram_file,
                     "Draw the heat balance diagram into OUT (.svg, .pdf, .png); without "
                     "--report, after every report on the terminal")
          ->option_text("OUT")
          ->check([](const std::string& file) { return diagram_file_problem(file); }, "OUT");
  parser.not_with_compare.push_back(parser.diagram);
  parser.units =
      app.add_option("--units", arguments.units,
                     "Units the diagram and charts show: us (psia, F, Btu/lb; the default) or "
                     "si (bar, C, kJ/kg)")
          ->option_text("us|si")
          ->check(CLI::IsMember({"us", "si"}));
  // The charts are drawn by a report run only.
  add_chart_options(app, arguments.charts, optimize);
  for (const char* name : {"--ts-chart", "--hs-chart", "--search-chart"}) {
    parser.batch_only.push_back(app.get_option(name));
  }
  // Studies need --report and are not compared; --save belongs to both modes: with --report it
  // writes the run's values, without it the values of every read-back.
  add_study_options(app, arguments.study);
  for (const char* name : {"--sweep", "--cases", "--format", "--jobs", "--sweep-chart"}) {
    CLI::Option* option = app.get_option(name);
    parser.batch_only.push_back(option);
    parser.not_with_compare.push_back(option);
  }
}

// The first option of the list that the command line gave.
const CLI::Option* first_given(const std::vector<CLI::Option*>& options) {
  for (const CLI::Option* option : options) {
    if (option->count() > 0) return option;
  }
  return nullptr;
}

CommandLine usage_error(std::ostream& err, const std::string& message) {
  report_usage_error(err, escape_control_characters(message));
  return {EXIT_USAGE_ERROR, std::nullopt, {}, std::nullopt};
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  Parser parser;
  Arguments arguments;
  define_options(parser, arguments);
  try {
    parser.app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The parser's own messages repeat the arguments: they are escaped before they are shown.
    std::ostringstream message;
    const int status = parser.app.exit(error, out, message);
    err << escape_control_characters_in_lines(message.str());
    return {status == 0 ? EXIT_BATCH_OK : EXIT_USAGE_ERROR, std::nullopt, {}, std::nullopt};
  }

  if (parser.units->count() > 0 && parser.diagram->count() == 0 && !arguments.charts.any() &&
      arguments.study.sweep_chart.empty()) {
    return usage_error(err,
                       "--units chooses the units of the diagram and the charts: it needs "
                       "--diagram OUT or a chart");
  }
  std::optional<DiagramRequest> diagram;
  if (parser.diagram->count() > 0) {
    diagram = DiagramRequest{arguments.diagram_file, *diagram_units_named(arguments.units)};
  }

  if (parser.report->count() == 0) {
    if (const CLI::Option* batch_option = first_given(parser.batch_only)) {
      return usage_error(err, batch_option->get_name() + " needs --report FILE");
    }
    return {std::nullopt, std::nullopt,
            DialogueOptions{arguments.screen_file, arguments.study.save_file.value_or("")},
            std::move(diagram)};
  }
  if (parser.screen_file->count() > 0) {
    return usage_error(err, "--report takes the screen file; the extra argument '" +
                                arguments.screen_file + "' is not wanted");
  }
  const SteamChoice steam = *parse_steam_choice(arguments.steam);
  if (steam == SteamChoice::compare) {
    if (const CLI::Option* conflict = first_given(parser.not_with_compare)) {
      return usage_error(err, steam_compare_conflict_message(conflict->get_name()));
    }
  }
  if (arguments.charts.any() && arguments.study.is_study()) {
    return usage_error(err, "the charts draw one balance: not with a study");
  }
  if (diagram && arguments.study.is_study() && !arguments.study.diagram_case) {
    return usage_error(
        err,
        "--diagram draws one balance: not with a study, unless --diagram-case N|best "
        "names the case");
  }
  if (arguments.study.diagram_case && !(diagram && arguments.study.is_study())) {
    return usage_error(err, "--diagram-case draws a case of a study: it needs --diagram OUT");
  }
  BatchOptions options;
  options.report_file = arguments.report_file;
  options.optimize = arguments.optimize;
  options.json = arguments.json;
  options.strict = arguments.strict;
  options.steam = steam;
  options.diagram = std::move(diagram);
  options.study = std::move(arguments.study);
  options.charts = std::move(arguments.charts);
  if (arguments.units == "si") options.charts.units = chart::ChartUnits::si;
  for (const auto& text : arguments.setting_texts) {
    options.settings.push_back(*parse_field_setting(text));
  }
  return {std::nullopt, std::move(options), {}, std::nullopt};
}

}  // namespace heatbal
