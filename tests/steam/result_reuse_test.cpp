// The results a calculation context keeps: keyed on the exact bits of every input, the
// iteration's start value included; errors are never kept; a copy starts empty.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "heatbal/calculation_context.hpp"
#include "heatbal/run_time_error.hpp"
#include "steam/reuse_tables.hpp"
#include "steam/section_iterations.hpp"
#include "steam/steam_properties.hpp"
#include "steam/turbine_section.hpp"
#include "support/evaluation_printer.hpp"

namespace heatbal {
namespace {

using steam_reuse::ExactResultTable;
using steam_reuse::FloatKey;

TEST(ExactResultTable, KeysAreTheFloatsBitsNotTheirValues) {
  ExactResultTable<2, float> table;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float other_nan = std::bit_cast<float>(std::bit_cast<std::uint32_t>(nan) | 1u);
  table.keep(FloatKey<2>::of({0.0f, 1.0f}), 10.0f);
  table.keep(FloatKey<2>::of({-0.0f, 1.0f}), 20.0f);
  table.keep(FloatKey<2>::of({nan, 1.0f}), 30.0f);
  ASSERT_NE(table.find(FloatKey<2>::of({0.0f, 1.0f})), nullptr);
  EXPECT_EQ(*table.find(FloatKey<2>::of({0.0f, 1.0f})), 10.0f);
  EXPECT_EQ(*table.find(FloatKey<2>::of({-0.0f, 1.0f})), 20.0f);
  EXPECT_EQ(*table.find(FloatKey<2>::of({nan, 1.0f})), 30.0f);
  EXPECT_EQ(table.find(FloatKey<2>::of({other_nan, 1.0f})), nullptr);
  EXPECT_EQ(table.find(FloatKey<2>::of({1.0f, 0.0f})), nullptr);
  EXPECT_EQ(table.find(FloatKey<2>::of({0.0f, std::nextafter(1.0f, 2.0f)})), nullptr);
}

TEST(ExactResultTable, StaysBoundedAndNeverAnswersWithAnotherKeysValue) {
  // Far more keys than the table holds: it grows, then starts afresh; every answer it gives is
  // the value kept under exactly that key.
  ExactResultTable<3, float> table;
  constexpr int KEYS = 300000;
  const auto key = [](int i) {
    return FloatKey<3>::of({static_cast<float>(i), 1.0f, static_cast<float>(i % 7)});
  };
  for (int i = 0; i < KEYS; ++i) table.keep(key(i), static_cast<float>(2 * i));
  EXPECT_LE(table.size(), std::size_t{1} << 15);
  EXPECT_GT(table.size(), 0u);
  int found = 0;
  for (int i = 0; i < KEYS; ++i) {
    if (const float* value = table.find(key(i))) {
      ++found;
      ASSERT_EQ(*value, static_cast<float>(2 * i)) << i;
    }
  }
  EXPECT_EQ(found, static_cast<int>(table.size()));
  // The most recent key is always there.
  ASSERT_NE(table.find(key(KEYS - 1)), nullptr);
}

TEST(CalculationContextReuse, ACopyTakesTheSettingsAndStartsEmpty) {
  CalculationContext context(PropertyEvaluation::extended, ResultReuse::on);
  const float h1 = steam_enthalpy(1390.0f, 1000.0f);
  expand_section(0.86f, SectionInlet{1390.0f, 1000.0f, h1}, 408.0f, 0.0f, context);
  ASSERT_EQ(context.reuse_tables()->crossing_pressure.size(), 1u);

  CalculationContext copy(context);
  EXPECT_EQ(copy.evaluation(), PropertyEvaluation::extended);
  EXPECT_EQ(copy.reuse(), ResultReuse::on);
  EXPECT_EQ(copy.reuse_tables()->crossing_pressure.size(), 0u);

  // Switching the evaluation forgets what the other evaluation kept; no reuse keeps nothing.
  context.set_evaluation(PropertyEvaluation::fast);
  EXPECT_EQ(context.reuse_tables()->crossing_pressure.size(), 0u);
  context.set_reuse(ResultReuse::off);
  EXPECT_EQ(context.reuse_tables(), nullptr);
  EXPECT_EQ(CalculationContext().evaluation(), default_property_evaluation());
}

TEST(CalculationContextReuse, TheExitIterationIsKeptUnderItsStartValue) {
  // A wet line whose actual exit is superheated starts its exit iteration from the caller's
  // temperature; each start value gives its own result, reused or not.
  const float p1 = 165.0f;
  const float t1 = 1000.0f;
  const float h1 = steam_enthalpy(p1, t1);
  CalculationContext reused;
  for (const float start : {0.0f, 300.0f, 250.0f, 0.0f, 300.0f}) {
    SCOPED_TRACE(start);
    const SectionExit expected = expand_section(0.86f, SectionInlet{p1, t1, h1}, 1.5f, start);
    const SectionExit exit = expand_section(0.86f, SectionInlet{p1, t1, h1}, 1.5f, start, reused);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(exit.temperature),
              std::bit_cast<std::uint32_t>(expected.temperature));
    EXPECT_EQ(exit.enthalpy, expected.enthalpy);
  }
  EXPECT_EQ(reused.reuse_tables()->exit_temperature.size(), 3u);
}

TEST(CalculationContextReuse, AFailingIterationKeepsNothing) {
  CalculationContext context;
  const SectionInlet wandering{3897.26636f, 745.148743f, 1300.0f};
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      expand_section(0.86f, wandering, 1000.0f, 0.0f, context);
      ADD_FAILURE() << "no error on attempt " << attempt;
    } catch (const RunTimeError& error) {
      EXPECT_STREQ(error.what(), MSG_NO_CONVERGENCE);
      EXPECT_EQ(error.address(), "0004:1005");
    }
  }
  EXPECT_EQ(context.reuse_tables()->crossing_pressure.size(), 0u);
}

}  // namespace
}  // namespace heatbal
