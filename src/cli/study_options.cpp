/*
 * Declares the study options and --save on a CLI11 app and turns what the user typed into
 * StudyOptions. Checks attached to an option look at one value at a time during the parse; the
 * final callback then judges the options together and throws CLI::ValidationError for combinations
 * it refuses. Some options write straight into the caller's StudyOptions, while sweeps, format,
 * jobs and columns wait as texts for that callback. The callbacks refer to the app and the options
 * by reference, so both must outlive the parse.
 */
#include "cli/study_options.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "cli/batch_options.hpp"
#include "console/escaped_text.hpp"
#include "render/image_format.hpp"

namespace heatbal {

namespace {

constexpr int MAX_SWEEPS = 2;
// jobs_value refuses texts of more than four characters, which fits this limit; a limit of five
// digits needs that length raised as well.
constexpr int MAX_JOBS = 4096;

// The texts as given, kept by the parse until the final check turns them into options.
struct StudyOptionTexts {
  // One text per --sweep in the order given, which becomes the order of the sweeps and so decides
  // which varies slowest.
  std::vector<std::string> sweeps;
  std::string format;
  std::string jobs;
  std::vector<std::string> columns;
};

// A thread count: decimal digits only (no sign, blank, base prefix or exponent), 1 to MAX_JOBS.
std::optional<int> jobs_value(const std::string& text) {
  // The length is limited before std::stoi runs, so the conversion cannot overflow. "4096" gives
  // 4096 and "008" gives 8; "4097" passes this test and is refused by the range below, while "+8"
  // and "10000" stop here.
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    return std::nullopt;
  }
  const int jobs = std::stoi(text);
  if (jobs < 1 || jobs > MAX_JOBS) return std::nullopt;
  return jobs;
}

// Returns the problem as text, or an empty string when there is none, which is how CLI11 expects a
// check to answer. Only the existence and kind of the file are looked at, so opening it later can
// still fail.
std::string readable_file_problem(const std::string& path) {
  if (path == "-") return {};
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // A missing file is tested for first because status() may set `error` for it too, and the user
  // would then get the less exact message below.
  if (status.type() == std::filesystem::file_type::not_found) return "no such file: " + path;
  if (error || std::filesystem::is_directory(status)) return "cannot read the file: " + path;
  return {};
}

// A sweep of a plant file's key (KEY=...) rather than of a field number (N=...).
bool names_a_key(const std::string& text) {
  // The first character decides: "heater.3.ttd=..." is a key, "12=..." a field number. An empty
  // text is no key and goes to the field parser for its message. The cast is needed because
  // std::isalpha is undefined for negative char values.
  return !text.empty() && std::isalpha(static_cast<unsigned char>(text.front()));
}

}  // namespace

void add_study_options(CLI::App& app, StudyOptions& options) {
  // CLI11 keeps references to these members and fills them after this function has returned. The
  // final callback holds a copy of the shared pointer, which keeps them alive as long as the app
  // keeps the callback.
  auto texts = std::make_shared<StudyOptionTexts>();

  // An option bound to a vector would otherwise also take the arguments that follow it;
  // allow_extra_args(false) limits each --sweep to one value, so a grid repeats the option.
  CLI::Option* sweep =
      app.add_option("--sweep", texts->sweeps,
                     "A study: field N (of a plant file: its KEY, heater.3.ttd) takes COUNT "
                     "values from FROM to TO (twice: a grid, the first varying slowest)")
          ->option_text("N=FROM:TO:COUNT|KEY=FROM:TO:COUNT")
          ->allow_extra_args(false)
          ->check(
              [](const std::string& text) -> std::string {
                if (names_a_key(text)) {
                  // Parsed here only for the error message; the range itself is thrown away and
                  // parsed again in the final callback.
                  const auto range = parse_plant_sweep_range(text);
                  if (const auto* problem = std::get_if<std::string>(&range)) return *problem;
                  return {};
                }
                const auto range = parse_sweep_range(text);
                if (const auto* problem = std::get_if<std::string>(&range)) return *problem;
                return {};
              },
              "N=FROM:TO:COUNT");
  CLI::Option* cases =
      app.add_option_function<std::string>(
             "--cases", [&options](const std::string& file) { options.cases_file = file; },
             "A study: one case per row of the CSV file ('-' for standard input); the header "
             "names the columns: 'case' and field numbers")
          ->option_text("CSV")
          ->check(readable_file_problem, "CSV");
  CLI::Option* format =
      app.add_option("--format", texts->format,
                     "How a study writes its rows: csv, jsonl, text (default: text on a "
                     "terminal, else csv) or xlsx (an Excel workbook, to --output OUT)")
          ->option_text("FORMAT")
          ->check(CLI::IsMember({"csv", "jsonl", "text", "xlsx"}));
  CLI::Option* output =
      app.add_option("--output", options.output,
                     "The workbook of --format xlsx: written whole to OUT after the last row, or "
                     "not at all")
          ->option_text("OUT");
  // The delimiter splits one argument into several names, so "a,b" arrives in the texts as two
  // entries.
  CLI::Option* columns =
      app.add_option("--columns", texts->columns,
                     "Columns a study adds before 'error', separated by commas: "
                     "stream.NAME.pressure|temperature|enthalpy|flow, "
                     "heater.K.extraction_flow|ttd|dca, section.K.power, total.NAME (a plant "
                     "file's: its own streams, heaters and sections; the names and units are "
                     "listed in docs/studies.md and docs/plant-files.md)")
          ->option_text("NAMES")
          ->delimiter(',');
  // Taken as text rather than as an int, so that jobs_value alone decides which spellings count as
  // a number.
  CLI::Option* jobs = app.add_option("--jobs", texts->jobs,
                                     "Threads a study calculates on (default: the number of cores)")
                          ->option_text("N")
                          ->check(
                              [](const std::string& text) -> std::string {
                                if (jobs_value(text)) return {};
                                return "N must be a whole number 1 to " + std::to_string(MAX_JOBS) +
                                       " in decimal digits, got '" + text + "'";
                              },
                              "N");
  app.add_option_function<std::string>(
         "--save", [&options](const std::string& file) { options.save_file = file; },
         "Write the screen file with this run's values (its --set values) "
         "to OUT, changing only the numbers that differ")
      ->option_text("OUT");

  app.add_option_function<std::string>(
         "--diagram-case",
         [&options](const std::string& which) {
           // The check below has already accepted the text, so it is "best" or a plain number.
           // "best" becomes 0, which no case number can be, since the check refuses a leading
           // zero; "12" becomes 12.
           options.diagram_case = which == "best" ? 0 : std::stoll(which);
         },
         "With a study and --diagram OUT: draw the diagram of case N (its number from 1) or of "
         "the best case (the lowest gross heat rate), after the last row")
      ->option_text("N|best")
      ->check(
          [](const std::string& which) -> std::string {
            // Fifteen digits stay below 10^15 and fit a long long, so std::stoll cannot go out of
            // range.
            const bool number = !which.empty() && which.size() <= 15 && which.front() != '0' &&
                                std::all_of(which.begin(), which.end(),
                                            [](char ch) { return ch >= '0' && ch <= '9'; });
            if (which == "best" || number) return {};
            return "expected a case number from 1 or 'best', got '" +
                   escape_control_characters(which) + "'";
          },
          "N|best");

  app.add_option("--sweep-chart", options.sweep_chart,
                 "Draw the sweep into OUT (.svg, .pdf, .png): heat rate and generator output "
                 "against the swept field, one curve per value of a second swept field; drawn "
                 "after the last row and written whole or not at all (when it cannot be, the "
                 "rows stand and the exit status is 1)")
      ->option_text("OUT")
      ->check(
          [](const std::string& file) -> std::string {
            if (render::image_format_for(std::filesystem::path(file))) return {};
            return "the chart's type follows its extension: .svg, .pdf or .png, not '" + file + "'";
          },
          "OUT")
      ->needs(sweep);

  // CLI11 applies an exclusion in both directions, so naming it on one of the two options is
  // enough.
  sweep->excludes(cases);

  // Runs after the single options have been checked and stored, so cases_file and output already
  // hold their values here. The captured option pointers belong to the app and serve to ask
  // whether an option was given at all.
  app.final_callback([&app, texts, &options, format, jobs, columns, output] {
    if (texts->sweeps.size() > MAX_SWEEPS) {
      throw CLI::ValidationError("--sweep", "at most two sweeps make a study");
    }
    // The lists are filled with push_back below, so they start empty; entries left in them would
    // otherwise count as sweeps of this command line.
    options.sweeps.clear();
    options.plant_sweeps.clear();
    for (const std::string& text : texts->sweeps) {
      if (names_a_key(text)) {
        // std::get relies on the --sweep check having accepted this same text; without that check
        // a bad text would throw std::bad_variant_access instead of a usage error.
        options.plant_sweeps.push_back(std::get<PlantSweepRange>(parse_plant_sweep_range(text)));
      } else {
        options.sweeps.push_back(std::get<SweepRange>(parse_sweep_range(text)));
      }
    }
    // One sweep of each kind, such as 3=1:2:5 with heater.3.ttd=1:2:5, passes the limit of two
    // above and is refused here.
    if (!options.sweeps.empty() && !options.plant_sweeps.empty()) {
      throw CLI::ValidationError("--sweep",
                                 "a study sweeps field numbers (a screen file) or keys (a plant "
                                 "file), not both");
    }
    if (const auto problem = sweep_problem(options.sweeps)) {
      throw CLI::ValidationError("--sweep", *problem);
    }
    if (const auto problem = plant_sweep_problem(options.plant_sweeps)) {
      throw CLI::ValidationError("--sweep", *problem);
    }
    if (format->count() > 0) options.format = parse_output_format(texts->format);
    // An absent format compares unequal to xlsx, so a run without --format is no workbook and may
    // not name an --output.
    const bool workbook = options.format == OutputFormat::xlsx;
    if (workbook && output->count() == 0) {
      throw CLI::ValidationError("--format", "xlsx writes a workbook to a file: give --output OUT");
    }
    if (!workbook && output->count() > 0) {
      throw CLI::ValidationError("--output", "names the workbook of --format xlsx");
    }
    if (jobs->count() > 0) options.jobs = jobs_value(texts->jobs);
    options.columns.clear();
    options.column_names.clear();
    // A plant file's columns are checked against its plant, once it is read.
    const CLI::Option* report = app.get_option_no_throw("--report");
    // The name given to --report decides how columns are treated. The lookup gives null instead of
    // throwing when the app has no such option, and the file then counts as no plant file.
    const bool plant_file = report != nullptr && !report->results().empty() &&
                            is_plant_file_name(report->results().front());
    for (const std::string& name : texts->columns) {
      // Names are compared as typed, and before the plant file is set apart, so a repeated name is
      // refused for both kinds of file.
      if (std::find(options.column_names.begin(), options.column_names.end(), name) !=
          options.column_names.end()) {
        throw CLI::ValidationError("--columns",
                                   escape_control_characters(name) + " is named twice");
      }
      options.column_names.push_back(name);
      // For a plant file only column_names is filled; `columns` stays empty.
      if (plant_file) continue;
      auto column = parse_study_column(name);
      if (const auto* problem = std::get_if<std::string>(&column)) {
        throw CLI::ValidationError("--columns", escape_control_characters(*problem));
      }
      options.columns.push_back(std::get<StudyColumn>(std::move(column)));
    }
    // This comes last because is_study() depends on the sweep lists filled above. The error goes
    // under the first option given in the order --format, --jobs, --columns: with both --format
    // csv and --jobs 4 it names --format.
    if (!options.is_study() && (options.format || options.jobs || columns->count() > 0)) {
      throw CLI::ValidationError(format->count() > 0 ? "--format"
                                 : jobs->count() > 0 ? "--jobs"
                                                     : "--columns",
                                 "applies to a study only (--sweep or --cases)");
    }
  });
}

}  // namespace heatbal
