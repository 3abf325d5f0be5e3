#pragma once
// The lines of a steam chart from IAPWS-IF97, as states in US units (F, Btu/(lb R), Btu/lb):
// the saturation dome, isobars, lines of constant quality.

#include <vector>

namespace heatbal::chart {

struct SteamPoint {
  double s;  // Btu/(lb R)
  double t;  // F
  double h;  // Btu/lb
};

// The triple point's and the critical point's temperature [F] and the critical pressure [psia].
double triple_point_temperature();
double critical_temperature();
double critical_pressure();

// The saturated liquid from the triple point up to the critical point, then the saturated
// vapour back down to the triple point: the critical point once, between the two branches.
std::vector<SteamPoint> saturation_dome();

// The saturated vapour from the critical point down to the triple point.
std::vector<SteamPoint> saturated_vapour_line();

// The saturated liquid from t_from to t_to [F, either order, within the dome], through each of
// `through` that lies between them.
std::vector<SteamPoint> saturated_liquid_line(double t_from, double t_to,
                                              const std::vector<double>& through = {});

// The isobar at p [psia] from the triple point's temperature up to t_max [F]: compressed
// liquid, across the wet region at the saturation temperature, superheated steam; a single
// sweep above the critical pressure. Entropy rises along it.
std::vector<SteamPoint> isobar(double p, double t_max);

// The part of the isobar at p between the entropies s_from and s_to (either order), from the
// state at s_from to the state at s_to.
std::vector<SteamPoint> isobar_between(double p, double s_from, double s_to);

// The line of quality x (0..1) across the wet region from the triple point up to the critical
// point.
std::vector<SteamPoint> quality_line(double x);

}  // namespace heatbal::chart
