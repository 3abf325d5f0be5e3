#pragma once
// Random but realistic plants, as an engineer would enter them, shared by the plant sweep test
// and the fast-path checking tool, which also draws plants from far wider ranges. The plants come
// from a fixed seed, so a plant can be replayed by its index.

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/screen_form.hpp"
#include "steam/steam_properties.hpp"

namespace heatbal::random_plants {

using FieldValues = std::array<float, MAX_FIELDS + 1>;

inline constexpr float INHG_TO_PSIA = 0.49115f;

// Plant data in the ranges a plant engineer enters: superheated main steam, heater pressures
// descending between the turbine inlet and the condenser, some heaters out of service.
class PlantGenerator {
 public:
  explicit PlantGenerator(unsigned seed) : random_(seed) {}

  FieldValues next() {
    FieldValues field{};
    const float boiler_pressure = uniform(400, 3500);
    // Main steam at least 25 F above saturation.
    const float lowest_temperature = std::max(600.0f, sat_temp(boiler_pressure) + 25);
    field[BOILER_TEMPERATURE] = uniform(lowest_temperature, 1100);
    field[BOILER_PRESSURE] = boiler_pressure;
    field[MAIN_STEAM_FLOW] = log_uniform(1e5f, 5e6f);
    field[BLOWDOWN] = uniform(0, 0.03f);
    field[PRESSURE_DROP] = uniform(0, 0.1f) * boiler_pressure;
    field[BOILER_EFFICIENCY] = uniform(0.80f, 0.95f);
    field[TURBINE_EFFICIENCY] = uniform(0.70f, 0.92f);
    field[GENERATOR_EFFICIENCY] = uniform(0.95f, 0.995f);
    field[CONDENSER_PRESSURE] = uniform(0.5f, 5);
    field[SPARE] = uniform(-1000, 1000);

    // Reheat one time in two; a flag of 2 means no reheat, as 0 does.
    const double reheat_draw = uniform(0, 1);
    field[REHEAT] = reheat_draw < 0.5 ? 1.0f : (reheat_draw < 0.9 ? 0.0f : 2.0f);

    // Heater pressures descend from the turbine inlet to the condenser. With reheat, heater 2
    // takes its steam at the cold reheat pressure (10-25% of the turbine inlet pressure),
    // heater 1 above it, and heaters 3 and 4 share the range below the reheater. Without
    // reheat the four heaters share the range from 30% of the inlet pressure down. Within its
    // range each heater has a band of equal width in log pressure.
    const float inlet_pressure = boiler_pressure - field[PRESSURE_DROP];
    const float lowest_heater = 2 * INHG_TO_PSIA * field[CONDENSER_PRESSURE];
    std::array<float, HEATER_COUNT + 1> pressure{};
    if (field[REHEAT] == 1) {
      pressure[2] = uniform(0.10f, 0.25f) * inlet_pressure;
      pressure[1] = std::min(uniform(1.4f, 2.4f) * pressure[2], 0.4f * inlet_pressure);
      banded_pressures(0.5f * pressure[2], lowest_heater, pressure, 3);
    } else {
      banded_pressures(0.30f * inlet_pressure, lowest_heater, pressure, 1);
    }
    // A heater is out of service (pressure 0) one time in five.
    for (int k = 1; k <= HEATER_COUNT; ++k) {
      field[HEATER_1_PRESSURE + 2 * (k - 1)] = chance(0.2) ? 0 : pressure[k];
      field[HEATER_1_PRESSURE + 2 * (k - 1) + 1] = uniform(0, 0.003f);
    }
    field[TEMPERATURE_LIMIT] = chance(0.5) ? 0 : uniform(250, 650);
    return field;
  }

  // Plant data far beyond the usual ranges, as a mistyped or unusual form holds it: main steam
  // from wet to very hot, any pressure drop, poor and perfect efficiencies, heater pressures in
  // any order and up to the inlet pressure, large leak-offs. Many such plants end with a
  // run-time error (a wet line, a heater above its extraction, an iteration that does not
  // settle), which is what a check of the error paths wants.
  FieldValues next_wide() {
    FieldValues field{};
    const float boiler_pressure = log_uniform(20, 4500);
    field[BOILER_TEMPERATURE] = uniform(std::max(32.0f, sat_temp(boiler_pressure) - 150), 1600);
    field[BOILER_PRESSURE] = boiler_pressure;
    field[MAIN_STEAM_FLOW] = log_uniform(1e2f, 1e8f);
    field[BLOWDOWN] = uniform(0, 0.2f);
    field[PRESSURE_DROP] = uniform(0, 0.6f) * boiler_pressure;
    field[BOILER_EFFICIENCY] = uniform(0.3f, 1);
    field[TURBINE_EFFICIENCY] = uniform(0.1f, 1);
    field[GENERATOR_EFFICIENCY] = uniform(0.3f, 1);
    field[CONDENSER_PRESSURE] = log_uniform(0.05f, 40);
    field[SPARE] = uniform(-1e6f, 1e6f);
    field[REHEAT] = chance(0.5) ? 1.0f : 0.0f;
    const float inlet_pressure = boiler_pressure - field[PRESSURE_DROP];
    for (int k = 1; k <= HEATER_COUNT; ++k) {
      field[heater_pressure_field(k)] =
          chance(0.25) ? 0 : log_uniform(0.2f, std::max(0.5f, 1.2f * inlet_pressure));
      field[heater_leakoff_field(k)] = uniform(0, 0.05f);
    }
    field[TEMPERATURE_LIMIT] = chance(0.5) ? 0 : uniform(50, 1200);
    return field;
  }

 private:
  // Heaters first..4 in equal bands of log pressure from top down to bottom, each well inside
  // its band.
  void banded_pressures(float top, float bottom, std::array<float, HEATER_COUNT + 1>& pressure,
                        int first) {
    const float band =
        (std::log(top) - std::log(bottom)) / static_cast<float>(HEATER_COUNT - first + 1);
    for (int k = first; k <= HEATER_COUNT; ++k) {
      const float band_top = std::log(top) - static_cast<float>(k - first) * band;
      pressure[k] = std::exp(uniform(band_top - 0.9f * band, band_top - 0.1f * band));
    }
  }

  float uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random_);
  }
  float log_uniform(float low, float high) {
    return std::exp(uniform(std::log(low), std::log(high)));
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  std::mt19937 random_;
};

}  // namespace heatbal::random_plants
