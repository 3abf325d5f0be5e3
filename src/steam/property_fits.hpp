#pragma once
// Building blocks of the steam property fits, shared by the property functions and the turbine
// section. They let a caller take the logarithm of a pressure once and derive from it every
// saturation property it needs, with results identical to those of the public functions.
// Internal to the steam subsystem.

#include <cmath>
#include <cstdint>

#include "steam/extended_math.hpp"

namespace heatbal::steam_fits {

// Operation codes of the property functions (module STEAM). The high byte names the function,
// the low byte the failing operation within it.
inline constexpr std::uint16_t SAT_TEMP_LOG = 0x0101;
inline constexpr std::uint16_t SAT_TEMP_RESULT = 0x0102;
inline constexpr std::uint16_t SAT_VAPOR_LOG = 0x0201;
inline constexpr std::uint16_t SAT_VAPOR_RESULT = 0x0202;
inline constexpr std::uint16_t SAT_LIQUID_LOG = 0x0301;
inline constexpr std::uint16_t SAT_LIQUID_RESULT = 0x0302;
inline constexpr std::uint16_t LIQUID_POWER = 0x0401;
inline constexpr std::uint16_t LIQUID_RESULT = 0x0402;
inline constexpr std::uint16_t STEAM_ENTHALPY_LOG = 0x0501;
inline constexpr std::uint16_t STEAM_ENTHALPY_EXP = 0x0502;
inline constexpr std::uint16_t STEAM_ENTHALPY_RESULT = 0x0503;
inline constexpr std::uint16_t SUPERHEAT_DROP_RATIO = 0x0601;
inline constexpr std::uint16_t SUPERHEAT_DROP_POWER = 0x0602;
inline constexpr std::uint16_t SUPERHEAT_DROP_RESULT = 0x0603;
inline constexpr std::uint16_t WET_DROP_INLET_LOG = 0x0701;
inline constexpr std::uint16_t WET_DROP_EXIT_LOG = 0x0702;
inline constexpr std::uint16_t WET_DROP_DIVISION = 0x0703;
inline constexpr std::uint16_t WET_DROP_RESULT = 0x0704;
inline constexpr std::uint16_t MARGIN_LOG = 0x0801;
inline constexpr std::uint16_t MARGIN_RATIO = 0x0802;
inline constexpr std::uint16_t MARGIN_POWER = 0x0803;
inline constexpr std::uint16_t MARGIN_RESULT = 0x0804;
inline constexpr std::uint16_t RESIDUAL_LOG = 0x0901;
inline constexpr std::uint16_t RESIDUAL_EXP = 0x0902;
inline constexpr std::uint16_t RESIDUAL_RESULT = 0x0903;

constexpr ErrorSite at(std::uint16_t code) {
  return ErrorSite{Module::steam, code};
}

// Pressure exponent of the ideal-gas isentropic expansion.
inline constexpr float ISENTROPIC_EXPONENT = 0.238f;

// ln p, the variable of the saturation fits. One logl.
inline ext log_pressure(float p, std::uint16_t code) {
  return checked_log(ext(p), at(code));
}

// Coefficients a0..a4 of a saturation fit a0 + a1 L + a2 L^2 + a3 L^3 + a4 L^4 in L = ln p.
struct QuarticFit {
  float a0, a1, a2, a3, a4;
};

inline constexpr QuarticFit SAT_TEMP_FIT{101.77f, 32.943f, 2.8754f, -0.065997f, 0.043845f};
inline constexpr QuarticFit SAT_VAPOR_FIT{1105.7f, 18.863f, -4.1224f, 1.6345f, -0.16998f};
inline constexpr QuarticFit SAT_LIQUID_FIT{69.864f, 30.633f, 5.21f, -0.80361f, 0.12193f};

// head + a1 L + a2 L^2 + a3 L^3 + a4 L^4, added from left to right as the fits are written;
// the powers are products of L.
inline ext add_log_terms(ext head, const QuarticFit& c, ext L) {
  const ext L2 = L * L;
  const ext L3 = L2 * L;
  const ext L4 = L3 * L;
  return head + lit(c.a1) * L + lit(c.a2) * L2 + lit(c.a3) * L3 + lit(c.a4) * L4;
}

//! Saturation temperature from L = ln p -> F
inline float sat_temp_from_log(ext L) {
  return store(add_log_terms(lit(SAT_TEMP_FIT.a0), SAT_TEMP_FIT, L), at(SAT_TEMP_RESULT));
}

//! Saturated vapour enthalpy at p [psia] with L = ln p -> Btu/lb. p > 0, so p^2 > 0.
inline float sat_vapor_enthalpy_from_log(float p, ext L) {
  const ext p2 = ext(p) * ext(p);
  const ext value = add_log_terms(lit(SAT_VAPOR_FIT.a0), SAT_VAPOR_FIT, L) + lit(0.55f) / p2;
  return store(value, at(SAT_VAPOR_RESULT));
}

//! Saturated liquid enthalpy at p [psia] with L = ln p -> Btu/lb
inline float sat_liquid_enthalpy_from_log(float p, ext L) {
  const ext p2 = ext(p) * ext(p);
  const ext head = lit(SAT_LIQUID_FIT.a0) - lit(0.8f) / (p2 + lit(0.011f));
  return store(add_log_terms(head, SAT_LIQUID_FIT, L), at(SAT_LIQUID_RESULT));
}

// Saturation temperature [F] and saturated vapour enthalpy [Btu/lb] of one pressure.
struct SaturatedVapor {
  float temperature;
  float enthalpy;
};

// One logl.
inline SaturatedVapor saturated_vapor(float p, std::uint16_t log_code) {
  const ext L = log_pressure(p, log_code);
  return SaturatedVapor{sat_temp_from_log(L), sat_vapor_enthalpy_from_log(p, L)};
}

// Saturation temperature [F] and the enthalpies of saturated liquid and vapour [Btu/lb] of one
// pressure.
struct Saturation {
  float temperature;
  float liquid_enthalpy;
  float vapor_enthalpy;
};

// One logl.
inline Saturation saturation(float p, std::uint16_t log_code) {
  const ext L = log_pressure(p, log_code);
  return Saturation{sat_temp_from_log(L), sat_liquid_enthalpy_from_log(p, L),
                    sat_vapor_enthalpy_from_log(p, L)};
}

//! wet_isentropic_drop from ts1 and hg of the inlet pressure and ts2 and hf of the exit
//! pressure -> Btu/lb. d = ts1 - ts2 stays in extended precision.
inline float wet_drop_from(float ts1, float hg1, float ts2, float hf2) {
  const ext d = ext(ts1) - ext(ts2);
  const ext dividend = d * (lit(0.986f) - lit(0.000335f) * d) * (ext(hg1) - ext(hf2));
  return store(checked_div(dividend, ext(ts1) + 460, at(WET_DROP_DIVISION)), at(WET_DROP_RESULT));
}

// Mean specific heat of the superheat between ts and t [Btu/(lb F)], kept in extended
// precision as part of the formula that uses it. One expl.
inline ext superheat_specific_heat(float ts, float t, std::uint16_t exp_code) {
  const ext ts_ext = ext(ts);
  const ext exponent =
      lit(0.0288f) * ts_ext - lit(0.000018f) * (ts_ext * ts_ext) - lit(0.0029f) * ext(t);
  return lit(0.49f) + lit(0.0001f) * checked_exp(exponent, at(exp_code));
}

//! enthalpy_residual at the pressure whose saturated vapour is `sat` -> Btu/lb. One expl.
inline float enthalpy_residual_at(const SaturatedVapor& sat, float t, float h) {
  const ext cp = superheat_specific_heat(sat.temperature, t, RESIDUAL_EXP);
  const ext value = ((ext(t) - ext(sat.temperature)) * cp - ext(h)) + ext(sat.enthalpy);
  return store(value, at(RESIDUAL_RESULT));
}

// (p2 / p1)^0.238, the pressure factor of the ideal-gas isentropic expansion. One powl.
inline ext isentropic_pressure_factor(float p1, float p2, std::uint16_t ratio_code,
                                      std::uint16_t power_code) {
  const ext ratio = checked_div(ext(p2), ext(p1), at(ratio_code));
  return checked_pow(ratio, lit(ISENTROPIC_EXPONENT), at(power_code));
}

//! superheat_isentropic_drop with its pressure factor already formed -> Btu/lb
inline float superheat_drop_from_factor(float p1, float t1, ext pressure_factor) {
  const ext value =
      (lit(0.473f) - lit(0.00003f) * ext(p1)) * (ext(t1) + 460) * (1 - pressure_factor);
  return store(value, at(SUPERHEAT_DROP_RESULT));
}

}  // namespace heatbal::steam_fits
