#include "cli/command_line.hpp"

#include <CLI/CLI.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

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
  bool units = false;
  std::string save_file;
};

struct Parser {
  CLI::App app{PROGRAM_DESCRIPTION, "heatbal"};
  CLI::Option* report = nullptr;
  CLI::Option* screen_file = nullptr;
  std::vector<CLI::Option*> batch_only;
  std::vector<CLI::Option*> interactive_only;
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
  parser.batch_only.push_back(app.add_flag(
      "--optimize", arguments.optimize,
      "Then optimize the heater pressures: the report of every pass and the final one"));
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
  parser.interactive_only.push_back(
      app.add_option("--diagram", arguments.diagram_file,
                     "Interactive, reserved for the cycle diagram file (not written yet)")
          ->option_text("OUT"));
  parser.interactive_only.push_back(
      app.add_flag("--units", arguments.units,
                   "Interactive, reserved for the choice of units (not offered yet)"));
  parser.interactive_only.push_back(
      app.add_option("--save", arguments.save_file,
                     "Interactive, reserved for saving the form (not saved yet)")
          ->option_text("OUT"));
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
  return {EXIT_USAGE_ERROR, std::nullopt, {}};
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
    return {status == 0 ? EXIT_BATCH_OK : EXIT_USAGE_ERROR, std::nullopt, {}};
  }

  if (parser.report->count() == 0) {
    if (const CLI::Option* batch_option = first_given(parser.batch_only)) {
      return usage_error(err, batch_option->get_name() + " needs --report FILE");
    }
    return {std::nullopt, std::nullopt,
            DialogueOptions{arguments.screen_file, arguments.diagram_file, arguments.units,
                            arguments.save_file}};
  }
  if (parser.screen_file->count() > 0) {
    return usage_error(err, "--report takes the screen file; the extra argument '" +
                                arguments.screen_file + "' is not wanted");
  }
  if (const CLI::Option* interactive_option = first_given(parser.interactive_only)) {
    return usage_error(err, interactive_option->get_name() +
                                " belongs to the interactive program, not to --report");
  }
  BatchOptions options{
      arguments.report_file, arguments.optimize, arguments.json, arguments.strict, {}};
  for (const auto& text : arguments.setting_texts) {
    options.settings.push_back(*parse_field_setting(text));
  }
  return {std::nullopt, std::move(options), {}};
}

}  // namespace heatbal
