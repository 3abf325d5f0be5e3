#include "cli/study_options.hpp"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

namespace heatbal {

namespace {

constexpr int MAX_SWEEPS = 2;
constexpr int MAX_JOBS = 4096;

// The texts as given, kept by the parse until the final check turns them into options.
struct StudyOptionTexts {
  std::vector<std::string> sweeps;
  std::string format;
  int jobs = 0;
};

std::string readable_file_problem(const std::string& path) {
  if (path == "-") return {};
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "no such file: " + path;
  if (error || std::filesystem::is_directory(status)) return "cannot read the file: " + path;
  return {};
}

}  // namespace

void add_study_options(CLI::App& app, StudyOptions& options) {
  auto texts = std::make_shared<StudyOptionTexts>();

  CLI::Option* sweep =
      app.add_option("--sweep", texts->sweeps,
                     "A study: field N takes COUNT values from FROM to TO (twice: a grid, the "
                     "first field varying slowest)")
          ->option_text("N=FROM:TO:COUNT")
          ->allow_extra_args(false)
          ->check(
              [](const std::string& text) -> std::string {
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
                     "How a study writes its rows: csv, jsonl or text (default: text on a "
                     "terminal, else csv)")
          ->option_text("FORMAT")
          ->check(CLI::IsMember({"csv", "jsonl", "text"}));
  CLI::Option* jobs = app.add_option("--jobs", texts->jobs,
                                     "Threads a study calculates on (default: the number of cores)")
                          ->option_text("N")
                          ->check(CLI::Range(1, MAX_JOBS));
  CLI::Option* save =
      app.add_option_function<std::string>(
             "--save", [&options](const std::string& file) { options.save_file = file; },
             "Write the screen file with this run's values (its --set values) "
             "to OUT, changing only the numbers that differ")
          ->option_text("OUT");

  sweep->excludes(cases);
  save->excludes(sweep)->excludes(cases);
  if (CLI::Option* json = app.get_option_no_throw("--json")) {
    json->excludes(sweep)->excludes(cases);
  }

  app.final_callback([texts, &options, format, jobs] {
    if (texts->sweeps.size() > MAX_SWEEPS) {
      throw CLI::ValidationError("--sweep", "at most two sweeps make a study");
    }
    options.sweeps.clear();
    for (const std::string& text : texts->sweeps) {
      options.sweeps.push_back(std::get<SweepRange>(parse_sweep_range(text)));
    }
    if (const auto problem = sweep_problem(options.sweeps)) {
      throw CLI::ValidationError("--sweep", *problem);
    }
    if (format->count() > 0) options.format = parse_output_format(texts->format);
    if (jobs->count() > 0) options.jobs = texts->jobs;
    if (!options.is_study() && (options.format || options.jobs)) {
      throw CLI::ValidationError(format->count() > 0 ? "--format" : "--jobs",
                                 "applies to a study only (--sweep or --cases)");
    }
  });
}

}  // namespace heatbal
