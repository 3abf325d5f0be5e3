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
  // The states' values in a table under the legend and the title block, the drawing carrying
  // only their tags: for a sheet on which the drawing's own labels would crowd it.
  bool state_table = false;
  // Where that table goes: under the legend and title block, or right of the drawing.
  bool table_beside_drawing = false;
  // The width the table under the footer may take when the page is wider than the drawing
  // (the sheet's shape at the page's height); 0 keeps it to the drawing's width.
  double table_width = 0;
  // The sheet's printable area in points, on which no text may print under
  // drawing::SMALLEST_PRINTED_TEXT: the tables under the footer are arranged (their groups
  // side by side, the heater and section tables beside or under the states) so that the page
  // is legible on it at the smallest text. 0: they fill table_width instead.
  double sheet_width = 0;
  double sheet_height = 0;
  // Width added to a plant's heater train, shared out among the gaps between its heaters: on a
  // sheet whose shape gives the page more width than the drawing takes, the train takes it
  // rather than crowding its tags. 0 keeps the drawing's own spacing.
  double train_extra_width = 0;
};

}  // namespace heatbal::diagram
