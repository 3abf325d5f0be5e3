#pragma once
// The exact factors from the program's US customary units to SI, for everything that shows
// values in SI (the diagram, the charts, the studies' charts).

namespace heatbal::unit_factors {

inline constexpr double BAR_PER_PSI = 0.0689475729317831;
inline constexpr double KJ_PER_KG_PER_BTU_PER_LB = 2.326;
inline constexpr double KG_PER_LB = 0.45359237;
inline constexpr double KJ_PER_BTU = 1.05505585262;
inline constexpr double SECONDS_PER_HOUR = 3600;

}  // namespace heatbal::unit_factors
