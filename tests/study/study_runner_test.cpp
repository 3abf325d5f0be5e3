#include "study/study_runner.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "study/row_sinks.hpp"
#include "study/sweep_cases.hpp"

namespace heatbal {
namespace {

// Cases named 1..count with field 1 set to the case number; counts what it has handed out. The
// count is read by the sink while the study reads the source on a thread of its own.
class NumberedCases : public CaseSource {
 public:
  explicit NumberedCases(int count, int throw_at = 0) : count_(count), throw_at_(throw_at) {}
  std::optional<StudyCase> next() override {
    if (handed_out_ == count_) return std::nullopt;
    ++handed_out_;
    if (handed_out_ == throw_at_) throw std::runtime_error("the source broke");
    StudyCase study_case;
    study_case.name = std::to_string(handed_out_);
    study_case.values = {static_cast<float>(handed_out_)};
    if (handed_out_ % 5 == 0) study_case.input_error = "malformed";
    return study_case;
  }
  int handed_out() const { return handed_out_; }

 private:
  int count_;
  int throw_at_;
  std::atomic<int> handed_out_ = 0;
};

// A calculation that takes longer the earlier its case, so that later cases end first on many
// threads; case numbers divisible by 7 fail.
CaseResult slow_early_cases(std::span<const float> field_value, CalculationContext& /*context*/) {
  const auto number = static_cast<int>(field_value[1]);
  std::this_thread::sleep_for(std::chrono::microseconds(number % 4 == 1 ? 2000 : 0));
  CaseResult result;
  if (number % 7 == 0) {
    result.error = "Division by zero";
    return result;
  }
  PlantModel balance;
  balance.generator_output = static_cast<float>(number) * 1.5f;
  result.balance = balance;
  return result;
}

StudyWork numbered_work(CaseCalculation calculation, const RowFormat* format) {
  StudyWork work;
  work.plan.fields = {1};
  work.calculation = std::move(calculation);
  work.format = format;
  return work;
}

// Keeps the rows and checks, at each row, how many cases the source had handed out beyond it.
class WatchingSink : public RowSink {
 public:
  explicit WatchingSink(const NumberedCases& source) : source_(source) {}
  void take(StudyRow&& row) override {
    ahead = std::max<std::int64_t>(ahead, source_.handed_out() - row.number);
    rows.push_back(std::move(row));
  }
  std::vector<StudyRow> rows;
  std::int64_t ahead = 0;

 private:
  const NumberedCases& source_;
};

TEST(RunStudy, RowsComeInInputOrderOnAnyNumberOfThreads) {
  const std::unique_ptr<RowFormat> format = csv_row_format(StudyPlan{{1}, false});
  std::vector<std::string> texts_of_one_thread;
  for (const int jobs : {1, 2, 4, 7}) {
    NumberedCases source(60);
    WatchingSink sink(source);
    const StudyWork work = numbered_work(slow_early_cases, format.get());
    const StudyTally tally = run_study(source, work, jobs, sink);

    EXPECT_EQ(tally.cases, 60) << jobs;
    // Every fifth is malformed and every seventh fails: 12 + 8 - 1 (35) = 19.
    EXPECT_EQ(tally.failed, 19) << jobs;
    ASSERT_EQ(sink.rows.size(), 60u);
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < sink.rows.size(); ++k) {
      const StudyRow& row = sink.rows[k];
      EXPECT_EQ(row.number, static_cast<std::int64_t>(k) + 1);
      EXPECT_EQ(row.input.name, std::to_string(k + 1));
      if (row.number % 5 == 0) {
        EXPECT_EQ(row.result.error, "malformed");  // an input error is not calculated
      } else if (row.number % 7 == 0) {
        EXPECT_EQ(row.result.error, "Division by zero");
      } else {
        EXPECT_EQ(row.result.balance.document().classic->generator_output,
                  static_cast<float>(row.number) * 1.5f);
      }
      texts.push_back(row.text);
    }
    if (jobs == 1) {
      texts_of_one_thread = texts;
    } else {
      EXPECT_EQ(texts, texts_of_one_thread) << jobs;
    }
    // The cases in flight stay within the window, however long the study.
    EXPECT_LE(sink.ahead, in_flight_limit(jobs)) << jobs;
  }
}

TEST(RunStudy, MemoryDoesNotGrowWithTheNumberOfCases) {
  NumberedCases source(50000);
  WatchingSink sink(source);
  const StudyWork work = numbered_work(
      [](std::span<const float>, CalculationContext&) {
        CaseResult result;
        result.balance = PlantModel{};
        return result;
      },
      nullptr);
  run_study(source, work, 3, sink);
  EXPECT_EQ(sink.rows.size(), 50000u);
  EXPECT_LE(sink.ahead, in_flight_limit(3));
  EXPECT_LT(in_flight_limit(3), 50000 / 10);
}

TEST(RunStudy, AFailingSourceEndsTheStudyWithItsError) {
  for (const int jobs : {1, 4}) {
    NumberedCases source(100, 30);
    RowCollector sink;
    const StudyWork work = numbered_work(slow_early_cases, nullptr);
    EXPECT_THROW(run_study(source, work, jobs, sink), std::runtime_error) << jobs;
    EXPECT_EQ(sink.rows().size(), 29u) << jobs;  // the cases before the failure
  }
}

TEST(RunStudy, AnUnexpectedCalculationFailureIsPassedOn) {
  for (const int jobs : {1, 4}) {
    NumberedCases source(40);
    RowCollector sink;
    const StudyWork work = numbered_work(
        [](std::span<const float> field_value, CalculationContext& context) {
          if (field_value[1] == 9) throw std::logic_error("not a run-time error");
          return slow_early_cases(field_value, context);
        },
        nullptr);
    EXPECT_THROW(run_study(source, work, jobs, sink), std::logic_error) << jobs;
    EXPECT_EQ(sink.rows().size(), 8u) << jobs;  // the rows before it
  }
}

// Records what the study told it.
class RecordingProgress : public StudyProgress {
 public:
  void cases_done(std::int64_t done) override { reports.push_back(done); }
  void finished() override { finished_calls++; }
  std::vector<std::int64_t> reports;
  int finished_calls = 0;
};

TEST(RunStudy, TellsTheProgressAfterEveryRowAndAtTheEnd) {
  for (const int jobs : {1, 3}) {
    NumberedCases source(10);
    RowCollector sink;
    RecordingProgress progress;
    run_study(source, numbered_work(slow_early_cases, nullptr), jobs, sink, &progress);
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(progress.reports.back(), 10);
    EXPECT_TRUE(std::is_sorted(progress.reports.begin(), progress.reports.end()));
    EXPECT_EQ(progress.finished_calls, 1);
  }
}

TEST(RowFanOut, EverySinkGetsEveryRowInOrder) {
  RowCollector first;
  RowCollector second;
  RowFanOut both({&first, &second});
  NumberedCases source(6);
  run_study(source, numbered_work(slow_early_cases, nullptr), 2, both);
  ASSERT_EQ(first.rows().size(), 6u);
  ASSERT_EQ(second.rows().size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(first.rows()[k].number, static_cast<std::int64_t>(k) + 1);
    EXPECT_EQ(second.rows()[k].input.name, first.rows()[k].input.name);
  }
}

TEST(CaseCalculation, TheFitsCalculationGivesTheBalanceOrTheErrorWithItsCause) {
  const CaseCalculation calculate = fits_case_calculation(false);
  CalculationContext context;
  FieldValues sample{};
  const float fields[] = {1000, 1450,  480000, .01f,   60, .88f,  .86f, .985f,  1.5f, 0,
                          380,  .001f, 170,    .0015f, 55, .001f, 12,   .0005f, 1,    0};
  for (int k = 1; k <= 20; ++k) sample[k] = fields[k - 1];
  const CaseResult result = calculate(sample, context);
  ASSERT_FALSE(result.failed()) << result.error;
  EXPECT_NEAR(result.balance.document().classic->gross_heat_rate, 9351.13, 0.01);
  EXPECT_FALSE(result.optimizer.has_value());

  sample[8] = 0;  // no generator efficiency
  const CaseResult failed = calculate(sample, context);
  // The error as batch mode prints it, without the padding of the module's name.
  EXPECT_EQ(failed.error,
            "Division by zero in module BALANCE at address 0005:0113: generator efficiency "
            "(field 8) is 0");
  EXPECT_FALSE(failed.balance.has_value());
}

}  // namespace
}  // namespace heatbal

namespace heatbal {
namespace {

TEST(BlockRowSink, WritesWholeRowsInBlocksAndRowsThatWaitedWithoutAFlush) {
  std::ostringstream out;
  StreamRowSink sink(out);
  sink.put("header\n");
  StudyRow row;
  row.text = "a row\n";
  sink.take(StudyRow(row));
  EXPECT_EQ(out.str(), "");  // kept for the block
  // Rows that come slowly are written once the block's first has waited a while.
  std::this_thread::sleep_for(BlockRowSink::BLOCK_WAIT + std::chrono::milliseconds(10));
  for (int k = 0; k < 15; ++k) sink.take(StudyRow(row));
  EXPECT_EQ(out.str().size(), std::string("header\n").size() + 16 * row.text.size());
  // A full block is written at once, ending on a row.
  for (std::size_t bytes = 0; bytes < BlockRowSink::BLOCK_BYTES; bytes += row.text.size()) {
    sink.take(StudyRow(row));
  }
  EXPECT_GT(out.str().size(), BlockRowSink::BLOCK_BYTES);
  EXPECT_EQ(out.str().back(), '\n');
  sink.flush();
  EXPECT_EQ(out.str().size() % row.text.size(), std::string("header\n").size() % row.text.size());
}

}  // namespace
}  // namespace heatbal
