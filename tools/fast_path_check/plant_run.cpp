/*
 * Takes one plant through its first balance, the optimizer search and their reports, and reduces
 * everything produced to an order-dependent hash. SearchDigest holds a reference to the same
 * output hash as run_plant, so the words of trials and passes fall between those of the first
 * balance and those of the search result. Meanwhile a Recording collects the floats stored on this
 * thread in a separate record, which is copied into the digest once the recording has ended.
 */
#include "plant_run.hpp"

#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal::fast_path_check {

namespace {

void add_float(SequenceHash& hash, float value) {
  // Hashes the bit pattern, not the numeric value: 1.0f enters as 0x3F800000, and 0.0f and -0.0f
  // count as different.
  hash.add(std::bit_cast<std::uint32_t>(value));
}

void add_text(SequenceHash& hash, const std::string& text) {
  // The length goes first to mark where each text ends: "ab", "c" gives 2, a, b, 1, c, but "a",
  // "bc" gives 1, a, 2, b, c.
  hash.add(text.size());
  // Where char is signed, a byte such as 0xE9 would widen to a huge 64-bit word; the cast keeps it
  // at 233.
  for (const char c : text) hash.add(static_cast<unsigned char>(c));
}

// Every float of the plant model, in declaration order.
void add_plant(SequenceHash& hash, const PlantModel& plant) {
  // The copy below needs a trivially copyable model whose size divides exactly into 4-byte words;
  // otherwise the build stops here.
  static_assert(std::is_trivially_copyable_v<PlantModel> && sizeof(PlantModel) % 4 == 0);
  std::uint32_t words[sizeof(PlantModel) / 4];
  std::memcpy(words, &plant, sizeof words);
  for (const std::uint32_t word : words) hash.add(word);
}

void add_report(SequenceHash& hash, const PlantModel& plant, std::optional<int> pass) {
  for (const std::string& line : results_report_lines(plant, pass)) add_text(hash, line);
}

void add_error(SequenceHash& hash, const RunTimeError& error) {
  add_text(hash, error.report_line());
}

// Every trial and every pass of the search, as the program's observers see them.
class SearchDigest : public OptimizerObserver {
 public:
  explicit SearchDigest(SequenceHash& hash) : hash_(hash) {}

  void on_trial(const OptimizerTrial& trial) override {
    hash_.add(static_cast<std::uint64_t>(trial.pass));
    hash_.add(static_cast<std::uint64_t>(trial.heater));
    hash_.add(trial.direction == TrialDirection::raise ? 1 : 2);
    add_float(hash_, trial.pressure);
    // The flag precedes the optional value, so a missing heat rate still leaves a word of its own.
    hash_.add(trial.heat_rate ? 1 : 0);
    if (trial.heat_rate) add_float(hash_, *trial.heat_rate);
    hash_.add(trial.improved ? 1 : 0);
    // A trial that failed counts as no improvement; its error is part of the outcome.
    hash_.add(trial.failed ? 1 : 0);
    add_text(hash_, trial.error_report);
    if (trial.balance != nullptr) add_plant(hash_, *trial.balance);
    // Counts the trial even when it carries no balance table.
    ++balances;
  }

  void on_pass(const OptimizerPass& pass) override {
    hash_.add(static_cast<std::uint64_t>(pass.number));
    add_float(hash_, pass.heat_rate);
    add_plant(hash_, *pass.kept_balance);
    add_report(hash_, *pass.kept_balance, pass.number);
    ++balances;
  }

  std::uint64_t balances = 0;

 private:
  SequenceHash& hash_;
};

}  // namespace

PlantDigest run_plant(const random_plants::FieldValues& fields, CalculationContext& context,
                      bool measure_errors) {
  PlantDigest digest;
  StoreRecord record;
  record.measure_errors = measure_errors;
  SequenceHash output;
  {
    const Recording recording(record);
    PlantModel plant;
    bool calculated = false;
    try {
      plant = calculate_balance(fields, context);
      calculated = true;
    } catch (const RunTimeError& error) {
      add_error(output, error);
      digest.balance_failed = true;
    }
    digest.balances = 1;
    if (calculated) {
      add_plant(output, plant);
      add_report(output, plant, std::nullopt);
      // Declared outside the try block so that its count is still readable after a search that
      // throws; what it hashed before the error also stays in the output.
      SearchDigest search(output);
      try {
        const OptimizerResult result = optimize_extraction_pressures(plant, context, &search);
        output.add(static_cast<std::uint64_t>(result.passes));
        output.add(result.settled ? 1 : 0);
        output.add(static_cast<std::uint64_t>(result.trial_balances));
        for (const float heat_rate : result.pass_heat_rate) add_float(output, heat_rate);
        add_plant(output, result.final_balance);
        add_report(output, result.final_balance, std::nullopt);
      } catch (const RunTimeError& error) {
        add_error(output, error);
        digest.search_failed = true;
      }
      // The working state the search leaves, the start of a further calculation.
      add_plant(output, plant);
      // With three trials and one pass reported, the total is 1 + 3 + 1 = 5.
      digest.balances += search.balances;
    }
  }
  digest.stored_hash = record.stored.value();
  digest.stored_count = record.stored_count;
  digest.output_hash = output.value();
  digest.outcomes = record.outcomes;
  digest.worst_errors = record.worst_errors;
  return digest;
}

}  // namespace heatbal::fast_path_check
