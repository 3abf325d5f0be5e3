#pragma once
// Constants of the IAPWS-IF97 formulation and the limits of the range this library covers
// (regions 1 to 4). SI units: K, MPa, kg/m3, kJ/(kg K).

namespace heatbal::if97 {

//! Specific gas constant of water [kJ/(kg K)]
inline constexpr double GAS_CONSTANT = 0.461526;
//! Critical temperature [K]
inline constexpr double CRITICAL_TEMPERATURE = 647.096;
//! Critical pressure [MPa]
inline constexpr double CRITICAL_PRESSURE = 22.064;
//! Critical density [kg/m3]
inline constexpr double CRITICAL_DENSITY = 322.0;

//! Lowest and highest temperature of the range [K]
inline constexpr double MIN_TEMPERATURE = 273.15;
inline constexpr double MAX_TEMPERATURE = 1073.15;
//! Highest pressure of the range [MPa]
inline constexpr double MAX_PRESSURE = 100.0;
//! Lowest pressure computed [MPa]: IF97 goes down to any pressure above 0, the specific volume
//! of steam (some 5e-4 / p m3/kg) leaves the double range below this.
inline constexpr double MIN_PRESSURE = 1e-300;

//! Temperature dividing regions 1 and 3, and the lower end of the B23 line [K]
inline constexpr double REGION_13_TEMPERATURE = 623.15;
//! Temperature of the upper end of the B23 line, where it reaches 100 MPa [K]
inline constexpr double B23_MAX_TEMPERATURE = 863.15;
//! Pressure below which the backward equations of region 2 use sub-region 2a [MPa]
inline constexpr double REGION_2A_MAX_PRESSURE = 4.0;
//! Entropy dividing sub-regions 2b (above) and 2c (below) for T(p, s) [kJ/(kg K)]
inline constexpr double REGION_2BC_ENTROPY = 5.85;

}  // namespace heatbal::if97
