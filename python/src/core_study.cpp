/*
 * Runs many variations of one screen file and returns their rows as one CSV text, and works out
 * the evenly indexed values of a swept range. A grid or a case table supplies the cases and the
 * list of fields they set. run_csv_study adds the form's own values as the base, picks the
 * calculation for the requested steam model and has the study runner write the rows into a string.
 * Plant files are refused here.
 */
#include "core_study.hpp"

#include <cmath>
#include <sstream>

#include "app/batch_json.hpp"
#include "core_failure.hpp"
#include "study/csv_cases.hpp"
#include "study/row_format.hpp"
#include "study/row_sinks.hpp"
#include "study/study_runner.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal::python {

namespace {

// The cases first..last - 1 of a grid of explicit values, the last axis varying fastest.
class GridCases : public CaseSource {
 public:
  // The grid is held by reference and must outlive the source. The range is expected to be clamped
  // to the grid's case count already.
  GridCases(const std::vector<GridAxis>& grid, std::int64_t first, std::int64_t last)
      : grid_(grid), next_(first), last_(last) {}

  std::optional<StudyCase> next() override {
    if (next_ >= last_) return std::nullopt;
    StudyCase study_case;
    study_case.name = std::to_string(next_ + 1);
    study_case.values.resize(grid_.size());
    std::int64_t rest = next_;
    // Peels one index per axis off the case number, last axis first. With axes of 4 and 5 values,
    // number 13 gives 13 % 5 = 3, then 13 / 5 = 2 and 2 % 4 = 2: the third value of the first axis
    // and the fourth of the last, in the case named "14". No axis may be empty, or the remainder
    // would divide by zero.
    for (std::size_t k = grid_.size(); k-- > 0;) {
      const auto count = static_cast<std::int64_t>(grid_[k].values.size());
      study_case.values[k] = grid_[k].values[static_cast<std::size_t>(rest % count)];
      rest /= count;
    }
    ++next_;
    return study_case;
  }

  // What is left of the range, not its full length, once next() has been called.
  std::optional<std::int64_t> case_count() const override { return last_ - next_; }

 private:
  const std::vector<GridAxis>& grid_;
  std::int64_t next_;
  std::int64_t last_;
};

FieldValues base_values(const CorePlant& plant) {
  FieldValues base{};
  // Copies from element 0 on, so field n stays at index n.
  std::copy(plant.form().field_value.begin(), plant.form().field_value.end(), base.begin());
  return base;
}

// Takes the plan by value with its fields already set by the caller, and completes it with the
// optimizer choice and steam model before the row format is made from it.
std::string run_csv_study(const CorePlant& plant, CaseSource& source, StudyPlan plan,
                          const StudyRequest& request) {
  // Needed for case tables, which don't pass through grid_case_count.
  if (plant.is_plant_file()) {
    throw CoreFailure(FailureKind::unsupported,
                      plant.file() + ": studies do not take a plant file yet");
  }
  plan.optimize = request.optimize;
  plan.steam = request.steam;
  const std::unique_ptr<RowFormat> format = csv_row_format(plan);
  const StudyWork work{base_values(plant), plan,
                       request.steam == SteamModel::if97 ? if97_case_calculation(request.optimize)
                                                         : fits_case_calculation(request.optimize),
                       format.get()};
  std::ostringstream text;
  // The header goes in ahead of the run, as the sink then adds the rows to the same stream.
  text << format->header();
  StreamRowSink rows(text);
  run_study(source, work, std::max(1, request.jobs), rows);
  return std::move(text).str();
}

}  // namespace

std::int64_t grid_case_count(const CorePlant& plant, const std::vector<GridAxis>& grid) {
  if (plant.is_plant_file()) {
    throw CoreFailure(FailureKind::unsupported,
                      plant.file() + ": studies do not take a plant file yet");
  }
  if (grid.empty()) throw CoreFailure(FailureKind::usage, "a sweep needs at least one field");
  std::int64_t cases = 1;
  for (const GridAxis& axis : grid) {
    if (axis.field < 1 || axis.field > plant.form().field_count) {
      throw CoreFailure(FailureKind::usage, "field " + std::to_string(axis.field) +
                                                " is not a field of " + plant.file() +
                                                " (it has fields 1 to " +
                                                std::to_string(plant.form().field_count) + ")");
    }
    if (axis.values.empty()) {
      throw CoreFailure(FailureKind::usage,
                        "field " + std::to_string(axis.field) + " has no values to sweep");
    }
    for (const float value : axis.values) {
      // The values are already single precision, where a number too large to hold shows up as
      // infinity; hence the wording of the message.
      if (!std::isfinite(value)) {
        throw CoreFailure(FailureKind::usage, "field " + std::to_string(axis.field) +
                                                  " takes only numbers within the "
                                                  "single-precision range");
      }
    }
    const auto count = static_cast<std::int64_t>(axis.values.size());
    // The limit is divided by the cases so far to keep the product from overflowing: at 2^49 cases
    // only a factor of 2 is left, so an axis of 4 values is refused. Empty axes are refused above,
    // so the divisor is at least 1.
    if (count > (std::int64_t{1} << 50) / cases) {
      throw CoreFailure(FailureKind::usage, "the sweep has more cases than a study can count");
    }
    cases *= count;
  }
  return cases;
}

std::string grid_study_csv(const CorePlant& plant, const std::vector<GridAxis>& grid,
                           std::int64_t first, std::int64_t last, const StudyRequest& request) {
  const std::int64_t cases = grid_case_count(plant, grid);
  // Fits the range to the grid in this order, since `last` may not fall below the clamped `first`:
  // with 6 cases, -3 to 2 becomes 0 to 2, and 8 to 9 becomes 6 to 6, a study without rows.
  first = std::clamp<std::int64_t>(first, 0, cases);
  last = std::clamp<std::int64_t>(last, first, cases);
  StudyPlan plan;
  // Same order as the axes, because GridCases fills each case's values by axis position.
  for (const GridAxis& axis : grid) plan.fields.push_back(axis.field);
  GridCases source(grid, first, last);
  return run_csv_study(plant, source, plan, request);
}

std::string case_table_study_csv(const CorePlant& plant, const std::string& case_table,
                                 const StudyRequest& request) {
  std::istringstream input(case_table);
  try {
    // Built before the plan, which takes its fields from the table. Errors thrown later, while the
    // run takes cases, are still caught below.
    CsvCases source(input, base_values(plant), plant.form().field_count);
    StudyPlan plan;
    plan.fields = source.fields();
    return run_csv_study(plant, source, plan, request);
  } catch (const CaseFileError& error) {
    throw CoreFailure(FailureKind::usage, std::string("case table: ") + error.what());
  } catch (const CsvReadError& error) {
    throw CoreFailure(FailureKind::input, std::string("case table: ") + error.what());
  }
}

std::vector<float> sweep_range_values(double from, double to, std::int64_t count) {
  // At least 2 values, so that both ends have a place; the test also keeps a negative count from
  // reaching the unsigned size below.
  if (count < 2 || !std::isfinite(from) || !std::isfinite(to)) {
    throw CoreFailure(FailureKind::usage, "a range takes finite ends and a count of at least 2");
  }
  const SweepRange range{0, from, to, count};
  std::vector<float> values(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = range.value(i);
  return values;
}

}  // namespace heatbal::python
