#pragma once
// How a heat balance diagram is drawn.

namespace heatbal::diagram {

// US customary: psia, F, Btu/lb, lb/h, kW, Btu/h, Btu/kWh.
// SI: bar, degrees C, kJ/kg, kg/s, kW, kW of heat, kJ/kWh.
enum class Units { us, si };

struct DiagramOptions {
  Units units = Units::us;
  // The smallest text size in points on the drawing; 0 keeps the drawing's own sizes.
  double smallest_text = 0;
};

}  // namespace heatbal::diagram
