#pragma once
// Running a study: every case of a source calculated, on one thread or many, and handed to a
// sink in input order as soon as it and every case before it are done.
//
//   SweepCases cases({range});
//   StudyWork work{base_values, plan, fits_case_calculation(false), format.get()};
//   StreamRowSink output(std::cout);
//   StudyTally tally = run_study(cases, work, 8, output);
//
// Each thread has its own calculation context and cases share nothing, so the rows are the same
// whatever the number of threads. At most in_flight_limit(jobs) cases are read and not yet
// handed over, so a study of any length runs in the same memory.

#include <cstdint>
#include <memory>

#include "study/case_calculation.hpp"
#include "study/case_source.hpp"
#include "study/plant_case_calculation.hpp"
#include "study/row_format.hpp"
#include "study/study_case.hpp"

namespace heatbal {

// Receives the rows in input order, on the thread that runs the study.
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void take(StudyRow&& row) = 0;
  // Called before the study waits for a case, so that rows taken so far can be seen.
  virtual void flush() {}
};

// Told how many cases are done, on the thread that runs the study: after each row handed over
// and now and then while a case takes long.
class StudyProgress {
 public:
  virtual ~StudyProgress() = default;
  virtual void cases_done(std::int64_t done) = 0;
  virtual void finished() {}
};

// What every case of a study shares.
struct StudyWork {
  FieldValues base{};  // the values every case starts from (the file's, after --set)
  StudyPlan plan;
  CaseCalculation calculation;
  const RowFormat* format = nullptr;  // when given, each row's text is made on its thread
  // A plant file's study calculates each case from its key values with this instead.
  PlantCaseCalculation plant_calculation = {};
};

struct StudyTally {
  std::int64_t cases = 0;
  std::int64_t failed = 0;  // malformed input rows and failed calculations
};

// Cases read but not yet handed to the sink, at most, with `jobs` threads.
std::int64_t in_flight_limit(int jobs);

// Calculates every case of `source` with `jobs` threads (1: on the calling thread alone; more:
// the source is read on a thread of its own, so that rows are handed over while a case is long
// in coming) and hands each row to `sink` in input order. An exception from the source ends the
// study after the rows of the cases before it; one from a calculation (other than its run-time
// errors, which are the row's error) or from the sink ends it at once. Either is passed on.
StudyTally run_study(CaseSource& source, const StudyWork& work, int jobs, RowSink& sink,
                     StudyProgress* progress = nullptr);

// The row of one case: its result and, when the work has a format, its text.
StudyRow study_row(std::int64_t number, StudyCase input, const StudyWork& work,
                   CalculationContext& context);

}  // namespace heatbal
