/*
 * Runs a study of many cases over one screen form, taking the cases either from a CSV file or from
 * sweep ranges. ClassicStudy::prepare checks the request and builds the plan and the case source;
 * run then makes the row format and passes everything to run_study_rows. That function sends the
 * rows to the table and to the collectors for the sweep chart and the diagram, and turns reading
 * and output errors into a status. Errors in the request are thus reported before any case is
 * calculated.
 */
#include "app/classic_study.hpp"

#include <algorithm>

#include "console/escaped_text.hpp"
#include "study/csv_cases.hpp"
#include "study/csv_records.hpp"

namespace heatbal::app {

namespace {

StudyOutcome refused(StudyStatus status, std::string message) {
  StudyOutcome outcome;
  outcome.status = status;
  outcome.message = std::move(message);
  return outcome;
}

}  // namespace

StudyRows run_study_rows(CaseSource& source, const StudyWork& work, const RowFormat* format,
                         const StudyKeeps& keeps, StudySinks sinks, StudyProgress* progress) {
  // The table last: it may take the rows' text without a copy.
  RowSink& table = sinks.table != nullptr ? *sinks.table : sinks.rows;
  // The collectors live in these optionals because the list below keeps plain pointers to them:
  // they must outlast run_study and are read again after it.
  std::optional<SweepChartCases> chart_cases;
  std::optional<DiagramCaseKeeper> diagram_case;
  std::vector<RowSink*> all;
  if (keeps.diagram_case) all.push_back(&diagram_case.emplace(*keeps.diagram_case));
  if (keeps.sweep_chart) all.push_back(&chart_cases.emplace());
  all.push_back(&table);
  RowFanOut fan_out(all);

  StudyRows rows;
  StudyOutcome& outcome = rows.outcome;
  try {
    // The header is written inside the try, so an output that is already closed or broken ends the
    // study in the same way as one that fails at a later row.
    if (format != nullptr) sinks.rows.put(format->header());
    // The fan-out is used only when a collector was added; with the table alone, rows go straight
    // to it.
    outcome.tally = run_study(source, work, keeps.jobs,
                              all.size() > 1 ? static_cast<RowSink&>(fan_out) : table, progress);
  } catch (const CsvReadError& error) {
    // The rows before the one that could not be read stand.
    try {
      // A flush that fails is ignored, so that the reading error remains the one reported.
      sinks.rows.flush();
    } catch (const std::runtime_error&) {
    }
    rows.outcome =
        refused(StudyStatus::failed,
                escape_control_characters(std::string(keeps.case_file_name)) + ": " + error.what());
    return rows;
  } catch (const OutputClosed&) {
    rows.outcome = refused(StudyStatus::output_closed, {});
    return rows;
  } catch (const RowOutputError& error) {
    rows.outcome = refused(StudyStatus::failed, error.what());
    return rows;
  }
  // One failed case is enough: 9 good cases and 1 failed give the status failed, yet the chart
  // cases and the diagram case are still handed over below.
  outcome.status = outcome.tally.failed == 0 ? StudyStatus::done : StudyStatus::failed;
  if (chart_cases) rows.chart_cases = chart_cases->cases();
  if (diagram_case) {
    if (const StudyRow* kept = diagram_case->kept()) {
      outcome.diagram_case = *kept;
    } else {
      // The diagram was asked for but no row was kept, so the collector's reason goes out in place
      // of the row.
      outcome.no_diagram_case = diagram_case->nothing_to_draw();
    }
  }
  return rows;
}

std::string not_a_field_message(std::string_view option, int field, const std::string& file,
                                int field_count) {
  return std::string(option) + ": field " + std::to_string(field) + " is not a field of " + file +
         " (it has fields 1 to " + std::to_string(field_count) + ")";
}

// Held through a pointer, so a move of the study leaves these members at their addresses. A study
// that has been moved from holds null, and plan, case_count and run must not be called on it.
struct ClassicStudy::Prepared {
  ClassicStudyRequest request;
  FieldValues base{};
  StudyPlan plan;
  std::unique_ptr<CaseSource> source;
  std::unique_ptr<RowFormat> format;
};

ClassicStudy::ClassicStudy(std::unique_ptr<Prepared> prepared) : prepared_(std::move(prepared)) {}
// The moves and the destructor are defaulted here, where Prepared is complete, because the
// unique_ptr has to be able to delete it.
ClassicStudy::ClassicStudy(ClassicStudy&&) noexcept = default;
ClassicStudy& ClassicStudy::operator=(ClassicStudy&&) noexcept = default;
ClassicStudy::~ClassicStudy() = default;

std::variant<ClassicStudy, StudyOutcome> ClassicStudy::prepare(ClassicStudyRequest request) {
  auto prepared = std::make_unique<Prepared>();
  const ScreenForm& form = request.form;
  // The copy has no bounds check of its own: base must have room for the form's whole value array.
  std::copy(form.field_value.begin(), form.field_value.end(), prepared->base.begin());
  StudyPlan& plan = prepared->plan;
  plan.optimize = request.optimize;
  plan.columns = request.columns;
  plan.steam = request.steam;
  try {
    // A case file takes precedence; the sweeps are looked at only when there is none.
    if (request.case_file != nullptr) {
      auto cases = std::make_unique<CsvCases>(*request.case_file, prepared->base, form.field_count);
      plan.fields = cases->fields();
      prepared->source = std::move(cases);
    } else {
      for (const SweepRange& range : request.sweeps) {
        // Field numbers start at 1, so the count itself is still a field: with 40 fields, 40
        // passes and 41 is refused.
        if (range.field > form.field_count) {
          return refused(
              StudyStatus::usage_error,
              not_a_field_message("--sweep", range.field, request.file, form.field_count));
        }
      }
      plan.fields = sweep_fields(request.sweeps);
      prepared->source = std::make_unique<SweepCases>(request.sweeps);
    }
  } catch (const CaseFileError& error) {
    // Contents that do not suit the form count as a usage error, whereas a CSV reading error below
    // has the status failed, as it does during the run.
    return refused(StudyStatus::usage_error,
                   "--cases: " + request.case_file_name + ": " + error.what());
  } catch (const CsvReadError& error) {
    return refused(StudyStatus::failed,
                   escape_control_characters(request.case_file_name) + ": " + error.what());
  }
  // Moved last, because form refers into request and the error messages above still read its file
  // names.
  prepared->request = std::move(request);
  return ClassicStudy(std::move(prepared));
}

const StudyPlan& ClassicStudy::plan() const {
  return prepared_->plan;
}

std::optional<std::int64_t> ClassicStudy::case_count() const {
  return prepared_->source->case_count();
}

StudyOutcome ClassicStudy::run(StudySinks sinks, StudyProgress* progress) {
  Prepared& p = *prepared_;
  const ClassicStudyRequest& request = p.request;
  // Made before the work, which takes a plain pointer to it, and kept in Prepared so that it lasts
  // through the run. Each call makes a new format but goes on with the case source from prepare.
  p.format = make_row_format(request.format, p.plan, request.balance_json);
  const StudyWork work{p.base, p.plan,
                       p.plan.steam == SteamModel::if97 ? if97_case_calculation(request.optimize)
                                                        : fits_case_calculation(request.optimize),
                       p.format.get()};

  StudyRows rows = run_study_rows(
      *p.source, work, p.format.get(),
      {request.jobs, request.sweep_chart, request.diagram_case, request.case_file_name}, sinks,
      progress);
  StudyOutcome outcome = std::move(rows.outcome);
  // A study that ended early gets no sweep chart. Otherwise the chart's input is put together from
  // the ranges and the collected cases, then labelled with the steam model and whether the cases
  // were optimized.
  if (request.sweep_chart && !outcome.ended_early()) {
    outcome.sweep_chart = sweep_chart_input(request.sweeps, rows.chart_cases);
    outcome.sweep_chart->steam_model = std::string(steam_model_name(p.plan.steam));
    outcome.sweep_chart->optimized = request.optimize;
  }
  return outcome;
}

}  // namespace heatbal::app
