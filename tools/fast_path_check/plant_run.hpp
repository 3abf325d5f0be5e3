#pragma once
// One random plant through the whole calculation as the program runs it (the balance, its
// report, a full optimizer run with every trial and pass page, the final report), reduced to
// hashes that two evaluations of the same plant can be compared by.

#include <cstdint>

#include "heatbal/calculation_context.hpp"
#include "store_recorder.hpp"
#include "support/plant_generator.hpp"

namespace heatbal::fast_path_check {

struct PlantDigest {
  std::uint64_t stored_hash = 0;  // every stored float, in order
  std::uint64_t stored_count = 0;
  // Every table of the balance, of every trial, every pass and the final balance; the report
  // pages; the passes' heat rates and outcome; the message and address of an error.
  std::uint64_t output_hash = 0;
  std::uint64_t balances = 0;  // heat balances calculated
  bool balance_failed = false;
  bool search_failed = false;
  OutcomeCounts outcomes{};
  WorstErrors worst_errors{};  // measured only when asked
};

// The plant of `fields` calculated and optimized with `context` (fresh for each plant); with
// `measure_errors`, every estimate of the fast path is measured against the extended value.
PlantDigest run_plant(const random_plants::FieldValues& fields, CalculationContext& context,
                      bool measure_errors = false);

}  // namespace heatbal::fast_path_check
