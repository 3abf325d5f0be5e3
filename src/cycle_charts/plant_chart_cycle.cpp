#include "cycle_charts/plant_chart_cycle.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us_units.hpp"
#include "heatbal/plant/plant_balance.hpp"

namespace heatbal::chart {

namespace {

using plant::PlantBalance;
using plant::Stream;

constexpr double BAR_PER_MPA = 10;

// A stream's state in US units, with its pressure in psia.
struct UsState {
  SteamPoint point;
  double pressure;
};

UsState us_state(const PlantBalance& balance, const Stream& stream) {
  if (balance.units == plant::UnitSystem::us) {
    return {{stream.entropy, stream.temperature, stream.enthalpy}, stream.pressure};
  }
  return {{if97::btu_per_lb_r_from_kj_per_kg_k(stream.entropy), stream.temperature * 1.8 + 32,
           if97::btu_per_lb_from_kj_per_kg(stream.enthalpy)},
          if97::psia_from_mpa(stream.pressure / BAR_PER_MPA)};
}

// The number (1-based) of the heater the report names `name`, or none.
std::optional<int> heater_number(const PlantBalance& balance, std::string_view name) {
  for (std::size_t k = 0; k < balance.heaters.size(); ++k) {
    if (balance.heaters[k].name == name) return static_cast<int>(k + 1);
  }
  return std::nullopt;
}

// The label of a stream the charts mark, or none for one they leave unmarked (leak-off, the
// heater shells' steam, the blowdown and its flash).
std::optional<std::string> state_label(const PlantBalance& balance, const std::string& name) {
  if (name == "main steam") return "MS";
  if (name == "turbine inlet") return "TI";
  if (name == "cold reheat") return "CRH";
  if (name == "hot reheat") return "HRH";
  if (name == "exhaust") return "EX";
  if (name == "condensate") return "C";
  if (name.starts_with("extraction ")) {
    std::string label = "E";
    return label.append(name, 11);
  }
  const std::string leaving = "feedwater leaving ";
  if (name.starts_with(leaving)) {
    std::string rest = name.substr(leaving.size());
    if (rest.starts_with("the ") && rest.ends_with(" pump")) {
      return rest == "the condensate pump" ? "CP" : "FP";
    }
    const std::string with_drain = " with its drain";
    const bool mixed = rest.ends_with(with_drain);
    if (mixed) rest.resize(rest.size() - with_drain.size());
    if (const auto k = heater_number(balance, rest)) {
      std::string label = std::to_string(*k);
      return label.insert(0, 1, mixed ? 'M' : 'F');
    }
    return std::nullopt;
  }
  for (const char* suffix : {" drain pumped forward", " drain"}) {
    const std::string_view tail(suffix);
    if (!name.ends_with(tail)) continue;
    if (const auto k = heater_number(balance, name.substr(0, name.size() - tail.size()))) {
      std::string label = std::to_string(*k);
      return label.insert(0, tail == " drain" ? "D" : "DP");
    }
    return std::nullopt;
  }
  return std::nullopt;
}

bool is_water_train(const std::string& name) {
  return name == "condensate" || name.starts_with("feedwater leaving ");
}

// The points of the turbine's expansion in order: from the names "A to B" of the expansions.
std::vector<std::string> expansion_order(const PlantBalance& balance) {
  std::vector<std::string> order;
  const auto add = [&](const std::string& name) {
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  };
  for (const plant::Expansion& expansion : balance.expansions) {
    const std::size_t to = expansion.name.find(" to ");
    if (to == std::string::npos) continue;
    add(expansion.name.substr(0, to));
    add(expansion.name.substr(to + 4));
  }
  return order;
}

// The isobar at p from a to b, starting at a's own state (which may stand off the isobar, as a
// throttled or pumped state does); a straight line where IF97 has no isobar there.
std::vector<SteamPoint> along_isobar(double p, const SteamPoint& a, const SteamPoint& b) {
  std::vector<SteamPoint> points{a};
  try {
    for (const SteamPoint& point : isobar_between(p, a.s, b.s)) points.push_back(point);
  } catch (const if97::Error&) {
  }
  points.push_back(b);
  return points;
}

void append(std::vector<SteamPoint>& line, const std::vector<SteamPoint>& more) {
  for (const SteamPoint& point : more) {
    if (!line.empty() && line.back().s == point.s && line.back().t == point.t &&
        line.back().h == point.h)
      continue;
    line.push_back(point);
  }
}

}  // namespace

PlantChartCycle plant_chart_cycle(const PlantBalance& balance) {
  PlantChartCycle cycle;
  const auto state_of = [&](const std::string& name) -> std::optional<UsState> {
    const Stream* stream = balance.find_stream(name);
    if (stream == nullptr) return std::nullopt;
    return us_state(balance, *stream);
  };

  // The expansion: throttle, the line to the cold reheat, reheat, the line to the exhaust.
  const std::vector<std::string> order = expansion_order(balance);
  const std::optional<UsState> main_steam = state_of("main steam");
  const std::optional<UsState> hot_reheat = state_of("hot reheat");
  const std::optional<UsState> cold_reheat = state_of("cold reheat");
  cycle.reheat = hot_reheat.has_value() && cold_reheat.has_value();
  if (main_steam && !order.empty()) {
    if (const auto inlet = state_of(order.front())) {
      cycle.expansion.push_back({"throttle", {main_steam->point, inlet->point}});
    }
  }
  CycleLine line{cycle.reheat ? "expansion.HP" : "expansion.turbine", {}};
  for (const std::string& name : order) {
    const std::optional<UsState> state = state_of(name);
    if (!state) continue;
    if (name == "hot reheat" && cycle.reheat) {
      if (line.points.size() >= 2) cycle.expansion.push_back(line);
      cycle.expansion.push_back(
          {"reheat", along_isobar(hot_reheat->pressure, cold_reheat->point, hot_reheat->point)});
      line = CycleLine{"expansion.IP-LP", {}};
    }
    line.points.push_back(state->point);
  }
  if (line.points.size() >= 2) cycle.expansion.push_back(line);

  // The water side: the condensate, pumped and heated heater by heater, in the balance's
  // order, then the boiler; the exhaust condensing.
  std::vector<UsState> train;
  for (const Stream& stream : balance.streams) {
    if (is_water_train(stream.name)) train.push_back(us_state(balance, stream));
  }
  if (!train.empty()) {
    CycleLine feedwater{"feedwater", {train.front().point}};
    for (std::size_t i = 1; i < train.size(); ++i) {
      const UsState& from = train[i - 1];
      const UsState& to = train[i];
      if (from.pressure == to.pressure) {
        append(feedwater.points, along_isobar(to.pressure, from.point, to.point));
      } else {
        append(feedwater.points, {to.point});  // a pump: straight up in pressure
      }
    }
    if (feedwater.points.size() >= 2) cycle.water.push_back(feedwater);
    if (main_steam) {
      cycle.water.push_back(
          {"boiler", along_isobar(main_steam->pressure, train.back().point, main_steam->point)});
    }
    if (const auto exhaust = state_of("exhaust")) {
      cycle.water.push_back(
          {"condenser", along_isobar(exhaust->pressure, exhaust->point, train.front().point)});
    }
  }

  // The marked states; the cold reheat shares the marker of the extraction it is.
  for (const Stream& stream : balance.streams) {
    const std::optional<std::string> label = state_label(balance, stream.name);
    if (!label) continue;
    const UsState state = us_state(balance, stream);
    if (stream.name == "cold reheat") {
      bool shared = false;
      for (PlantChartState& other : cycle.states) {
        if (other.point.s == state.point.s && other.point.h == state.point.h &&
            other.part == PlantStatePart::expansion) {
          other.label += " CRH";
          shared = true;
        }
      }
      if (shared) continue;
    }
    const bool water = is_water_train(stream.name) || label->starts_with("D");
    cycle.states.push_back({stream.name, *label,
                            water ? PlantStatePart::water : PlantStatePart::expansion,
                            state.point});
  }

  // The isobars: main steam, hot reheat, every extraction point, the exhaust and every
  // pressure of the feedwater train.
  const auto add_isobar = [&](std::string key, double p) {
    if (p <= 0) return;
    for (const PlantChartIsobar& isobar : cycle.isobars)
      if (isobar.pressure == p) return;
    cycle.isobars.push_back({std::move(key), p});
  };
  if (main_steam) add_isobar("main-steam", main_steam->pressure);
  if (cycle.reheat) add_isobar("hot-reheat", hot_reheat->pressure);
  for (const Stream& stream : balance.streams) {
    if (stream.name.starts_with("extraction ")) {
      add_isobar("extraction-" + stream.name.substr(11), us_state(balance, stream).pressure);
    }
  }
  if (const auto exhaust = state_of("exhaust")) add_isobar("exhaust", exhaust->pressure);
  // Without pumps the liquid has no pressure of its own (saturated at its temperature).
  for (std::size_t i = 0; i < train.size() && !balance.pumps.empty(); ++i) {
    add_isobar("feedwater-" + std::to_string(i), train[i].pressure);
  }
  std::stable_sort(
      cycle.isobars.begin(), cycle.isobars.end(),
      [](const PlantChartIsobar& a, const PlantChartIsobar& b) { return a.pressure > b.pressure; });
  return cycle;
}

std::string plant_state_legend(const PlantChartCycle& cycle, bool water) {
  // A label of the kind `start` followed by a heater number, or `start` itself.
  const auto has = [&](std::string_view start) {
    return std::any_of(cycle.states.begin(), cycle.states.end(), [&](const PlantChartState& state) {
      const std::string_view label = state.label;
      return label == start || (label.starts_with(start) && label.size() > start.size() &&
                                std::isdigit(static_cast<unsigned char>(label[start.size()])));
    });
  };
  std::string text = "MS main steam, TI turbine inlet, EK extraction point K";
  if (cycle.reheat) text += ", CRH cold reheat, HRH hot reheat";
  text += ", EX exhaust";
  if (!water) return text + ".";
  text += ", C condensate";
  if (has("CP")) text += ", CP condensate pump outlet";
  if (has("FP")) text += ", FP feed pump outlet";
  text += ", FK feedwater leaving heater K";
  if (has("M")) text += ", MK the same with heater K's drain pumped in";
  if (has("D")) text += ", DK heater K's drain";
  if (has("DP")) text += " (DPK pumped forward)";
  return text + ".";
}

}  // namespace heatbal::chart
