// The general regenerative cycle, one pass from the condenser up and the heaters top down, in
// the plant's units. The steps and the form of every expression follow the screen file's cycle
// (what a sum adds first, what a difference subtracts first), so that the classic plant gives
// the same doubles; comments say where the general cycle goes further.

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/errors.hpp"
#include "heatbal/if97/us_units.hpp"
#include "plant_cycle/cycle_solution.hpp"
#include "plant_cycle/drain_coupling.hpp"

namespace heatbal::plant {

namespace {

using Step = CycleStepError::Step;

constexpr double PSIA_PER_INCH_HG = 0.49115;
// kJ/kWh per kJ/kJ: SI heat rates are kJ of heat per kWh of output.
constexpr double SECONDS_PER_HOUR = 3600;

// A temperature for a message, in the plant's units.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}
// The passes the coupled heaters may take before their mixing enthalpies settle.
constexpr int MAX_COUPLED_PASSES = 60;

[[noreturn]] void fail(Step step, int heater, int point, std::string detail) {
  throw CycleStepError{step, heater, point, std::move(detail)};
}

// A property evaluation for one step; an IF97 error names the step.
template <typename Evaluation>
auto at(Step step, int heater, Evaluation evaluation, int point = -1) {
  try {
    return evaluation();
  } catch (const if97::Error& error) {
    fail(step, heater, point, error.what());
  }
}

// dividend / divisor for one step; a zero divisor or a result out of the double range names it.
double divide(double dividend, double divisor, Step step, int heater = -1) {
  if (divisor == 0) fail(step, heater, -1, "division by zero");
  const double quotient = dividend / divisor;
  if (!std::isfinite(quotient)) fail(step, heater, -1, "the result is not a finite number");
  return quotient;
}

double critical_pressure(UnitSystem units) {
  return units == UnitSystem::us ? if97::psia_from_mpa(if97::CRITICAL_PRESSURE)
                                 : if97::CRITICAL_PRESSURE * 10;
}

class CycleSolver {
 public:
  CycleSolver(const PlantDescription& plant, CalculationContext& context, bool strict)
      : plant_(plant), props_(plant.units, context), strict_(strict) {}

  CycleSolution solve() {
    s_.units = plant_.units;
    s_.has_pumps = plant_.pumps.has_value();
    inputs();
    feedwater_temperatures();
    turbine_inlet();
    turbine_points();
    hot_reheat();
    expansion();
    boiler_outlet_and_blowdown();
    coupled_heaters();
    outputs();
    return std::move(s_);
  }

 private:
  const PlantDescription& plant_;
  CycleProperties props_;
  bool strict_;
  CycleSolution s_;

  int heater_count() const { return static_cast<int>(s_.heaters.size()); }
  HeaterSolution& heater(int k) { return s_.heaters[static_cast<std::size_t>(k)]; }
  const Heater& described(int k) const { return plant_.heaters[static_cast<std::size_t>(k)]; }
  // kW from a flow times an enthalpy difference.
  double kilowatts(double flow_times_enthalpy) const {
    return plant_.units == UnitSystem::us ? flow_times_enthalpy / plant_.btu_per_kwh
                                          : flow_times_enthalpy;
  }

  // The flows, pressures and the condensate, as the screen file loads them.
  void inputs() {
    const Boiler& boiler = plant_.boiler;
    s_.boiler_pressure = boiler.pressure;
    s_.main_flow = boiler.flow;
    s_.blowdown_flow = boiler.blowdown * s_.main_flow;
    s_.turbine_inlet_pressure = boiler.pressure - plant_.throttle.pressure_drop;
    s_.condenser_pressure = plant_.condenser.pressure
                                ? *plant_.condenser.pressure
                                : condenser_pressure_from_inhg(*plant_.condenser.pressure_inhg);
    s_.heaters.resize(plant_.heaters.size());
    double leak_off_total = 0;
    for (int k = 0; k < heater_count(); ++k) {
      const Heater& d = described(k);
      HeaterSolution& h = heater(k);
      h.in_service = d.in_service;
      h.open = d.type == HeaterType::open;
      h.route = h.open ? DrainRoute::cascade : d.drains;
      h.shell_pressure = d.pressure;
      h.ttd = d.ttd.value_or(0);
      h.dca = d.dca;
      const double leak_off = d.leak_off * s_.main_flow;
      // Every heater's leak-off leaves the main steam; out of service it is lost.
      leak_off_total = k == 0 ? leak_off : leak_off_total + leak_off;
      (h.in_service ? h.leak_off_flow : h.lost_leak_off_flow) = leak_off;
    }
    s_.leak_off_total = leak_off_total;
    s_.condensate_temperature = at(
        Step::condensate, -1, [&] { return props_.saturation_temperature(s_.condenser_pressure); });
    s_.auxiliary_load = plant_.generator.auxiliary_load;
  }

  double condenser_pressure_from_inhg(double inhg) const {
    const double psia = inhg * PSIA_PER_INCH_HG;
    return plant_.units == UnitSystem::us ? psia : if97::mpa_from_psia(psia) * 10;
  }

  // The feedwater leaving each heater, from the condenser up: closed heaters their TTD below
  // the shell's saturation, open heaters saturated; out of service the feedwater passes.
  void feedwater_temperatures() {
    double below = s_.condensate_temperature;
    for (int k = heater_count() - 1; k >= 0; --k) {
      HeaterSolution& h = heater(k);
      h.in_temperature = below;
      if (!h.in_service) {
        h.out_temperature = below;
        continue;
      }
      h.saturation_temperature = at(Step::heater_saturation, k, [&] {
        return props_.saturation_temperature(h.shell_pressure);
      });
      h.out_temperature = h.open ? h.saturation_temperature : h.saturation_temperature - h.ttd;
      below = h.out_temperature;
    }
    s_.feedwater_flow = s_.blowdown_flow + s_.main_flow;
    s_.turbine_inlet_flow = s_.main_flow - s_.leak_off_total;
  }

  void boiler_outlet() {
    s_.boiler_outlet = at(Step::boiler_outlet, -1, [&] {
      return props_.state_pt(plant_.boiler.pressure, plant_.boiler.temperature);
    });
  }

  // The turbine inlet after the throttle: at the boiler outlet's temperature (isothermal) or
  // its enthalpy (isenthalpic).
  void turbine_inlet() {
    if (plant_.throttle.process == ThrottleProcess::isothermal) {
      const double temperature = plant_.boiler.temperature;
      s_.turbine_inlet = at(Step::turbine_inlet, -1, [&] {
        return props_.state_pt(s_.turbine_inlet_pressure, temperature);
      });
      return;
    }
    boiler_outlet();
    s_.turbine_inlet = at(Step::turbine_inlet, -1, [&] {
      return props_.state_ph(s_.turbine_inlet_pressure, s_.boiler_outlet.enthalpy);
    });
  }

  // The turbine's points from the inlet down: every extraction in service, the cold reheat
  // when it is a point of its own, the exhaust; which line each belongs to.
  void turbine_points() {
    const Turbine& turbine = plant_.turbine;
    std::optional<double> own_cold_reheat;
    int reheat_after = -1;
    if (plant_.reheat) {
      s_.has_reheat = true;
      if (plant_.reheat->after_heater) {
        reheat_after = *plant_.reheat->after_heater - 1;
        if (reheat_after < 0 || reheat_after >= heater_count() || !heater(reheat_after).in_service)
          fail(Step::reheat_point, reheat_after, -1, "");
      } else {
        own_cold_reheat = plant_.reheat->pressure;
      }
    }
    int line = 0;
    for (int k = 0; k < heater_count(); ++k) {
      HeaterSolution& h = heater(k);
      const Heater& d = described(k);
      h.extraction_pressure =
          d.extraction_pressure_factor.value_or(turbine.extraction_pressure_factor) *
          h.shell_pressure;
      if (!h.in_service) {
        h.extraction_pressure = 0;
        continue;
      }
      if (own_cold_reheat && line == 0 && h.extraction_pressure < *own_cold_reheat) {
        add_cold_reheat_point(*own_cold_reheat);
        line = 1;
      }
      TurbinePoint point;
      point.kind = TurbinePoint::Kind::extraction;
      point.heater = k;
      point.line = line;
      point.pressure = h.extraction_pressure;
      point.efficiency = d.efficiency.value_or(turbine.efficiency);
      h.point = static_cast<int>(s_.points.size());
      s_.points.push_back(point);
      if (k == reheat_after) {
        s_.cold_reheat_point = h.point;
        line = 1;
      }
    }
    if (own_cold_reheat && line == 0) add_cold_reheat_point(*own_cold_reheat);
    TurbinePoint exhaust;
    exhaust.kind = TurbinePoint::Kind::exhaust;
    exhaust.line = s_.has_reheat ? 1 : 0;
    exhaust.pressure = s_.condenser_pressure;
    exhaust.efficiency = turbine.exhaust_efficiency.value_or(turbine.efficiency);
    s_.points.push_back(exhaust);
  }

  void add_cold_reheat_point(double pressure) {
    TurbinePoint point;
    point.kind = TurbinePoint::Kind::cold_reheat;
    point.line = 0;
    point.pressure = pressure;
    point.efficiency = plant_.turbine.efficiency;
    s_.cold_reheat_point = static_cast<int>(s_.points.size());
    s_.points.push_back(point);
  }

  // The reheater outlet: at the cold reheat pressure times the ratio (or less the drop), at the
  // reheat temperature (default the boiler outlet's). No extraction may lie between the cold
  // and the hot reheat pressure (the screen file's plant does not check it).
  void hot_reheat() {
    if (!s_.has_reheat) return;
    const Reheat& reheat = *plant_.reheat;
    const double cold = s_.points[static_cast<std::size_t>(s_.cold_reheat_point)].pressure;
    s_.hot_reheat_pressure = reheat.pressure_ratio  ? *reheat.pressure_ratio * cold
                             : reheat.pressure_drop ? cold - *reheat.pressure_drop
                                                    : cold;
    for (std::size_t i = static_cast<std::size_t>(s_.cold_reheat_point) + 1; i < s_.points.size();
         ++i) {
      if (strict_ && s_.points[i].kind == TurbinePoint::Kind::extraction &&
          s_.points[i].pressure > s_.hot_reheat_pressure)
        fail(Step::reheat_range, s_.points[i].heater, static_cast<int>(i), "");
    }
    const double temperature = reheat.temperature.value_or(plant_.boiler.temperature);
    s_.hot_reheat = at(Step::hot_reheat, -1,
                       [&] { return props_.state_pt(s_.hot_reheat_pressure, temperature); });
  }

  // Every point's exit: under "line" from its line's inlet with its efficiency, the section's
  // drop being what the line has dropped there less what it had dropped at the point before;
  // under "section" from the point before.
  void expansion() {
    const bool by_line = plant_.turbine.expansion == ExpansionMode::line;
    CycleState inlet = s_.turbine_inlet;
    CycleState before = inlet;
    double cumulative_drop = 0;
    int line = 0;
    for (std::size_t i = 0; i < s_.points.size(); ++i) {
      TurbinePoint& point = s_.points[i];
      if (point.line != line) {
        line = point.line;
        inlet = s_.hot_reheat;
        before = inlet;
        cumulative_drop = 0;
      }
      const CycleState& from = by_line ? inlet : before;
      const int index =
          point.kind == TurbinePoint::Kind::cold_reheat ? COLD_REHEAT_POINT : static_cast<int>(i);
      point.exit = at(
          Step::expansion, point.heater,
          [&] {
            const double isentropic = props_.state_ps(point.pressure, from.entropy).enthalpy;
            const double drop = point.efficiency * (from.enthalpy - isentropic);
            return props_.state_ph(point.pressure, from.enthalpy - drop);
          },
          index);
      if (by_line) {
        point.enthalpy_drop = inlet.enthalpy - point.exit.enthalpy - cumulative_drop;
        cumulative_drop = inlet.enthalpy - point.exit.enthalpy;
      } else {
        point.enthalpy_drop = before.enthalpy - point.exit.enthalpy;
      }
      before = point.exit;
    }
  }

  // The blowdown: saturated liquid at the boiler outlet pressure for the heat input, the drum's
  // liquid at its pressure, the flash at its heater's shell; then the boiler outlet state.
  void boiler_outlet_and_blowdown() {
    const Boiler& boiler = plant_.boiler;
    s_.drum_pressure = boiler.drum_pressure_factor * boiler.pressure;
    s_.has_drum = s_.drum_pressure < critical_pressure(plant_.units);
    if (!s_.has_drum && s_.blowdown_flow != 0) fail(Step::blowdown_drum, -1, -1, "");
    if (s_.has_drum) {
      s_.blowdown_enthalpy =
          at(Step::blowdown, -1, [&] { return props_.saturation_at_pressure(boiler.pressure).hf; });
    }
    if (plant_.throttle.process == ThrottleProcess::isothermal) boiler_outlet();
    s_.flash_heater = boiler.flash_to_heater - 1;
    s_.liquid_heater = boiler.liquid_to_heater - 1;
    const bool flashed = s_.flash_heater >= 0 && s_.flash_heater < heater_count() &&
                         heater(s_.flash_heater).in_service;
    if (!flashed) s_.flash_heater = -1;
    if (s_.liquid_heater >= heater_count()) s_.liquid_heater = -1;
    if (!s_.has_drum) {
      s_.flash_heater = -1;
      return;
    }
    s_.drum_liquid_enthalpy = at(
        Step::drum_liquid, -1, [&] { return props_.saturation_at_pressure(s_.drum_pressure).hf; });
    if (!flashed) {
      s_.blowdown_return_enthalpy = s_.drum_liquid_enthalpy;
      return;
    }
    const HeaterSolution& shell = heater(s_.flash_heater);
    const CycleSaturation saturation = at(Step::heater_balance, s_.flash_heater, [&] {
      return props_.saturation_at_pressure(shell.shell_pressure);
    });
    s_.blowdown_return_enthalpy = saturation.hf;
    s_.flash_steam_enthalpy = saturation.hg;
    s_.flash_fraction = divide(s_.drum_liquid_enthalpy - saturation.hf,
                               saturation.hg - saturation.hf, Step::flash, s_.flash_heater);
  }

  // Steps that drains pumped forward couple: the liquid line, the drains and every heater's
  // balance, repeated by DrainCoupling until the mixing enthalpies settle to the bit.
  void coupled_heaters() {
    line_pressures();
    DrainCoupling coupling(s_, props_);
    const bool coupled = coupling.mix_count() > 0;
    if (coupled && !s_.has_pumps) {
      fail(Step::mix, coupling.first_mixing_heater(), -1, "a drain pumped forward needs pumps");
    }
    liquid_line(nullptr);
    heater_balances();
    if (!coupled) return;
    for (int pass = 1;; ++pass) {
      if (pass > MAX_COUPLED_PASSES)
        fail(Step::coupled_drains, -1, -1, "the mixing enthalpies did not settle");
      const bool settled = coupling.next_guess();
      s_.mix_iterations = pass;
      if (settled) break;
      liquid_line(&coupling);
      heater_balances();
    }
  }

  // The liquid line's pressure through each heater and the pumps on it: above the highest
  // open heater the feed pressure, below the lowest the condensate pressure, between two the
  // upper one's shell pressure.
  void line_pressures() {
    if (!s_.has_pumps) return;
    const Pumps& pumps = *plant_.pumps;
    const double feed = pumps.feed_pressure.value_or(plant_.boiler.pressure);
    int lowest_open = -1;
    for (int k = 0; k < heater_count(); ++k)
      if (heater(k).open) lowest_open = k;
    const double condensate = pumps.condensate_pressure.value_or(
        lowest_open >= 0 ? heater(lowest_open).shell_pressure : feed);
    double pressure = feed;
    for (int k = 0; k < heater_count(); ++k) {
      HeaterSolution& h = heater(k);
      if (h.open) {
        h.line_pressure = h.shell_pressure;
        pressure = k == lowest_open ? condensate : h.shell_pressure;
      } else {
        h.line_pressure = pressure;
      }
    }
    s_.feedwater_pressure = feed;
    s_.pumps.clear();
    PumpSolution condensate_pump;
    condensate_pump.kind = PumpSolution::Kind::condensate;
    condensate_pump.inlet_pressure = s_.condenser_pressure;
    condensate_pump.outlet_pressure = lowest_open >= 0 ? condensate : feed;
    s_.pumps.push_back(condensate_pump);
    for (int k = heater_count() - 1; k >= 0; --k) {
      if (!heater(k).open) continue;
      PumpSolution pump;
      pump.kind = PumpSolution::Kind::after_open_heater;
      pump.heater = k;
      pump.inlet_pressure = heater(k).shell_pressure;
      pump.outlet_pressure = k > 0 ? heater(k - 1).line_pressure : feed;
      s_.pumps.push_back(pump);
    }
    for (int k = 0; k < heater_count(); ++k) {
      if (heater(k).open || heater(k).route != DrainRoute::pump_forward) continue;
      PumpSolution pump;
      pump.kind = PumpSolution::Kind::drain;
      pump.heater = k;
      pump.inlet_pressure = heater(k).shell_pressure;
      pump.outlet_pressure = heater(k).line_pressure;
      s_.pumps.push_back(pump);
    }
  }

  PumpSolution* pump_of(PumpSolution::Kind kind, int k) {
    for (PumpSolution& pump : s_.pumps)
      if (pump.kind == kind && pump.heater == k) return &pump;
    return nullptr;
  }

  // Raises a liquid at (inlet pressure, h, s) to the pump's outlet pressure: h(p2, s1) - h1
  // over the efficiency is added to it.
  void pump_liquid(PumpSolution& pump, double enthalpy, double entropy, int k) {
    pump.inlet_enthalpy = enthalpy;
    pump.inlet_entropy = entropy;
    const double efficiency = plant_.pumps->efficiency;
    const CycleState out = at(Step::pump, k, [&] {
      const double isentropic = props_.state_ps(pump.outlet_pressure, entropy).enthalpy;
      const double rise = (isentropic - enthalpy) / efficiency;
      return props_.state_ph(pump.outlet_pressure, enthalpy + rise);
    });
    pump.outlet_enthalpy = out.enthalpy;
    pump.outlet_temperature = out.temperature;
  }

  // A liquid at its line's pressure (compressed, from h(p, t)), or without pumps saturated
  // liquid at its temperature.
  double liquid_enthalpy(double pressure, double temperature, Step step, int k) {
    return at(step, k, [&] {
      return s_.has_pumps ? props_.state_pt(pressure, temperature).enthalpy
                          : props_.saturated_liquid_enthalpy(temperature);
    });
  }

  // A closed heater's drain: its DCA above the entering feedwater, or saturated liquid at the
  // shell pressure. With pumps the drain is at the shell pressure, and its entropy is kept for
  // a drain pump.
  void drain_state(int k) {
    HeaterSolution& h = heater(k);
    if (h.open) return;
    if (!h.dca) {
      const CycleSaturation saturation =
          at(Step::drain, k, [&] { return props_.saturation_at_pressure(h.shell_pressure); });
      h.drain_temperature = saturation.temperature;
      h.drain_enthalpy = saturation.hf;
      h.drain_entropy = saturation.sf;
      return;
    }
    h.drain_temperature = h.in_temperature + *h.dca;
    if (strict_ && h.in_service && h.drain_temperature > h.saturation_temperature) {
      fail(Step::heater_limit, k, 1,
           "the drain would leave at " + number(h.drain_temperature) +
               ", hotter than the shell's saturation temperature " +
               number(h.saturation_temperature));
    }
    if (!s_.has_pumps) {
      h.drain_enthalpy =
          at(Step::drain, k, [&] { return props_.saturated_liquid_enthalpy(h.drain_temperature); });
      return;
    }
    const CycleState drain =
        at(Step::drain, k, [&] { return props_.state_pt(h.shell_pressure, h.drain_temperature); });
    h.drain_enthalpy = drain.enthalpy;
    h.drain_entropy = drain.entropy;
  }

  // The liquids from the condenser up: the condensate (saturated at the condenser pressure
  // whatever drains arrive), the pumps, every heater's feedwater out, the drains. Without a
  // coupling this is the first pass; with one, only what the new mixing enthalpies change is
  // evaluated again.
  void liquid_line(const DrainCoupling* coupling) {
    if (coupling) {
      for (int k = 0; k < heater_count(); ++k) {
        HeaterSolution& h = heater(k);
        if (!h.in_from_mix) continue;
        const HeaterSolution& below = heater(k + 1);
        if (h.in_enthalpy == below.mix_enthalpy) continue;
        h.in_enthalpy = below.mix_enthalpy;
        h.in_temperature = below.mix_temperature;
        if (!h.in_service) {
          h.out_enthalpy = h.in_enthalpy;
          h.out_temperature = h.in_temperature;
        }
        drain_state(k);
        pump_drain(k);
      }
      return;
    }
    // Without pumps the drains come first, from heater 1 down, as the screen file has them.
    if (!s_.has_pumps) {
      for (int k = 0; k < heater_count(); ++k) drain_state(k);
    }
    s_.condensate_enthalpy = at(Step::liquid, -1, [&] {
      return props_.saturated_liquid_enthalpy(s_.condensate_temperature);
    });
    double enthalpy = s_.condensate_enthalpy;
    double temperature = s_.condensate_temperature;
    if (s_.has_pumps) {
      PumpSolution& pump = *pump_of(PumpSolution::Kind::condensate, -1);
      const CycleSaturation saturation = at(
          Step::liquid, -1, [&] { return props_.saturation_at_pressure(s_.condenser_pressure); });
      pump_liquid(pump, s_.condensate_enthalpy, saturation.sf, -1);
      enthalpy = pump.outlet_enthalpy;
      temperature = pump.outlet_temperature;
    }
    s_.line_bottom_enthalpy = enthalpy;
    s_.line_bottom_temperature = temperature;
    for (int k = heater_count() - 1; k >= 0; --k) {
      HeaterSolution& h = heater(k);
      h.in_enthalpy = enthalpy;
      h.in_temperature = temperature;
      h.in_from_mix = k + 1 < heater_count() && heater(k + 1).route == DrainRoute::pump_forward &&
                      !heater(k + 1).open;
      if (!h.in_service) {
        h.out_temperature = temperature;
        h.out_enthalpy = enthalpy;
      } else if (h.open && s_.has_pumps) {
        const CycleSaturation saturation =
            at(Step::liquid, k, [&] { return props_.saturation_at_pressure(h.shell_pressure); });
        h.out_enthalpy = saturation.hf;
        h.out_temperature = saturation.temperature;
      } else {
        h.out_temperature = h.open ? h.saturation_temperature : h.saturation_temperature - h.ttd;
        h.out_enthalpy = liquid_enthalpy(h.line_pressure, h.out_temperature, Step::liquid, k);
      }
      if (s_.has_pumps) {
        drain_state(k);
        pump_drain(k);
      }
      // What leaves upward: the outlet, a pumped drain's mix (first pass: the outlet alone), the
      // pump after an open heater.
      enthalpy = h.out_enthalpy;
      temperature = h.out_temperature;
      if (!h.open && h.route == DrainRoute::pump_forward) {
        h.mix_enthalpy = enthalpy;
        h.mix_temperature = temperature;
      }
      if (h.open && s_.has_pumps) {
        PumpSolution& pump = *pump_of(PumpSolution::Kind::after_open_heater, k);
        const CycleSaturation saturation =
            at(Step::liquid, k, [&] { return props_.saturation_at_pressure(h.shell_pressure); });
        pump_liquid(pump, h.out_enthalpy, saturation.sf, k);
        enthalpy = pump.outlet_enthalpy;
        temperature = pump.outlet_temperature;
      }
    }
    check_feedwater_limits();
  }

  void pump_drain(int k) {
    HeaterSolution& h = heater(k);
    if (h.open || h.route != DrainRoute::pump_forward) return;
    PumpSolution& pump = *pump_of(PumpSolution::Kind::drain, k);
    pump_liquid(pump, h.drain_enthalpy, h.drain_entropy, k);
    h.pumped_drain_enthalpy = pump.outlet_enthalpy;
    h.pumped_drain_temperature = pump.outlet_temperature;
  }

  // A closed heater cannot heat the feedwater to its extraction steam's temperature.
  void check_feedwater_limits() {
    if (!strict_) return;
    for (int k = 0; k < heater_count(); ++k) {
      const HeaterSolution& h = heater(k);
      if (!h.in_service || h.open) continue;
      const double steam = s_.points[static_cast<std::size_t>(h.point)].exit.temperature;
      if (h.out_temperature >= steam) {
        fail(Step::heater_limit, k, 0,
             "the feedwater would leave at " + number(h.out_temperature) +
                 ", at or above the extraction steam's temperature " + number(steam));
      }
    }
  }

  // The drain flow leaving heater k's shell: the extraction steam of every heater whose drains
  // cascade into it and its own, then their leak-off, then the blowdown's flash and liquid it
  // takes. `first` is the highest heater of that cascade.
  double cascade_sum(int first, int last, bool extraction_too) {
    double sum = 0;
    bool any = false;
    const auto add = [&](double value) {
      sum = any ? sum + value : value;
      any = true;
    };
    if (extraction_too)
      for (int i = first; i <= last; ++i) add(heater(i).extraction_flow);
    for (int i = first; i <= last; ++i) add(heater(i).leak_off_flow);
    for (int i = first; i <= last; ++i) {
      if (i == s_.flash_heater) add(heater(i).flash_flow);
      if (i == s_.liquid_heater && heater(i).in_service) add(heater(i).blowdown_liquid_flow);
    }
    return sum;
  }

  // The first heater of the cascade that ends in heater k.
  int cascade_top(int k) {
    int first = k;
    while (first > 0 && !heater(first - 1).open && heater(first - 1).route == DrainRoute::cascade)
      --first;
    return first;
  }

  // Every heater's extraction flow from its mass and energy balance, top down.
  void heater_balances() {
    double line_flow = s_.feedwater_flow;
    for (int k = 0; k < heater_count(); ++k) {
      HeaterSolution& h = heater(k);
      h.drains_from =
          k > 0 && !heater(k - 1).open && heater(k - 1).route == DrainRoute::cascade ? k - 1 : -1;
      h.flash_flow = k == s_.flash_heater ? s_.flash_fraction * s_.blowdown_flow : 0;
      h.blowdown_liquid_flow = k == s_.liquid_heater && s_.blowdown_return_enthalpy
                                   ? (1 - s_.flash_fraction) * s_.blowdown_flow
                                   : 0;
      if (h.open) {
        open_heater(k, line_flow);
        line_flow = h.flow_below;
      } else {
        closed_heater(k, line_flow);
        line_flow = h.feedwater_flow;
      }
    }
    s_.condensate_flow = line_flow;
  }

  // The heat the drains cascading in, the leak-off, the flash steam and the blowdown liquid give
  // up on reaching `reference` (the drain's enthalpy, or an open heater's inlet).
  double heating_terms(int k, double feedwater_heat, double reference) {
    HeaterSolution& h = heater(k);
    double value = feedwater_heat;
    if (h.drains_from >= 0) {
      const HeaterSolution& above = heater(h.drains_from);
      value = value - cascade_sum(cascade_top(h.drains_from), h.drains_from, true) *
                          (above.drain_enthalpy - reference);
    }
    value = value - h.leak_off_flow * (s_.boiler_outlet.enthalpy - reference);
    if (k == s_.flash_heater)
      value = value - (s_.flash_steam_enthalpy - reference) * s_.flash_fraction * s_.blowdown_flow;
    if (k == s_.liquid_heater && s_.blowdown_return_enthalpy)
      value = value - (1 - s_.flash_fraction) * (*s_.blowdown_return_enthalpy - reference) *
                          s_.blowdown_flow;
    return value;
  }

  void closed_heater(int k, double line_flow) {
    HeaterSolution& h = heater(k);
    if (!h.in_service) {
      h.extraction_flow = 0;
      h.feedwater_flow = line_flow;
      h.drain_flow = h.drains_from >= 0 ? cascade_sum(cascade_top(k), k, true) : 0;
      if (h.route == DrainRoute::pump_forward) pump_forward_mix(k, line_flow);
      return;
    }
    const double steam = s_.points[static_cast<std::size_t>(h.point)].exit.enthalpy;
    const double feedwater_rise = h.out_enthalpy - h.in_enthalpy;
    if (h.route != DrainRoute::pump_forward) {
      h.feedwater_flow = line_flow;
      h.extraction_flow = divide(heating_terms(k, line_flow * feedwater_rise, h.drain_enthalpy),
                                 steam - h.drain_enthalpy, Step::heater_balance, k);
      h.drain_flow = cascade_sum(cascade_top(k), k, true);
      return;
    }
    // Pumped forward, the drain leaves the line's flow: the tubes carry the line's flow less
    // the whole drain, this heater's steam included, so the balance solves for it with the
    // feedwater's rise added to the steam's drop.
    h.extraction_flow = 0;
    const double others = cascade_sum(cascade_top(k), k, true);
    h.extraction_flow =
        divide(heating_terms(k, (line_flow - others) * feedwater_rise, h.drain_enthalpy),
               steam - h.drain_enthalpy + feedwater_rise, Step::heater_balance, k);
    h.drain_flow = cascade_sum(cascade_top(k), k, true);
    h.feedwater_flow = line_flow - h.drain_flow;
    pump_forward_mix(k, line_flow);
  }

  void pump_forward_mix(int k, double line_flow) {
    HeaterSolution& h = heater(k);
    h.mix_flow = line_flow;
    h.mix_enthalpy =
        divide(h.feedwater_flow * h.out_enthalpy + h.drain_flow * h.pumped_drain_enthalpy,
               line_flow, Step::mix, k);
  }

  void open_heater(int k, double line_flow) {
    HeaterSolution& h = heater(k);
    h.feedwater_flow = line_flow;
    const int first = h.drains_from >= 0 ? cascade_top(h.drains_from) : k;
    if (!h.in_service) {
      // Out of service the drains join the feedwater leaving it, their heat dropped.
      h.extraction_flow = 0;
    } else {
      const double steam = s_.points[static_cast<std::size_t>(h.point)].exit.enthalpy;
      h.extraction_flow =
          divide(heating_terms(k, line_flow * (h.out_enthalpy - h.in_enthalpy), h.in_enthalpy),
                 steam - h.in_enthalpy, Step::heater_balance, k);
    }
    // The line below carries the outlet flow less everything condensed or mixed here.
    double below = line_flow;
    for (int i = first; i <= k; ++i) below = below - heater(i).extraction_flow;
    for (int i = first; i <= k; ++i) below = below - heater(i).leak_off_flow;
    for (int i = first; i <= k; ++i) {
      if (i == s_.flash_heater) below = below - s_.flash_fraction * s_.blowdown_flow;
      if (i == s_.liquid_heater && heater(i).in_service)
        below = below - heater(i).blowdown_liquid_flow;
    }
    h.flow_below = below;
  }

  // The turbine's flows and powers, the condenser, the pumps, the heat inputs and the rates.
  void outputs() {
    // The exhaust carries the turbine inlet flow less every extraction.
    double exhaust = s_.turbine_inlet_flow;
    for (const HeaterSolution& h : s_.heaters) exhaust = exhaust - h.extraction_flow;
    s_.exhaust_flow = exhaust;
    const double generator_efficiency = plant_.generator.efficiency;
    double upstream_extraction = 0;
    double power_sum = 0;
    double shaft_sum = 0;
    bool first = true;
    for (TurbinePoint& point : s_.points) {
      point.flow = s_.turbine_inlet_flow - upstream_extraction;
      point.power = kilowatts(point.flow * point.enthalpy_drop);
      point.generator_power = kilowatts(point.flow * point.enthalpy_drop * generator_efficiency);
      power_sum = first ? point.generator_power : power_sum + point.generator_power;
      shaft_sum = first ? point.power : shaft_sum + point.power;
      first = false;
      if (point.kind == TurbinePoint::Kind::extraction)
        upstream_extraction += heater(point.heater).extraction_flow;
    }
    s_.turbine_power = shaft_sum;
    s_.generator_output = power_sum - plant_.generator.mechanical_loss * generator_efficiency;

    pump_powers();
    condenser_duty();
    heat_inputs();
  }

  void pump_powers() {
    double shaft = 0, electrical = 0;
    for (PumpSolution& pump : s_.pumps) {
      switch (pump.kind) {
        case PumpSolution::Kind::condensate:
          pump.flow = s_.condensate_flow;
          break;
        case PumpSolution::Kind::after_open_heater:
          pump.flow = heater(pump.heater).feedwater_flow;
          break;
        case PumpSolution::Kind::drain:
          pump.flow = heater(pump.heater).drain_flow;
          break;
      }
      pump.shaft_power = kilowatts(pump.flow * (pump.outlet_enthalpy - pump.inlet_enthalpy));
      pump.power = pump.shaft_power / plant_.pumps->motor_efficiency;
      shaft += pump.shaft_power;
      electrical += pump.power;
    }
    s_.pump_shaft_power = shaft;
    s_.pump_power = electrical;
    s_.net_output = s_.generator_output - s_.pump_power - s_.auxiliary_load;
  }

  // What the condenser's cooling water takes: the exhaust, the drains sent to it and the
  // blowdown liquid sent to it, each brought to the condensate's enthalpy.
  void condenser_duty() {
    const double hc = s_.condensate_enthalpy;
    const TurbinePoint& exhaust = s_.points.back();
    double duty = s_.exhaust_flow * (exhaust.exit.enthalpy - hc);
    for (int k = 0; k < heater_count(); ++k) {
      const HeaterSolution& h = heater(k);
      if (h.open) continue;
      const bool to_condenser = h.route == DrainRoute::condenser ||
                                (h.route == DrainRoute::cascade && k + 1 == heater_count());
      if (to_condenser) duty += h.drain_flow * (h.drain_enthalpy - hc);
    }
    if (s_.liquid_heater < 0 && s_.blowdown_return_enthalpy)
      duty += (1 - s_.flash_fraction) * s_.blowdown_flow * (*s_.blowdown_return_enthalpy - hc);
    s_.condenser_duty = duty;
  }

  // The heat added in boiler and reheater. The feedwater is heated to saturated liquid at the
  // boiler outlet pressure, the main steam from there on; without a drum (then without
  // blowdown) the feedwater is the main steam.
  void heat_inputs() {
    const double hf = s_.blowdown_enthalpy;
    const double h_main = s_.boiler_outlet.enthalpy;
    const double h_feed = feedwater_to_boiler();
    s_.boiler_absorbed = s_.has_drum
                             ? s_.feedwater_flow * (hf - h_feed) + s_.main_flow * (h_main - hf)
                             : s_.main_flow * (h_main - h_feed);
    const double efficiency = plant_.boiler.efficiency;
    s_.boiler_heat_input = divide(s_.boiler_absorbed, efficiency, Step::boiler_heat_input);
    if (s_.has_reheat) {
      // The reheat flow: the turbine inlet flow less every extraction at or above the cold
      // reheat point.
      double flow = s_.turbine_inlet_flow;
      for (int i = 0; i <= s_.cold_reheat_point; ++i) {
        const TurbinePoint& point = s_.points[static_cast<std::size_t>(i)];
        if (point.kind == TurbinePoint::Kind::extraction)
          flow = flow - heater(point.heater).extraction_flow;
      }
      s_.reheat_flow = flow;
      const double cold = s_.points[static_cast<std::size_t>(s_.cold_reheat_point)].exit.enthalpy;
      s_.reheat_absorbed = flow * (s_.hot_reheat.enthalpy - cold);
      s_.reheat_heat_input = divide(s_.reheat_absorbed, efficiency, Step::reheat_heat_input);
    }
    s_.cycle_heat_input = s_.boiler_absorbed + s_.reheat_absorbed;
    s_.gross_heat_rate = divide(s_.boiler_heat_input + s_.reheat_heat_input, s_.generator_output,
                                Step::gross_heat_rate);
    // The plant's other rates; the screen file's balance has none of them.
    const double per_hour = plant_.units == UnitSystem::si ? SECONDS_PER_HOUR : 1;
    if (plant_.units == UnitSystem::si) s_.gross_heat_rate *= per_hour;
    // (The screen file's balance, not strict, has no use for them and never fails on them.)
    const auto ratio = [&](double dividend, double divisor) {
      return strict_ ? divide(dividend, divisor, Step::totals) : dividend / divisor;
    };
    s_.turbine_cycle_heat_rate = ratio(s_.cycle_heat_input, s_.generator_output) * per_hour;
    s_.net_heat_rate = ratio(s_.boiler_heat_input + s_.reheat_heat_input, s_.net_output) * per_hour;
    s_.thermal_efficiency = ratio(s_.net_output, kilowatts(s_.cycle_heat_input));
  }

  // The feedwater leaving the top of the line: heater 1's outlet (its mix, or the feed pump's
  // outlet after an open heater), the condensate line's with no heater.
  double feedwater_to_boiler() {
    if (s_.heaters.empty()) {
      s_.feedwater_temperature = s_.line_bottom_temperature;
      s_.feedwater_enthalpy = s_.line_bottom_enthalpy;
      return s_.feedwater_enthalpy;
    }
    const HeaterSolution& top = heater(0);
    s_.feedwater_temperature = top.out_temperature;
    s_.feedwater_enthalpy = top.out_enthalpy;
    if (!top.open && top.route == DrainRoute::pump_forward) {
      s_.feedwater_temperature = top.mix_temperature;
      s_.feedwater_enthalpy = top.mix_enthalpy;
    } else if (top.open && s_.has_pumps) {
      const PumpSolution& pump = *pump_of(PumpSolution::Kind::after_open_heater, 0);
      s_.feedwater_temperature = pump.outlet_temperature;
      s_.feedwater_enthalpy = pump.outlet_enthalpy;
    }
    return s_.feedwater_enthalpy;
  }
};

}  // namespace

CycleSolution solve_cycle(const PlantDescription& plant, CalculationContext& context, bool strict) {
  return CycleSolver(plant, context, strict).solve();
}

}  // namespace heatbal::plant
