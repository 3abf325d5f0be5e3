#include "cycle_charts/cycle_chart_parts.hpp"

#include <algorithm>
#include <stdexcept>

#include "cycle_charts/chart_units.hpp"
#include "cycle_charts/cycle_style.hpp"
#include "heatbal/chart/ticks.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::chart {

namespace {

DrawnCycle drawn(std::string model, std::string key, drawing::Color color, MarkerShape shape,
                 BalanceStates balance) {
  PlacedCycle placed = place_states(balance);
  return {std::move(model), std::move(key), color, shape, std::move(balance), std::move(placed)};
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::vector<DrawnCycle> drawn_cycles(const CycleChartInput& input) {
  std::vector<DrawnCycle> cycles;
  if (input.fits != nullptr) {
    cycles.push_back(
        drawn("fits", "fits", cycle_style::FITS, MarkerShape::circle, balance_states(*input.fits)));
  }
  if (input.if97 != nullptr) {
    cycles.push_back(drawn("IAPWS-IF97", "if97", cycle_style::IF97, MarkerShape::square,
                           balance_states(*input.if97)));
  }
  if (cycles.empty()) throw std::invalid_argument("a cycle chart needs a balance");
  return cycles;
}

std::string models_text(const std::vector<DrawnCycle>& cycles) {
  std::vector<std::string> names;
  for (const DrawnCycle& cycle : cycles) names.push_back(cycle.model);
  return joined(names);
}

std::vector<PlantIsobar> plant_isobars(const BalanceStates& balance) {
  std::vector<PlantIsobar> isobars;
  const auto add = [&](std::string key, double p) {
    if (p <= 0) return;
    for (const PlantIsobar& isobar : isobars) {
      if (isobar.pressure == p) return;
    }
    isobars.push_back({std::move(key), p});
  };
  add("17", balance.pressure[State::BoilerOutlet]);
  for (int number = State::Extraction1; number <= State::Extraction4; ++number) {
    if (balance.heater[number - State::TurbineInlet]) {
      add(std::to_string(number), balance.pressure[number]);
    }
    if (number == State::Extraction2 && balance.reheat) add("HRH", balance.hot_reheat_pressure);
  }
  add("25", balance.pressure[State::Exhaust]);
  return isobars;
}

Projection temperature_entropy(ChartUnits units) {
  return [units](const SteamPoint& point) {
    return DataPoint{shown_entropy(point.s, units), shown_temperature(point.t, units)};
  };
}

Projection enthalpy_entropy(ChartUnits units) {
  return [units](const SteamPoint& point) {
    return DataPoint{shown_entropy(point.s, units), shown_enthalpy(point.h, units)};
  };
}

std::vector<DataPoint> projected(const std::vector<SteamPoint>& points, const Projection& project) {
  std::vector<DataPoint> data;
  data.reserve(points.size());
  for (const SteamPoint& point : points) data.push_back(project(point));
  return data;
}

Curve cycle_curve(const DrawnCycle& cycle, const CycleLine& line, const Projection& project) {
  Curve curve;
  curve.points = projected(line.points, project);
  curve.stroke = drawing::Stroke{cycle.color, cycle_style::CYCLE_WIDTH, {}};
  curve.crossing_weight = cycle_style::CYCLE_WEIGHT;
  curve.layer = "cycle";
  curve.key = cycle.key + "." + line.name;
  return curve;
}

Marker state_marker(const DrawnCycle& cycle, const PlacedState& state, const Projection& project) {
  Marker marker;
  marker.at = project(state.point);
  marker.style = {cycle.shape, cycle_style::MARKER_SIZE, cycle.color, drawing::rgb(0xFFFFFF)};
  marker.label = state.label;
  // The steam of extraction point 2 is also the cold reheat when the plant reheats.
  if (state.number == State::Extraction2 && cycle.balance.reheat) marker.label += " CRH";
  marker.label_color = cycle.color;
  marker.layer = "state";
  marker.key = cycle.key + "." + state.label;
  return marker;
}

std::vector<LegendEntry> model_legend(const std::vector<DrawnCycle>& cycles) {
  if (cycles.size() < 2) return {};
  std::vector<LegendEntry> legend;
  for (const DrawnCycle& cycle : cycles) {
    legend.push_back(
        {cycle.model, drawing::Stroke{cycle.color, cycle_style::CYCLE_WIDTH, {}},
         MarkerStyle{cycle.shape, cycle_style::MARKER_SIZE, cycle.color, drawing::rgb(0xFFFFFF)},
         std::nullopt});
  }
  return legend;
}

std::vector<std::string> placement_notes(const std::vector<DrawnCycle>& cycles, bool liquid) {
  std::vector<std::string> notes;
  const bool fits = std::any_of(cycles.begin(), cycles.end(),
                                [](const DrawnCycle& cycle) { return cycle.balance.fits; });
  if (fits) {
    notes.push_back(liquid ? "Fits steam states at the temperature the report shows, with the "
                             "entropy IAPWS-IF97 gives at their pressure and temperature (wet "
                             "steam: at their pressure and enthalpy); liquid states, which have "
                             "no pressure in the model, on the saturated-liquid line at their "
                             "temperature."
                           : "Fits states at the enthalpy the report shows, with the entropy "
                             "IAPWS-IF97 gives at their pressure and temperature (wet steam: at "
                             "their pressure and enthalpy).");
  }
  for (const DrawnCycle& cycle : cycles) {
    if (cycle.placed.left_out.empty()) continue;
    notes.push_back("Not drawn (" + cycle.model +
                    ", beyond the range of IAPWS-IF97): " + joined(cycle.placed.left_out) + ".");
  }
  const bool reheat = std::any_of(cycles.begin(), cycles.end(), [](const DrawnCycle& cycle) {
    return cycle.placed.find(HOT_REHEAT) != nullptr;
  });
  if (reheat) {
    notes.push_back(
        "HRH: hot reheat, the steam leaving the reheater; CRH: cold reheat, the steam entering "
        "it (state 22).");
  }
  return notes;
}

double round_axis_start(double low, double high, int ticks) {
  return linear_ticks(low, high, ticks).values.front();
}

double round_axis_end(double low, double high, int ticks) {
  return linear_ticks(low, high, ticks).values.back();
}

}  // namespace heatbal::chart
