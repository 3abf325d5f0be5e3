// The table of rules over a calculated balance.

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "checks/number_text.hpp"
#include "checks/plausibility_rules.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/run_time_error.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal {
namespace {

// Btu in one kWh: no plant turns less heat than this into a kWh.
constexpr float BTU_PER_KWH = 3413;
// A heater's energy balance closes when what is left over is at most this share of the heat
// the feedwater takes up there (the stored values keep about seven digits).
constexpr double ENERGY_BALANCE_TOLERANCE = 1e-4;

using Warnings = std::vector<PlausibilityWarning>;

// A result as the report shows it: the shortest text of its float (an IF97 result, in double,
// is within the float range once the balance has succeeded).
template <typename Number>
std::string text(Number value) {
  return shortest_float_text(static_cast<float>(value));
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

template <typename Balance>
bool section_exists(const Balance& plant, int state) {
  return state == State::Exhaust || plant.state_pressure[state] != 0;
}

template <typename Balance>
void extraction_and_exhaust_flows(const Balance& plant, Warnings& warnings) {
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    if (!plant.has_heater(k) || plant.state_flow[k] > 0) continue;
    warnings.push_back({0, k,
                        state_label(("extraction flow to heater " + std::to_string(k)).c_str(), k) +
                            " is " + text(plant.state_flow[k]) + " lb/h; expected more than 0"});
  }
  const auto exhaust = plant.state_flow[State::Condenser];
  if (!(exhaust > 0)) {
    warnings.push_back({0, State::Condenser,
                        state_label("exhaust flow to the condenser", State::Condenser) + " is " +
                            text(exhaust) + " lb/h; expected more than 0"});
  }
}

template <typename Balance>
void section_powers_and_qualities(const Balance& plant, Warnings& warnings) {
  for (int state = FIRST_SECTION; state <= LAST_SECTION; ++state) {
    if (!section_exists(plant, state)) continue;
    const auto power = plant.section_power[state];
    if (!(power > 0)) {
      warnings.push_back({0, state,
                          "power of the section to " + section_label(state) + " is " + text(power) +
                              " kW; expected more than 0"});
    }
    const auto quality = plant.state_quality[state];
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

// The saturated vapour enthalpy at heater 3's shell pressure, by the plant's own properties;
// none where they give no value.
std::optional<double> shell_vapour_enthalpy(const PlantModel& plant) {
  try {
    return static_cast<double>(sat_vapor_enthalpy(plant.state_pressure[3]));
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

std::optional<double> shell_vapour_enthalpy(const If97Balance& plant) {
  try {
    return if97::us::saturation_at_pressure(plant.state_pressure[3]).hg;
  } catch (const if97::Error&) {
    return std::nullopt;
  }
}

// The blowdown liquid's return enthalpy; an IF97 plant without a saturated blowdown has no
// blowdown flow, so its term is 0 whatever stands here.
double blowdown_return(const PlantModel& plant) {
  return plant.blowdown_return_enthalpy;
}

double blowdown_return(const If97Balance& plant) {
  return plant.blowdown_return_enthalpy.value_or(0);
}

template <typename Balance>
std::optional<EnergyBalance> heater_energy_balance(const Balance& plant, int k) {
  const auto& h = plant.state_enthalpy;
  const auto& m = plant.state_flow;
  const auto& leak = plant.leakoff_flow;
  const auto d = [](auto value) { return static_cast<double>(value); };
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
      const std::optional<double> shell_vapor = shell_vapour_enthalpy(plant);
      if (!shell_vapor) return std::nullopt;
      const double duty = d(m[15]) * (d(h[13]) - d(h[12]));
      const double given = d(m[3]) * (d(h[3]) - d(h[12])) +
                           (d(m[1]) + d(m[2]) + d(leak[1]) + d(leak[2])) * (d(h[9]) - d(h[12])) +
                           d(leak[3]) * (d(h[19]) - d(h[12])) +
                           (*shell_vapor - d(h[12])) * d(plant.flash_fraction) * d(m[16]);
      return EnergyBalance{given - duty, duty};
    }
    default: {
      const double flash = plant.flash_fraction;
      const double condensate = d(m[15]) - d(m[1]) - d(m[2]) - d(m[3]) - d(leak[1]) - d(leak[2]) -
                                d(leak[3]) - flash * d(m[16]);
      const double duty = condensate * (d(h[12]) - d(h[11]));
      const double given = d(m[4]) * (d(h[4]) - d(h[8])) + d(leak[4]) * (d(h[19]) - d(h[8])) +
                           (1 - flash) * (blowdown_return(plant) - d(h[8])) * d(m[16]);
      return EnergyBalance{given - duty, duty};
    }
  }
}

template <typename Balance>
void heater_energy_balances(const Balance& plant, Warnings& warnings) {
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

template <typename Balance>
void output_and_heat_rate(const Balance& plant, Warnings& warnings) {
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

template <typename Balance>
using ResultRule = void (*)(const Balance&, Warnings&);

// The rules in the order their warnings are listed, the same for both steam models.
template <typename Balance>
constexpr std::array<ResultRule<Balance>, 4> RESULT_RULES{
    extraction_and_exhaust_flows<Balance>,
    section_powers_and_qualities<Balance>,
    heater_energy_balances<Balance>,
    output_and_heat_rate<Balance>,
};

template <typename Balance>
Warnings check_result(const Balance& plant) {
  Warnings warnings;
  for (const ResultRule<Balance> rule : RESULT_RULES<Balance>) rule(plant, warnings);
  return warnings;
}

}  // namespace

std::vector<PlausibilityWarning> check_balance_result(const PlantModel& plant) {
  return check_result(plant);
}

std::vector<PlausibilityWarning> check_balance_result(const If97Balance& plant) {
  return check_result(plant);
}

}  // namespace heatbal
