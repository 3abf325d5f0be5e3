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
  // Arranged for a small sheet, where text grown to stay legible crowds the drawing: the title
  // block's title and notes wrapped to the room beside the legend, a shorter legend line and
  // the names of the generator and the open heater arranged to fit their shapes.
  bool compact = false;
};

}  // namespace heatbal::diagram
