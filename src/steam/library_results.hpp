#pragma once
// The library results the property fits are built on (ln p, the isentropic pressure factor and
// the mean specific heat of the superheat), each held in both precisions: in double for the fast
// path, and in extended precision, taken only when a formula falls back to it. Outside the fast
// path's domain (or with the extended evaluation chosen) the extended result is taken at once,
// where the extended evaluation takes it, so that a refused input raises its run-time error at
// the same point and after the same stored floats as it always has. Once the fast path has
// accepted an input, the extended result taken later cannot fail.
// Internal to the steam subsystem.

#include <cmath>
#include <cstdint>
#include <optional>

#include "heatbal/calculation_context.hpp"
#include "steam/extended_math.hpp"

namespace heatbal::steam_fits {

constexpr ErrorSite at(std::uint16_t code) {
  return ErrorSite{Module::steam, code};
}

// Pressure exponent of the ideal-gas isentropic expansion.
inline constexpr float ISENTROPIC_EXPONENT = 0.238f;

// ln p, the variable of the saturation fits. One logl when the extended value is needed.
class PressureLog {
 public:
  PressureLog(float p, std::uint16_t log_code, PropertyEvaluation evaluation)
      : pressure_(p), log_code_(log_code), evaluation_(evaluation) {
    // A pressure at or below 0, infinite or not a number is left to the extended logarithm.
    if (evaluation == PropertyEvaluation::fast && p > 0 && std::isfinite(p)) {
      in_double_ = std::log(static_cast<double>(p));
      fast_ = true;
    } else {
      extended();
    }
  }

  float pressure() const { return pressure_; }
  PropertyEvaluation evaluation() const { return evaluation_; }
  bool fast() const { return fast_; }
  double in_double() const { return in_double_; }
  ext extended() {
    if (!has_extended_) {
      extended_ = checked_log(ext(pressure_), at(log_code_));
      has_extended_ = true;
    }
    return extended_;
  }

 private:
  float pressure_;
  std::uint16_t log_code_;
  PropertyEvaluation evaluation_;
  bool fast_ = false;
  bool has_extended_ = false;
  double in_double_ = 0;
  ext extended_ = 0;
};

// (p2 / p1)^0.238, the pressure factor of the ideal-gas isentropic expansion. One powl when the
// extended value is needed.
//
// In double: the ratio is rounded once (relative error u) and the power adds 0.238 u from the
// ratio and below 2u of its own, so the factor f carries a relative error below 2.24 u.
class PressureFactor {
 public:
  PressureFactor(float p1, float p2, std::uint16_t ratio_code, std::uint16_t power_code,
                 PropertyEvaluation evaluation)
      : p1_(p1),
        p2_(p2),
        ratio_code_(ratio_code),
        power_code_(power_code),
        evaluation_(evaluation) {
    if (evaluation == PropertyEvaluation::fast && std::isfinite(p1) && std::isfinite(p2) &&
        p1 != 0) {
      // Finite floats, p1 not 0: the ratio lies within 2^-277..2^277 or is a zero.
      const double ratio = static_cast<double>(p2) / static_cast<double>(p1);
      if (ratio >= 0) {
        in_double_ = std::pow(ratio, static_cast<double>(ISENTROPIC_EXPONENT));
        fast_ = true;
        return;
      }
    }
    extended();
  }

  PropertyEvaluation evaluation() const { return evaluation_; }
  bool fast() const { return fast_; }
  double in_double() const { return in_double_; }

  // The second stage: f = expl(0.238 logl(r)) with r = p2 / p1 in extended precision, one logl
  // and one expl instead of a powl, for a positive ratio on the fast path. With ue = 2^-64: r is
  // rounded once (relative ue, absolute ue in logl r), logl and expl are within 2 of their ulps
  // (4 ue relative), the product z = 0.238 logl(r) is rounded once, so |dz| <= 5 ue |z| +
  // 0.24 ue and f carries a relative error below ue (5 |z| + 4.24). A formula weights a term in
  // f by 2 + |z| (the extended evaluation's powl carries below 4.24 ue, within the same weight).
  struct Refined {
    ext value;
    ext weight;  // of the terms in f, in the magnitude of a second-stage estimate
  };
  std::optional<Refined> refined() const {
    if (!fast_ || in_double_ == 0) return std::nullopt;
    const ext z = lit(ISENTROPIC_EXPONENT) * std::log(ext(p2_) / ext(p1_));
    return Refined{std::exp(z), 2 + std::fabs(z)};
  }

  ext extended() {
    if (!has_extended_) {
      const ext ratio = checked_div(ext(p2_), ext(p1_), at(ratio_code_));
      extended_ = checked_pow(ratio, lit(ISENTROPIC_EXPONENT), at(power_code_));
      has_extended_ = true;
    }
    return extended_;
  }

 private:
  float p1_, p2_;
  std::uint16_t ratio_code_, power_code_;
  PropertyEvaluation evaluation_;
  bool fast_ = false;
  bool has_extended_ = false;
  double in_double_ = 0;
  ext extended_ = 0;
};

// Mean specific heat of the superheat between ts and t [Btu/(lb F)],
// cp = 0.49 + 0.0001 exp(0.0288 ts - 0.000018 ts^2 - 0.0029 t), kept unrounded as part of the
// formula that uses it. One expl when the extended value is needed.
//
// In double: ts^2 is exact (two 24-bit significands), the three products A, B, C of the exponent
// z = (A - B) - C and its two differences are rounded once each, so |dz| <= 3 u Z with
// Z = |A| + |B| + |C|. exp(z) then carries a relative error below 3 u Z + 2u, g = 0.0001 exp(z)
// one rounding more, and cp = 0.49 + g adds u cp: |dcp| <= u (g (3Z + 3) + cp). A formula
// D cp is therefore weighted |D| (cp + g (1 + Z)), which keeps its constant c at most 4 (see the
// formulas).
class SuperheatSpecificHeat {
 public:
  SuperheatSpecificHeat(float ts, float t, std::uint16_t exp_code, PropertyEvaluation evaluation)
      : ts_(ts), t_(t), exp_code_(exp_code), evaluation_(evaluation) {
    if (evaluation == PropertyEvaluation::fast) {
      const double ts_d = ts;
      const double a = static_cast<double>(0.0288f) * ts_d;
      const double b = static_cast<double>(0.000018f) * (ts_d * ts_d);
      const double c = static_cast<double>(0.0029f) * static_cast<double>(t);
      const double exponent = a - b - c;
      // Within +-600 the exponential (and g) is a normal double, and finite in extended
      // precision.
      if (std::fabs(exponent) <= 600) {
        const double g = static_cast<double>(0.0001f) * std::exp(exponent);
        cp_ = static_cast<double>(0.49f) + g;
        weight_ = cp_ + g * (1 + (std::fabs(a) + std::fabs(b) + std::fabs(c)));
        fast_ = true;
        return;
      }
    }
    extended();
  }

  PropertyEvaluation evaluation() const { return evaluation_; }
  bool fast() const { return fast_; }
  double in_double() const { return cp_; }
  // The weight of |t - ts| in the magnitude of a formula (t - ts) cp.
  double weight() const { return weight_; }
  ext extended() {
    if (!has_extended_) {
      const ext ts_ext = ext(ts_);
      const ext exponent =
          lit(0.0288f) * ts_ext - lit(0.000018f) * (ts_ext * ts_ext) - lit(0.0029f) * ext(t_);
      extended_ = lit(0.49f) + lit(0.0001f) * checked_exp(exponent, at(exp_code_));
      has_extended_ = true;
    }
    return extended_;
  }

 private:
  float ts_, t_;
  std::uint16_t exp_code_;
  PropertyEvaluation evaluation_;
  bool fast_ = false;
  bool has_extended_ = false;
  double cp_ = 0;
  double weight_ = 0;
  ext extended_ = 0;
};

}  // namespace heatbal::steam_fits
