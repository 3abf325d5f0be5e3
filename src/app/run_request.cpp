/*
 * Decides whether the options of a run fit together, and in which order its files are written. One
 * table holds a row for each option with what it needs, what it writes and what it excludes; the
 * checks pick the first given option whose row breaks a rule and build the message from it.
 * request_problem runs these checks in a fixed order, and that order decides which message is
 * shown when several rules are broken. The same table ranks the output files.
 */
#include "heatbal/app/run_request.hpp"

#include <algorithm>
#include <array>

namespace heatbal::app {

namespace {

// Shared by the rows of the three charts that show a single balance.
constexpr std::string_view ONE_BALANCE_CHARTS = "the charts draw one balance: not with a study";
// Completes the needs_message of --units and --page, which end in a colon and a space for this
// purpose.
constexpr std::string_view NEEDS_A_DRAWING = "it needs --diagram OUT or a chart";

using enum Needs;
using enum Written;

// name, needs, written, draws, with --steam compare, with a plant file, with a study (and the
// rest by name where a row has more).
constexpr std::array OPTION_RULES = {
    OptionRule{"--optimize", report, nothing, false, false, true, {}},
    OptionRule{"--json", report, standard_output, false, true, true,
               "--json excludes --sweep and --cases: a study writes its rows in place of the "
               "report"},
    OptionRule{"--strict", report, nothing, false, true, true, {}},
    OptionRule{"--set", report, nothing, false, true, true, {}},
    OptionRule{"--steam", report, nothing, false, true, true, {}},
    OptionRule{.name = "--diagram",
               .needs = Needs::alone,
               .written = file,
               .draws = true,
               .with_compare = false,
               .with_plant_file = true,
               .study_conflict = "--diagram draws one balance: not with a study, unless "
                                 "--diagram-case N|best names the case",
               .study_unless = "--diagram-case",
               .file_order = 2},
    OptionRule{.name = "--export-plant",
               .needs = report,
               .written = file,
               .draws = false,
               .with_compare = false,
               .with_plant_file = true,
               .study_conflict = "--export-plant writes the plant of one run: not with a study",
               .file_order = 7},
    OptionRule{.name = "--ts-chart",
               .needs = report,
               .written = file,
               .draws = true,
               .with_compare = true,
               .with_plant_file = true,
               .study_conflict = ONE_BALANCE_CHARTS,
               .file_order = 3},
    OptionRule{.name = "--hs-chart",
               .needs = report,
               .written = file,
               .draws = true,
               .with_compare = true,
               .with_plant_file = true,
               .study_conflict = ONE_BALANCE_CHARTS,
               .file_order = 4},
    OptionRule{.name = "--search-chart",
               .needs = report,
               .written = file,
               .draws = true,
               .with_compare = true,
               .with_plant_file = true,
               .study_conflict = ONE_BALANCE_CHARTS,
               .file_order = 5},
    OptionRule{"--sweep", report, standard_output, false, false, true, {}},
    OptionRule{"--cases", report, standard_output, false, false, true, {}},
    OptionRule{"--format", report, nothing, false, false, true, {}},
    OptionRule{"--jobs", report, nothing, false, false, true, {}},
    OptionRule{.name = "--sweep-chart",
               .needs = report,
               .written = file,
               .draws = true,
               .with_compare = false,
               .with_plant_file = true,
               .study_conflict = {},
               .file_order = 6},
    OptionRule{.name = "--output",
               .needs = report,
               .written = file,
               .draws = false,
               .with_compare = false,
               .with_plant_file = true,
               .study_conflict = {},
               .file_order = 8},
    OptionRule{
        .name = "--save",
        .needs = Needs::alone,
        .written = file,
        .draws = false,
        .with_compare = true,
        .with_plant_file = false,
        .study_conflict = "--save excludes --sweep and --cases: it saves the values of one run",
        .file_order = 1},
    OptionRule{.name = "--diagram-case",
               .needs = study_diagram,
               .written = nothing,
               .draws = false,
               .with_compare = true,
               .with_plant_file = true,
               .study_conflict = {},
               .needs_message = "--diagram-case draws a case of a study: it needs --diagram OUT"},
    OptionRule{.name = "--units",
               .needs = drawing,
               .written = nothing,
               .draws = false,
               .with_compare = true,
               .with_plant_file = true,
               .study_conflict = {},
               .needs_message = "--units chooses the units of the diagram and the charts: "},
    OptionRule{.name = "--page",
               .needs = drawing,
               .written = nothing,
               .draws = false,
               .with_compare = true,
               .with_plant_file = true,
               .study_conflict = {},
               .needs_message = "--page chooses the sheet of the diagram and the charts: "},
};

// The first option of the table the request gives that the predicate picks.
template <typename Predicate>
const OptionRule* first_given(const RunRequest& request, Predicate picks) {
  // Table order decides, not the order on the command line: for --jobs and --optimize without a
  // plant, --optimize is the one named. The pointer is into the constant table and stays valid;
  // null means that no given option matched.
  for (const OptionRule& rule : OPTION_RULES) {
    if (request.given(rule.name) && picks(rule)) return &rule;
  }
  return nullptr;
}

// True for --diagram, the three single-balance charts and --sweep-chart; one of them is enough to
// give --units and --page a purpose.
bool draws_something(const RunRequest& request) {
  return first_given(request, [](const OptionRule& rule) { return rule.draws; }) != nullptr;
}

// What a plant file does not take: the fits, the comparison, the options that still need a
// screen file, and --set by field number.
std::optional<std::string> plant_file_problem(const RunRequest& request) {
  // Only an explicit other choice is refused; no --steam at all passes. It has to be caught here
  // because steam_model() answers if97 for a plant file whatever was asked, so the later
  // comparison check would not notice --steam compare.
  if (request.steam && *request.steam != SteamModelChoice::if97) {
    return "--steam " + std::string(steam_model_name(*request.steam)) +
           ": a plant file is calculated with IAPWS-IF97 only (--steam if97, the default); the "
           "fits belong to the screen file's classic plant";
  }
  // As the table stands, --save is the one option this stops.
  if (const OptionRule* rule =
          first_given(request, [](const OptionRule& r) { return !r.with_plant_file; })) {
    return std::string(rule->name) +
           " does not take a plant file yet; with one, --report prints its report or, with "
           "--json, its JSON document (--set KEY=VALUE, --strict, --export-plant, --optimize, the "
           "diagram, the charts and studies apply)";
  }
  for (const SettingText& setting : request.settings) {
    if (setting.by_field) {
      return "--set " + setting.text +
             ": a plant file's settings name keys (heater.3.ttd=5, boiler.temperature=1010), "
             "not field numbers";
    }
  }
  return std::nullopt;
}

// A --set of a key where the screen file wants a field number.
std::optional<std::string> screen_file_problem(const RunRequest& request) {
  // The mirror of the plant file's rule: a single setting by key is enough to refuse the request,
  // and the first one is named.
  for (const SettingText& setting : request.settings) {
    if (!setting.by_field) {
      return "--set " + setting.text + ": " + request.file +
             " is a screen file, whose --set takes N=VALUE with N a field number (keys such as "
             "heater.3.ttd belong to plant files, FILE.toml)";
    }
  }
  return std::nullopt;
}

}  // namespace

std::span<const OptionRule> option_rules() {
  return OPTION_RULES;
}

// Null for a name without a row, so callers must test the result unless the name is known to be in
// the table.
const OptionRule* option_rule(std::string_view name) {
  const auto* found = std::ranges::find(OPTION_RULES, name, &OptionRule::name);
  return found == OPTION_RULES.end() ? nullptr : found;
}

// Options that write no file, and unknown names, rank one past the number of rows. With 20 rows
// that is 21, behind the file ranks 1 to 8; --json lands there too, as it writes to standard
// output. A new row's file_order must stay below that number to keep its place.
int file_order(std::string_view option) {
  const OptionRule* rule = option_rule(option);
  return rule != nullptr && rule->written == Written::file
             ? rule->file_order
             : static_cast<int>(OPTION_RULES.size()) + 1;
}

std::vector<NamedFile> request_outputs(const RunRequest& request) {
  // Sorts a copy, so the request keeps the order given. For --output, --save, --diagram the ranks
  // 8, 1, 2 give --save, --diagram, --output; the stable sort leaves equal ranks in their given
  // order.
  std::vector<NamedFile> outputs = request.outputs;
  std::ranges::stable_sort(outputs, {},
                           [](const NamedFile& output) { return file_order(output.role); });
  return outputs;
}

bool RunRequest::given(std::string_view option) const {
  return std::ranges::find(options, option) != options.end();
}

SteamModelChoice RunRequest::steam_model() const {
  // A plant file settles the model before --steam is looked at; only a screen file falls back to
  // the fits.
  if (source == PlantSource::plant_file) return SteamModelChoice::if97;
  return steam.value_or(SteamModelChoice::fits);
}

std::string_view steam_model_name(SteamModelChoice model) {
  // There is no default label; compare leaves the switch so that the final return also covers it
  // and every path returns a name.
  switch (model) {
    case SteamModelChoice::fits:
      return "fits";
    case SteamModelChoice::if97:
      return "if97";
    case SteamModelChoice::compare:
      break;
  }
  return "compare";
}

std::string steam_compare_conflict(std::string_view option_name) {
  return "--steam compare shows the plant as given with both property models; it does not take " +
         std::string(option_name);
}

std::optional<std::string> request_problem(const RunRequest& request) {
  // Tested before the source because --diagram can be used without --report, so --units and --page
  // may be right or wrong even when there is no plant to calculate.
  if (!draws_something(request)) {
    if (const OptionRule* rule =
            first_given(request, [](const OptionRule& r) { return r.needs == Needs::drawing; })) {
      return std::string(rule->needs_message) + std::string(NEEDS_A_DRAWING);
    }
  }
  // Without a source only the options that need a report are refused; the checks below all concern
  // a calculated plant and are skipped.
  if (request.source == PlantSource::none) {
    if (const OptionRule* rule =
            first_given(request, [](const OptionRule& r) { return r.needs == Needs::report; })) {
      return std::string(rule->name) + " needs --report FILE";
    }
    return std::nullopt;
  }
  if (request.extra_argument) {
    return "--report takes the screen file; the extra argument '" + *request.extra_argument +
           "' is not wanted";
  }
  // Only the check for the source at hand runs, since the two want opposite kinds of --set. It
  // comes before the comparison check, which relies on a plant file's --steam having been settled.
  const auto setting_problem = request.source == PlantSource::plant_file
                                   ? plant_file_problem(request)
                                   : screen_file_problem(request);
  if (setting_problem) return setting_problem;
  const bool study = request.is_study();
  // Checked ahead of the table scans so that this message wins: with --steam compare, --sweep and
  // --export-plant together, the comparison check would otherwise answer first. The row is in the
  // table, so the pointer is not null.
  if (study && request.given("--export-plant")) {
    return std::string(option_rule("--export-plant")->study_conflict);
  }
  // Reached with compare only for a screen file. It then refuses --optimize, --diagram and
  // --sweep, for example, while --json, --ts-chart and --save pass.
  if (request.steam_model() == SteamModelChoice::compare) {
    if (const OptionRule* rule =
            first_given(request, [](const OptionRule& r) { return !r.with_compare; })) {
      return steam_compare_conflict(rule->name);
    }
  }
  if (study) {
    // An empty study_conflict means the option suits a study. Otherwise it is refused unless the
    // option named in study_unless is given as well: --diagram with --cases fails, but adding
    // --diagram-case lets it through. --ts-chart names no such option, so a study always excludes
    // it.
    if (const OptionRule* rule = first_given(request, [&](const OptionRule& r) {
          return !r.study_conflict.empty() &&
                 !(!r.study_unless.empty() && request.given(r.study_unless));
        })) {
      return std::string(rule->study_conflict);
    }
  }
  // The other half of that pairing: --diagram-case needs both a study and --diagram. With --sweep
  // alone, or with --diagram but no study, it is refused here.
  if (!(study && request.given("--diagram"))) {
    if (const OptionRule* rule = first_given(
            request, [](const OptionRule& r) { return r.needs == Needs::study_diagram; })) {
      return std::string(rule->needs_message);
    }
  }
  return std::nullopt;
}

}  // namespace heatbal::app
