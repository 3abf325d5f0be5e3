// The plant cycle computed with IF97: the balances of every heater, of the turbine and of the
// whole plant, the sample plant against the fits, plants the fits cannot calculate, and the
// errors of the cycle.

#include "if97_cycle/if97_balance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "heatbal/heat_balance.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/run_time_error.hpp"
#include "plant_fields.hpp"

namespace heatbal {
namespace {

using if97_testing::Fields;
using if97_testing::sample_plant;
using if97_testing::sample_plant_with;

constexpr double BALANCE_TOLERANCE = 1e-9;  // relative

struct PlantCase {
  const char* name;
  Fields fields;
};

void PrintTo(const PlantCase& plant_case, std::ostream* os) {
  *os << plant_case.name;
}

std::string case_name(const ::testing::TestParamInfo<PlantCase>& info) {
  return info.param.name;
}

// Plants with all four heaters.
const PlantCase EVERY_HEATER[] = {
    {"sample", sample_plant()},
    {"no_reheat", sample_plant_with({{REHEAT, 0}})},
    {"no_blowdown", sample_plant_with({{BLOWDOWN, 0}})},
    {"no_pressure_drop_no_blowdown", sample_plant_with({{PRESSURE_DROP, 0}, {BLOWDOWN, 0}})},
    {"wet_extraction_at_heater_3", sample_plant_with({{REHEAT, 0}, {HEATER_3_PRESSURE, 30}})},
    {"low_efficiencies",
     sample_plant_with({{TURBINE_EFFICIENCY, .7f}, {BOILER_EFFICIENCY, .8f}, {BLOWDOWN, .05f}})},
    {"heater_2_at_20_psia", sample_plant_with({{HEATER_2_PRESSURE, 20}})},
    {"main_steam_2400_psia_720_F",
     sample_plant_with({{BOILER_PRESSURE, 2400}, {BOILER_TEMPERATURE, 720}})},
    {"supercritical_3500_psia_no_blowdown", sample_plant_with({{BOILER_PRESSURE, 3500},
                                                               {BLOWDOWN, 0},
                                                               {HEATER_1_PRESSURE, 1000},
                                                               {HEATER_2_PRESSURE, 600}})},
};

// Plants with a heater out of service.
const PlantCase ABSENT_HEATER[] = {
    {"no_heater_1", sample_plant_with({{HEATER_1_PRESSURE, 0}})},
    {"no_heater_2", sample_plant_with({{HEATER_2_PRESSURE, 0}, {REHEAT, 0}})},
    {"no_heater_3", sample_plant_with({{HEATER_3_PRESSURE, 0}})},
    {"no_heater_4", sample_plant_with({{HEATER_4_PRESSURE, 0}})},
};

// The enthalpy flows into and out of one heater [Btu/h] and its shell-side mass flows [lb/h].
struct HeaterStreams {
  double energy_in, energy_out;
  double mass_in, mass_out;
};

// The condensate flow from the condenser through heater 4 to the open heater.
double condensate_flow(const If97Balance& b) {
  const auto& m = b.state_flow;
  const auto& l = b.leakoff_flow;
  return m[15] - m[1] - m[2] - m[3] - l[1] - l[2] - l[3] - b.flash_fraction * m[16];
}

// The four heaters, each as the streams that enter and leave it. The open heater mixes all its
// streams into the feedwater; the closed heaters keep the feedwater apart from the shell side.
std::array<HeaterStreams, 4> heater_streams(const If97Balance& b) {
  const auto& h = b.state_enthalpy;
  const auto& m = b.state_flow;
  const auto& l = b.leakoff_flow;
  const double feed = m[15];
  const double drain_1 = m[1] + l[1];
  const double drains_1_2 = drain_1 + m[2] + l[2];
  const double flash = b.flash_fraction * m[16];
  const double blowdown_liquid = (1 - b.flash_fraction) * m[16];
  const double blowdown_return = b.blowdown_return_enthalpy.value_or(0);
  const double drain_4 = m[4] + l[4] + blowdown_liquid;
  const double condensate = condensate_flow(b);
  const double flash_vapor =
      b.has_heater(3) ? if97::us::saturation_at_pressure(b.state_pressure[3]).hg : 0;
  return {{
      {feed * h[14] + m[1] * h[1] + l[1] * h[19], feed * h[15] + drain_1 * h[6], m[1] + l[1],
       drain_1},
      {feed * h[13] + m[2] * h[2] + l[2] * h[19] + drain_1 * h[6], feed * h[14] + drains_1_2 * h[7],
       m[2] + l[2] + drain_1, drains_1_2},
      {condensate * h[12] + drains_1_2 * h[9] + l[3] * h[19] + flash * flash_vapor + m[3] * h[3],
       feed * h[13], condensate + drains_1_2 + l[3] + flash + m[3], feed},
      {condensate * h[11] + m[4] * h[4] + l[4] * h[19] + blowdown_liquid * blowdown_return,
       condensate * h[12] + drain_4 * h[8], m[4] + l[4] + blowdown_liquid, drain_4},
  }};
}

void expect_heaters_balance(const If97Balance& b) {
  const auto streams = heater_streams(b);
  for (int k = 1; k <= 4; ++k) {
    if (!b.has_heater(k)) continue;
    const HeaterStreams& s = streams[k - 1];
    EXPECT_NEAR(s.energy_in, s.energy_out, BALANCE_TOLERANCE * s.energy_in) << "heater " << k;
    EXPECT_NEAR(s.mass_in, s.mass_out, BALANCE_TOLERANCE * s.mass_in) << "heater " << k;
  }
}

void expect_sections_add_up(const If97Balance& b) {
  double total = 0;
  double flow = b.state_flow[20];
  for (int i = 21; i <= 25; ++i) {
    EXPECT_NEAR(b.section_power[i],
                flow * b.section_enthalpy_drop[i] * b.generator_efficiency / 3413,
                BALANCE_TOLERANCE * b.generator_output)
        << i;
    if (i < 25) flow -= b.state_flow[i - 20];
    total += b.section_power[i];
  }
  EXPECT_NEAR(flow, b.state_flow[5], BALANCE_TOLERANCE * b.state_flow[5]);
  EXPECT_NEAR(total, b.generator_output, BALANCE_TOLERANCE * b.generator_output);
  // Each line's drops add up to its whole expansion, from the turbine inlet or the hot reheat.
  const auto& h = b.state_enthalpy;
  const auto& drop = b.section_enthalpy_drop;
  const double second_line_inlet = b.has_reheat() ? b.hot_reheat_enthalpy : h[20];
  if (b.has_reheat()) {
    EXPECT_NEAR(drop[21] + drop[22], h[20] - h[22], 1e-9 * h[20]);
    EXPECT_NEAR(drop[23] + drop[24] + drop[25], second_line_inlet - h[25], 1e-9 * h[20]);
  } else {
    EXPECT_NEAR(drop[21] + drop[22] + drop[23] + drop[24] + drop[25], h[20] - h[25], 1e-9 * h[20]);
  }
}

class If97BalanceWithEveryHeater : public ::testing::TestWithParam<PlantCase> {};
INSTANTIATE_TEST_SUITE_P(If97Balance, If97BalanceWithEveryHeater, ::testing::ValuesIn(EVERY_HEATER),
                         case_name);

class If97BalanceWithAnAbsentHeater : public ::testing::TestWithParam<PlantCase> {};
INSTANTIATE_TEST_SUITE_P(If97Balance, If97BalanceWithAnAbsentHeater,
                         ::testing::ValuesIn(ABSENT_HEATER), case_name);

TEST_P(If97BalanceWithEveryHeater, EveryHeaterBalances) {
  expect_heaters_balance(run_heat_balance_if97(GetParam().fields));
}

TEST_P(If97BalanceWithAnAbsentHeater, EveryHeaterInServiceBalances) {
  const If97Balance b = run_heat_balance_if97(GetParam().fields);
  expect_heaters_balance(b);
  for (int k = 1; k <= 4; ++k) {
    if (b.has_heater(k)) continue;
    EXPECT_EQ(b.state_flow[k], 0) << k;
    EXPECT_EQ(b.leakoff_flow[k], 0) << k;
    EXPECT_EQ(b.section_enthalpy_drop[20 + k], 0) << k;
  }
}

TEST_P(If97BalanceWithEveryHeater, SectionPowersAddUpToTheGeneratorOutput) {
  expect_sections_add_up(run_heat_balance_if97(GetParam().fields));
}

TEST_P(If97BalanceWithAnAbsentHeater, SectionPowersAddUpToTheGeneratorOutput) {
  expect_sections_add_up(run_heat_balance_if97(GetParam().fields));
}

// The whole plant as one control volume: the heat absorbed in boiler and reheater leaves as
// turbine work and as heat rejected in the condenser, which takes the exhaust at h(25) and the
// drain of heater 4 (extraction steam, leak-off and blowdown liquid) at h(8) and returns them
// as condensate at h(11). The model conserves energy but for two terms of its own: the
// blowdown is counted in the boiler at h(16), saturated liquid at the boiler outlet pressure,
// but flashes from saturated liquid at 1.07 times that pressure; and the pressure drop to the
// turbine keeps the temperature, not the enthalpy, of the steam. The model has no pumps, so no
// pump work enters.
// Heat absorbed + blowdown gain + throttle gain - turbine work - heat rejected [Btu/h], with the
// condenser returning the condensate the open heater draws.
double plant_energy_imbalance(const If97Balance& b) {
  const auto& h = b.state_enthalpy;
  const auto& m = b.state_flow;
  const double absorbed = (b.boiler_heat_input + b.reheat_heat_input) * b.boiler_efficiency;
  const double blowdown_gain =
      m[16] == 0
          ? 0
          : m[16] * (if97::us::saturation_at_pressure(1.07 * b.state_pressure[17]).hf - h[16]);
  const double throttle_gain = m[20] * (h[20] - h[17]);
  const double turbine_work = b.generator_output / b.generator_efficiency * 3413;
  const double heater_4_drain = m[4] + b.leakoff_flow[4] + (1 - b.flash_fraction) * m[16];
  const double rejected = m[5] * h[25] + heater_4_drain * h[8] - condensate_flow(b) * h[11];
  EXPECT_GT(turbine_work, 0.2 * absorbed);
  return absorbed + blowdown_gain + throttle_gain - turbine_work - rejected;
}

// The whole plant as one control volume: the heat absorbed in boiler and reheater leaves as
// turbine work and as heat rejected in the condenser, which takes the exhaust at h(25) and the
// drain of heater 4 (extraction steam, leak-off and blowdown liquid) at h(8) and returns them
// as condensate at h(11). The model conserves energy but for two terms of its own: the
// blowdown is counted in the boiler at h(16), saturated liquid at the boiler outlet pressure,
// but flashes from saturated liquid at 1.07 times that pressure; and the pressure drop to the
// turbine keeps the temperature, not the enthalpy, of the steam. The model has no pumps, so no
// pump work enters.
TEST_P(If97BalanceWithEveryHeater, PlantEnergyBalanceClosesButForBlowdownAndThrottle) {
  const If97Balance b = run_heat_balance_if97(GetParam().fields);
  const auto& m = b.state_flow;
  const double returned = m[5] + m[4] + b.leakoff_flow[4] + (1 - b.flash_fraction) * m[16];
  EXPECT_NEAR(returned, condensate_flow(b), BALANCE_TOLERANCE * m[15]);
  EXPECT_NEAR(plant_energy_imbalance(b), 0, BALANCE_TOLERANCE * b.boiler_heat_input);
}

// The leak-off of an absent heater is drawn from the main steam all the same and returned
// nowhere: the plant loses it at h(19), and the condenser returns that much more condensate
// than it receives. (Without heater 2, 3 or 4 other streams go unaccounted as well: the drain
// of heater 1 enters the open heater at h(9), the drains of heaters 1 and 2 join the feedwater
// at h(12), the blowdown liquid leaves the plant.)
TEST(If97Balance, AnAbsentHeatersLeakoffLeavesThePlant) {
  const Fields fields = sample_plant_with({{HEATER_1_PRESSURE, 0}});
  const If97Balance b = run_heat_balance_if97(fields);
  const double lost_leakoff = double(fields[HEATER_1_LEAKOFF]) * fields[MAIN_STEAM_FLOW];
  const auto& m = b.state_flow;
  const double returned = m[5] + m[4] + b.leakoff_flow[4] + (1 - b.flash_fraction) * m[16];
  EXPECT_NEAR(condensate_flow(b) - returned, lost_leakoff, BALANCE_TOLERANCE * m[15]);
  EXPECT_NEAR(plant_energy_imbalance(b), lost_leakoff * b.state_enthalpy[19],
              BALANCE_TOLERANCE * b.boiler_heat_input);
}

TEST(If97Balance, SamplePlantIsCloseToTheFits) {
  const Fields fields = sample_plant();
  const If97Balance b = run_heat_balance_if97(fields);
  PlantModel fits;
  load_plant_inputs(fields, fits);
  CalculationContext context;
  run_heat_balance(fits, context);
  std::cout << "[ sample   ] gross heat rate: IF97 " << b.gross_heat_rate << ", fits "
            << fits.gross_heat_rate << " Btu/kWh; generator output: IF97 " << b.generator_output
            << ", fits " << fits.generator_output << " kW\n";
  EXPECT_NEAR(b.gross_heat_rate, fits.gross_heat_rate, 30);
  EXPECT_NEAR(b.generator_output, fits.generator_output, 0.02 * fits.generator_output);
  // Saturation temperatures at plant pressures agree within a fraction of a degree; the
  // superheated enthalpies within the fits' 1 %.
  for (const int k : {11, 12, 13, 14, 15}) {
    EXPECT_NEAR(b.state_temperature[k], fits.state_temperature[k], 0.5) << k;
  }
  for (const int k : {17, 20, 21, 22, 23, 24, 25}) {
    EXPECT_NEAR(b.state_enthalpy[k], fits.state_enthalpy[k], 0.012 * fits.state_enthalpy[k]) << k;
  }
  EXPECT_NEAR(b.state_quality[25], fits.state_quality[25], 0.01);
}

TEST(If97Balance, FollowsTheCycleOfTheFits) {
  const If97Balance b = run_heat_balance_if97(sample_plant());
  const auto& p = b.state_pressure;
  const auto& t = b.state_temperature;
  const auto& h = b.state_enthalpy;
  EXPECT_DOUBLE_EQ(p[5], 1.5 * 0.49115);
  EXPECT_DOUBLE_EQ(p[20], 1390);
  EXPECT_DOUBLE_EQ(p[22], 1.075 * 170);
  EXPECT_DOUBLE_EQ(b.hot_reheat_pressure, 0.9 * 1.075 * 170);
  EXPECT_EQ(b.hot_reheat_temperature, 1000);
  EXPECT_DOUBLE_EQ(t[12], if97::us::saturation_temperature(12) - 10);
  EXPECT_DOUBLE_EQ(t[13], if97::us::saturation_temperature(55));  // the open heater: saturated
  EXPECT_DOUBLE_EQ(t[15], if97::us::saturation_temperature(380) - 10);
  EXPECT_DOUBLE_EQ(h[6], if97::us::saturated_liquid_enthalpy(t[14] + 10));
  EXPECT_DOUBLE_EQ(h[8], if97::us::saturated_liquid_enthalpy(t[11] + 10));
  EXPECT_EQ(h[9], h[7]);
  EXPECT_DOUBLE_EQ(h[16], if97::us::saturation_at_pressure(1450).hf);
  EXPECT_DOUBLE_EQ(t[25], t[11]);  // a wet exhaust is at the condenser's saturation temperature
  EXPECT_GT(b.state_quality[25], 0.9);
  EXPECT_LT(b.state_quality[25], 1);
  for (int i = 21; i <= 24; ++i) EXPECT_EQ(b.state_quality[i], 1) << i;  // superheated
  EXPECT_DOUBLE_EQ(b.gross_heat_rate,
                   (b.boiler_heat_input + b.reheat_heat_input) / b.generator_output);
}

TEST(If97Balance, TheSectionDropIsTheEfficiencyTimesTheIsentropicDrop) {
  const If97Balance b = run_heat_balance_if97(sample_plant());
  const auto inlet = if97::us::properties_pt(b.state_pressure[20], b.state_temperature[20]);
  const double isentropic_exit = if97::us::state_ps(b.state_pressure[21], inlet.entropy).enthalpy;
  EXPECT_NEAR(b.section_enthalpy_drop[21],
              b.turbine_efficiency * (inlet.enthalpy - isentropic_exit), 1e-9 * inlet.enthalpy);
}

void expect_finite(const If97Balance& b) {
  for (int i = 1; i <= STATE_COUNT; ++i) {
    EXPECT_TRUE(std::isfinite(b.state_temperature[i]) && std::isfinite(b.state_enthalpy[i]) &&
                std::isfinite(b.state_flow[i]) && std::isfinite(b.section_power[i]))
        << i;
  }
  EXPECT_TRUE(std::isfinite(b.gross_heat_rate));
}

// Plants whose turbine-section iterations fail with the fits: a reheater at 19 psia (whose
// second line then rises to the open heater's 59 psia, so that its first section compresses)
// and main steam at 3000 psia only 35 F above saturation.
TEST(If97Balance, CalculatesPlantsTheFitsCannot) {
  const PlantCase cases[] = {
      {"reheat at 20 psia heater 2", sample_plant_with({{HEATER_2_PRESSURE, 20}})},
      {"main steam 3000 psia, 730 F",
       sample_plant_with({{BOILER_PRESSURE, 3000}, {BOILER_TEMPERATURE, 730}, {BLOWDOWN, 0}})},
  };
  for (const PlantCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlantModel fits;
    EXPECT_THROW(
        {
          load_plant_inputs(c.fields, fits);
          CalculationContext context;
          run_heat_balance(fits, context);
        },
        RunTimeError);
    const If97Balance b = run_heat_balance_if97(c.fields);
    std::cout << "[ plant    ] " << c.name << ": gross heat rate " << b.gross_heat_rate
              << " Btu/kWh, generator output " << b.generator_output << " kW\n";
    expect_finite(b);
    EXPECT_GT(b.gross_heat_rate, 7000);
    EXPECT_LT(b.gross_heat_rate, 12000);
    expect_heaters_balance(b);
  }
}

// Main steam near the critical pressure and above it, where the fits are far from the tables.
TEST(If97Balance, CalculatesHighPressureAndSupercriticalPlants) {
  const PlantCase cases[] = {
      {"main steam 2400 psia, 720 F",
       sample_plant_with({{BOILER_PRESSURE, 2400}, {BOILER_TEMPERATURE, 720}})},
      {"supercritical 3500 psia, 1000 F",
       sample_plant_with({{BOILER_PRESSURE, 3500}, {BLOWDOWN, 0}})},
  };
  for (const PlantCase& c : cases) {
    SCOPED_TRACE(c.name);
    const If97Balance b = run_heat_balance_if97(c.fields);
    PlantModel fits;
    load_plant_inputs(c.fields, fits);
    CalculationContext context;
    run_heat_balance(fits, context);
    std::cout << "[ plant    ] " << c.name << ": gross heat rate IF97 " << b.gross_heat_rate
              << ", fits " << fits.gross_heat_rate << " Btu/kWh\n";
    expect_finite(b);
    EXPECT_GT(b.gross_heat_rate, 7000);
    EXPECT_LT(b.gross_heat_rate, 12000);
    for (int i = 21; i <= 25; ++i) EXPECT_GT(b.section_power[i], 0) << i;
  }
}

TEST(If97Balance, WithoutADrumThereAreNoBlowdownEnthalpies) {
  // At 3500 psia the blowdown pressure is above the critical pressure.
  const If97Balance once_through =
      run_heat_balance_if97(sample_plant_with({{BOILER_PRESSURE, 3500}, {BLOWDOWN, 0}}));
  EXPECT_FALSE(once_through.has_blowdown_enthalpies());
  EXPECT_EQ(once_through.flash_fraction, 0);
  EXPECT_EQ(once_through.state_enthalpy[16], 0);
  // 2990 psia is just below the pressure where it reaches the critical pressure, 2990.8 psia.
  const If97Balance drum = run_heat_balance_if97(sample_plant_with({{BOILER_PRESSURE, 2990}}));
  ASSERT_TRUE(drum.has_blowdown_enthalpies());
  EXPECT_GT(drum.flash_fraction, 0);
  EXPECT_DOUBLE_EQ(*drum.blowdown_return_enthalpy, if97::us::saturation_at_pressure(55).hf);
  EXPECT_FALSE(run_heat_balance_if97(sample_plant_with({{BOILER_PRESSURE, 2991}, {BLOWDOWN, 0}}))
                   .has_blowdown_enthalpies());
}

std::string cycle_error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const If97CycleError& error) {
    return error.what();
  }
  return "(no If97CycleError)";
}

TEST(If97Balance, ErrorsNameTheirCause) {
  struct Case {
    const char* name;
    Fields fields;
    const char* message;
  };
  Fields not_a_number = sample_plant();
  not_a_number[MAIN_STEAM_FLOW] = std::nanf("");
  const Case cases[] = {
      {"blowdown without a drum", sample_plant_with({{BOILER_PRESSURE, 3000}}),
       "IF97 cycle: field 4 (blowdown) needs a drum: the blowdown pressure 3210 psia (1.07 times "
       "field 2) is above the critical pressure 3200.11 psia"},
      {"reheat without heater 2", sample_plant_with({{HEATER_2_PRESSURE, 0}}),
       "IF97 cycle: reheat (field 19 = 1) needs heater 2 (field 13): the reheater takes its "
       "steam at extraction point 2"},
      {"no generator", sample_plant_with({{GENERATOR_EFFICIENCY, 0}}),
       "IF97 cycle: the gross heat rate (generator output): division by zero"},
      {"no boiler efficiency", sample_plant_with({{BOILER_EFFICIENCY, 0}}),
       "IF97 cycle: the boiler heat input (field 6, boiler efficiency): division by zero"},
      {"main steam too hot", sample_plant_with({{BOILER_TEMPERATURE, 1500}}),
       "IF97 cycle: state 20 (turbine inlet): IF97: temperature 1500 F at 1390 psia is above the "
       "range 32 to 1472 F"},
      {"no condenser pressure", sample_plant_with({{CONDENSER_PRESSURE, 0}}),
       "IF97 cycle: state 11 (condensate at the condenser pressure, field 9): IF97: no saturation "
       "at pressure 0 psia: it is below the saturation pressure 0.0886489 psia at 32 F"},
      {"supercritical heater",
       sample_plant_with({{BOILER_PRESSURE, 3500}, {BLOWDOWN, 0}, {HEATER_1_PRESSURE, 3300}}),
       "IF97 cycle: heater 1 (field 11): IF97: no saturation at pressure 3300 psia: it is above "
       "the critical pressure 3200.11 psia"},
      {"main steam flow not a number", not_a_number, "IF97 cycle: field 3 is not a finite number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cycle_error_of([&] { run_heat_balance_if97(c.fields); }), c.message) << c.name;
  }
  const std::array<float, 20> too_few{};
  EXPECT_EQ(cycle_error_of([&] { run_heat_balance_if97(too_few); }),
            "IF97 cycle: the field values hold 20 entries, 21 needed");
}

TEST(If97Balance, GivesTheSameResultOnManyThreadsAtOnce) {
  const If97Balance alone = run_heat_balance_if97(sample_plant());
  std::vector<double> heat_rates(8);
  std::vector<std::thread> threads;
  for (std::size_t k = 0; k < heat_rates.size(); ++k) {
    threads.emplace_back([&heat_rates, k] {
      for (int run = 0; run < 20; ++run) {
        heat_rates[k] = run_heat_balance_if97(sample_plant()).gross_heat_rate;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const double heat_rate : heat_rates) EXPECT_EQ(heat_rate, alone.gross_heat_rate);
}

}  // namespace
}  // namespace heatbal
