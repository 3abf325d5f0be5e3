// The plant balance: the cycle's numbers as named streams, heaters, expansions, pumps and
// totals, with the plausibility warnings; failures named by the plant file's keys.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "checks/plant_balance_rules.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "plant_cycle/cycle_solution.hpp"

namespace heatbal::plant {

namespace {

using Step = CycleStepError::Step;

// Six significant digits, for messages: 3208.234 becomes "3208.23".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// The parts one after the other, in one allocation: a balance names some forty streams.
template <typename... Parts>
std::string joined(const Parts&... parts) {
  std::string text;
  // The fold adds up the lengths of all parts first, so the appends below never reallocate. It
  // needs at least one part, because a fold over + has no value for an empty pack.
  text.reserve((std::string_view(parts).size() + ...));
  (text.append(parts), ...);
  return text;
}

// The classic plant's layout: four heaters, the third open, no pumps. Its streams carry the
// classic state numbers.
bool classic_layout(const PlantDescription& plant) {
  if (plant.heaters.size() != 4 || plant.pumps) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    // Index 2 is the third heater. The layout is refused both when that heater is closed and when
    // another one is open.
    if ((plant.heaters[k].type == HeaterType::open) != (k == 2)) return false;
  }
  return true;
}

// Turns one solved cycle into a PlantBalance. It holds references to the plant, the solution and
// the properties, so all three must outlive it, and it fills b_ step by step. Heater indices are
// zero-based here, while the names and keys shown to the user count from 1.
class BalanceBuilder {
 public:
  BalanceBuilder(const PlantDescription& plant, const CycleSolution& solution,
                 const CycleProperties& properties)
      : plant_(plant), s_(solution), props_(properties), classic_(classic_layout(plant)) {
    names_.reserve(plant.heaters.size());
    for (std::size_t k = 0; k < plant.heaters.size(); ++k)
      names_.push_back(heater_name(plant, static_cast<int>(k) + 1));
  }

  PlantBalance build() {
    b_.units = plant_.units;
    // Streams: a few for the boiler, the turbine and the condenser, some for each heater.
    b_.streams.reserve(16 + 5 * plant_.heaters.size());
    b_.heaters.reserve(plant_.heaters.size());
    b_.expansions.reserve(s_.points.size());
    b_.pumps.reserve(s_.pumps.size());
    // The streams go in as the steam and water pass through the cycle: boiler, turbine,
    // condensate, then the heaters back up to the boiler, and the blowdown last.
    streams();
    heaters();
    expansions();
    pumps();
    totals();
    // Runs last because the rules read the finished balance, totals included.
    b_.warnings = check_plant_balance(b_);
    // A member is not moved by a plain return, hence the explicit move. It leaves b_ emptied, so
    // build() is good for one call per builder.
    return std::move(b_);
  }

 private:
  const PlantDescription& plant_;
  const CycleSolution& s_;
  const CycleProperties& props_;
  bool classic_;
  std::vector<std::string> names_;  // heater_name of each heater
  PlantBalance b_;

  // The classic number on a classic layout, none on any other, so callers can pass the number
  // without asking which layout they have.
  std::optional<int> state(int number) const {
    return classic_ ? std::optional<int>(number) : std::nullopt;
  }
  const std::string& name(int k) const { return names_[static_cast<std::size_t>(k)]; }
  const HeaterSolution& heater(int k) const { return s_.heaters[static_cast<std::size_t>(k)]; }

  // Quality where the state is two-phase; `saturated` gives it for a state saturated by
  // construction (saturated liquid 0, saturated vapour 1).
  static std::optional<double> quality_of(const CycleState& state,
                                          std::optional<double> saturated = std::nullopt) {
    // The caller's value wins over the region, since a state on the saturation line need not be
    // marked two-phase.
    if (saturated) return saturated;
    if (state.region == if97::Region::two_phase) return state.quality;
    return std::nullopt;
  }

  // The quality recorded is the argument, not state.quality; callers pass the state through
  // quality_of or give the value themselves.
  void add(std::string stream_name, std::optional<int> number, double pressure,
           const CycleState& state, std::optional<double> quality, double flow) {
    b_.streams.push_back({std::move(stream_name), number, pressure, state.temperature,
                          state.enthalpy, state.entropy, quality, flow});
  }

  // A liquid at temperature t, enthalpy h, entropy s: with pumps at its line's pressure (quality
  // 0 where it is saturated there, else compressed), without pumps saturated liquid at t, at
  // its saturation pressure.
  void add_liquid(std::string stream_name, std::optional<int> number, double pressure,
                  double temperature, double enthalpy, double entropy, double flow,
                  bool saturated) {
    // The region given here is only a filler: add() copies temperature, enthalpy and entropy from
    // the state and takes the quality from its own argument.
    if (s_.has_pumps) {
      add(std::move(stream_name), number, pressure,
          {temperature, enthalpy, entropy, std::nullopt, if97::Region::liquid},
          saturated ? std::optional<double>(0.0) : std::nullopt, flow);
      return;
    }
    // Without pumps the pressure, entropy and saturated arguments go unused: pressure and entropy
    // are looked up from the temperature, and only the enthalpy is kept as solved.
    const CycleSaturation saturation = props_.saturation_at_temperature(temperature);
    add(std::move(stream_name), number, props_.saturation_pressure(temperature),
        {temperature, enthalpy, saturation.sf, 0.0, if97::Region::liquid}, 0.0, flow);
  }

  void streams() {
    add("main steam", state(17), s_.boiler_pressure, s_.boiler_outlet, quality_of(s_.boiler_outlet),
        s_.main_flow);
    if (s_.leak_off_total != 0) {
      add("leak-off", state(18), s_.boiler_pressure, s_.boiler_outlet, quality_of(s_.boiler_outlet),
          s_.leak_off_total);
      for (int k = 0; k < static_cast<int>(s_.heaters.size()); ++k) {
        const HeaterSolution& h = heater(k);
        // A heater out of service takes no leak-off, so its share is listed as lost instead.
        // Heaters with no flow of either kind get no stream.
        const double flow = h.in_service ? h.leak_off_flow : h.lost_leak_off_flow;
        if (flow == 0) continue;
        add((h.in_service ? "leak-off to " : "leak-off lost at ") + name(k), std::nullopt,
            s_.boiler_pressure, s_.boiler_outlet, quality_of(s_.boiler_outlet), flow);
      }
    }
    add("turbine inlet", state(20), s_.turbine_inlet_pressure, s_.turbine_inlet,
        quality_of(s_.turbine_inlet), s_.turbine_inlet_flow);
    for (std::size_t i = 0; i < s_.points.size(); ++i) point_streams(i);
    add_liquid("condensate", state(11), s_.condenser_pressure, s_.condensate_temperature,
               s_.condensate_enthalpy, s_.condensate_entropy, s_.condensate_flow, true);
    // front() needs at least one pump whenever has_pumps is set. Pumps that follow an open heater
    // are listed by heater_streams, right after that heater's feedwater.
    if (s_.has_pumps) pump_outlet_stream(s_.pumps.front());
    // The highest index is the heater next to the condenser, so counting down lists the feedwater
    // in its direction of flow.
    for (int k = static_cast<int>(s_.heaters.size()) - 1; k >= 0; --k) heater_streams(k);
    blowdown_streams();
  }

  void pump_outlet_stream(const PumpSolution& pump) {
    add_liquid(joined("feedwater leaving the ", pump_name(pump)), std::nullopt,
               pump.outlet_pressure, pump.outlet_temperature, pump.outlet_enthalpy,
               pump.outlet_entropy, pump.flow, false);
  }

  void point_streams(std::size_t i) {
    const TurbinePoint& point = s_.points[i];
    const std::optional<double> quality = quality_of(point.exit);
    switch (point.kind) {
      case TurbinePoint::Kind::extraction: {
        const int k = point.heater;
        const HeaterSolution& h = heater(k);
        // Extractions 1 to 4 become states 21 to 24, which leaves 25 for the exhaust.
        add("extraction " + std::to_string(k + 1), state(21 + k), point.pressure, point.exit,
            quality, h.extraction_flow);
        // The same steam at the shell, after the extraction line's pressure drop.
        const CycleState shell = props_.state_ph(h.shell_pressure, point.exit.enthalpy);
        // The line's pressure drop leaves the enthalpy unchanged, so the shell state is looked up
        // from shell pressure and extraction enthalpy. Temperature, entropy and quality can
        // therefore differ from those at the turbine.
        add(joined(name(k), " steam"), state(k + 1), h.shell_pressure,
            {shell.temperature, point.exit.enthalpy, shell.entropy, shell.quality, shell.region},
            quality_of(shell), h.extraction_flow);
        break;
      }
      // Nothing to add here: the cold reheat stream is added below the switch, by point index.
      case TurbinePoint::Kind::cold_reheat:
        break;
      case TurbinePoint::Kind::exhaust:
        add("exhaust", state(25), point.pressure, point.exit, quality, s_.exhaust_flow);
        break;
    }
    // The reheat may take its steam at an extraction point as well as at a point of its own.
    // Comparing the index covers both, and in the first case the extraction's streams come before
    // the reheat's.
    if (static_cast<int>(i) == s_.cold_reheat_point) {
      add("cold reheat", std::nullopt, point.pressure, point.exit, quality, s_.reheat_flow);
      add("hot reheat", std::nullopt, s_.hot_reheat_pressure, s_.hot_reheat,
          quality_of(s_.hot_reheat), s_.reheat_flow);
    }
  }

  void heater_streams(int k) {
    const HeaterSolution& h = heater(k);
    // Heater 4 gives state 12 and heater 1 gives state 15, following the condensate's 11 in the
    // direction of flow.
    const int classic_outlet = 15 - k;
    add_liquid(joined("feedwater leaving ", name(k)), state(classic_outlet), h.line_pressure,
               h.out_temperature, h.out_enthalpy, h.out_entropy, h.feedwater_flow,
               h.open && h.in_service);
    // An open heater mixes its drains into the feedwater, so it has no drain stream; only a pump
    // at its outlet can follow.
    if (h.open) {
      for (const PumpSolution& pump : s_.pumps)
        if (pump.kind == PumpSolution::Kind::after_open_heater && pump.heater == k)
          pump_outlet_stream(pump);
      return;
    }
    // Heaters 1, 2 and 4 drain as states 6, 7 and 8. The third is open in the classic layout and
    // has returned above, which is why heater 4 takes 8 and not 9.
    const int classic_drain = k == 3 ? 8 : 6 + k;
    // A drain pumped forward shows as three streams: leaving the shell, after its pump at line
    // pressure, and the feedwater once the two have mixed. None of them has a classic number.
    if (h.route == DrainRoute::pump_forward) {
      add_liquid(joined(name(k), " drain"), std::nullopt, h.shell_pressure, h.drain_temperature,
                 h.drain_enthalpy, h.drain_entropy, h.drain_flow, !h.dca);
      add_liquid(joined(name(k), " drain pumped forward"), std::nullopt, h.line_pressure,
                 h.pumped_drain_temperature, h.pumped_drain_enthalpy, h.pumped_drain_entropy,
                 h.drain_flow, false);
      add_liquid(joined("feedwater leaving ", name(k), " with its drain"), std::nullopt,
                 h.line_pressure, h.mix_temperature, h.mix_enthalpy, h.mix_entropy, h.mix_flow,
                 false);
      return;
    }
    // A drain with a dca is cooled below saturation, so with pumps it is listed without a quality;
    // without a dca it counts as saturated liquid.
    add_liquid(joined(name(k), " drain"), state(classic_drain), h.shell_pressure,
               h.drain_temperature, h.drain_enthalpy, h.drain_entropy, h.drain_flow, !h.dca);
  }

  void blowdown_streams() {
    if (!s_.has_drum) return;
    // The two zeros hold the places of temperature and entropy. They are filled in through back()
    // below, so no other stream may be added in between.
    b_.streams.push_back({"blowdown", state(16), s_.boiler_pressure, 0, s_.blowdown_enthalpy, 0,
                          0.0, s_.blowdown_flow});
    const CycleSaturation boiler = props_.saturation_at_pressure(s_.boiler_pressure);
    b_.streams.back().temperature = boiler.temperature;
    b_.streams.back().entropy = boiler.sf;
    // With no flow the blowdown itself stays listed, but there is nothing to divide into steam and
    // liquid.
    if (s_.blowdown_flow == 0) return;
    if (s_.flash_heater >= 0) {
      const HeaterSolution& h = heater(s_.flash_heater);
      const CycleSaturation& shell = s_.flash_saturation;
      // Flash steam and liquid share out the blowdown: a fraction of 0.3 of 1000 gives 300 here
      // and 700 in the liquid stream below.
      b_.streams.push_back({"flash steam", std::nullopt, h.shell_pressure, shell.temperature,
                            shell.hg, shell.sg, 1.0, s_.flash_fraction * s_.blowdown_flow});
    }
    // The liquid is at the shell pressure of the heater it flashes into, or at drum pressure when
    // there is no flash heater. Its enthalpy comes from the solution, which must hold a return
    // enthalpy whenever blowdown flows.
    const double pressure =
        s_.flash_heater >= 0 ? heater(s_.flash_heater).shell_pressure : s_.drum_pressure;
    const CycleSaturation liquid = props_.saturation_at_pressure(pressure);
    b_.streams.push_back({"blowdown liquid", std::nullopt, pressure, liquid.temperature,
                          *s_.blowdown_return_enthalpy, liquid.sf, 0.0,
                          (1 - s_.flash_fraction) * s_.blowdown_flow});
  }

  void heaters() {
    for (int k = 0; k < static_cast<int>(s_.heaters.size()); ++k) {
      const HeaterSolution& h = heater(k);
      HeaterResult r;
      r.name = name(k);
      r.type = h.open ? HeaterType::open : HeaterType::closed;
      r.in_service = h.in_service;
      r.shell_pressure = h.shell_pressure;
      r.extraction_pressure = h.extraction_pressure;
      r.extraction_flow = h.extraction_flow;
      r.leak_off_flow = h.leak_off_flow;
      r.feedwater_flow = h.feedwater_flow;
      r.feedwater_in_temperature = h.in_temperature;
      r.feedwater_out_temperature = h.out_temperature;
      // A negative point index means the heater has no extraction point on the turbine, and its
      // enthalpy is given as 0.
      r.extraction_enthalpy =
          h.point >= 0 ? s_.points[static_cast<std::size_t>(h.point)].exit.enthalpy : 0;
      // A closed heater passes the same flow in and out of its tubes. An open one gains steam and
      // drains on the way, so its inflow has to be taken from the heater below.
      r.feedwater_in_flow = h.open ? feedwater_in_flow(k) : h.feedwater_flow;
      r.feedwater_in_enthalpy = h.in_enthalpy;
      r.feedwater_out_enthalpy = h.out_enthalpy;
      // drains_from is the index of the heater whose drain enters this one, negative for none.
      if (h.drains_from >= 0) {
        r.drains_in_flow = heater(h.drains_from).drain_flow;
        r.drains_in_enthalpy = heater(h.drains_from).drain_enthalpy;
      }
      r.leak_off_enthalpy = s_.boiler_outlet.enthalpy;
      if (k == s_.flash_heater) {
        r.flash_flow = h.flash_flow;
        r.flash_enthalpy = s_.flash_steam_enthalpy;
      }
      if (h.in_service && h.blowdown_liquid_flow != 0) {
        r.blowdown_liquid_flow = h.blowdown_liquid_flow;
        r.blowdown_liquid_enthalpy = *s_.blowdown_return_enthalpy;
      }
      if (!h.open) {
        r.drain_enthalpy = h.drain_enthalpy;
        r.drain_temperature = h.drain_temperature;
        r.drain_flow = h.drain_flow;
        // The approaches are worked out only for a closed heater in service. With saturation at
        // 300, feedwater from 250 to 295 and the drain at 260, ttd is 5 and dca is 10; ttd turns
        // negative when the feedwater leaves hotter than saturation.
        if (h.in_service) {
          r.ttd = h.saturation_temperature - h.out_temperature;
          r.dca = h.drain_temperature - h.in_temperature;
        }
      }
      b_.heaters.push_back(r);
    }
  }

  // The flow entering an open heater from below: what the heater below passes up (its tubes'
  // flow and a drain pumped forward), or the condensate line.
  double feedwater_in_flow(int k) const {
    // The last heater has none below it, and heater(k + 1) would read past the end of the list.
    if (k + 1 == static_cast<int>(s_.heaters.size())) return s_.condensate_flow;
    const HeaterSolution& below = heater(k + 1);
    if (below.open) return below.feedwater_flow;
    return below.route == DrainRoute::pump_forward ? below.mix_flow : below.feedwater_flow;
  }

  std::string point_name(int i) const {
    // Index -1 stands for the start of the expansion line, so expansions() can ask for the point
    // before the first.
    if (i < 0) return "turbine inlet";
    const TurbinePoint& point = s_.points[static_cast<std::size_t>(i)];
    switch (point.kind) {
      case TurbinePoint::Kind::extraction:
        return "extraction " + std::to_string(point.heater + 1);
      case TurbinePoint::Kind::cold_reheat:
        return "cold reheat";
      case TurbinePoint::Kind::exhaust:
        break;
    }
    return "exhaust";
  }

  void expansions() {
    for (int i = 0; i < static_cast<int>(s_.points.size()); ++i) {
      const TurbinePoint& point = s_.points[static_cast<std::size_t>(i)];
      // Steam returns from the reheater before this expansion, so it starts at the hot reheat, not
      // at the point before it. The i > 0 test keeps a cold_reheat_point of -1 from matching the
      // first expansion, where i - 1 is also -1.
      const bool after_reheat = i > 0 && i - 1 == s_.cold_reheat_point;
      const std::string from = after_reheat ? "hot reheat" : point_name(i - 1);
      b_.expansions.push_back({joined(from, " to ", point_name(i)), point.enthalpy_drop, point.flow,
                               point.power, point.generator_power});
    }
  }

  std::string pump_name(const PumpSolution& pump) const {
    switch (pump.kind) {
      case PumpSolution::Kind::condensate:
        return "condensate pump";
      case PumpSolution::Kind::after_open_heater: {
        // The feed pump is the one after the open heater nearest the boiler, that is, with no open
        // heater at a lower index. With open heaters 2 and 4, the pump after 2 is the feed pump
        // and the one after 4 bears its heater's name.
        bool highest = true;
        for (int k = 0; k < pump.heater; ++k)
          if (heater(k).open) highest = false;
        return highest ? "feed pump" : joined(name(pump.heater), " pump");
      }
      case PumpSolution::Kind::drain:
        break;
    }
    return joined(name(pump.heater), " drain pump");
  }

  void pumps() {
    for (const PumpSolution& pump : s_.pumps) {
      b_.pumps.push_back({pump_name(pump), pump.flow, pump.inlet_pressure, pump.outlet_pressure,
                          pump.outlet_enthalpy - pump.inlet_enthalpy, pump.shaft_power,
                          pump.power});
    }
  }

  void totals() {
    Totals& t = b_.totals;
    t.turbine_power = s_.turbine_power;
    t.generator_output = s_.generator_output;
    t.pump_power = s_.pump_power;
    t.pump_shaft_power = s_.pump_shaft_power;
    t.auxiliary_load = s_.auxiliary_load;
    t.net_output = s_.net_output;
    t.cycle_heat_input = s_.cycle_heat_input;
    t.boiler_heat_input = s_.boiler_heat_input;
    t.reheat_heat_input = s_.reheat_heat_input;
    t.condenser_duty = s_.condenser_duty;
    t.gross_heat_rate = s_.gross_heat_rate;
    t.turbine_cycle_heat_rate = s_.turbine_cycle_heat_rate;
    t.net_heat_rate = s_.net_heat_rate;
    t.thermal_efficiency = s_.thermal_efficiency;
  }
};

// Being [[noreturn]], it ends each case of the switch below without a break. An empty key means
// that no single entry of the plant file is to blame.
[[noreturn]] void raise(std::string key, const std::string& message) {
  throw PlantCycleError(std::move(key), message);
}

// Takes the zero-based index: 2 and "dca" give "heater.3.dca".
std::string heater_key(int k, const char* what) {
  return "heater." + std::to_string(k + 1) + "." + what;
}

// A failure of the cycle in the plant file's terms: the key at fault and why.
[[noreturn]] void fail_in_plant_terms(const CycleStepError& error, const PlantDescription& plant) {
  const int k = error.heater;
  // Some steps concern no heater and carry an index outside the list; the text then stays empty
  // instead of naming a wrong one.
  const std::string heater_text = k >= 0 && k < static_cast<int>(plant.heaters.size())
                                      ? heater_name(plant, k + 1)
                                      : std::string();
  const std::string& why = error.detail;
  // The condenser pressure can be given under either of two keys, so the message names the one
  // this plant uses.
  const std::string condenser_key =
      plant.condenser.pressure ? "condenser.pressure" : "condenser.pressure_inhg";
  switch (error.step) {
    case Step::condensate:
      raise(condenser_key, "the condensate at the condenser pressure: " + why);
    case Step::heater_saturation:
      raise(heater_key(k, "pressure"), heater_text + ": the shell's saturation: " + why);
    case Step::turbine_inlet:
      raise("boiler.temperature", "the turbine inlet: " + why);
    case Step::boiler_outlet:
      raise("boiler.temperature", "the main steam: " + why);
    case Step::reheat_point:
      raise("reheat.after_heater", "the reheat takes its steam from heater " +
                                       std::to_string(k + 1) +
                                       "'s extraction, and there is no such heater in service");
    case Step::reheat_range:
      raise(heater_key(k, "pressure"),
            heater_text +
                ": its extraction pressure lies between the cold and the hot reheat "
                "pressure");
    case Step::hot_reheat:
      raise("reheat.temperature", "the hot reheat: " + why);
    case Step::expansion: {
      // An expansion ends at an extraction, the cold reheat or the exhaust. A heater index marks
      // the first, COLD_REHEAT_POINT the second, and what remains is the exhaust, whose pressure
      // the condenser sets.
      if (k >= 0)
        raise(heater_key(k, "pressure"), "extraction " + std::to_string(k + 1) + ": " + why);
      if (error.point == COLD_REHEAT_POINT) raise("reheat.pressure", "the cold reheat: " + why);
      raise(condenser_key, "the exhaust: " + why);
    }
    case Step::drain:
      raise(heater_key(k, "dca"), heater_text + " drain: " + why);
    case Step::liquid:
      // A negative heater index here means the condensate line, which no heater has warmed yet.
      if (k < 0) raise(condenser_key, "the condensate: " + why);
      raise(heater_key(k, "ttd"), "the feedwater leaving " + heater_text + ": " + why);
    case Step::pump:
      raise("pumps",
            (k >= 0 ? "the pump after " + heater_text : std::string("the condensate pump")) + ": " +
                why);
    case Step::mix:
      raise(heater_key(k, "drains"), heater_text + ": " + why);
    case Step::blowdown:
      raise("boiler.pressure", "the blowdown: " + why);
    case Step::blowdown_drum:
      // The message shows the product and not the factor alone, because either key can push it too
      // high: 1.1 times 3000 is printed as 3300.
      raise("boiler.blowdown",
            "the blowdown needs a drum below the critical pressure: the drum pressure " +
                number(plant.boiler.drum_pressure_factor * plant.boiler.pressure) +
                " (drum_pressure_factor times the boiler pressure) is not");
    case Step::drum_liquid:
      raise("boiler.drum_pressure_factor", "the blowdown at the drum pressure: " + why);
    case Step::flash:
      raise("boiler.flash_to_heater", "the blowdown's flash at " + heater_text + ": " + why);
    case Step::heater_balance:
      raise(heater_key(k, "pressure"), heater_text + "'s balance: " + why);
    case Step::heater_limit:
      // For this step error.point is no turbine point but tells which approach failed: 0 for ttd,
      // any other value for dca.
      raise(heater_key(k, error.point == 0 ? "ttd" : "dca"), heater_text + ": " + why);
    case Step::coupled_drains:
      raise("", "the heaters whose drains are pumped forward: " + why);
    case Step::boiler_heat_input:
    case Step::reheat_heat_input:
      raise("boiler.efficiency", "the heat input: " + why);
    case Step::gross_heat_rate:
      raise("generator.efficiency", "the heat rate (generator output): " + why);
    case Step::totals:
      // Leaves the switch for the raise below it, which names no key because the totals depend on
      // the whole plant.
      break;
  }
  raise("", "the totals: " + why);
}

}  // namespace

// Solves the cycle, then describes it with properties in the plant's own units. Both kinds of
// failure caught here leave as PlantCycleError, so a caller needs to handle only that type for
// them.
PlantBalance calculate_plant(const PlantDescription& plant, CalculationContext& context) {
  try {
    const CycleSolution solution = solve_cycle(plant, context, true);
    const CycleProperties properties(plant.units, context);
    return BalanceBuilder(plant, solution, properties).build();
  } catch (const CycleStepError& error) {
    // Never returns, so this path needs no value.
    fail_in_plant_terms(error, plant);
  } catch (const if97::Error& error) {
    // Property lookups made while the streams are listed can fail after the cycle itself was
    // solved. No step is known at that point, so the key stays empty.
    throw PlantCycleError("", std::string("a stream of the balance: ") + error.what());
  }
}

}  // namespace heatbal::plant
