#pragma once
// Studies of a plant for the Python package: a grid of field values, or a case table, run by
// the program's study runner and written as its CSV rows.

#include <cstdint>
#include <string>
#include <vector>

#include "core_plant.hpp"
#include "heatbal/steam_model.hpp"

namespace heatbal::python {

// The fields a grid sets, each with its values; the first field varies slowest.
struct GridAxis {
  int field = 0;
  std::vector<float> values;
};

struct StudyRequest {
  SteamModel steam = SteamModel::fits;
  bool optimize = false;
  int jobs = 1;
  // Names of the balance's values added before the error, as --columns names them
  // (stream.main_steam.temperature, heater.1.ttd, total.reheat_heat_input, ...).
  std::vector<std::string> columns = {};
};

// The number of cases of the grid. Throws CoreFailure (usage) for an empty grid, an axis
// without values or a field the plant's form lacks.
std::int64_t grid_case_count(const CorePlant& plant, const std::vector<GridAxis>& grid);

// The CSV text (header and one row per case) of the grid's cases `first` to `last` - 1 (from
// 0), each named by its number in the whole grid from 1, as --sweep writes them.
std::string grid_study_csv(const CorePlant& plant, const std::vector<GridAxis>& grid,
                           std::int64_t first, std::int64_t last, const StudyRequest& request);

// The CSV text of the cases of a case table given as CSV text, as --cases writes them.
// Throws CoreFailure: usage for a header that does not make a study, input for text that
// cannot be read.
std::string case_table_study_csv(const CorePlant& plant, const std::string& case_table,
                                 const StudyRequest& request);

// The values of --sweep FIELD=FROM:TO:COUNT.
std::vector<float> sweep_range_values(double from, double to, std::int64_t count);

}  // namespace heatbal::python
