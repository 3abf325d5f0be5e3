#include "diagram/value_tables.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_style.hpp"
#include "diagram/display_values.hpp"
#include "drawing/paper.hpp"
#include "drawing/scene_geometry.hpp"

namespace heatbal::diagram {

namespace {

using drawing::Box;
using drawing::Font;
using drawing::HorizontalAnchor;
using drawing::Point;
using drawing::VerticalAnchor;

// Spaces in text heights of the values, so that they grow with the text on a small sheet.
struct TableSpacing {
  double padding;      // inside the frame
  double column_gap;   // between two columns of a group
  double group_gap;    // between two groups of rows side by side
  double table_gap;    // between the state table and the heater table
  double rule_gap;     // between the column heads and the rule under them
  double row_spacing;  // a row is this many times its text's height
};
constexpr TableSpacing OWN_SPACING{0.9, 0.8, 1.6, 1.3, 0.25, 1.2};
// For a sheet on which the tables set closer let the whole print legibly at markedly smaller
// text than at their own spacing, or at all.
constexpr TableSpacing CLOSE_SPACING{0.6, 0.55, 1.1, 0.9, 0.2, 1.05};

struct GridColumn {
  std::string heading;  // a quantity's symbol (in the symbols' italic) or a word
  bool symbol = false;
  std::string unit;  // under the heading; may be empty
  bool right_aligned = true;
  std::string key;
};

struct GridCell {
  std::string text;
  std::string key;
};

struct GridRow {
  std::string tag;
  drawing::Color color;
  std::vector<std::optional<GridCell>> cells;  // one per column
};

struct Grid {
  std::string title;
  std::string key;
  std::string tag_heading;
  std::vector<GridColumn> columns;
  std::vector<GridRow> rows;
};

Font heading_font_of(const GridColumn& column) {
  return column.symbol ? style::symbol_font() : style::font(8.5, drawing::FontWeight::bold);
}

Font unit_font() {
  return style::font(8);
}

Font tag_heading_font() {
  return style::font(8.5, drawing::FontWeight::bold);
}

// The measured sizes of a grid, the same for each of its groups of rows.
struct GridMetrics {
  TableSpacing spacing = OWN_SPACING;
  double em = 0;  // the values' text height, the unit of the table's spaces
  double tag_width = 0;
  std::vector<double> widths;
  double group_width = 0;
  double title_height = 0;
  double heading_height = 0;
  double row_height = 0;
};

GridMetrics measure_grid(const DiagramCanvas& canvas, const Grid& grid,
                         const TableSpacing& spacing) {
  GridMetrics m;
  m.spacing = spacing;
  const double text_height = canvas.measure("Hg", style::value_font()).height;
  m.em = text_height;
  const double tag_height = canvas.measure("Hg", style::tag_font()).height;
  m.row_height = std::max(text_height, tag_height) * spacing.row_spacing;
  m.title_height = canvas.measure("Hg", style::heading_font()).height * spacing.row_spacing;
  bool any_unit = false;
  double head = canvas.measure("Hg", tag_heading_font()).height;
  m.tag_width = canvas.measure(grid.tag_heading, tag_heading_font()).width;
  for (const GridRow& row : grid.rows) {
    m.tag_width = std::max(m.tag_width, canvas.measure(row.tag, style::tag_font()).width);
  }
  m.widths.assign(grid.columns.size(), 0);
  for (std::size_t c = 0; c < grid.columns.size(); ++c) {
    const GridColumn& column = grid.columns[c];
    const Font font = heading_font_of(column);
    m.widths[c] = canvas.measure(column.heading, font).width;
    head = std::max(head, canvas.measure("Hg", font).height);
    if (!column.unit.empty()) {
      any_unit = true;
      m.widths[c] = std::max(m.widths[c], canvas.measure(column.unit, unit_font()).width);
    }
    for (const GridRow& row : grid.rows) {
      if (row.cells[c]) {
        m.widths[c] =
            std::max(m.widths[c], canvas.measure(row.cells[c]->text, style::value_font()).width);
      }
    }
  }
  m.heading_height = head + (any_unit ? canvas.measure("Hg", unit_font()).height : 0);
  m.group_width = m.tag_width;
  for (const double width : m.widths) m.group_width += spacing.column_gap * m.em + width;
  return m;
}

// The width of the grid's frame with `groups` groups of rows.
double frame_width(const GridMetrics& m, std::size_t groups) {
  return 2 * m.spacing.padding * m.em + static_cast<double>(groups) * m.group_width +
         static_cast<double>(groups - 1) * m.spacing.group_gap * m.em;
}

// As many groups as fit `room`, at least one and no more than there are rows; the rows shared
// out evenly.
std::size_t groups_in_width(const GridMetrics& m, const Grid& grid, double room) {
  std::size_t groups = 1;
  while (groups < grid.rows.size() && frame_width(m, groups + 1) <= room) ++groups;
  const std::size_t per_group = (grid.rows.size() + groups - 1) / groups;
  return per_group == 0 ? 1 : (grid.rows.size() + per_group - 1) / per_group;
}

// The frame's height with `per_group` rows in a group.
double frame_height(const GridMetrics& m, std::size_t per_group) {
  return m.spacing.padding * m.em + m.title_height + m.heading_height +
         2 * m.spacing.rule_gap * m.em + static_cast<double>(per_group) * m.row_height +
         m.spacing.padding * 0.6 * m.em;
}

// As few groups as keep the frame within `room` of height (one per row at most).
std::size_t groups_in_height(const GridMetrics& m, const Grid& grid, double room) {
  std::size_t per_group = std::max<std::size_t>(grid.rows.size(), 1);
  while (per_group > 1 && frame_height(m, per_group) > room) --per_group;
  return std::max<std::size_t>(1, (grid.rows.size() + per_group - 1) / per_group);
}

// The heater and section tables, one group each: their size stacked one under the other, or
// in a row.
struct SideBlock {
  double width = 0;
  double height = 0;
};

// How the tables under the footer stand: the state table's groups side by side, and the heater
// and section tables beside it or under it, stacked or in a row.
struct Arrangement {
  std::size_t groups = 1;
  bool side_beside = false;
  bool side_in_row = false;
  std::optional<double> text;  // the smallest text at which it is legible on the sheet
};

// The page the tables will end, as the diagram fits it round its content (a margin on every
// side, the rows above the content cut off), and how it grows with the text: from the footer's
// top down everything is text (the footer, the tag key, the tables), above it the drawing,
// whose shapes keep their size.
struct PageSoFar {
  double width = 0;  // the page's width without the tables
  Box content;
  double margin = 0;
  double footer_top = 0;
  double text = 0;  // the smallest text on it now

  double cut() const { return std::max(0.0, content.top - 2 * margin); }
  double width_with(double right) const {
    return std::max(width, std::max(content.right, right) + margin);
  }
  double height_with(double bottom) const { return bottom + margin - cut(); }

  // The smallest text at which the page with tables of `width` x `height` from `at` prints no
  // text under the smallest printed size on a sheet area of `sheet_width` x `sheet_height`, the
  // tables growing with the text and the drawing's shapes not; none where no text is enough.
  std::optional<double> legible_text(Point at, double table_width, double table_height,
                                     double sheet_width, double sheet_height) const {
    constexpr double PRINTED = drawing::SMALLEST_PRINTED_TEXT;
    if (text <= 0) return std::nullopt;
    // Per unit of text: the tables' width, and the height from the footer's top down.
    const double grows_across = table_width / text;
    const double grows_down = (at.y + table_height + margin - footer_top) / text;
    if (PRINTED * grows_across >= sheet_width || PRINTED * grows_down >= sheet_height) {
      return std::nullopt;
    }
    const double fixed_height = footer_top - cut();
    return std::max({PRINTED * width_with(0) / sheet_width,
                     PRINTED * (at.x + margin) / (sheet_width - PRINTED * grows_across),
                     PRINTED * fixed_height / (sheet_height - PRINTED * grows_down)});
  }
};

// The arrangement under the footer (the tables starting at `at`) that is legible on the sheet
// at the smallest text, and so prints the drawing largest; where none is legible at any text,
// the one that prints the page largest at today's text. Of equal ones, the fewest groups.
Arrangement best_on_sheet(const GridMetrics& m, std::size_t rows, const SideBlock& stacked,
                          const SideBlock& in_row, double gap, const PageSoFar& page, Point at,
                          double sheet_width, double sheet_height) {
  Arrangement best;
  double best_size = 0;
  const bool with_side = stacked.width > 0;
  for (std::size_t groups = 1; groups <= std::max<std::size_t>(rows, 1); ++groups) {
    const std::size_t per_group = (rows + groups - 1) / groups;
    // Groups that would leave one empty are the same as fewer.
    if (groups > 1 && (groups - 1) * per_group >= rows) continue;
    for (const bool beside : {false, true}) {
      for (const bool row : {false, true}) {
        if ((beside || row) && !with_side) continue;
        const SideBlock& side = row ? in_row : stacked;
        const double states_width = frame_width(m, groups);
        const double states_height = frame_height(m, per_group);
        const double width =
            beside ? states_width + gap + side.width : std::max(states_width, side.width);
        const double height = beside ? std::max(states_height, side.height)
                                     : states_height + (with_side ? gap + side.height : 0);
        const std::optional<double> text =
            page.legible_text(at, width, height, sheet_width, sheet_height);
        const double size = std::min(sheet_width / page.width_with(at.x + width),
                                     sheet_height / page.height_with(at.y + height));
        const bool better = text ? !best.text || *text < *best.text * (1 - 1e-9)
                                 : !best.text && size > best_size * (1 + 1e-9);
        if (better) {
          best_size = size;
          best = {groups, beside, row, text};
        }
      }
    }
  }
  return best;
}

void add(DiagramCanvas& canvas, drawing::Label label) {
  canvas.add_label(std::move(label));
}

Box draw_grid(DiagramCanvas& canvas, const Grid& grid, const GridMetrics& m, Point top_left,
              std::size_t groups) {
  const std::size_t per_group = (grid.rows.size() + groups - 1) / groups;
  const double padding = m.spacing.padding * m.em;
  const double heads_top = top_left.y + padding + m.title_height;
  const double rows_top = heads_top + m.heading_height + 2 * m.spacing.rule_gap * m.em;
  const Box frame{top_left.x, top_left.y, top_left.x + frame_width(m, groups),
                  top_left.y + frame_height(m, per_group)};
  canvas.add_shape(drawing::Rectangle{frame, 3}, drawing::Stroke{style::FRAME, 1, {}}, style::PAPER,
                   layer::FRAME, grid.key);
  canvas.space.block(frame);
  add(canvas, canvas.label(grid.title, style::heading_font(),
                           {frame.left + padding, top_left.y + padding}, HorizontalAnchor::left,
                           VerticalAnchor::top, style::TEXT, layer::TABLE_HEADING, grid.key));
  const double head_height = canvas.measure("Hg", tag_heading_font()).height;
  for (std::size_t g = 0; g < groups; ++g) {
    const double left = frame.left + padding +
                        static_cast<double>(g) * (m.group_width + m.spacing.group_gap * m.em);
    add(canvas, canvas.label(grid.tag_heading, tag_heading_font(), {left, heads_top},
                             HorizontalAnchor::left, VerticalAnchor::top, style::MUTED_TEXT,
                             layer::TABLE_HEADING, keys::table_heading(grid.key, "tag")));
    // The columns' left and right edges in this group.
    std::vector<std::pair<double, double>> spans;
    double x = left + m.tag_width;
    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
      x += m.spacing.column_gap * m.em;
      spans.push_back({x, x + m.widths[c]});
      x += m.widths[c];
    }
    for (std::size_t c = 0; c < grid.columns.size(); ++c) {
      const GridColumn& column = grid.columns[c];
      const bool right = column.right_aligned;
      const double anchor_x = right ? spans[c].second : spans[c].first;
      const HorizontalAnchor anchor = right ? HorizontalAnchor::right : HorizontalAnchor::left;
      if (!column.heading.empty()) {
        add(canvas,
            canvas.label(column.heading, heading_font_of(column), {anchor_x, heads_top}, anchor,
                         VerticalAnchor::top, column.symbol ? style::MUTED_TEXT : style::TEXT,
                         layer::TABLE_HEADING, keys::table_heading(grid.key, column.key)));
      }
      if (!column.unit.empty()) {
        add(canvas,
            canvas.label(
                column.unit, unit_font(),
                {anchor_x,
                 heads_top +
                     std::max(head_height, canvas.measure("Hg", heading_font_of(column)).height)},
                anchor, VerticalAnchor::top, style::MUTED_TEXT, layer::TABLE_HEADING,
                keys::table_heading(grid.key, column.key) + ".unit"));
      }
    }
    const double rule_y = heads_top + m.heading_height + m.spacing.rule_gap * m.em;
    canvas.add_shape(drawing::Polyline{{{left, rule_y}, {left + m.group_width, rule_y}}},
                     drawing::Stroke{style::FRAME, 0.8, {}}, std::nullopt, layer::TABLE_RULE,
                     grid.key);
    const std::size_t first = g * per_group;
    const std::size_t last = std::min(grid.rows.size(), first + per_group);
    for (std::size_t r = first; r < last; ++r) {
      const GridRow& row = grid.rows[r];
      const double middle = rows_top + (static_cast<double>(r - first) + 0.5) * m.row_height;
      // The tag in its line's colour, unframed to keep the rows close.
      add(canvas, canvas.label(row.tag, style::tag_font(), {left, middle}, HorizontalAnchor::left,
                               VerticalAnchor::middle, row.color, layer::TABLE_TAG,
                               keys::table_heading(grid.key, row.tag)));
      for (std::size_t c = 0; c < grid.columns.size(); ++c) {
        if (!row.cells[c]) continue;
        const bool right = grid.columns[c].right_aligned;
        add(canvas, canvas.label(row.cells[c]->text, style::value_font(),
                                 {right ? spans[c].second : spans[c].first, middle},
                                 right ? HorizontalAnchor::right : HorizontalAnchor::left,
                                 VerticalAnchor::middle, style::TEXT, layer::TABLE_VALUE,
                                 row.cells[c]->key));
      }
    }
  }
  return frame;
}

// The column a value stands in: the condenser pressure, in its own unit, with the pressures.
Quantity column_quantity(Quantity quantity) {
  return quantity == Quantity::condenser_pressure ? Quantity::pressure : quantity;
}

Grid state_grid(std::vector<StateTableRow> states, Units units) {
  std::stable_sort(states.begin(), states.end(),
                   [](const StateTableRow& a, const StateTableRow& b) {
                     return tag_reads_before(a.tag, b.tag);
                   });
  const Quantity order[] = {Quantity::flow, Quantity::pressure, Quantity::temperature,
                            Quantity::enthalpy, Quantity::quality};
  Grid grid;
  grid.title = "State points";
  grid.key = std::string(keys::STATE_TABLE);
  grid.tag_heading = "Tag";
  std::vector<Quantity> shown;
  for (const Quantity quantity : order) {
    const bool any = std::any_of(states.begin(), states.end(), [&](const StateTableRow& row) {
      return std::any_of(row.values.begin(), row.values.end(), [&](const StateValueLine& line) {
        return column_quantity(line.quantity) == quantity;
      });
    });
    if (!any) continue;
    shown.push_back(quantity);
    grid.columns.push_back({std::string(quantity_symbol(quantity)), true,
                            std::string(unit_name(quantity, units)), true,
                            std::string(keys::quantity_word(quantity))});
  }
  for (const StateTableRow& state : states) {
    GridRow row{state.tag, state.color, std::vector<std::optional<GridCell>>(shown.size())};
    for (const StateValueLine& line : state.values) {
      const auto at = std::find(shown.begin(), shown.end(), column_quantity(line.quantity));
      std::string text = display_text(line.quantity, line.value, units);
      // The condenser pressure is in other units than the column's: it says which.
      if (line.quantity == Quantity::condenser_pressure) {
        text.append(" ").append(unit_name(line.quantity, units));
      }
      row.cells[static_cast<std::size_t>(at - shown.begin())] = GridCell{
          std::move(text), keys::value(state.key.empty() ? state.tag : state.key, line.quantity)};
    }
    grid.rows.push_back(std::move(row));
  }
  return grid;
}

std::string difference_cell(double value, Units units) {
  return display_text(Quantity::temperature_difference, value, units);
}

Grid heater_grid(const std::vector<HeaterTableRow>& heaters, Units units) {
  Grid grid;
  grid.title = "Heaters";
  grid.key = std::string(keys::HEATER_TABLE);
  grid.tag_heading = "No.";
  const std::string unit(unit_name(Quantity::temperature_difference, units));
  grid.columns = {{"Heater", false, "", false, "name"},
                  {"TTD", false, unit, true, "ttd"},
                  {"DCA", false, unit, true, "dca"},
                  {"Note", false, "", false, "note"}};
  for (const HeaterTableRow& heater : heaters) {
    const std::string key = "heater." + std::to_string(heater.number);
    GridRow row{std::to_string(heater.number), style::OUTLINE,
                std::vector<std::optional<GridCell>>(grid.columns.size())};
    row.cells[0] = GridCell{heater.name, key + ".name"};
    if (heater.ttd) {
      row.cells[1] =
          GridCell{difference_cell(*heater.ttd, units), keys::terminal_difference(heater.number)};
    }
    if (heater.dca) {
      row.cells[2] =
          GridCell{difference_cell(*heater.dca, units), keys::drain_approach(heater.number)};
    }
    if (!heater.note.empty()) row.cells[3] = GridCell{heater.note, heater.note_key};
    grid.rows.push_back(std::move(row));
  }
  return grid;
}

Grid section_grid(const std::vector<SectionTableRow>& sections, Units units) {
  Grid grid;
  grid.title = "Section powers not in the casings";
  grid.key = "section_table";
  grid.tag_heading = "No.";
  grid.columns = {{"Expansion", false, "", false, "name"},
                  {"Power", false, std::string(unit_name(Quantity::power, units)), true, "power"}};
  for (const SectionTableRow& section : sections) {
    GridRow row{section.number, style::OUTLINE,
                std::vector<std::optional<GridCell>>(grid.columns.size())};
    row.cells[0] = GridCell{section.name, section.key + ".name"};
    row.cells[1] = GridCell{display_text(Quantity::power, section.power, units), section.key};
    grid.rows.push_back(std::move(row));
  }
  return grid;
}

// A tag split into its letters and its number: "DP10" is ("DP", 10), "25" is ("", 25).
std::pair<std::string_view, long> tag_parts(std::string_view tag) {
  std::size_t digits = tag.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(tag[digits - 1]))) --digits;
  const std::string_view number = tag.substr(digits);
  return {tag.substr(0, digits), number.empty() ? -1 : std::stol(std::string(number))};
}

// The tables measured at one spacing: the state table, the heater and section tables, the gap
// between tables and the side tables' block stacked and in a row.
struct MeasuredTables {
  GridMetrics states;
  std::vector<GridMetrics> side;
  double gap = 0;
  SideBlock stacked;
  SideBlock in_row;
};

MeasuredTables measure_tables(const DiagramCanvas& canvas, const Grid& states,
                              const std::vector<Grid>& side, const TableSpacing& spacing) {
  MeasuredTables measured;
  measured.states = measure_grid(canvas, states, spacing);
  measured.gap = spacing.table_gap * measured.states.em;
  const double gap = measured.gap;
  measured.stacked = {0, side.empty() ? 0 : -gap};
  measured.in_row = {side.empty() ? 0 : -gap, 0};
  for (const Grid& grid : side) {
    const GridMetrics metrics = measure_grid(canvas, grid, spacing);
    const double width = frame_width(metrics, 1);
    const double height = frame_height(metrics, grid.rows.size());
    measured.stacked = {std::max(measured.stacked.width, width),
                        measured.stacked.height + gap + height};
    measured.in_row = {measured.in_row.width + gap + width,
                       std::max(measured.in_row.height, height)};
    measured.side.push_back(metrics);
  }
  return measured;
}

// The tables under the footer from `at` as `arrangement` has them; returns the box they take.
Box draw_under_footer(DiagramCanvas& canvas, const Grid& states, const std::vector<Grid>& side,
                      const MeasuredTables& measured, const Arrangement& arrangement, Point at) {
  Box taken = draw_grid(canvas, states, measured.states, at, arrangement.groups);
  Point next = arrangement.side_beside ? Point{taken.right + measured.gap, at.y}
                                       : Point{at.x, taken.bottom + measured.gap};
  for (std::size_t i = 0; i < side.size(); ++i) {
    const Box frame = draw_grid(canvas, side[i], measured.side[i], next, 1);
    taken = {std::min(taken.left, frame.left), std::min(taken.top, frame.top),
             std::max(taken.right, frame.right), std::max(taken.bottom, frame.bottom)};
    if (arrangement.side_in_row) {
      next.x = frame.right + measured.gap;
    } else {
      next.y = frame.bottom + measured.gap;
    }
  }
  return taken;
}

}  // namespace

bool tag_reads_before(const std::string& a, const std::string& b) {
  return tag_parts(a) < tag_parts(b);
}

drawing::Box draw_value_tables(DiagramCanvas& canvas, const CyclePlan& plan, TablePlace place,
                               double top, double footer_bottom, std::vector<StateTableRow> states,
                               const std::vector<HeaterTableRow>& heaters,
                               const std::vector<SectionTableRow>& sections) {
  const Box& footer = plan.footer;
  const Grid state_table = state_grid(std::move(states), canvas.units);
  // The heater and section tables, one group each, stacked beside or under the state table.
  std::vector<Grid> side_grids;
  for (Grid grid : {heater_grid(heaters, canvas.units), section_grid(sections, canvas.units)}) {
    if (!grid.rows.empty()) side_grids.push_back(std::move(grid));
  }
  MeasuredTables tables = measure_tables(canvas, state_table, side_grids, OWN_SPACING);
  const bool with_states = !state_table.rows.empty();
  const double left = place == TablePlace::under_footer ? footer.left : footer.right + tables.gap;
  if (place == TablePlace::under_footer) top = footer_bottom + tables.gap;
  if (place == TablePlace::under_footer && canvas.sheet_width > 0 && canvas.sheet_height > 0 &&
      with_states) {
    const PageSoFar page{canvas.scene.width, drawing::content_box(canvas.scene), footer.left,
                         footer.top, drawing::smallest_text_size(canvas.scene)};
    const auto arranged = [&](const MeasuredTables& measured) {
      return best_on_sheet(measured.states, state_table.rows.size(), measured.stacked,
                           measured.in_row, measured.gap, page, {left, top}, canvas.sheet_width,
                           canvas.sheet_height);
    };
    Arrangement best = arranged(tables);
    // Set closer where that makes the sheet legible at markedly smaller text (or at all).
    MeasuredTables close = measure_tables(canvas, state_table, side_grids, CLOSE_SPACING);
    const Arrangement close_best = arranged(close);
    constexpr double MARKEDLY = 1.25;
    if (close_best.text && (!best.text || *best.text > MARKEDLY * *close_best.text)) {
      tables = std::move(close);
      best = close_best;
    }
    return draw_under_footer(canvas, state_table, side_grids, tables, best, {left, top});
  }
  const GridMetrics& state_metrics = tables.states;
  const double gap = tables.gap;
  const SideBlock& stacked = tables.stacked;
  std::vector<std::pair<Grid, GridMetrics>> side;
  for (std::size_t i = 0; i < side_grids.size(); ++i) {
    side.emplace_back(side_grids[i], tables.side[i]);
  }
  const double side_width = stacked.width;
  const double side_height = stacked.height;
  Box taken{left, top, left, top};
  const auto grow = [&](const Box& frame) {
    taken = {std::min(taken.left, frame.left), std::min(taken.top, frame.top),
             std::max(taken.right, frame.right), std::max(taken.bottom, frame.bottom)};
  };
  const auto draw_side = [&](Point at) {
    for (const auto& [grid, metrics] : side) {
      const Box frame = draw_grid(canvas, grid, metrics, at, 1);
      grow(frame);
      at.y = frame.bottom + gap;
    }
  };
  if (place == TablePlace::under_footer) {
    double room = std::max(footer.width(), canvas.table_width);
    // The side tables beside the state table when one group of states fits beside them.
    const bool beside = !side.empty() && frame_width(state_metrics, 1) + gap + side_width <= room;
    if (beside) room -= gap + side_width;
    if (with_states) {
      taken = draw_grid(canvas, state_table, state_metrics, {left, top},
                        groups_in_width(state_metrics, state_table, room));
    }
    draw_side(!with_states ? Point{left, top}
              : beside     ? Point{taken.right + gap, top}
                           : Point{left, taken.bottom + gap});
    return taken;
  }
  // Beside the drawing: the side tables under the state table when both fit its height.
  const double room = std::max(footer.bottom, footer_bottom) - top;
  const bool under =
      with_states && !side.empty() &&
      frame_height(state_metrics, state_table.rows.size()) + gap + side_height <= room;
  if (with_states) {
    taken = draw_grid(
        canvas, state_table, state_metrics, {left, top},
        groups_in_height(state_metrics, state_table, under ? room - gap - side_height : room));
  }
  draw_side(!with_states ? Point{left, top}
            : under      ? Point{left, taken.bottom + gap}
                         : Point{taken.right + gap, top});
  return taken;
}

}  // namespace heatbal::diagram
