// The study of a screen file's plant through the application layer alone, without the
// command-line parser: its rows in memory are the command line's, a failed case is a row with
// its error, a request that makes no study is a usage error, and what the drawings after the
// last row take is in the outcome.

#include "app/classic_study.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../study/study_run.hpp"
#include "app/batch_json.hpp"
#include "form/screen_file.hpp"

namespace heatbal::app {
namespace {

using study_test::run_heatbal;
using study_test::SAMPLE_PLANT;

ClassicStudyRequest sweep_request(std::vector<SweepRange> sweeps) {
  ClassicStudyRequest request;
  request.file = SAMPLE_PLANT;
  request.form = read_screen_form(read_screen_file_bytes(SAMPLE_PLANT));
  request.sweeps = std::move(sweeps);
  request.balance_json = [](const document::BalanceDocument& balance) {
    return balance_json(balance).dump();
  };
  return request;
}

SweepRange sweep_of(int field, float from, float to, std::int64_t count) {
  return SweepRange{field, from, to, count};
}

// The request prepared; fails the test when it is refused.
ClassicStudy prepared(ClassicStudyRequest request) {
  auto made = ClassicStudy::prepare(std::move(request));
  if (const auto* refused = std::get_if<StudyOutcome>(&made)) {
    ADD_FAILURE() << "refused: " << refused->message;
  }
  return std::move(std::get<ClassicStudy>(made));
}

TEST(ClassicStudy, RowsInMemoryAreTheCommandLinesRows) {
  struct Case {
    const char* what;
    OutputFormat format;
    SteamModel steam;
    bool optimize;
    std::vector<std::string> args;  // the same study on the command line
  };
  const Case cases[] = {
      {"csv of the fits", OutputFormat::csv, SteamModel::fits, false, {"--format", "csv"}},
      {"JSON lines with the optimizer",
       OutputFormat::jsonl,
       SteamModel::fits,
       true,
       {"--format", "jsonl", "--optimize"}},
      {"text with IF97",
       OutputFormat::text,
       SteamModel::if97,
       false,
       {"--format", "text", "--steam", "if97"}},
  };
  for (const Case& c : cases) {
    // Heater 2's pressure of 20 psia fails with the fits (not with IF97).
    ClassicStudyRequest request =
        sweep_request({sweep_of(11, 300, 500, 2), sweep_of(13, 20, 170, 3)});
    request.format = c.format;
    request.steam = c.steam;
    request.optimize = c.optimize;
    request.jobs = 3;
    ClassicStudy study = prepared(std::move(request));
    std::ostringstream out;
    StreamRowSink rows(out);
    const StudyOutcome outcome = study.run({rows});
    rows.flush();

    std::vector<std::string> args{"--report",     SAMPLE_PLANT, "--sweep",
                                  "11=300:500:2", "--sweep",    "13=20:170:3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const study_test::CommandRun run = run_heatbal(args);
    EXPECT_EQ(out.str(), run.out) << c.what;
    EXPECT_EQ(outcome.tally.cases, 6) << c.what;
    EXPECT_EQ(outcome.status == StudyStatus::done ? 0 : 1, run.status) << c.what;
    EXPECT_EQ(outcome.message, "") << c.what;
  }
}

TEST(ClassicStudy, AFailedCaseIsARowWithItsErrorAndFailsTheStudy) {
  // Heater 2's pressure of 20 psia: no balance; 95 and 170 psia: balances.
  ClassicStudy study = prepared(sweep_request({sweep_of(13, 20, 170, 3)}));
  std::ostringstream out;
  StreamRowSink rows(out);
  RowCollector table;
  const StudyOutcome outcome = study.run({rows, &table});

  EXPECT_EQ(outcome.status, StudyStatus::failed);
  EXPECT_EQ(outcome.message, "");  // the study ran: its rows tell what failed
  EXPECT_EQ(outcome.tally.failed, 1);
  ASSERT_EQ(table.rows().size(), 3u);
  const StudyRow& failed = table.rows()[0];
  EXPECT_EQ(failed.result.error.rfind("Illegal function call", 0), 0u) << failed.result.error;
  EXPECT_FALSE(failed.result.balance);
  EXPECT_TRUE(failed.text.ends_with(",\"" + failed.result.error + "\"\n")) << failed.text;
  for (std::size_t k = 1; k < table.rows().size(); ++k) {
    EXPECT_FALSE(table.rows()[k].result.failed()) << table.rows()[k].result.error;
    EXPECT_TRUE(table.rows()[k].result.balance);
  }
  // The header goes to the rows even when the table takes the rows.
  rows.flush();
  EXPECT_TRUE(out.str().starts_with("case,field_13,generator_output,")) << out.str();
}

TEST(ClassicStudy, ARequestThatMakesNoStudyIsRefusedBeforeItsFirstRow) {
  struct Case {
    const char* what;
    std::vector<SweepRange> sweeps;
    const char* case_file;  // a case file's text instead, or null
    StudyStatus status;
    std::string message;
  };
  const Case cases[] = {
      {"a field the plant lacks",
       {sweep_of(21, 1, 2, 2)},
       nullptr,
       StudyStatus::usage_error,
       "--sweep: field 21 is not a field of " + SAMPLE_PLANT + " (it has fields 1 to 20)"},
      {"a field twice in the header",
       {},
       "11,11\n300,310\n",
       StudyStatus::usage_error,
       "--cases: cases.csv: the header has field 11 twice"},
      {"an empty case file",
       {},
       "",
       StudyStatus::usage_error,
       "--cases: cases.csv: the case file has no header row"},
  };
  for (const Case& c : cases) {
    ClassicStudyRequest request = sweep_request(c.sweeps);
    std::istringstream case_file(c.case_file != nullptr ? c.case_file : "");
    if (c.case_file != nullptr) {
      request.case_file = &case_file;
      request.case_file_name = "cases.csv";
    }
    auto made = ClassicStudy::prepare(std::move(request));
    const auto* refused = std::get_if<StudyOutcome>(&made);
    ASSERT_NE(refused, nullptr) << c.what;
    EXPECT_EQ(refused->status, c.status) << c.what;
    EXPECT_EQ(refused->message, c.message) << c.what;
    EXPECT_TRUE(refused->ended_early()) << c.what;
  }
}

TEST(ClassicStudy, TheOutcomeHoldsWhatTheDrawingsAfterTheLastRowTake) {
  struct Case {
    std::int64_t which;           // --diagram-case: a number from 1, 0 for the best
    std::int64_t drawn;           // the case kept, or 0 for none
    std::string no_diagram_case;  // why none
  };
  const Case cases[] = {
      {2, 2, ""},
      {0, 3, ""},  // heater 2 at 170 psia has the lowest heat rate of the two
      {1, 0, "--diagram-case 1: the case was not calculated: Illegal function call"},
      {9, 0, "--diagram-case 9: the study has no case 9"},
  };
  for (const Case& c : cases) {
    ClassicStudyRequest request = sweep_request({sweep_of(13, 20, 170, 3)});
    request.sweep_chart = true;
    request.diagram_case = c.which;
    ClassicStudy study = prepared(std::move(request));
    std::ostringstream out;
    StreamRowSink rows(out);
    const StudyOutcome outcome = study.run({rows});

    ASSERT_FALSE(outcome.ended_early()) << outcome.message;
    ASSERT_TRUE(outcome.sweep_chart);
    EXPECT_EQ(outcome.sweep_chart->steam_model, "fits");
    EXPECT_EQ(outcome.sweep_chart->x.field, 13);
    ASSERT_EQ(outcome.sweep_chart->cases.size(), 3u);
    EXPECT_FALSE(outcome.sweep_chart->cases[0].heat_rate);
    EXPECT_TRUE(outcome.sweep_chart->cases[2].heat_rate);
    if (c.drawn == 0) {
      EXPECT_FALSE(outcome.diagram_case) << c.which;
      EXPECT_EQ(outcome.no_diagram_case.rfind(c.no_diagram_case, 0), 0u) << outcome.no_diagram_case;
    } else {
      ASSERT_TRUE(outcome.diagram_case) << c.which;
      EXPECT_EQ(outcome.diagram_case->number, c.drawn);
      EXPECT_TRUE(outcome.diagram_case->result.balance);
    }
  }
}

}  // namespace
}  // namespace heatbal::app
