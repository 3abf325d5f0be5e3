// The study of a plant file through the application layer alone, without the command-line
// parser: its rows in memory are the command line's, a failed case is a row with its error and
// fails the study, a request that makes no study is refused with the command line's usage
// error, and the case kept for the diagram is calculated once more as its single run is.

#include "app/plant_study.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../study/study_run.hpp"
#include "plant_file/key_setting.hpp"

namespace heatbal::app {
namespace {

using study_test::CommandRun;
using study_test::run_heatbal;
using study_test::run_study_with_input;

const std::string SEVEN = std::string(HEATBAL_SOURCE_DIR) + "/examples/seven-heaters.toml";
const std::string IDEAL =
    std::string(HEATBAL_SOURCE_DIR) + "/examples/ideal-reheat-regenerative.toml";

PlantStudyRequest sweep_request(const std::string& file, std::vector<PlantSweepRange> sweeps) {
  PlantStudyRequest request;
  request.file = read_plant_study_file(file, {});
  request.sweeps = std::move(sweeps);
  return request;
}

// The request prepared; fails the test when it is refused.
PlantStudy prepared(PlantStudyRequest request) {
  auto made = PlantStudy::prepare(std::move(request));
  if (const auto* refused = std::get_if<StudyOutcome>(&made)) {
    ADD_FAILURE() << "refused: " << refused->message;
  }
  return std::move(std::get<PlantStudy>(made));
}

TEST(PlantStudyRun, RowsInMemoryAreTheCommandLinesRows) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<PlantSweepRange> sweeps;
    OutputFormat format;
    std::vector<std::string> columns;
    std::vector<std::string> args;  // the same study on the command line
  };
  const Case cases[] = {
      {"csv of a grid",
       SEVEN,
       {{"boiler.temperature", 950, 1050, 2}, {"heater.3.ttd", -2, 6, 3}},
       OutputFormat::csv,
       {},
       {"--sweep", "boiler.temperature=950:1050:2", "--sweep", "heater.3.ttd=-2:6:3", "--format",
        "csv"}},
      {"JSON lines of an SI plant",
       IDEAL,
       {{"heater.2.pressure", 3, 7, 3}},
       OutputFormat::jsonl,
       {},
       {"--sweep", "heater.2.pressure=3:7:3", "--format", "jsonl"}},
      {"text with chosen columns",
       SEVEN,
       {{"heater.3.ttd", 1, 2, 2}},
       OutputFormat::text,
       {"total.net_heat_rate", "total.generator_output"},
       {"--sweep", "heater.3.ttd=1:2:2", "--format", "text", "--columns",
        "total.net_heat_rate,total.generator_output"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlantStudyRequest request = sweep_request(c.file, c.sweeps);
    request.format = c.format;
    request.columns = c.columns;
    request.jobs = 3;
    PlantStudy study = prepared(std::move(request));
    std::ostringstream out;
    StreamRowSink rows(out);
    const StudyOutcome outcome = study.run({rows});
    rows.flush();

    std::vector<std::string> args{"--report", c.file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = run_heatbal(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(out.str(), run.out);
    EXPECT_EQ(outcome.status, StudyStatus::done);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.tally.failed, 0);
  }
}

TEST(PlantStudyRun, AFailedCaseIsARowWithItsErrorAndFailsTheStudy) {
  // A boiler at 500 F makes no balance; at 1000 F it does.
  PlantStudyRequest request = sweep_request(SEVEN, {{"boiler.temperature", 500, 1000, 2}});
  request.sweep_chart = true;
  request.diagram_case = 1;
  PlantStudy study = prepared(std::move(request));
  std::ostringstream out;
  StreamRowSink rows(out);
  RowCollector table;
  const StudyOutcome outcome = study.run({rows, &table});

  EXPECT_EQ(outcome.status, StudyStatus::failed);
  EXPECT_EQ(outcome.message, "");  // the study ran: its rows tell what failed
  EXPECT_EQ(outcome.tally.failed, 1);
  ASSERT_EQ(table.rows().size(), 2u);
  const StudyRow& failed = table.rows()[0];
  const CommandRun single =
      run_heatbal({"--report", SEVEN, "--set", "boiler.temperature=500", "--json"});
  EXPECT_EQ("heatbal: " + failed.result.error, single.err.substr(0, single.err.find('\n')));
  EXPECT_FALSE(failed.result.balance);
  EXPECT_TRUE(table.rows()[1].result.balance) << table.rows()[1].result.error;

  // The chart shows both cases, the failed one without a heat rate; case 1 has no diagram.
  ASSERT_TRUE(outcome.sweep_chart);
  EXPECT_EQ(outcome.sweep_chart->x.key, "boiler.temperature");
  EXPECT_EQ(outcome.sweep_chart->x.unit, "F");
  EXPECT_EQ(outcome.sweep_chart->x.values, (std::vector<double>{500, 1000}));
  EXPECT_EQ(outcome.sweep_chart->steam_model, "IAPWS-IF97");
  ASSERT_EQ(outcome.sweep_chart->cases.size(), 2u);
  EXPECT_FALSE(outcome.sweep_chart->cases[0].heat_rate);
  EXPECT_TRUE(outcome.sweep_chart->cases[1].heat_rate);
  EXPECT_FALSE(outcome.diagram_case);
  EXPECT_EQ(outcome.no_diagram_case.rfind("--diagram-case 1: the case was not calculated: ", 0), 0u)
      << outcome.no_diagram_case;

  // The calculated case, calculated once more for its diagram, is the row's balance.
  auto drawn = study.case_to_draw(table.rows()[1]);
  ASSERT_TRUE(std::holds_alternative<PlantCaseOutcome>(drawn)) << std::get<std::string>(drawn);
  EXPECT_EQ(std::get<PlantCaseOutcome>(drawn).plant.boiler.temperature, 1000);
  EXPECT_EQ(std::get<PlantCaseOutcome>(drawn).balance.totals.gross_heat_rate,
            table.rows()[1].result.balance.document().balance.totals.gross_heat_rate);
}

TEST(PlantStudyRun, ARequestThatMakesNoStudyIsRefusedWithTheCommandLinesError) {
  struct Case {
    const char* what;
    std::vector<PlantSweepRange> sweeps;
    const char* case_file;  // a case file's text instead, or null
    std::vector<std::string> columns;
    std::vector<std::string> args;  // the same study on the command line
  };
  const Case cases[] = {
      {"a key the plant lacks",
       {{"heater.3.ttdx", 0, 6, 4}},
       nullptr,
       {},
       {"--sweep", "heater.3.ttdx=0:6:4"}},
      {"a key that takes no number",
       {{"heater.3.in_service", 0, 1, 2}},
       nullptr,
       {},
       {"--sweep", "heater.3.in_service=0:1:2"}},
      {"a case file's unknown key", {}, "case,boiler.temperture\n1,2\n", {}, {"--cases", "-"}},
      {"an empty case file", {}, "", {}, {"--cases", "-"}},
      {"a column the study has not",
       {{"heater.3.ttd", 1, 2, 2}},
       nullptr,
       {"no_such_column"},
       {"--sweep", "heater.3.ttd=1:2:2", "--columns", "no_such_column"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlantStudyRequest request = sweep_request(SEVEN, c.sweeps);
    request.columns = c.columns;
    std::istringstream case_file(c.case_file != nullptr ? c.case_file : "");
    if (c.case_file != nullptr) {
      request.case_file = &case_file;
      request.case_file_name = "-";
    }
    auto made = PlantStudy::prepare(std::move(request));
    const auto* refused = std::get_if<StudyOutcome>(&made);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->status, StudyStatus::usage_error);
    EXPECT_TRUE(refused->ended_early());

    std::vector<std::string> args{"--report", SEVEN};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = run_study_with_input(args, c.case_file != nullptr ? c.case_file : "");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind(refused->message + "\n", 0), 0u) << refused->message << "\n" << run.err;
  }
}

}  // namespace
}  // namespace heatbal::app
