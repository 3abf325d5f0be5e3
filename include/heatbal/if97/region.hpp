#pragma once
// The regions of IAPWS-IF97 that this library covers, and which of them a state lies in.
// SI units: p in MPa, T in K, h in kJ/kg, s in kJ/(kg K).

namespace heatbal::if97 {

enum class Region {
  liquid = 1,         // region 1: compressed liquid up to 623.15 K
  vapour = 2,         // region 2: steam, up to the B23 line and 1073.15 K
  near_critical = 3,  // region 3: above 623.15 K and above the B23 line
  two_phase = 4,      // region 4: the saturation line (wet steam, given h or s)
};

//! Region of the single-phase state (p, T) -> liquid, vapour or near_critical. A state exactly
//! on the saturation line counts as liquid; one exactly on B23 as vapour.
Region region_pt(double p, double T);
//! Region of the state (p, h), two_phase between the saturated liquid and vapour at p
Region region_ph(double p, double h);
//! Region of the state (p, s), two_phase between the saturated liquid and vapour at p
Region region_ps(double p, double s);

}  // namespace heatbal::if97
