#pragma once
// A study of a screen file's plant, below any front-end: the plant with the run's settings, what
// the study varies (sweeps, or a case file's rows), how each case is calculated and how its row
// is written go in; every row goes to the sink the front-end gives, in input order, and what
// the drawings after the last row need (the sweep chart's cases, the case whose diagram is
// drawn), the message and the status come out.
//
//   ClassicStudyRequest request{...};
//   auto prepared = ClassicStudy::prepare(std::move(request));
//   if (auto* refused = std::get_if<StudyOutcome>(&prepared)) ...  // a usage error, say
//   ClassicStudy& study = std::get<ClassicStudy>(prepared);
//   StreamRowSink rows(std::cout);
//   const StudyOutcome outcome = study.run({rows});
//
// No terminal, no signals, no files: the front-end reads the case file's stream, shows the
// progress, and draws and writes the files from the outcome.

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/study_diagram.hpp"
#include "app/sweep_chart_cases.hpp"
#include "heatbal/chart/sweep_chart.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"
#include "study/case_source.hpp"
#include "study/row_format.hpp"
#include "study/row_sinks.hpp"
#include "study/study_runner.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal::app {

struct ClassicStudyRequest {
  std::string file;  // the screen file as named, for the messages and the chart
  ScreenForm form;   // its plant, with the run's --set values
  // What the study varies: its sweeps (the first varying slowest), or else the rows of a case
  // file, read as the study goes (the stream must outlive the study).
  std::vector<SweepRange> sweeps;
  std::istream* case_file = nullptr;
  std::string case_file_name;  // as named ("-" for standard input), for the messages
  bool optimize = false;
  SteamModel steam = SteamModel::fits;
  std::vector<StudyColumn> columns;
  OutputFormat format = OutputFormat::csv;  // xlsx: the rows go to the front-end's workbook
  BalanceJsonText balance_json;             // JSON lines: the balance as --json prints it
  int jobs = 1;
  bool sweep_chart = false;                  // keep what the sweep chart shows
  std::optional<std::int64_t> diagram_case;  // keep this case (0: the best) for its diagram
};

enum class StudyStatus {
  done,           // every case was calculated
  failed,         // a case failed (its row is written), or the study could not go on
  usage_error,    // the request cannot make a study
  output_closed,  // the reader of the rows closed its end
};

struct StudyOutcome {
  StudyStatus status = StudyStatus::done;
  // For StudyStatus::usage_error the usage error as worded (its printer escapes it); otherwise
  // what is shown after "heatbal: ", outside text already escaped, or empty.
  std::string message;
  StudyTally tally;
  // With ClassicStudyRequest::sweep_chart, after the last row: the chart to draw.
  std::optional<chart::SweepChartInput> sweep_chart;
  // With ClassicStudyRequest::diagram_case, after the last row: the case whose diagram is
  // drawn (calculated, with its balance) or, when there is none, why not.
  std::optional<StudyRow> diagram_case;
  std::string no_diagram_case;
  // The study ended before its last row, or did not begin: there is nothing to draw.
  bool ended_early() const {
    return !message.empty() || status == StudyStatus::usage_error ||
           status == StudyStatus::output_closed;
  }
};

// Where the rows go: `rows` takes the format's header and, unless `table` is given (a workbook,
// which the front-end finishes), the rows too.
struct StudySinks {
  BlockRowSink& rows;
  RowSink* table = nullptr;
};

// What a study keeps besides its rows, and the name its case file goes by in messages.
struct StudyKeeps {
  int jobs = 1;
  bool sweep_chart = false;                  // the cases the sweep chart shows
  std::optional<std::int64_t> diagram_case;  // this case (0: the best) for its diagram
  std::string_view case_file_name;
};

// A prepared study's rows run through the front-end's sinks: the outcome (status, tally, the
// diagram case; the status and message of a study that ended early), and with
// StudyKeeps::sweep_chart the cases of its chart.
struct StudyRows {
  StudyOutcome outcome;
  std::vector<chart::SweepCase> chart_cases;
};

// Writes the format's header to the rows and runs every case into the sinks, keeping what
// `keeps` asks for; a case file's row that cannot be read, a closed output or a failed write
// ends it early with the rows before it written. The screen file's and the plant file's
// studies run their rows through this one function.
StudyRows run_study_rows(CaseSource& source, const StudyWork& work, const RowFormat* format,
                         const StudyKeeps& keeps, StudySinks sinks, StudyProgress* progress);

// The usage error of an option (--sweep, --set) that names a field the screen file lacks.
std::string not_a_field_message(std::string_view option, int field, const std::string& file,
                                int field_count);

class ClassicStudy {
 public:
  // The study of the request, its case file's header read: a StudyOutcome instead when it
  // cannot be made (a field the plant does not have, a header that makes no study: usage
  // errors; a case file that cannot be read: failed).
  static std::variant<ClassicStudy, StudyOutcome> prepare(ClassicStudyRequest request);

  ClassicStudy(ClassicStudy&&) noexcept;
  ClassicStudy& operator=(ClassicStudy&&) noexcept;
  ~ClassicStudy();

  // The study's columns follow from its plan.
  const StudyPlan& plan() const;
  // The number of cases, when it is known before they are read (a sweep's).
  std::optional<std::int64_t> case_count() const;

  // Calculates every case on the request's threads and hands each row to the sinks in input
  // order. Ends early, with the rows before it written, when a case file's row cannot be read
  // or the rows cannot be written (an exception of the front-end's table, such as its
  // workbook's, is passed on). Call it once.
  StudyOutcome run(StudySinks sinks, StudyProgress* progress = nullptr);

 private:
  struct Prepared;
  explicit ClassicStudy(std::unique_ptr<Prepared> prepared);
  std::unique_ptr<Prepared> prepared_;
};

}  // namespace heatbal::app
