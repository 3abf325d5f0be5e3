#pragma once
// On a small sheet the drawing carries only the states' tags on their lines, and their values
// stand in a table under the legend and the title block, as a test report tabulates its state
// points: one row per tag, a column per quantity headed by its symbol and unit, the rows split
// into as many groups side by side as the footer's width holds. A plant's heaters, whose shells
// are then too small for their names, TTD and DCA, have a table of their own beside it.

#include <optional>
#include <string>
#include <vector>

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/state_labels.hpp"

namespace heatbal::diagram {

// One row of the state table: the tag as on the drawing (framed in its line's colour) and the
// values its label would show.
struct StateTableRow {
  std::string tag;
  std::string key;  // the values' keys (as those of a label block); empty: the tag
  drawing::Color color;
  std::vector<StateValueLine> values;
};

// One row of the heater table.
struct HeaterTableRow {
  int number = 0;
  std::string name;
  // "open (deaerator)", "out of service"; empty for a closed heater in service.
  std::string note;
  std::string note_key;
  std::optional<double> ttd;  // F
  std::optional<double> dca;  // F
};

// A turbine section whose power found no room on the drawing.
struct SectionTableRow {
  std::string number;
  std::string name;  // "turbine inlet to extraction 1", ...
  double power = 0;  // kW
  std::string key;
};

// The order a reader looks a tag up in: state numbers first, in ascending order, then named
// tags by their letters and then their number (C, CP, CRH, D1, D2, ..., D10, DP2, E1, ...).
bool tag_reads_before(const std::string& a, const std::string& b);

// Where the tables go: under the legend and the title block across the footer's width, or
// beside the drawing, right of it.
enum class TablePlace { under_footer, beside_drawing };

// Draws the state table, and the heater and section tables when there are such rows: under the
// footer, whose legend and title block end at `footer_bottom` (as many groups of rows side by side
// as its width holds; on a sheet, see DiagramCanvas::sheet_width, as many as let the page print
// legibly at the smallest text, the other tables beside or under them and the spacing closer
// where that helps markedly), or right of the drawing from `top` (as few groups as keep them
// above the footer's bottom); returns the box they take.
drawing::Box draw_value_tables(DiagramCanvas& canvas, const CyclePlan& plan, TablePlace place,
                               double top, double footer_bottom, std::vector<StateTableRow> states,
                               const std::vector<HeaterTableRow>& heaters,
                               const std::vector<SectionTableRow>& sections = {});

}  // namespace heatbal::diagram
