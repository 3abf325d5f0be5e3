/*
 * Turns argv into a CommandLine that carries an exit status, the options of a batch run or those
 * of the interactive program. define_options binds the options to fields of Arguments, so the
 * parse fills that struct and runs the checks on single values. request_of then restates the
 * arguments as a RunRequest, on which the rules across options are checked, and only after that
 * are the texts converted and moved into the result. The order matters: the conversions
 * dereference optionals untested, relying on the checks before them, and the moves empty parts of
 * Arguments.
 */
#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_outputs.hpp"
#include "cli/chart_options.hpp"
#include "cli/steam_option.hpp"
#include "cli/study_options.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/app/run_request.hpp"
#include "plant_file/key_setting.hpp"

namespace heatbal {

namespace {

constexpr const char* PROGRAM_DESCRIPTION =
    "Heat balance of a steam power plant with regenerative feedwater heating.\n"
    "Without --report heatbal runs on the terminal, on FILE when one is given; with --report\n"
    "it prints the results of a screen file, or of a plant file (FILE.toml), to standard output.";

// Everything the command line can say, before the mode is chosen.
struct Arguments {
  std::string report_file;
  std::string screen_file;
  // Kept as texts because the form they need, N=VALUE or KEY=VALUE, depends on the kind of the
  // --report file, which is known only after the whole parse.
  std::vector<std::string> setting_texts;
  bool optimize = false;
  bool json = false;
  bool strict = false;
  std::string diagram_file;
  std::string units = "us";
  std::string page;
  ChartFiles charts;
  StudyOptions study;  // with --save
  std::string steam = "fits";
  std::string export_plant;
};

// The pointers do not own their options: app does, so they hold only as long as this Parser. They
// are kept to ask count() after the parse, which tells a given option from one left at its
// default.
struct Parser {
  CLI::App app{PROGRAM_DESCRIPTION, "heatbal"};
  CLI::Option* report = nullptr;
  CLI::Option* screen_file = nullptr;
  CLI::Option* steam = nullptr;
  CLI::Option* diagram = nullptr;
  CLI::Option* export_plant = nullptr;
};

// A bound field keeps its initial value when its option is absent, and `arguments` must stay in
// place until the parse is over. A check accepts a value by returning an empty string; other text
// ends up in the ParseError that parse_command_line reports.
void define_options(Parser& parser, Arguments& arguments) {
  CLI::App& app = parser.app;
  app.set_version_flag("--version", version_text());
  parser.screen_file =
      app.add_option("FILE", arguments.screen_file,
                     "Start the interactive program on this screen file without asking");
  parser.report =
      app.add_option("--report", arguments.report_file,
                     "Load the screen FILE (or the plant file FILE.toml), calculate and print "
                     "the results report")
          ->option_text("FILE");
  CLI::Option* optimize = app.add_flag(
      "--optimize", arguments.optimize,
      "Then optimize the heater pressures: the report of every pass and the final one");
  app.add_flag("--json", arguments.json, "Print one JSON document instead of the reports");
  app.add_flag("--strict", arguments.strict,
               "Fail (status 1, no output) when a plausibility rule does not hold");
  // An option bound to a vector would by default also take the words after its value; with one
  // value per --set, `--set 5=80 FILE` leaves FILE to the positional argument.
  app.add_option("--set", arguments.setting_texts,
                 "Give field N of a screen file, or the KEY of a plant file (heater.3.ttd, "
                 "boiler.temperature), the VALUE after the load; repeatable")
      ->option_text("N=VALUE|KEY=VALUE")
      ->allow_extra_args(false)
      ->check(
          [](const std::string& text) -> std::string {
            // Both forms pass here, since --report may still follow on the line;
            // parse_command_line later picks the one parser that fits the file.
            if (parse_field_setting(text) || plant_file::parse_key_setting(text)) return {};
            return "expected N=VALUE with N a field number 1 to " + std::to_string(MAX_FIELDS) +
                   " and VALUE a number (sign, digits, decimal point, exponent with E or D), "
                   "or KEY=VALUE with KEY a plant file's dotted key, got '" +
                   text + "'";
          },
          "N=VALUE|KEY=VALUE");
  parser.steam =
      app.add_option("--steam", arguments.steam, STEAM_OPTION_HELP)
          ->option_text(STEAM_OPTION_VALUES)
          ->check(
              [](const std::string& text) -> std::string {
                if (parse_steam_choice(text)) return {};
                return std::string("expected ") + STEAM_OPTION_VALUES + ", got '" + text + "'";
              },
              STEAM_OPTION_VALUES);
  // The diagram belongs to both modes: with --report it is drawn once, without it the
  // interactive program redraws it after every report.
  parser.diagram =
      app.add_option("--diagram", arguments.diagram_file,
                     "Draw the heat balance diagram into OUT (.svg, .pdf, .png); without "
                     "--report, after every report on the terminal")
          ->option_text("OUT")
          ->check([](const std::string& file) { return diagram_file_problem(file); }, "OUT");
  app.add_option("--units", arguments.units,
                 "Units the diagram and charts show: us (psia, F, Btu/lb; the default) or "
                 "si (bar, C, kJ/kg)")
      ->option_text("us|si")
      ->check(CLI::IsMember({"us", "si"}));
  app.add_option("--page", arguments.page,
                 "Put the diagram and charts on a landscape sheet: letter, a4, a3 or tabloid, no "
                 "text under 7 pt (default: each drawing's size)")
      ->option_text("letter|a4|a3|tabloid")
      ->check(CLI::IsMember({"letter", "a4", "a3", "tabloid"}));
  parser.export_plant =
      app.add_option("--export-plant", arguments.export_plant,
                     "Write the plant of --report, with its --set values, as a plant file OUT "
                     "(.toml) when the run succeeds")
          ->option_text("OUT")
          ->check(
              [](const std::string& file) -> std::string {
                if (is_plant_file_name(file)) return {};
                return "a plant file's name ends in .toml, not '" + file + "'";
              },
              "OUT");
  add_chart_options(app, arguments.charts, optimize);
  // --save belongs to both modes: with --report it writes the run's values, without it the
  // values of every read-back.
  add_study_options(app, arguments.study);
}

CommandLine usage_error(std::ostream& err, const std::string& message) {
  report_usage_error(err, message);
  return {EXIT_USAGE_ERROR, std::nullopt, {}, std::nullopt};
}

// The request the command line makes: its source, steam model, settings and the options of the
// application layer's table that it gives.
// A sweep must name what its plant has: a plant file's sweep a key, a screen file's a field
// number.
std::optional<std::string> sweep_kind_problem(const app::RunRequest& request,
                                              const Arguments& arguments) {
  if (request.source == app::PlantSource::plant_file && !arguments.study.sweeps.empty()) {
    return "--sweep: a plant file's sweep names a key (heater.3.ttd=2:6:5, "
           "boiler.temperature=950:1050:5), not a field number";
  }
  // The test also guards front(), which needs a non-empty list. Only the first key is named, even
  // when several sweeps use one.
  if (request.source == app::PlantSource::screen_file && !arguments.study.plant_sweeps.empty()) {
    return "--sweep " + arguments.study.plant_sweeps.front().key +
           "=...: " + arguments.report_file +
           " is a screen file, whose sweeps take N=FROM:TO:COUNT with N a field number (keys "
           "belong to plant files, FILE.toml)";
  }
  return std::nullopt;
}

// Decides by count(), not by the values, what was really given. `--report plant.toml` makes the
// source a plant file and lists it as an input, and a positional FILE beside it becomes
// extra_argument; without --report the source keeps its initial value and FILE is the input.
app::RunRequest request_of(const Parser& parser, const Arguments& arguments) {
  app::RunRequest request;
  if (parser.report->count() > 0) {
    request.file = arguments.report_file;
    request.source = is_plant_file_name(arguments.report_file) ? app::PlantSource::plant_file
                                                               : app::PlantSource::screen_file;
    if (parser.screen_file->count() > 0) request.extra_argument = arguments.screen_file;
  }
  if (parser.steam->count() > 0) request.steam = *parse_steam_choice(arguments.steam);
  for (const std::string& text : arguments.setting_texts) {
    // The flag is true for N=VALUE. A text marked false has passed the --set check, so it is a
    // KEY=VALUE setting.
    request.settings.push_back({text, parse_field_setting(text).has_value()});
  }
  for (const app::OptionRule& rule : app::option_rules()) {
    // get_option throws for a name the parser does not define, and this call lies outside the try
    // block of parse_command_line: a new rule in the table needs its option in define_options too.
    const CLI::Option* option = parser.app.get_option(std::string(rule.name));
    if (option->count() == 0) continue;
    request.options.emplace_back(rule.name);
    if (rule.written == app::Written::file) {
      request.outputs.push_back({std::string(rule.name), option->results().back()});
    }
  }
  if (parser.report->count() > 0) {
    request.inputs.push_back(
        {is_plant_file_name(arguments.report_file) ? "the plant file" : "the screen file",
         arguments.report_file});
  } else if (parser.screen_file->count() > 0) {
    request.inputs.push_back({"the screen file", arguments.screen_file});
  }
  // A case file given as "-" stays out of the inputs, so no output is compared with it as if it
  // were a file's name.
  if (arguments.study.cases_file && *arguments.study.cases_file != "-") {
    request.inputs.push_back({"the case file", *arguments.study.cases_file});
  }
  return request;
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
    // For help and version, exit() prints to `out` and returns 0, leaving `message` empty. For
    // errors it returns the library's own code, such as 105 for a failed check, which is folded
    // into EXIT_USAGE_ERROR below.
    const int status = parser.app.exit(error, out, message);
    err << escape_control_characters_in_lines(message.str());
    return {status == 0 ? EXIT_BATCH_OK : EXIT_USAGE_ERROR, std::nullopt, {}, std::nullopt};
  }

  const app::RunRequest request = request_of(parser, arguments);
  if (const auto problem = app::request_problem(request)) return usage_error(err, *problem);
  if (const auto problem = sweep_kind_problem(request, arguments)) {
    return usage_error(err, *problem);
  }
  const std::optional<drawing::PaperSize> page = drawing::paper_size_named(arguments.page);
  std::optional<DiagramRequest> diagram;
  if (parser.diagram->count() > 0) {
    // The dereference holds because --units admits only "us" and "si", its default is "us", and
    // diagram_units_named knows both. A further unit has to be added in both places.
    diagram = DiagramRequest{arguments.diagram_file, *diagram_units_named(arguments.units), page};
  }

  if (request.source == app::PlantSource::none) {
    if (is_plant_file_name(arguments.screen_file)) {
      return usage_error(err, "the terminal program edits screen files; the plant file '" +
                                  arguments.screen_file + "' runs with --report");
    }
    // This branch returns before the same check at the end of the function, so it makes its own
    // before handing over the diagram and save files.
    if (const auto problem = app::outputs_problem(request)) return usage_error(err, *problem);
    return {std::nullopt, std::nullopt,
            DialogueOptions{arguments.screen_file, arguments.study.save_file.value_or("")},
            std::move(diagram)};
  }
  const bool plant_file = request.source == app::PlantSource::plant_file;
  // A plant file runs with if97 although arguments.steam may hold the default "fits". For a screen
  // file the dereference relies on the --steam check, and on the default, which no check sees,
  // being a name parse_steam_choice knows.
  const SteamChoice steam = plant_file ? SteamChoice::if97 : *parse_steam_choice(arguments.steam);
  BatchOptions options;
  options.report_file = arguments.report_file;
  options.optimize = arguments.optimize;
  options.json = arguments.json;
  options.strict = arguments.strict;
  options.steam = steam;
  options.diagram = std::move(diagram);
  // From here on arguments.study is moved from, which is why save_file is copied out of
  // options.study on the next line.
  options.study = std::move(arguments.study);
  options.save_file = options.study.save_file;
  options.charts = std::move(arguments.charts);
  // Units and page are set after the move above, which would overwrite them. "us" needs no case,
  // since it leaves the charts' units as they were.
  if (arguments.units == "si") options.charts.units = chart::ChartUnits::si;
  options.charts.page = page;
  if (parser.export_plant->count() > 0) options.export_plant = arguments.export_plant;
  for (const auto& text : arguments.setting_texts) {
    if (plant_file) {
      options.key_settings.push_back(*plant_file::parse_key_setting(text));
    } else {
      options.settings.push_back(*parse_field_setting(text));
    }
  }
  // No output may replace an input, another output, or anything but a regular file.
  if (const auto problem = app::outputs_problem(request)) return usage_error(err, *problem);
  options.outputs = app::request_outputs(request);
  return {std::nullopt, std::move(options), {}, std::nullopt};
}

}  // namespace heatbal
