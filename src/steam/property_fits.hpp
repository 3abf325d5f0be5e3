#pragma once
// Building blocks of the steam property fits, shared by the property functions and the turbine
// section. They let a caller take the logarithm of a pressure once and derive from it every
// saturation property it needs, with results identical to those of the public functions.
//
// Each formula is written twice: in extended precision as the fits define it (the value before
// it is rounded and stored), and in double precision with its weighted magnitude and the
// forward error analysis that bounds it (see fast_math.hpp for how the two are combined). The
// constants of the fits are single-precision literals, exact in either precision.
// Internal to the steam subsystem.

#include <cmath>
#include <cstdint>
#include <optional>

#include "steam/extended_math.hpp"
#include "steam/fast_math.hpp"
#include "steam/library_results.hpp"

namespace heatbal::steam_fits {

using fast_math::Estimate;
using fast_math::ExtendedEstimate;
using recording::FastFormula;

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

// The same in double, with the magnitude head_magnitude + sum (k + 1) |a_k L^k|.
//
// L carries a relative error below 2u (the library), L^k below 2k u from L and (k - 1) u from
// its products, a_k L^k one rounding more: term k is off by at most 3k u |t_k|. Each of the four
// additions adds u times its partial sum, so the head (in all four partial sums) gets 4u and
// term k (in 5 - k of them) (5 - k) u. Over the weights: head 4 / 1, term k (5 + 2k) / (k + 1)
// <= 3.5. A head that carries errors of its own adds them (see its formula).
inline Estimate add_log_terms(double head, double head_magnitude, const QuarticFit& c, double L) {
  const double L2 = L * L;
  const double L3 = L2 * L;
  const double L4 = L3 * L;
  const double t1 = static_cast<double>(c.a1) * L;
  const double t2 = static_cast<double>(c.a2) * L2;
  const double t3 = static_cast<double>(c.a3) * L3;
  const double t4 = static_cast<double>(c.a4) * L4;
  return {head + t1 + t2 + t3 + t4, head_magnitude + 2 * std::fabs(t1) + 3 * std::fabs(t2) +
                                        4 * std::fabs(t3) + 5 * std::fabs(t4)};
}

//! Saturation temperature from L = ln p -> F (extended value before rounding)
inline ext sat_temp_value(ext L) {
  return add_log_terms(lit(SAT_TEMP_FIT.a0), SAT_TEMP_FIT, L);
}

// c = 4 (the quartic alone).
inline Estimate sat_temp_estimate(double L) {
  const double a0 = SAT_TEMP_FIT.a0;
  return add_log_terms(a0, a0, SAT_TEMP_FIT, L);
}

//! Saturated vapour enthalpy at p [psia] with L = ln p -> Btu/lb. p > 0, so p^2 > 0.
inline ext sat_vapor_enthalpy_value(float p, ext L) {
  const ext p2 = ext(p) * ext(p);
  return add_log_terms(lit(SAT_VAPOR_FIT.a0), SAT_VAPOR_FIT, L) + lit(0.55f) / p2;
}

// p^2 is exact in double (two 24-bit significands) and normal for every positive float;
// 0.55 / p^2 is rounded once. The last addition adds u to every term: the head 5u, the quartic
// terms (6 + 2k) u / (k + 1) <= 4u, the new term 2u. c = 5.
inline Estimate sat_vapor_enthalpy_estimate(float p, double L) {
  const double a0 = SAT_VAPOR_FIT.a0;
  const double p_d = p;
  const double extra = static_cast<double>(0.55f) / (p_d * p_d);
  const Estimate quartic = add_log_terms(a0, a0, SAT_VAPOR_FIT, L);
  return {quartic.value + extra, quartic.magnitude + std::fabs(extra)};
}

//! Saturated liquid enthalpy at p [psia] with L = ln p -> Btu/lb
inline ext sat_liquid_enthalpy_value(float p, ext L) {
  const ext p2 = ext(p) * ext(p);
  const ext head = lit(SAT_LIQUID_FIT.a0) - lit(0.8f) / (p2 + lit(0.011f));
  return add_log_terms(head, SAT_LIQUID_FIT, L);
}

// p^2 exact; the correction 0.8 / (p^2 + 0.011) carries two roundings of its own and is
// weighted 2; the head a0 - correction one rounding more, and it is in all four partial sums:
// a0 gets 5u, the correction 7u over its weight 2. c = 5.
inline Estimate sat_liquid_enthalpy_estimate(float p, double L) {
  const double p_d = p;
  const double a0 = SAT_LIQUID_FIT.a0;
  const double correction = static_cast<double>(0.8f) / (p_d * p_d + static_cast<double>(0.011f));
  const double head = a0 - correction;
  return add_log_terms(head, a0 + 2 * std::fabs(correction), SAT_LIQUID_FIT, L);
}

// The stored saturation properties of the pressure whose logarithm `log` holds.
inline float sat_temp_from_log(PressureLog& log) {
  std::optional<Estimate> estimate;
  if (log.fast()) estimate = sat_temp_estimate(log.in_double());
  return fast_math::stored(
      FastFormula::sat_temp, log.evaluation(), estimate,
      [&] { return sat_temp_value(log.extended()); }, at(SAT_TEMP_RESULT));
}

inline float sat_vapor_enthalpy_from_log(PressureLog& log) {
  const float p = log.pressure();
  std::optional<Estimate> estimate;
  if (log.fast()) estimate = sat_vapor_enthalpy_estimate(p, log.in_double());
  return fast_math::stored(
      FastFormula::sat_vapor_enthalpy, log.evaluation(), estimate,
      [&] { return sat_vapor_enthalpy_value(p, log.extended()); }, at(SAT_VAPOR_RESULT));
}

inline float sat_liquid_enthalpy_from_log(PressureLog& log) {
  const float p = log.pressure();
  std::optional<Estimate> estimate;
  if (log.fast()) estimate = sat_liquid_enthalpy_estimate(p, log.in_double());
  return fast_math::stored(
      FastFormula::sat_liquid_enthalpy, log.evaluation(), estimate,
      [&] { return sat_liquid_enthalpy_value(p, log.extended()); }, at(SAT_LIQUID_RESULT));
}

// Saturation temperature [F] and saturated vapour enthalpy [Btu/lb] of one pressure.
struct SaturatedVapor {
  float temperature;
  float enthalpy;
};

// One logarithm.
inline SaturatedVapor saturated_vapor(float p, std::uint16_t log_code,
                                      PropertyEvaluation evaluation) {
  PressureLog log(p, log_code, evaluation);
  const float temperature = sat_temp_from_log(log);
  return SaturatedVapor{temperature, sat_vapor_enthalpy_from_log(log)};
}

// Saturation temperature [F] and the enthalpies of saturated liquid and vapour [Btu/lb] of one
// pressure.
struct Saturation {
  float temperature;
  float liquid_enthalpy;
  float vapor_enthalpy;
};

// One logarithm.
inline Saturation saturation(float p, std::uint16_t log_code, PropertyEvaluation evaluation) {
  PressureLog log(p, log_code, evaluation);
  const float temperature = sat_temp_from_log(log);
  const float liquid_enthalpy = sat_liquid_enthalpy_from_log(log);
  return Saturation{temperature, liquid_enthalpy, sat_vapor_enthalpy_from_log(log)};
}

//! Enthalpy of liquid water at t [F] -> Btu/lb. One real power.
//
// For t >= 32 the rise t - 32 is exact (in float already); q = rise / 234.6 is rounded once, and
// w = q^4.325 carries 4.325 u from q and below 2u from the library; the sum one rounding more:
// |d - x| <= u (rise + 7.325 w). Weighted rise + 5.325 w (the power's condition plus one),
// c = 1.4.
inline float liquid_enthalpy_at(float t, PropertyEvaluation evaluation) {
  const ext exponent = lit(4.325f);
  std::optional<Estimate> estimate;
  if (evaluation == PropertyEvaluation::fast && t >= 32 && std::isfinite(t)) {
    const double rise = static_cast<double>(t) - 32;
    const double power = std::pow(rise / static_cast<double>(234.6f), static_cast<double>(4.325f));
    estimate = Estimate{rise + power, rise + (static_cast<double>(4.325f) + 1) * power};
  }
  return fast_math::stored(
      FastFormula::liquid_enthalpy, evaluation, estimate,
      [&] {
        const ext rise = ext(t) - 32;
        return rise + checked_pow(rise / lit(234.6f), exponent, at(LIQUID_POWER));
      },
      at(LIQUID_RESULT));
}

//! wet_isentropic_drop from ts1 and hg of the inlet pressure and ts2 and hf of the exit
//! pressure -> Btu/lb. d = ts1 - ts2 stays in extended precision. No library call: the
//! extended evaluation alone.
inline float wet_drop_from(float ts1, float hg1, float ts2, float hf2) {
  const ext d = ext(ts1) - ext(ts2);
  const ext dividend = d * (lit(0.986f) - lit(0.000335f) * d) * (ext(hg1) - ext(hf2));
  return store(checked_div(dividend, ext(ts1) + 460, at(WET_DROP_DIVISION)), at(WET_DROP_RESULT));
}

//! Steam enthalpy hg + (t - ts) cp at the pressure whose saturated vapour is `sat` -> Btu/lb.
//
// D = t - ts rounded once, P = D cp once, the sum once: |d - x| <= u (|hg| + |D| (g (3Z + 3) +
// 4 cp)) with cp's own error (library_results.hpp). Weighted |hg| + |D| (cp + g (1 + Z)): c = 4.
inline float steam_enthalpy_at(const SaturatedVapor& sat, float t, SuperheatSpecificHeat& cp) {
  std::optional<Estimate> estimate;
  if (cp.fast()) {
    const double hg = sat.enthalpy;
    const double d = static_cast<double>(t) - static_cast<double>(sat.temperature);
    estimate = Estimate{hg + d * cp.in_double(), std::fabs(hg) + std::fabs(d) * cp.weight()};
  }
  return fast_math::stored(
      FastFormula::steam_enthalpy, cp.evaluation(), estimate,
      [&] { return ext(sat.enthalpy) + (ext(t) - ext(sat.temperature)) * cp.extended(); },
      at(STEAM_ENTHALPY_RESULT));
}

//! enthalpy_residual ((t - ts) cp - h) + hg at the pressure whose saturated vapour is `sat`
//! -> Btu/lb. One exponential.
//
// As the steam enthalpy, with the two additions Q = P - h and Q + hg rounded once each:
// |d - x| <= u (|hg| + 2 |h| + |D| (g (3Z + 3) + 5 cp)). Weighted |hg| + |h| + |D| (cp + g (1 +
// Z)): c = 5. Near the iteration's root the value is small against its magnitude, and the band
// straddles a rounding boundary most often there.
inline float enthalpy_residual_at(const SaturatedVapor& sat, float t, float h,
                                  PropertyEvaluation evaluation) {
  SuperheatSpecificHeat cp(sat.temperature, t, RESIDUAL_EXP, evaluation);
  std::optional<Estimate> estimate;
  if (cp.fast()) {
    const double hg = sat.enthalpy;
    const double h_d = h;
    const double d = static_cast<double>(t) - static_cast<double>(sat.temperature);
    estimate = Estimate{(d * cp.in_double() - h_d) + hg,
                        std::fabs(hg) + std::fabs(h_d) + std::fabs(d) * cp.weight()};
  }
  return fast_math::stored(
      FastFormula::enthalpy_residual, evaluation, estimate,
      [&] {
        return ((ext(t) - ext(sat.temperature)) * cp.extended() - ext(h)) + ext(sat.enthalpy);
      },
      at(RESIDUAL_RESULT));
}

//! Superheated isentropic drop (0.473 - 0.00003 p1) (t1 + 460) (1 - f) with its pressure
//! factor f already formed -> Btu/lb
//
// G = 0.473 - 0.00003 p1 carries 2u (|0.473| + |0.00003 p1|) =: 2u G', H = t1 + 460 u |H|, the
// two products u each, 1 - f 2.24 u f + u |1 - f|: |d - x| <= u G' |H| (6 |1 - f| + 2.24 f).
// Weighted G' |H| (|1 - f| + 2 f): c = 6. When p2 is close to p1, 1 - f cancels and the factor's
// error dominates.
inline float superheat_drop_from_factor(float p1, float t1, PressureFactor& factor) {
  std::optional<Estimate> estimate;
  if (factor.fast()) {
    const double f = factor.in_double();
    const double p1_d = p1;
    const double h = static_cast<double>(t1) + 460;
    const double scaled_p1 = static_cast<double>(0.00003f) * p1_d;
    const double g = static_cast<double>(0.473f) - scaled_p1;
    const double g_magnitude = static_cast<double>(0.473f) + std::fabs(scaled_p1);
    estimate = Estimate{g * h * (1 - f), g_magnitude * std::fabs(h) * (std::fabs(1 - f) + 2 * f)};
  }
  const auto second_stage = [&]() -> std::optional<ExtendedEstimate> {
    const auto f = factor.refined();
    if (!f) return std::nullopt;
    // As in double with ue and f's error above: |d - x| <= ue G' |H| (6 |1 - f| + f (5 |z| +
    // 4.24)), c = 6 over the weight G' |H| (|1 - f| + f (2 + |z|)).
    const ext g_magnitude = lit(0.473f) + std::fabs(lit(0.00003f) * ext(p1));
    const ext h = ext(t1) + 460;
    return ExtendedEstimate{
        (lit(0.473f) - lit(0.00003f) * ext(p1)) * h * (1 - f->value),
        g_magnitude * std::fabs(h) * (std::fabs(1 - f->value) + f->value * f->weight)};
  };
  return fast_math::stored(
      FastFormula::superheat_drop, factor.evaluation(), estimate, second_stage,
      [&] {
        return (lit(0.473f) - lit(0.00003f) * ext(p1)) * (ext(t1) + 460) * (1 - factor.extended());
      },
      at(SUPERHEAT_DROP_RESULT));
}

//! Ideal-gas isentropic end temperature (t1 + 460) f - 460 -> F, the start of the exit
//! iteration.
//
// H = t1 + 460 once, H f once plus f's 2.24 u, the difference once:
// |d - x| <= u (5.24 |H f| + 460). Weighted 2 |H f| + 460: c = 2.7.
inline float isentropic_end_temperature(float t1, PressureFactor& factor, ErrorSite site) {
  std::optional<Estimate> estimate;
  if (factor.fast()) {
    const double hf = (static_cast<double>(t1) + 460) * factor.in_double();
    estimate = Estimate{hf - 460, 2 * std::fabs(hf) + 460};
  }
  const auto second_stage = [&]() -> std::optional<ExtendedEstimate> {
    const auto f = factor.refined();
    if (!f) return std::nullopt;
    // |d - x| <= ue (|H f| (7.24 + 5 |z|) + 460), c = 3.7 over |H f| (2 + |z|) + 460.
    const ext hf = (ext(t1) + 460) * f->value;
    return ExtendedEstimate{hf - 460, std::fabs(hf) * f->weight + 460};
  };
  return fast_math::stored(
      FastFormula::start_temperature, factor.evaluation(), estimate, second_stage,
      [&] { return (ext(t1) + 460) * factor.extended() - 460; }, site);
}

//! Saturation margin (ts2 + 460) - (t1 + 460) f -> F, ts2 the saturation temperature at the
//! exit pressure.
//
// A = ts2 + 460 once, H f as above, the difference once: |d - x| <= u (2 |A| + 5.24 |H f|).
// Weighted |A| + 2 |H f|: c = 2.7. Near the crossing pressure the value vanishes against its
// magnitude, and the band straddles a rounding boundary most often there.
inline float saturation_margin_from(float ts2, float t1, PressureFactor& factor) {
  std::optional<Estimate> estimate;
  if (factor.fast()) {
    const double a = static_cast<double>(ts2) + 460;
    const double hf = (static_cast<double>(t1) + 460) * factor.in_double();
    estimate = Estimate{a - hf, std::fabs(a) + 2 * std::fabs(hf)};
  }
  const auto second_stage = [&]() -> std::optional<ExtendedEstimate> {
    const auto f = factor.refined();
    if (!f) return std::nullopt;
    // |d - x| <= ue (2 |A| + |H f| (7.24 + 5 |z|)), c = 3.7 over |A| + |H f| (2 + |z|).
    const ext a = ext(ts2) + 460;
    const ext hf = (ext(t1) + 460) * f->value;
    return ExtendedEstimate{a - hf, std::fabs(a) + std::fabs(hf) * f->weight};
  };
  return fast_math::stored(
      FastFormula::saturation_margin, factor.evaluation(), estimate, second_stage,
      [&] { return ext(ts2) + 460 - (ext(t1) + 460) * factor.extended(); }, at(MARGIN_RESULT));
}

}  // namespace heatbal::steam_fits
