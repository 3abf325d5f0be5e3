#pragma once
// Studies of a plant file for the Python package: a grid of key values, or a case table whose
// columns name keys, run by the program's study runner and written as its CSV rows, each row
// the single run `--report FILE.toml --set KEY=VALUE` (with or without --optimize) of its case.

#include <cstdint>
#include <string>
#include <vector>

#include "core_plant.hpp"

namespace heatbal::python {

// A dotted key with the values a grid gives it, in the plant file's units; the first key of a
// grid varies slowest.
struct KeyAxis {
  std::string key;
  std::vector<double> values;
};

struct PlantStudyRequest {
  bool optimize = false;  // each case runs the optimizer; its row is the final balance's
  int jobs = 1;
  // Names of the plant's values added before the error, as --columns names them
  // (stream.main_steam.temperature, total.condenser_duty, heater.3.ttd, ...).
  std::vector<std::string> columns = {};
};

// The number of cases of the grid. Throws CoreFailure (usage) for an empty grid, a key twice,
// an axis without values or with a value that is not finite, a key the plant does not have or
// one that takes no number (the message the command line gives for --sweep).
std::int64_t plant_grid_case_count(const CorePlant& plant, const std::vector<KeyAxis>& grid);

// The CSV text (header and a row per case) of the grid's cases `first` to `last` - 1 (from 0),
// each named by its number in the whole grid from 1, as --sweep KEY=... --format csv (with
// --optimize when asked) writes them.
std::string plant_grid_study_csv(const CorePlant& plant, const std::vector<KeyAxis>& grid,
                                 std::int64_t first, std::int64_t last,
                                 const PlantStudyRequest& request);

// The CSV text of the cases of a case table given as CSV text (a "case" column and columns
// named by keys; an empty cell keeps the plant's value), as --cases writes them. Throws
// CoreFailure: usage for a header that does not make a study or a key the plant refuses, input
// for text that cannot be read. Either study throws CoreFailure (usage) for a column name the
// plant does not have or one named twice.
std::string plant_case_table_study_csv(const CorePlant& plant, const std::string& case_table,
                                       const PlantStudyRequest& request);

// The values of --sweep KEY=FROM:TO:COUNT on a plant file, in double.
std::vector<double> plant_sweep_values(double from, double to, std::int64_t count);

}  // namespace heatbal::python
