#pragma once
// The command line of studies (--sweep, --cases, --format, --columns, --jobs, --sweep-chart) and
// of --save.

#include <optional>
#include <string>
#include <vector>

#include "study/plant_cases.hpp"
#include "study/row_format.hpp"
#include "study/study_columns.hpp"
#include "study/sweep_cases.hpp"

namespace CLI {
class App;
}

namespace heatbal {

struct StudyOptions {
  std::vector<SweepRange> sweeps;             // at most two; the first varies slowest
  std::vector<PlantSweepRange> plant_sweeps;  // --sweep KEY=...: a plant file's, at most two
  std::optional<std::string> cases_file;      // "-" for standard input
  std::optional<OutputFormat> format;         // none given: text on a terminal, else csv
  std::string output;                         // --output OUT, the workbook of --format xlsx
  std::optional<int> jobs;                    // none given: the number of cores
  std::vector<StudyColumn> columns;           // --columns of a screen file, in the order given
  std::vector<std::string> column_names;      // --columns as given (a plant file's are checked
                                              // against its plant)
  std::optional<std::string> save_file;
  std::string sweep_chart;  // --sweep-chart OUT; empty: none
  // --diagram-case: the case whose diagram --diagram draws (its number from 1), 0 for the one
  // with the lowest heat rate; none: no diagram.
  std::optional<std::int64_t> diagram_case;

  // A study runs instead of the reports: there is a sweep or a case file.
  bool is_study() const {
    return !sweeps.empty() || !plant_sweeps.empty() || cases_file.has_value();
  }
};

// Adds the options to the command line, with their checks: a --sweep that is not
// N=FROM:TO:COUNT, more than two sweeps, one field swept twice, --sweep with --cases, --format
// or --jobs without a study, --sweep-chart without --sweep or with a name whose extension is not
// .svg, .pdf or .png are usage errors (what a study does not take besides is the option
// table's). Call it before parsing; the options are filled in by the parse.
void add_study_options(CLI::App& app, StudyOptions& options);

}  // namespace heatbal
