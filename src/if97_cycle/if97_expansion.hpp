#pragma once
// Expansion of steam through one turbine section with IF97 properties, in US units (psia, F,
// Btu/lb).

namespace heatbal {

namespace if97 {
class PropertyCache;
}

// The inlet of an expansion line (the turbine inlet or the hot reheat), given by p and t.
struct If97LineInlet {
  double pressure;     // psia
  double temperature;  // F
  double enthalpy;     // Btu/lb
  double entropy;      // Btu/(lb R)
};

struct If97SectionExit {
  double temperature;  // F
  double enthalpy;     // Btu/lb
  double quality;      // vapour fraction, 1 for a superheated exit
};

//! The line inlet at p [psia], t [F]
If97LineInlet if97_line_inlet(double pressure, double temperature);
If97LineInlet if97_line_inlet(if97::PropertyCache& steam, double pressure, double temperature);

//! The exit at exit_pressure [psia] of an expansion from the line inlet whose enthalpy drop is
//! turbine_efficiency times the isentropic drop h(p1, t1) - h(p2, s(p1, t1))
If97SectionExit if97_expand(const If97LineInlet& inlet, double exit_pressure,
                            double turbine_efficiency);
//! The same with the property calls through steam (results kept, the same doubles)
If97SectionExit if97_expand(if97::PropertyCache& steam, const If97LineInlet& inlet,
                            double exit_pressure, double turbine_efficiency);

}  // namespace heatbal
