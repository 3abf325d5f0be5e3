/*
 * Builds a study of a plant file in two steps and keeps its state in one Prepared object. The
 * first step picks a case source, checks the varied keys, parses the plant and makes the column
 * plan, or gives back an outcome that says why not. The second hands source, plan, row format and
 * case calculation to run_study_rows, then packs the kept cases for the sweep chart. The remaining
 * methods read what the first step stored.
 */
#include "app/plant_study.hpp"

#include "app/plant_json.hpp"
#include "app/study_diagram.hpp"
#include "app/sweep_chart_cases.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "study/csv_cases.hpp"
#include "study/csv_records.hpp"
#include "study/plant_key_units.hpp"
#include "study/plant_study_plan.hpp"

namespace heatbal::app {

namespace {

StudyOutcome refused(StudyStatus status, std::string message) {
  StudyOutcome outcome;
  outcome.status = status;
  outcome.message = std::move(message);
  return outcome;
}

// The swept key with the values its cases take, in the plant's units.
chart::SweptField swept_field(const PlantSweepRange& range, plant::UnitSystem units) {
  // The values start empty and are filled from index 0 to count - 1; a count of zero leaves the
  // field without values.
  chart::SweptField field{0, {}, range.key, plant_key_unit(range.key, units)};
  for (std::int64_t i = 0; i < range.count; ++i) field.values.push_back(range.value(i));
  return field;
}

}  // namespace

// Lives on the heap so that its address survives a move of the PlantStudy: the row format stored
// here calls back through a reference to this same object.
struct PlantStudy::Prepared {
  PlantStudyRequest request;
  plant::PlantDescription base;
  StudyPlan plan;
  std::unique_ptr<CaseSource> source;
  std::unique_ptr<RowFormat> format;
};

// These members are defined here because unique_ptr needs the complete Prepared to destroy it. A
// moved-from study holds a null pointer, so it may only be assigned to or destroyed.
PlantStudy::PlantStudy(std::unique_ptr<Prepared> prepared) : prepared_(std::move(prepared)) {}
PlantStudy::PlantStudy(PlantStudy&&) noexcept = default;
PlantStudy& PlantStudy::operator=(PlantStudy&&) noexcept = default;
PlantStudy::~PlantStudy() = default;

std::variant<PlantStudy, StudyOutcome> PlantStudy::prepare(PlantStudyRequest request) {
  auto prepared = std::make_unique<Prepared>();
  StudyPlan& plan = prepared->plan;
  plan.steam = SteamModel::if97;
  const bool from_case_file = request.case_file != nullptr;
  try {
    // A case file takes precedence: when one is given, the request's sweeps are not turned into
    // cases.
    if (from_case_file) {
      auto cases = std::make_unique<PlantCsvCases>(*request.case_file);
      // The keys are copied before the source is moved away, since cases is null afterwards.
      plan.keys = cases->keys();
      prepared->source = std::move(cases);
    } else {
      auto cases = std::make_unique<PlantSweepCases>(request.sweeps);
      plan.keys = cases->keys();
      prepared->source = std::move(cases);
    }
  } catch (const CaseFileError& error) {
    return refused(StudyStatus::usage_error,
                   "--cases: " + request.case_file_name + ": " + error.what());
  } catch (const CsvReadError& error) {
    return refused(StudyStatus::failed,
                   escape_control_characters(request.case_file_name) + ": " + error.what());
  }
  // A key the plant does not have, or one that takes no number, is the request's fault.
  for (const std::string& key : plan.keys) {
    // Stops at the first bad key; the prefix names the option that brought the key in.
    if (const auto problem = plant_key_problem(request.file, key)) {
      return refused(StudyStatus::usage_error,
                     (from_case_file ? "--cases: " : "--sweep: ") + *problem);
    }
  }

  const PlantStudyFile& file = request.file;
  // Parsed with the run's settings but no case's values, so title and units are the same for every
  // row.
  prepared->base = plant_file::parse_plant_file(*file.text, file.name, file.settings).plant;
  auto plant_plan = plant_study_plan(prepared->base, request.columns);
  if (const auto* problem = std::get_if<std::string>(&plant_plan)) {
    return refused(StudyStatus::usage_error, "--columns: " + *problem);
  }
  plan.optimize = request.optimize;
  plan.plant = std::get<std::shared_ptr<const PlantStudyPlan>>(plant_plan);
  // Moved last: file refers into request, and the columns and the optimize flag are read from it
  // above.
  prepared->request = std::move(request);
  return PlantStudy(std::move(prepared));
}

const StudyPlan& PlantStudy::plan() const {
  return prepared_->plan;
}

const std::string& PlantStudy::title() const {
  return prepared_->base.title;
}

chart::ChartUnits PlantStudy::chart_units() const {
  return prepared_->base.units == plant::UnitSystem::si ? chart::ChartUnits::si
                                                        : chart::ChartUnits::us;
}

StudyOutcome PlantStudy::run(StudySinks sinks, StudyProgress* progress) {
  Prepared& p = *prepared_;
  const PlantStudyRequest& request = p.request;
  // JSON lines carry the balance as the single run's --json prints it, with the file's title.
  p.format =
      make_row_format(request.format, p.plan, [&p](const document::BalanceDocument& document) {
        return plant_balance_json(document.balance, p.request.file.name, p.base.title).dump();
      });
  // Built from the same file, keys and optimize flag that case_to_draw passes, so a redrawn case
  // starts from the same inputs as its row.
  const StudyWork work{{},
                       p.plan,
                       {},
                       p.format.get(),
                       plant_case_calculation(request.file, p.plan.keys, request.optimize)};

  StudyRows rows = run_study_rows(
      *p.source, work, p.format.get(),
      {request.jobs, request.sweep_chart, request.diagram_case, request.case_file_name}, sinks,
      progress);
  StudyOutcome outcome = std::move(rows.outcome);
  // A study that ended early gets no chart. A chart needs at least one sweep, as at(0) throws
  // std::out_of_range on an empty list.
  if (request.sweep_chart && !outcome.ended_early()) {
    chart::SweepChartInput input;
    input.x = swept_field(request.sweeps.at(0), p.base.units);
    // The first sweep becomes the x axis and the second the curves: sweeps of 5 and 3 values give
    // x five values and the curves three.
    if (request.sweeps.size() > 1) input.curves = swept_field(request.sweeps[1], p.base.units);
    input.cases = std::move(rows.chart_cases);
    input.steam_model = std::string(steam_model_name(p.plan.steam));
    input.optimized = request.optimize;
    outcome.sweep_chart = std::move(input);
  }
  return outcome;
}

std::variant<PlantCaseOutcome, std::string> PlantStudy::case_to_draw(const StudyRow& row) const {
  // A fresh context for each call, so nothing carries over from the run or an earlier drawing.
  CalculationContext context;
  return calculate_plant_case(prepared_->request.file, prepared_->plan.keys, row.input,
                              prepared_->request.optimize, context);
}

}  // namespace heatbal::app
