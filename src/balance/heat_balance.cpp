#include "heatbal/heat_balance.hpp"

#include <cmath>
#include <cstdint>

#include "balance/plant_loading.hpp"
#include "steam/extended_math.hpp"
#include "steam/steam_properties.hpp"
#include "steam/turbine_section.hpp"

namespace heatbal {

namespace {

// Operation codes: 0x0100 plus the number of the calculation step that fails.
constexpr std::uint16_t OP_FEEDWATER_TEMPERATURES = 0x0101;
constexpr std::uint16_t OP_TURBINE_INLET = 0x0102;
constexpr std::uint16_t OP_EXTRACTION_PRESSURES = 0x0103;
constexpr std::uint16_t OP_REHEATER_OUTLET = 0x0104;
constexpr std::uint16_t OP_FIRST_EXPANSION_LINE = 0x0105;
constexpr std::uint16_t OP_SECOND_EXPANSION_LINE = 0x0107;
constexpr std::uint16_t OP_LIQUID_ENTHALPIES = 0x0109;
constexpr std::uint16_t OP_HEATER_1 = 0x010A;
constexpr std::uint16_t OP_HEATER_2 = 0x010B;
constexpr std::uint16_t OP_HEATER_3 = 0x010C;
constexpr std::uint16_t OP_HEATER_4 = 0x010D;
constexpr std::uint16_t OP_EXHAUST_FLOW = 0x010E;
constexpr std::uint16_t OP_SECTION_POWER = 0x010F;
constexpr std::uint16_t OP_BOILER_HEAT_INPUT = 0x0111;
constexpr std::uint16_t OP_REHEAT_HEAT_INPUT = 0x0112;
constexpr std::uint16_t OP_GROSS_HEAT_RATE = 0x0113;

constexpr ErrorSite site(std::uint16_t operation) {
  return ErrorSite{Module::balance, operation};
}

// A closed heater delivers its feedwater this far below its saturation temperature, and its
// drain leaves this far above the feedwater entering it [F].
constexpr ext HEATER_TEMPERATURE_DIFFERENCE = 10;
// Extraction pressure at the turbine over heater shell pressure (line loss to the heater).
constexpr ext EXTRACTION_PRESSURE_FACTOR = lit(1.075f);
// Reheater outlet pressure over the pressure of extraction point 2.
constexpr ext REHEAT_PRESSURE_FACTOR = lit(0.9f);
// The blowdown leaves the boiler as saturated liquid at this multiple of the outlet pressure.
constexpr ext BLOWDOWN_PRESSURE_FACTOR = lit(1.07f);
// Btu per kWh.
constexpr ext BTU_PER_KWH = 3413;

// Table index of the single-precision loop counter over state numbers.
int state_number(float state_index) {
  return static_cast<int>(std::lround(state_index));
}

bool exists(float pressure) {
  return pressure != 0;
}

// A heater that does not exist draws no extraction steam and takes no leak-off; its leak-off
// stays 0 until the inputs are loaded again. Returns true when heater k is absent.
bool shut_off_if_absent(PlantModel& plant, int k) {
  if (exists(plant.state_pressure[k])) return false;
  plant.state_flow[k] = 0;
  plant.leakoff_flow[k] = 0;
  return true;
}

// Step 1: feedwater temperatures leaving each heater, from the condenser upward.
void feedwater_temperatures(PlantModel& plant, PropertyEvaluation evaluation) {
  const auto& p = plant.state_pressure;
  auto& t = plant.state_temperature;
  const auto closed_heater_outlet = [evaluation](float pressure) {
    return store(ext(sat_temp(pressure, evaluation)) - HEATER_TEMPERATURE_DIFFERENCE,
                 site(OP_FEEDWATER_TEMPERATURES));
  };
  t[12] = exists(p[4]) ? closed_heater_outlet(p[4]) : t[11];
  // The open heater delivers saturated water.
  t[13] = exists(p[3]) ? sat_temp(p[3], evaluation) : t[12];
  t[14] = exists(p[2]) ? closed_heater_outlet(p[2]) : t[13];
  t[15] = exists(p[1]) ? closed_heater_outlet(p[1]) : t[14];
}

// Step 2: feedwater flow and the turbine inlet state.
void turbine_inlet(PlantModel& plant, PropertyEvaluation evaluation) {
  auto& m = plant.state_flow;
  m[15] = store(ext(m[16]) + ext(m[17]), site(OP_TURBINE_INLET));
  plant.state_temperature[20] = plant.state_temperature[17];
  m[20] = store(ext(m[17]) - ext(m[18]), site(OP_TURBINE_INLET));
  plant.state_enthalpy[20] =
      steam_enthalpy(plant.state_pressure[20], plant.state_temperature[20], evaluation);
}

// Step 3: extraction pressures at the turbine (0 for an absent heater) and the exhaust.
void extraction_pressures(PlantModel& plant) {
  auto& p = plant.state_pressure;
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    p[20 + k] = store(EXTRACTION_PRESSURE_FACTOR * ext(p[k]), site(OP_EXTRACTION_PRESSURES));
  }
  p[25] = p[5];
}

// Step 4: inlet of the second expansion line, the reheater outlet or the turbine inlet.
void second_line_inlet(PlantModel& plant, PropertyEvaluation evaluation) {
  if (plant.has_reheat()) {
    plant.hot_reheat_pressure =
        store(REHEAT_PRESSURE_FACTOR * ext(plant.state_pressure[22]), site(OP_REHEATER_OUTLET));
    plant.hot_reheat_temperature = plant.state_temperature[20];
    plant.hot_reheat_enthalpy =
        steam_enthalpy(plant.hot_reheat_pressure, plant.hot_reheat_temperature, evaluation);
  } else {
    plant.hot_reheat_pressure = plant.state_pressure[20];
    plant.hot_reheat_temperature = plant.state_temperature[20];
    plant.hot_reheat_enthalpy = plant.state_enthalpy[20];
  }
}

// Steps 5 and 7: expands one line from its inlet to the existing points first..last. An absent
// point gets zeros and leaves cumulative_drop alone, so the next point's section spans both.
void expand_line(PlantModel& plant, float first, float last, const SectionInlet& inlet,
                 float& cumulative_drop, std::uint16_t operation, CalculationContext& context) {
  for (float state_index = first; state_index <= last; state_index += 1) {
    const int i = state_number(state_index);
    if (!exists(plant.state_pressure[i])) {
      plant.state_temperature[i] = 0;
      plant.state_enthalpy[i] = 0;
      plant.state_quality[i] = 0;
      plant.section_enthalpy_drop[i] = 0;
      continue;
    }
    const SectionExit exit =
        expand_section(plant.turbine_efficiency, inlet, plant.state_pressure[i],
                       plant.state_temperature[i], context);
    plant.state_temperature[i] = exit.temperature;
    plant.state_enthalpy[i] = exit.enthalpy;
    plant.state_quality[i] = exit.quality;
    plant.section_enthalpy_drop[i] =
        store(ext(inlet.enthalpy) - ext(exit.enthalpy) - ext(cumulative_drop), site(operation));
    cumulative_drop = store(ext(inlet.enthalpy) - ext(exit.enthalpy), site(operation));
  }
}

// Steps 5 to 8: both expansion lines and the extraction steam at the heaters.
void expansion_lines(PlantModel& plant, CalculationContext& context) {
  float cumulative_drop = 0;
  const SectionInlet first_inlet{plant.state_pressure[State::TurbineInlet],
                                 plant.state_temperature[State::TurbineInlet],
                                 plant.state_enthalpy[State::TurbineInlet]};
  expand_line(plant, State::Extraction1, State::Extraction2, first_inlet, cumulative_drop,
              OP_FIRST_EXPANSION_LINE, context);
  // With reheat the second line starts afresh; without, the first line simply continues.
  if (plant.hot_reheat_pressure != plant.state_pressure[State::TurbineInlet]) cumulative_drop = 0;
  const SectionInlet second_inlet{plant.hot_reheat_pressure, plant.hot_reheat_temperature,
                                  plant.hot_reheat_enthalpy};
  expand_line(plant, State::Extraction3, State::Exhaust, second_inlet, cumulative_drop,
              OP_SECOND_EXPANSION_LINE, context);
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    plant.state_enthalpy[State::heater(k)] = plant.state_enthalpy[State::extraction(k)];
  }
}

// Step 9: drains, condensate, feedwater, blowdown and main steam; whether or not heaters exist.
void liquid_and_steam_enthalpies(PlantModel& plant, PropertyEvaluation evaluation) {
  const auto& t = plant.state_temperature;
  auto& h = plant.state_enthalpy;
  const auto drain = [evaluation](float feedwater_in) {
    return liquid_enthalpy(
        store(ext(feedwater_in) + HEATER_TEMPERATURE_DIFFERENCE, site(OP_LIQUID_ENTHALPIES)),
        evaluation);
  };
  h[6] = drain(t[14]);
  h[7] = drain(t[13]);
  h[8] = drain(t[11]);
  // The drains of heaters 1 and 2 enter heater 3 at the drain temperature of heater 2.
  h[9] = h[7];
  for (int k = 11; k <= 15; ++k) h[k] = liquid_enthalpy(t[k], evaluation);
  h[16] = sat_liquid_enthalpy(plant.state_pressure[17], evaluation);
  h[17] = steam_enthalpy(plant.state_pressure[17], t[17], evaluation);
  h[19] = h[17];
}

// Step 10: heater 1, closed; extraction steam and leak-off condense to the drain h(6).
void heater_1(PlantModel& plant) {
  const auto& h = plant.state_enthalpy;
  auto& m = plant.state_flow;
  auto& leakoff = plant.leakoff_flow;
  if (shut_off_if_absent(plant, 1)) return;
  m[1] = store(checked_div(ext(m[15]) * (ext(h[15]) - ext(h[14])) -
                               ext(leakoff[1]) * (ext(h[19]) - ext(h[6])),
                           ext(h[1]) - ext(h[6]), site(OP_HEATER_1)),
               site(OP_HEATER_1));
}

// Step 11: heater 2, closed; the whole condensate of heater 1 cascades in.
void heater_2(PlantModel& plant) {
  const auto& h = plant.state_enthalpy;
  auto& m = plant.state_flow;
  auto& leakoff = plant.leakoff_flow;
  if (shut_off_if_absent(plant, 2)) return;
  m[2] = store(checked_div(ext(m[15]) * (ext(h[14]) - ext(h[13])) -
                               (ext(m[1]) + ext(leakoff[1])) * (ext(h[6]) - ext(h[7])) -
                               ext(leakoff[2]) * (ext(h[19]) - ext(h[7])),
                           ext(h[2]) - ext(h[7]), site(OP_HEATER_2)),
               site(OP_HEATER_2));
}

// Step 12: heater 3, open; it mixes the condensate from heater 4, the drains of heaters 1 and
// 2, its leak-off, the flash steam of the blowdown and its extraction steam.
void heater_3(PlantModel& plant, PropertyEvaluation evaluation) {
  const auto& h = plant.state_enthalpy;
  auto& m = plant.state_flow;
  auto& leakoff = plant.leakoff_flow;
  const float blowdown_pressure =
      store(BLOWDOWN_PRESSURE_FACTOR * ext(plant.state_pressure[17]), site(OP_HEATER_3));
  if (shut_off_if_absent(plant, 3)) {
    plant.flash_fraction = 0;
    plant.blowdown_return_enthalpy = sat_liquid_enthalpy(blowdown_pressure, evaluation);
    return;
  }
  const float shell_liquid = sat_liquid_enthalpy(plant.state_pressure[3], evaluation);
  const float shell_vapor = sat_vapor_enthalpy(plant.state_pressure[3], evaluation);
  plant.blowdown_return_enthalpy = shell_liquid;
  plant.flash_fraction =
      store(checked_div(ext(sat_liquid_enthalpy(blowdown_pressure, evaluation)) - ext(shell_liquid),
                        ext(shell_vapor) - ext(shell_liquid), site(OP_HEATER_3)),
            site(OP_HEATER_3));
  m[3] = store(
      checked_div(ext(m[15]) * (ext(h[13]) - ext(h[12])) -
                      (ext(m[1]) + ext(m[2]) + ext(leakoff[1]) + ext(leakoff[2])) *
                          (ext(h[9]) - ext(h[12])) -
                      ext(leakoff[3]) * (ext(h[19]) - ext(h[12])) -
                      (ext(shell_vapor) - ext(h[12])) * ext(plant.flash_fraction) * ext(m[16]),
                  ext(h[3]) - ext(h[12]), site(OP_HEATER_3)),
      site(OP_HEATER_3));
}

// Step 13: heater 4, closed; extraction steam, leak-off and the remaining blowdown liquid
// heat the condensate and leave as the drain h(8) to the condenser.
void heater_4(PlantModel& plant) {
  const auto& h = plant.state_enthalpy;
  auto& m = plant.state_flow;
  auto& leakoff = plant.leakoff_flow;
  if (shut_off_if_absent(plant, 4)) return;
  const ext flash = plant.flash_fraction;
  // The condensate flow through heater 4, kept unrounded inside the one expression.
  const ext condensate = ext(m[15]) - ext(m[1]) - ext(m[2]) - ext(m[3]) - ext(leakoff[1]) -
                         ext(leakoff[2]) - ext(leakoff[3]) - flash * ext(m[16]);
  m[4] = store(
      checked_div(condensate * (ext(h[12]) - ext(h[11])) -
                      ext(leakoff[4]) * (ext(h[19]) - ext(h[8])) -
                      (1 - flash) * (ext(plant.blowdown_return_enthalpy) - ext(h[8])) * ext(m[16]),
                  ext(h[4]) - ext(h[8]), site(OP_HEATER_4)),
      site(OP_HEATER_4));
}

// Steps 14 to 16: exhaust flow, the output of each section and the generator output.
void section_outputs(PlantModel& plant) {
  auto& m = plant.state_flow;
  m[5] = store(ext(m[20]) - ext(m[1]) - ext(m[2]) - ext(m[3]) - ext(m[4]), site(OP_EXHAUST_FLOW));
  float upstream_extraction_flow = 0;
  float power_sum = 0;
  for (float state_index = FIRST_SECTION; state_index <= LAST_SECTION; state_index += 1) {
    const int i = state_number(state_index);
    plant.section_power[i] =
        store((ext(m[20]) - ext(upstream_extraction_flow)) * ext(plant.section_enthalpy_drop[i]) *
                  ext(plant.generator_efficiency) / BTU_PER_KWH,
              site(OP_SECTION_POWER));
    upstream_extraction_flow =
        store(ext(upstream_extraction_flow) + ext(m[i - 20]), site(OP_SECTION_POWER));
    power_sum = store(ext(power_sum) + ext(plant.section_power[i]), site(OP_SECTION_POWER));
  }
  plant.generator_output = power_sum;
}

// Steps 17 to 19: heat supplied in boiler and reheater, and the gross heat rate.
void heat_rate(PlantModel& plant) {
  const auto& h = plant.state_enthalpy;
  const auto& m = plant.state_flow;
  // The whole feedwater flow is heated to saturated liquid, the main steam from there on.
  plant.boiler_heat_input = store(
      checked_div(ext(m[15]) * (ext(h[16]) - ext(h[15])) + ext(m[17]) * (ext(h[17]) - ext(h[16])),
                  ext(plant.boiler_efficiency), site(OP_BOILER_HEAT_INPUT)),
      site(OP_BOILER_HEAT_INPUT));
  if (plant.hot_reheat_pressure != plant.state_pressure[20]) {
    // The steam entering the reheater is that of extraction point 2.
    plant.reheat_heat_input =
        store(checked_div((ext(m[20]) - ext(m[1]) - ext(m[2])) *
                              (ext(plant.hot_reheat_enthalpy) - ext(h[22])),
                          ext(plant.boiler_efficiency), site(OP_REHEAT_HEAT_INPUT)),
              site(OP_REHEAT_HEAT_INPUT));
  } else {
    plant.reheat_heat_input = 0;
  }
  plant.gross_heat_rate =
      store(checked_div(ext(plant.boiler_heat_input) + ext(plant.reheat_heat_input),
                        ext(plant.generator_output), site(OP_GROSS_HEAT_RATE)),
            site(OP_GROSS_HEAT_RATE));
}

}  // namespace

void run_heat_balance(PlantModel& plant, CalculationContext& context) {
  const PropertyEvaluation evaluation = context.evaluation();
  feedwater_temperatures(plant, evaluation);
  turbine_inlet(plant, evaluation);
  extraction_pressures(plant);
  second_line_inlet(plant, evaluation);
  expansion_lines(plant, context);
  liquid_and_steam_enthalpies(plant, evaluation);
  heater_1(plant);
  heater_2(plant);
  heater_3(plant, evaluation);
  heater_4(plant);
  section_outputs(plant);
  heat_rate(plant);
}

PlantModel calculate_balance(std::span<const float> field_value, CalculationContext& context) {
  PlantModel plant;
  load_plant_inputs(field_value, plant, context.evaluation());
  run_heat_balance(plant, context);
  return plant;
}

}  // namespace heatbal
