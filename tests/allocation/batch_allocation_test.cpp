// The batch mode when memory runs out: whichever allocation of a run fails, once or from then
// on, the run ends with a message naming the file and status 1, never with an abort, and
// prints nothing.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

#include "allocation/failing_allocation.hpp"
#include "cli/batch_mode.hpp"
#include "plant_file/plant_file_reader.hpp"

namespace heatbal {
namespace {

using testing_support::allocations_counted;
using testing_support::count_allocations;
using testing_support::fail_allocations_from;
using testing_support::stop_failing_allocations;

const std::string SAMPLE_PLANT = std::string(HEATBAL_SOURCE_DIR) + "/hb.scr";

// Standard error for the run: a fixed buffer, so that writing the message needs no memory.
class FixedBuffer : public std::streambuf {
 public:
  FixedBuffer() { setp(text_.data(), text_.data() + text_.size()); }
  std::string text() const { return std::string(pbase(), pptr()); }
  void clear() { setp(text_.data(), text_.data() + text_.size()); }

 private:
  std::array<char, 4096> text_{};
};

struct AllocationCase {
  const char* name;
  BatchOptions options;
};

void PrintTo(const AllocationCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchAllocationFailure : public testing::TestWithParam<AllocationCase> {};

// The allocations of reading the plant file, for a plant file's run; 0 otherwise.
long first_failing_allocation(const BatchOptions& options) {
  if (!options.is_plant_file()) return 0;
  count_allocations();
  plant_file::read_plant_file(options.report_file, options.key_settings);
  return allocations_counted();
}

TEST_P(BatchAllocationFailure, EndsWithAMessageAndStatusOne) {
  const BatchOptions& options = GetParam().options;
  FixedBuffer buffer;
  std::ostream err(&buffer);
  count_allocations();
  const BatchResult whole = run_batch(options, err);
  const long allocations = allocations_counted();
  ASSERT_EQ(whole.status, 0) << buffer.text();
  ASSERT_GT(allocations, 0);

  // Every allocation of a short run, about a thousand spread over a long one. A plant file's
  // run starts by reading the file, and the TOML parser ends the program when memory runs out
  // inside it (it allocates where it may not throw): its failures start after the reading.
  const long first = first_failing_allocation(options);
  const long step = (allocations - first) / 1000 + 1;
  const std::string message = "heatbal: " + options.report_file + ": out of memory\n";
  for (const bool persistent : {true, false}) {
    for (long failing = first; failing < allocations; failing += step) {
      SCOPED_TRACE(std::string(persistent ? "from allocation " : "allocation ") +
                   std::to_string(failing) + " of " + std::to_string(allocations));
      buffer.clear();
      fail_allocations_from(failing, persistent);
      BatchResult result;
      try {
        result = run_batch(options, err);
      } catch (...) {
        stop_failing_allocations();
        FAIL() << "an exception left the batch mode";
      }
      stop_failing_allocations();
      ASSERT_EQ(result.status, 1) << buffer.text();
      ASSERT_TRUE(result.output.empty());
      // Warnings written before the failure may stand above the message.
      ASSERT_TRUE(buffer.text().ends_with(message)) << buffer.text();
      ASSERT_EQ(buffer.text().find("out of memory"), buffer.text().size() - 14) << buffer.text();
    }
  }
}

// A report run of the sample plant.
BatchOptions sample_run(bool optimize, bool json, std::vector<FieldSetting> settings = {}) {
  BatchOptions options;
  options.report_file = SAMPLE_PLANT;
  options.optimize = optimize;
  options.json = json;
  options.settings = std::move(settings);
  return options;
}

// A run of the seven-heater plant file, with a key set.
BatchOptions plant_file_run(bool json) {
  BatchOptions options;
  options.report_file = std::string(HEATBAL_SOURCE_DIR) + "/examples/seven-heaters.toml";
  options.steam = SteamChoice::if97;
  options.json = json;
  options.key_settings = {*plant_file::parse_key_setting("heater.3.ttd=2.5")};
  return options;
}

INSTANTIATE_TEST_SUITE_P(PlantFile, BatchAllocationFailure,
                         testing::Values(AllocationCase{"Report", plant_file_run(false)},
                                         AllocationCase{"Json", plant_file_run(true)}),
                         [](const testing::TestParamInfo<AllocationCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Runs, BatchAllocationFailure,
                         testing::Values(AllocationCase{"Report", sample_run(false, false)},
                                         AllocationCase{"Json", sample_run(false, true)},
                                         AllocationCase{
                                             "OptimizeWithSettings",
                                             sample_run(true, false, {{7, "1.5"}, {11, "400"}})},
                                         AllocationCase{"OptimizeJson", sample_run(true, true)}),
                         [](const testing::TestParamInfo<AllocationCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace heatbal
