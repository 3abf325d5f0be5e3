#pragma once
// A study of a plant file, below any front-end: the file read with the run's --set settings,
// what the study varies (sweeps of keys, or a case file's rows), the columns and how each row
// is written go in; every row goes to the sink the front-end gives, in input order, and the
// outcome (status, message, tally, the sweep chart's cases, the case whose diagram is drawn)
// comes out, of the same kind as a screen file's study.
//
//   PlantStudyRequest request{...};
//   auto prepared = PlantStudy::prepare(std::move(request));
//   if (auto* refused = std::get_if<StudyOutcome>(&prepared)) ...  // a usage error, say
//   PlantStudy& study = std::get<PlantStudy>(prepared);
//   StreamRowSink rows(std::cout);
//   const StudyOutcome outcome = study.run({rows});
//
// No terminal, no signals, no files: the front-end reads the plant file and the case file's
// stream, and draws and writes the files from the outcome.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/classic_study.hpp"
#include "heatbal/chart/sweep_chart.hpp"
#include "study/plant_case_calculation.hpp"
#include "study/plant_cases.hpp"
#include "study/row_format.hpp"
#include "study/row_sinks.hpp"
#include "study/study_runner.hpp"

namespace heatbal::app {

struct PlantStudyRequest {
  PlantStudyFile file;  // the plant file as read, with the run's --set settings
  // What the study varies: its sweeps of keys (the first varying slowest), or else the rows of
  // a case file, read as the study goes (the stream must outlive the study).
  std::vector<PlantSweepRange> sweeps;
  std::istream* case_file = nullptr;
  std::string case_file_name;        // as named ("-" for standard input), for the messages
  std::vector<std::string> columns;  // --columns as given; empty for the plant's own
  bool optimize = false;
  OutputFormat format = OutputFormat::csv;  // xlsx: the rows go to the front-end's workbook
  int jobs = 1;
  bool sweep_chart = false;                  // keep what the sweep chart shows
  std::optional<std::int64_t> diagram_case;  // keep this case (0: the best) for its diagram
};

class PlantStudy {
 public:
  // The study of the request, its case file's header read: a StudyOutcome instead when it
  // cannot be made (a key the plant does not have or that takes no number, a header or
  // --columns that make no study: usage errors; a case file that cannot be read: failed).
  static std::variant<PlantStudy, StudyOutcome> prepare(PlantStudyRequest request);

  PlantStudy(PlantStudy&&) noexcept;
  PlantStudy& operator=(PlantStudy&&) noexcept;
  ~PlantStudy();

  // The study's columns follow from its plan.
  const StudyPlan& plan() const;
  // The plant file's own title (no case sets it) and the units its sweep chart is drawn in.
  const std::string& title() const;
  chart::ChartUnits chart_units() const;

  // Calculates every case on the request's threads and hands each row to the sinks in input
  // order. Ends early, with the rows before it written, when a case file's row cannot be read
  // or the rows cannot be written (an exception of the front-end's table, such as its
  // workbook's, is passed on). Call it once.
  StudyOutcome run(StudySinks sinks, StudyProgress* progress = nullptr);

  // The case of a row calculated once more, as its single run calculates it, for the diagram
  // of the plant it describes (with the optimizer: at the kept pressures); or the message
  // shown after "heatbal: " when it cannot be calculated.
  std::variant<PlantCaseOutcome, std::string> case_to_draw(const StudyRow& row) const;

 private:
  struct Prepared;
  explicit PlantStudy(std::unique_ptr<Prepared> prepared);
  std::unique_ptr<Prepared> prepared_;
};

}  // namespace heatbal::app
