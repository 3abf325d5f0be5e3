#include "cycle_charts/cycle_lines.hpp"

#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal::chart {

namespace {

// The states' points in order, when every one of them is placed.
std::vector<SteamPoint> through_states(const PlacedCycle& cycle, const std::vector<int>& numbers) {
  std::vector<SteamPoint> points;
  for (const int number : numbers) {
    const PlacedState* state = cycle.find(number);
    if (state == nullptr) return {};
    points.push_back(state->point);
  }
  return points;
}

// From one placed state along the isobar at p to another: the first state reaches the isobar
// at its own enthalpy (through a pressure drop or a pump that the model leaves out). None when
// either state is missing or the isobar cannot be traced between them.
std::vector<SteamPoint> along_isobar(const PlacedCycle& cycle, int from, double p, int to) {
  const PlacedState* start = cycle.find(from);
  const PlacedState* end = cycle.find(to);
  if (start == nullptr || end == nullptr || p <= 0) return {};
  try {
    std::vector<SteamPoint> points{start->point};
    const double s_start = if97::us::state_ph(p, start->point.h).entropy;
    std::vector<SteamPoint> isobar_points = isobar_between(p, s_start, end->point.s);
    // A fits state stands at the report's temperature and enthalpy, a little off IF97's
    // isobar: the line eases onto it, by the share of the entropy travelled, so that it ends
    // at the state on both charts.
    const SteamPoint& last = isobar_points.back();
    const double dt = end->point.t - last.t;
    const double dh = end->point.h - last.h;
    const double span = last.s - s_start;
    for (SteamPoint point : isobar_points) {
      const double share = span != 0 ? (point.s - s_start) / span : 1;
      point.t += share * dt;
      point.h += share * dh;
      points.push_back(point);
    }
    points.push_back(end->point);
    return points;
  } catch (const if97::Error&) {
    return {};
  }
}

void add(std::vector<CycleLine>& lines, std::string name, std::vector<SteamPoint> points) {
  if (points.size() >= 2) lines.push_back({std::move(name), std::move(points)});
}

std::vector<int> line_states(const BalanceStates& balance, int inlet, int first, int last) {
  std::vector<int> numbers{inlet};
  for (int number = first; number <= last; ++number) {
    if (number == State::Exhaust || balance.heater[number - State::TurbineInlet]) {
      numbers.push_back(number);
    }
  }
  return numbers;
}

}  // namespace

std::vector<CycleLine> expansion_lines(const PlacedCycle& cycle, const BalanceStates& balance) {
  std::vector<CycleLine> lines;
  add(lines, "throttle", through_states(cycle, {State::BoilerOutlet, State::TurbineInlet}));
  if (balance.reheat && cycle.find(HOT_REHEAT) != nullptr) {
    const std::vector<int> first =
        line_states(balance, State::TurbineInlet, State::Extraction1, State::Extraction2);
    add(lines, "expansion.1", through_states(cycle, first));
    add(lines, "reheat",
        along_isobar(cycle, State::Extraction2, balance.hot_reheat_pressure, HOT_REHEAT));
    add(lines, "expansion.2",
        through_states(cycle,
                       line_states(balance, HOT_REHEAT, State::Extraction3, State::Exhaust)));
  } else {
    add(lines, "expansion.1",
        through_states(
            cycle, line_states(balance, State::TurbineInlet, State::Extraction1, State::Exhaust)));
  }
  return lines;
}

std::vector<CycleLine> whole_cycle_lines(const PlacedCycle& cycle, const BalanceStates& balance) {
  std::vector<CycleLine> lines;
  const PlacedState* condensate = cycle.find(State::Condensate);
  const PlacedState* feedwater = cycle.find(State::Feedwater);
  if (condensate != nullptr && feedwater != nullptr) {
    std::vector<double> heater_outlets;
    for (int number = State::Heater4Outlet; number <= State::Heater2Outlet; ++number) {
      if (const PlacedState* state = cycle.find(number)) heater_outlets.push_back(state->point.t);
    }
    try {
      add(lines, "feedwater",
          saturated_liquid_line(condensate->point.t, feedwater->point.t, heater_outlets));
    } catch (const if97::Error&) {
    }
  }
  add(lines, "boiler",
      along_isobar(cycle, State::Feedwater, balance.pressure[State::BoilerOutlet],
                   State::BoilerOutlet));
  for (CycleLine& line : expansion_lines(cycle, balance)) lines.push_back(std::move(line));
  // The exhaust condenses at the condenser pressure down to saturated liquid, then reaches the
  // condensate at its own temperature.
  const PlacedState* exhaust = cycle.find(State::Exhaust);
  if (exhaust != nullptr && condensate != nullptr) {
    try {
      const double p = balance.pressure[State::Exhaust];
      const if97::us::Saturation saturation = if97::us::saturation_at_pressure(p);
      std::vector<SteamPoint> points{exhaust->point};
      for (const SteamPoint& point : isobar_between(p, exhaust->point.s, saturation.sf)) {
        points.push_back(point);
      }
      points.push_back(condensate->point);
      add(lines, "condenser", std::move(points));
    } catch (const if97::Error&) {
    }
  }
  return lines;
}

}  // namespace heatbal::chart
