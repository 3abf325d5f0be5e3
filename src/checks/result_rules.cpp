// The table of rules over a calculated balance.

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "checks/number_text.hpp"
#include "checks/plausibility_rules.hpp"
#include "heatbal/run_time_error.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

// Btu in one kWh: no plant turns less heat than this into a kWh.
constexpr float BTU_PER_KWH = 3413;
// A heater's energy balance closes when what is left over is at most this share of the heat
// the feedwater takes up there (the stored values keep about seven digits).
constexpr double ENERGY_BALANCE_TOLERANCE = 1e-4;

using Warnings = std::vector<PlausibilityWarning>;

std::string text(float value) {
  return shortest_float_text(value);
}

std::string state_label(const char* what, int state) {
  return std::string(what) + " (state " + std::to_string(state) + ")";
}

// The section's exit: extraction point k or the exhaust.
std::string section_label(int state) {
  if (state == State::Exhaust) return "the exhaust (state 25)";
  return "extraction " + std::to_string(state - State::TurbineInlet) + " (state " +
         std::to_string(state) + ")";
}

bool section_exists(const PlantModel& plant, int state) {
  return state == State::Exhaust || plant.state_pressure[state] != 0;
}

void extraction_and_exhaust_flows(const PlantModel& plant, Warnings& warnings) {
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    if (!plant.has_heater(k) || plant.state_flow[k] > 0) continue;
    warnings.push_back({0, k,
                        state_label(("extraction flow to heater " + std::to_string(k)).c_str(), k) +
                            " is " + text(plant.state_flow[k]) + " lb/h; expected more than 0"});
  }
  const float exhaust = plant.state_flow[State::Condenser];
  if (!(exhaust > 0)) {
    warnings.push_back({0, State::Condenser,
                        state_label("exhaust flow to the condenser", State::Condenser) + " is " +
                            text(exhaust) + " lb/h; expected more than 0"});
  }
}

void section_powers_and_qualities(const PlantModel& plant, Warnings& warnings) {
  for (int state = FIRST_SECTION; state <= LAST_SECTION; ++state) {
    if (!section_exists(plant, state)) continue;
    const float power = plant.section_power[state];
    if (!(power > 0)) {
      warnings.push_back({0, state,
                          "power of the section to " + section_label(state) + " is " + text(power) +
                              " kW; expected more than 0"});
    }
    const float quality = plant.state_quality[state];
    if (!(quality >= 0 && quality <= 1)) {
      warnings.push_back({0, state,
                          "steam quality at " + section_label(state) + " is " + text(quality) +
                              "; expected 0 to 1"});
    }
  }
}

// Heat given up by the heating streams less heat taken up by the feedwater, for heater k in
// service, and the heat the feedwater takes up [Btu/h].
struct EnergyBalance {
  double residual;
  double duty;
};

std::optional<EnergyBalance> heater_energy_balance(const PlantModel& plant, int k) {
  const auto& h = plant.state_enthalpy;
  const auto& m = plant.state_flow;
  const auto& leak = plant.leakoff_flow;
  const auto d = [](float value) { return static_cast<double>(value); };
  switch (k) {
    case 1: {
      const double duty = d(m[15]) * (d(h[15]) - d(h[14]));
      const double given = d(m[1]) * (d(h[1]) - d(h[6])) + d(leak[1]) * (d(h[19]) - d(h[6]));
      return EnergyBalance{given - duty, duty};
    }
    case 2: {
      const double duty = d(m[15]) * (d(h[14]) - d(h[13]));
      const double given = d(m[2]) * (d(h[2]) - d(h[7])) +
                           (d(m[1]) + d(leak[1])) * (d(h[6]) - d(h[7])) +
                           d(leak[2]) * (d(h[19]) - d(h[7]));
      return EnergyBalance{given - duty, duty};
    }
    case 3: {
      float shell_vapor = 0;
      try {
        shell_vapor = sat_vapor_enthalpy(plant.state_pressure[3]);
      } catch (const RunTimeError&) {
        return std::nullopt;
      }
      const double duty = d(m[15]) * (d(h[13]) - d(h[12]));
      const double given = d(m[3]) * (d(h[3]) - d(h[12])) +
                           (d(m[1]) + d(m[2]) + d(leak[1]) + d(leak[2])) * (d(h[9]) - d(h[12])) +
                           d(leak[3]) * (d(h[19]) - d(h[12])) +
                           (d(shell_vapor) - d(h[12])) * d(plant.flash_fraction) * d(m[16]);
      return EnergyBalance{given - duty, duty};
    }
    default: {
      const double flash = plant.flash_fraction;
      const double condensate = d(m[15]) - d(m[1]) - d(m[2]) - d(m[3]) - d(leak[1]) - d(leak[2]) -
                                d(leak[3]) - flash * d(m[16]);
      const double duty = condensate * (d(h[12]) - d(h[11]));
      const double given = d(m[4]) * (d(h[4]) - d(h[8])) + d(leak[4]) * (d(h[19]) - d(h[8])) +
                           (1 - flash) * (d(plant.blowdown_return_enthalpy) - d(h[8])) * d(m[16]);
      return EnergyBalance{given - duty, duty};
    }
  }
}

void heater_energy_balances(const PlantModel& plant, Warnings& warnings) {
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    if (!plant.has_heater(k)) continue;
    const std::optional<EnergyBalance> balance = heater_energy_balance(plant, k);
    if (!balance) continue;
    const double allowed = ENERGY_BALANCE_TOLERANCE * std::fabs(balance->duty);
    if (std::fabs(balance->residual) <= allowed) continue;
    warnings.push_back({0, k,
                        "energy balance of heater " + std::to_string(k) + " (state " +
                            std::to_string(k) + ") is off by " +
                            text(static_cast<float>(balance->residual)) +
                            " Btu/h; expected it to close within " +
                            text(static_cast<float>(allowed)) + " Btu/h"});
  }
}

void output_and_heat_rate(const PlantModel& plant, Warnings& warnings) {
  if (!(plant.generator_output > 0)) {
    warnings.push_back(
        {0, 0,
         "generator output is " + text(plant.generator_output) + " kW; expected more than 0"});
  } else if (!(plant.gross_heat_rate > BTU_PER_KWH)) {
    warnings.push_back({0, 0,
                        "gross heat rate is " + text(plant.gross_heat_rate) +
                            " Btu/kWh; expected more than 3413 Btu/kWh (the heat of one kWh)"});
  }
}

using ResultRule = void (*)(const PlantModel&, Warnings&);

constexpr std::array<ResultRule, 4> RESULT_RULES{
    extraction_and_exhaust_flows,
    section_powers_and_qualities,
    heater_energy_balances,
    output_and_heat_rate,
};

}  // namespace

std::vector<PlausibilityWarning> check_balance_result(const PlantModel& plant) {
  Warnings warnings;
  for (const ResultRule rule : RESULT_RULES) rule(plant, warnings);
  return warnings;
}

}  // namespace heatbal
