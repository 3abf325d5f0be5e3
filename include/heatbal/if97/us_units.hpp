#pragma once
// Exact conversions between the US customary units of heatbal (psia, F, Btu/lb, Btu/(lb R),
// ft3/lb) and the SI units of IAPWS-IF97 (MPa, K, kJ/kg, kJ/(kg K), m3/kg).

namespace heatbal::if97 {

//! Pressure: 1 psi in MPa
inline constexpr double MPA_PER_PSI = 6.894757293168e-3;
//! Enthalpy: 1 Btu_IT/lb in kJ/kg
inline constexpr double KJ_PER_KG_PER_BTU_PER_LB = 2.326;
//! Entropy: 1 Btu_IT/(lb R) in kJ/(kg K), = 2.326 x 1.8
inline constexpr double KJ_PER_KG_K_PER_BTU_PER_LB_R = 4.1868;
//! Specific volume: 1 ft3/lb in m3/kg, = 0.3048^3 / 0.45359237
inline constexpr double M3_PER_KG_PER_FT3_PER_LB = 0.0624279605761446;
//! Temperature: rankine per kelvin, and the rankine value of 0 F
inline constexpr double RANKINE_PER_KELVIN = 1.8;
inline constexpr double RANKINE_AT_ZERO_FAHRENHEIT = 459.67;

constexpr double mpa_from_psia(double p) {
  return p * MPA_PER_PSI;
}
constexpr double psia_from_mpa(double p) {
  return p / MPA_PER_PSI;
}
constexpr double kelvin_from_fahrenheit(double t) {
  return (t + RANKINE_AT_ZERO_FAHRENHEIT) / RANKINE_PER_KELVIN;
}
constexpr double fahrenheit_from_kelvin(double T) {
  return T * RANKINE_PER_KELVIN - RANKINE_AT_ZERO_FAHRENHEIT;
}
constexpr double kj_per_kg_from_btu_per_lb(double h) {
  return h * KJ_PER_KG_PER_BTU_PER_LB;
}
constexpr double btu_per_lb_from_kj_per_kg(double h) {
  return h / KJ_PER_KG_PER_BTU_PER_LB;
}
constexpr double kj_per_kg_k_from_btu_per_lb_r(double s) {
  return s * KJ_PER_KG_K_PER_BTU_PER_LB_R;
}
constexpr double btu_per_lb_r_from_kj_per_kg_k(double s) {
  return s / KJ_PER_KG_K_PER_BTU_PER_LB_R;
}
constexpr double m3_per_kg_from_ft3_per_lb(double v) {
  return v * M3_PER_KG_PER_FT3_PER_LB;
}
constexpr double ft3_per_lb_from_m3_per_kg(double v) {
  return v / M3_PER_KG_PER_FT3_PER_LB;
}

}  // namespace heatbal::if97
