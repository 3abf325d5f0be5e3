/*
 * Runs many variations of one plant file and returns their rows as one CSV text. The cases come
 * from a source, either a grid that works out each case from its number or a parsed case table.
 * Both go through run_plant_csv_study, which builds the plan, the row format and the calculation,
 * then lets the study runner take cases from the source and write rows into a string. Keys, grid
 * values and column names are checked before the runner starts, so a request refused for one of
 * them costs no calculation.
 */
#include "core_plant_study.hpp"

#include <cmath>
#include <memory>
#include <sstream>
#include <variant>

#include "core_failure.hpp"
#include "study/csv_cases.hpp"
#include "study/plant_case_calculation.hpp"
#include "study/plant_cases.hpp"
#include "study/plant_study_plan.hpp"
#include "study/row_format.hpp"
#include "study/row_sinks.hpp"
#include "study/study_runner.hpp"

namespace heatbal::python {

namespace {

// 2 to the power 50, far enough below the 64-bit limit that a case number plus one cannot
// overflow.
constexpr std::int64_t MAX_STUDY_CASES = std::int64_t{1} << 50;

// The cases first..last - 1 of a grid of explicit key values, the last key varying fastest.
class KeyGridCases : public CaseSource {
 public:
  // Keeps a reference to the grid, which must outlive the source. The range must lie within the
  // grid's case count, as the caller's clamping ensures; a larger number would wrap round to
  // earlier values.
  KeyGridCases(const std::vector<KeyAxis>& grid, std::int64_t first, std::int64_t last)
      : grid_(grid), next_(first), last_(last) {}

  std::optional<StudyCase> next() override {
    if (next_ >= last_) return std::nullopt;
    StudyCase study_case;
    // Numbered within the whole grid, not the range, so rows from separately run ranges can be put
    // together without two cases sharing a name.
    study_case.name = std::to_string(next_ + 1);
    study_case.key_values.resize(grid_.size());
    std::int64_t rest = next_;
    // Reads the case number as digits, one per axis, from the last axis back. With axes of 2 and 3
    // values, number 4 gives 4 % 3 = 1 for the last axis, leaves 4 / 3 = 1, and gives 1 % 2 = 1
    // for the first: the second value of both, in the case named "5". An axis without values would
    // divide by zero, so plant_grid_case_count refuses it beforehand.
    for (std::size_t k = grid_.size(); k-- > 0;) {
      const auto count = static_cast<std::int64_t>(grid_[k].values.size());
      study_case.key_values[k] = grid_[k].values[static_cast<std::size_t>(rest % count)];
      rest /= count;
    }
    ++next_;
    return study_case;
  }

  // Counts the cases still to come, so it falls with each next(): 5 for the range 3 to 8, then 4.
  std::optional<std::int64_t> case_count() const override { return last_ - next_; }

 private:
  const std::vector<KeyAxis>& grid_;
  std::int64_t next_;
  std::int64_t last_;
};

// The names asked for, each once. Throws CoreFailure (usage) for a name given twice.
const std::vector<std::string>& distinct_columns(const std::vector<std::string>& names) {
  // Compares each name with those before it and returns the argument itself, so the check can wrap
  // the list where it is passed on.
  for (std::size_t k = 0; k < names.size(); ++k) {
    for (std::size_t j = 0; j < k; ++j) {
      if (names[j] == names[k]) {
        throw CoreFailure(FailureKind::usage, "columns: " + names[k] + " is named twice");
      }
    }
  }
  return names;
}

// The plant as a study reads it: the file's bytes as loaded, with the plant's settings.
PlantStudyFile study_file(const CorePlant& plant) {
  if (!plant.is_plant_file()) {
    throw CoreFailure(FailureKind::usage,
                      plant.file() + " is a screen file: its studies set field numbers");
  }
  // The bytes are those loaded, without any setting, so the settings must travel beside them or
  // the study would run the plant as the file has it.
  return {std::make_shared<const std::string>(plant.bytes()), plant.file(), plant.key_settings()};
}

// A key the plant does not have, or one that takes no number, refused as the command line
// refuses it.
void check_keys(const PlantStudyFile& file, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (const auto problem = plant_key_problem(file, key)) {
      throw CoreFailure(FailureKind::usage, *problem);
    }
  }
}

std::string run_plant_csv_study(const CorePlant& plant, const PlantStudyFile& file,
                                CaseSource& source, std::vector<std::string> keys,
                                const PlantStudyRequest& request) {
  StudyPlan plan;
  plan.steam = SteamModel::if97;
  plan.keys = std::move(keys);
  plan.optimize = request.optimize;
  // The plant's units and heaters, and the columns asked for checked against the plant.
  auto plant_plan = plant_study_plan(plant.plant_file().plant, distinct_columns(request.columns));
  // The variant holds either a message about a column or the finished plan, so the message is
  // ruled out before the plan is taken.
  if (const auto* problem = std::get_if<std::string>(&plant_plan)) {
    throw CoreFailure(FailureKind::usage, "columns: " + *problem);
  }
  plan.plant = std::get<std::shared_ptr<const PlantStudyPlan>>(std::move(plant_plan));
  // Made from the plan, so keys, optimizer choice and plant columns must all be in it by now.
  const std::unique_ptr<RowFormat> format = csv_row_format(plan);
  const StudyWork work{
      {}, plan, {}, format.get(), plant_case_calculation(file, plan.keys, request.optimize)};
  std::ostringstream text;
  text << format->header();
  StreamRowSink rows(text);
  // A job count of zero or less runs as one job.
  run_study(source, work, std::max(1, request.jobs), rows);
  return std::move(text).str();
}

// Keeps the grid's order, which ties the keys in the plan to the key_values that KeyGridCases
// fills by position.
std::vector<std::string> grid_keys(const std::vector<KeyAxis>& grid) {
  std::vector<std::string> keys;
  for (const KeyAxis& axis : grid) keys.push_back(axis.key);
  return keys;
}

}  // namespace

std::int64_t plant_grid_case_count(const CorePlant& plant, const std::vector<KeyAxis>& grid) {
  const PlantStudyFile file = study_file(plant);
  if (grid.empty()) throw CoreFailure(FailureKind::usage, "a sweep needs at least one key");
  // The keys first: a message names only a key the plant has.
  check_keys(file, grid_keys(grid));
  std::int64_t cases = 1;
  for (std::size_t k = 0; k < grid.size(); ++k) {
    const KeyAxis& axis = grid[k];
    for (std::size_t j = 0; j < k; ++j) {
      if (grid[j].key == axis.key) {
        throw CoreFailure(FailureKind::usage, "the key " + axis.key + " is swept twice");
      }
    }
    if (axis.values.empty()) {
      throw CoreFailure(FailureKind::usage, "the key " + axis.key + " has no values to sweep");
    }
    for (const double value : axis.values) {
      if (!std::isfinite(value)) {
        throw CoreFailure(FailureKind::usage,
                          "the key " + axis.key + " takes only finite numbers in a sweep");
      }
    }
    const auto count = static_cast<std::int64_t>(axis.values.size());
    // Divides rather than multiplies, so the test itself cannot overflow: with 2^30 cases so far,
    // an axis of 2^21 values exceeds the 2^20 still allowed and is refused. `cases` is never zero,
    // as empty axes are refused above.
    if (count > MAX_STUDY_CASES / cases) {
      throw CoreFailure(FailureKind::usage, "the sweep has more cases than a study can count");
    }
    cases *= count;
  }
  return cases;
}

std::string plant_grid_study_csv(const CorePlant& plant, const std::vector<KeyAxis>& grid,
                                 std::int64_t first, std::int64_t last,
                                 const PlantStudyRequest& request) {
  const std::int64_t cases = plant_grid_case_count(plant, grid);
  // `last` is clamped second because the clamped `first` is its lower bound. Of 6 cases, 4 to 10
  // becomes 4 to 6, and 5 to 2 becomes 5 to 5, which yields the header alone.
  first = std::clamp<std::int64_t>(first, 0, cases);
  last = std::clamp<std::int64_t>(last, first, cases);
  KeyGridCases source(grid, first, last);
  return run_plant_csv_study(plant, study_file(plant), source, grid_keys(grid), request);
}

std::string plant_case_table_study_csv(const CorePlant& plant, const std::string& case_table,
                                       const PlantStudyRequest& request) {
  const PlantStudyFile file = study_file(plant);
  std::istringstream input(case_table);
  // Covers the run as well as the table's opening, so a table error raised while the runner takes
  // cases is reported the same way.
  try {
    PlantCsvCases source(input);
    check_keys(file, source.keys());
    return run_plant_csv_study(plant, file, source, source.keys(), request);
  } catch (const CaseFileError& error) {
    throw CoreFailure(FailureKind::usage, std::string("case table: ") + error.what());
  } catch (const CsvReadError& error) {
    throw CoreFailure(FailureKind::input, std::string("case table: ") + error.what());
  }
}

std::vector<double> plant_sweep_values(double from, double to, std::int64_t count) {
  // Checked before the count is cast to an unsigned size, where a negative one would turn into a
  // huge length.
  if (count < 2 || !std::isfinite(from) || !std::isfinite(to)) {
    throw CoreFailure(FailureKind::usage, "a range takes finite ends and a count of at least 2");
  }
  const PlantSweepRange range{"", from, to, count};
  std::vector<double> values(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = range.value(i);
  return values;
}

}  // namespace heatbal::python
