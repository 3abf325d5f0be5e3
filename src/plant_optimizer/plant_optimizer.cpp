#include "heatbal/plant/plant_optimizer.hpp"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "heatbal/if97/errors.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "optimizer/coordinate_search.hpp"
#include "plant_cycle/cycle_properties.hpp"

namespace heatbal::plant {
namespace {

// A raised heater's shell saturation must stay this far below the temperature limit: 10 F, the
// classic plant's allowance, for every heater (the classic's open heater included).
constexpr double HEATER_TEMP_ALLOWANCE_F = 10;
constexpr double HEATER_TEMP_ALLOWANCE_K = 10.0 * 5.0 / 9.0;

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A trial's pressures must keep the order a plant file's must: the extraction pressures below
// the turbine inlet and falling from heater 1 down with the shell pressures, the lowest shell
// above the exhaust, no extraction between the cold and the hot reheat. The cycle calculates
// such a plant (a point above the inlet is a compression), but it is no plant; the trial counts
// as one that cannot be calculated. Throws PlantCycleError naming the heater's pressure.
void check_pressure_order(const PlantSearchBalance& plant, const PlantBalance& balance) {
  const std::string unit = plant.plant.units == UnitSystem::us ? " psia" : " bar";
  const Stream* inlet = balance.find_stream("turbine inlet");
  const Stream* exhaust = balance.find_stream("exhaust");
  const Stream* cold = balance.find_stream("cold reheat");
  const Stream* hot = balance.find_stream("hot reheat");
  const HeaterResult* above = nullptr;
  int above_number = 0;
  const auto fail = [&](int number, const std::string& why) {
    throw PlantCycleError("heater." + std::to_string(number) + ".pressure", why);
  };
  for (std::size_t k = 0; k < balance.heaters.size(); ++k) {
    const HeaterResult& heater = balance.heaters[k];
    if (!heater.in_service) continue;
    const int number = static_cast<int>(k) + 1;
    if (above == nullptr && inlet != nullptr && heater.extraction_pressure >= inlet->pressure) {
      fail(number, "the extraction pressure " + number_text(heater.extraction_pressure) + unit +
                       " is not below the turbine inlet pressure " + number_text(inlet->pressure) +
                       unit);
    }
    if (above != nullptr && (heater.shell_pressure >= above->shell_pressure ||
                             heater.extraction_pressure >= above->extraction_pressure)) {
      fail(number,
           "heater pressures must fall from heater 1 down: " + number_text(heater.shell_pressure) +
               unit + " is not below heater " + std::to_string(above_number) + "'s " +
               number_text(above->shell_pressure) + unit);
    }
    if (cold != nullptr && hot != nullptr && heater.extraction_pressure > hot->pressure &&
        heater.extraction_pressure < cold->pressure) {
      fail(number, "the extraction pressure " + number_text(heater.extraction_pressure) + unit +
                       " lies between the hot and the cold reheat pressure");
    }
    above = &heater;
    above_number = number;
  }
  if (above != nullptr && exhaust != nullptr && above->shell_pressure <= exhaust->pressure) {
    fail(above_number, "the lowest heater's shell pressure " + number_text(above->shell_pressure) +
                           unit + " is not above the condenser pressure " +
                           number_text(exhaust->pressure) + unit);
  }
}

// The plant for the search: the description at the trial's pressures, calculated by the cycle.
class PlantSearchModel {
 public:
  using Balance = PlantSearchBalance;
  using Error = PlantCycleError;

  explicit PlantSearchModel(CalculationContext& context) : context_(context) {}

  void recalculate(PlantSearchBalance& plant) {
    for (std::size_t k = 0; k < plant.plant.heaters.size(); ++k) {
      Heater& heater = plant.plant.heaters[k];
      if (heater.in_service) heater.pressure = plant.state_pressure[k + 1];
    }
    PlantBalance balance = calculate_plant(plant.plant, context_);
    check_pressure_order(plant, balance);
    plant.balance = std::move(balance);
    plant.gross_heat_rate = plant.balance.totals.gross_heat_rate;
  }

  double raised_pressure(double pressure) const { return pressure * PLANT_PRESSURE_STEP_FACTOR; }

  double lowered_pressure(double pressure) const { return pressure / PLANT_PRESSURE_STEP_FACTOR; }

  bool raise_within_limit(const PlantSearchBalance& plant, int heater) {
    if (!plant.plant.heater_temperature_limit) return true;
    const double pressure = plant.state_pressure[static_cast<std::size_t>(heater)];
    const bool us = plant.plant.units == UnitSystem::us;
    double saturation = 0;
    try {
      saturation = CycleProperties(plant.plant.units, context_).saturation_temperature(pressure);
    } catch (const if97::Error& error) {
      throw PlantCycleError("heater_temperature_limit",
                            heater_name(plant.plant, heater) +
                                " raised against the heater temperature limit: " + error.what());
    }
    const double allowance = us ? HEATER_TEMP_ALLOWANCE_F : HEATER_TEMP_ALLOWANCE_K;
    return saturation - allowance < *plant.plant.heater_temperature_limit;
  }

  std::string error_report(const PlantCycleError& error) const {
    return error.key().empty() ? std::string(error.what()) : error.key() + ": " + error.what();
  }

  int heater_count(const PlantSearchBalance& plant) const {
    return static_cast<int>(plant.plant.heaters.size());
  }

 private:
  CalculationContext& context_;
};

}  // namespace

PlantSearchBalance plant_search_start(const PlantDescription& plant, CalculationContext& context) {
  PlantSearchBalance start;
  start.plant = plant;
  start.state_pressure.assign(plant.heaters.size() + 1, 0.0);
  for (std::size_t k = 0; k < plant.heaters.size(); ++k) {
    if (plant.heaters[k].in_service) start.state_pressure[k + 1] = plant.heaters[k].pressure;
  }
  PlantSearchModel(context).recalculate(start);
  return start;
}

PlantOptimizerResult optimize_heater_pressures(PlantSearchBalance& plant,
                                               CalculationContext& context,
                                               PlantOptimizerObserver* observer) {
  PlantSearchModel model(context);
  return optimizer_search::CoordinateSearch<PlantSearchModel>(model, plant, observer).run();
}

}  // namespace heatbal::plant
