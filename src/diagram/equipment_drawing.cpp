/*
 * Turns a laid-out cycle plan into shapes and labels on a DiagramCanvas. Positions come from the
 * plan, while canvas.space keeps a shared record of occupied ground: bodies, arrowheads and pipe
 * routes are entered as they are drawn, and the label searches ask it for free places. A search
 * sees just what was entered before it, so the order of calls decides where names, notes and
 * powers land. Turbine powers take two passes, place_turbine_powers choosing and reserving their
 * places and write_turbine_powers putting them on the canvas. Text sizes are measured rather than
 * assumed, because a compact canvas needs other layouts for the same equipment.
 */
#include "diagram/equipment_drawing.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_style.hpp"
#include "diagram/display_values.hpp"
#include "diagram/state_labels.hpp"
#include "drawing/scene_geometry.hpp"

namespace heatbal::diagram {

namespace {

using drawing::Box;
using drawing::Ellipse;
using drawing::HorizontalAnchor;
using drawing::Point;
using drawing::Polygon;
using drawing::Polyline;
using drawing::Rectangle;
using drawing::Stroke;
using drawing::VerticalAnchor;

Stroke outline() {
  return {style::OUTLINE, style::OUTLINE_WIDTH, {}};
}

Stroke detail(std::vector<double> dash = {}) {
  return {style::DETAIL, style::DETAIL_WIDTH, std::move(dash)};
}

// The box is passed beside the geometry because the shape may be an ellipse or a polygon. It has
// to enclose the shape, since it is what later label searches are kept away from.
void add_body(DiagramCanvas& canvas, drawing::Geometry geometry, const Box& box, std::string key) {
  canvas.add_shape(std::move(geometry), outline(), style::EQUIPMENT_FILL, layer::EQUIPMENT,
                   std::move(key));
  // Half the line width is added because the outline is centred on the shape's edge and so reaches
  // that far outside it.
  canvas.space.block(drawing::inflated(box, style::OUTLINE_WIDTH / 2));
}

// Writes the text where it is told, with no test of fit or overlap. Where the text may outgrow its
// body, add_name_in_or_by is the one that looks for another place.
void add_name(DiagramCanvas& canvas, std::string text, Point center, std::string key,
              const drawing::Font& font = style::equipment_font()) {
  canvas.add_label(canvas.label(std::move(text), font, center, HorizontalAnchor::center,
                                VerticalAnchor::middle, style::OUTLINE, layer::EQUIPMENT_NAME,
                                std::move(key)));
}

// A coil drawn as a zigzag from `from` to `to` (horizontal), `amplitude` either side.
void add_coil(DiagramCanvas& canvas, double from_x, double to_x, double y, double amplitude,
              std::string key) {
  // Horizontal distance between neighbouring peaks, which alternate above and below the axis.
  constexpr double PITCH = 8;
  std::vector<Point> points = {{from_x, y}};
  int turn = 0;
  // Peaks start half a pitch in and stop before the last half pitch. From 0 to 40 they fall at 4,
  // 12, 20 and 28, the first one upwards because y grows downwards, and the line then runs
  // straight to 40. A span of 8 or less gets no peak and becomes a plain line.
  for (double x = from_x + PITCH / 2; x < to_x - PITCH / 2; x += PITCH, ++turn) {
    points.push_back({x, y + (turn % 2 == 0 ? -amplitude : amplitude)});
  }
  points.push_back({to_x, y});
  canvas.add_shape(Polyline{points}, detail(), std::nullopt, layer::EQUIPMENT_DETAIL,
                   std::move(key));
}

// Returns the first pipe with this key, or null when the plan has none, which draw_boiler takes as
// a sign to leave the reheater out. The pointer refers into plan.pipes and holds while that vector
// is unchanged.
const Pipe* find_pipe(const CyclePlan& plan, std::string_view key) {
  for (const Pipe& pipe : plan.pipes) {
    if (pipe.key == key) return &pipe;
  }
  return nullptr;
}

// Coil levels are read from the ends of the pipe routes, so each coil meets its pipe at the boiler
// wall. This needs a non-empty plan.pipes whose first entry is the main steam pipe, with its route
// starting at the boiler.
void draw_boiler(DiagramCanvas& canvas, const CyclePlan& plan) {
  const Box& boiler = plan.boiler;
  add_body(canvas, Rectangle{boiler, 3}, boiler, "boiler");
  const double center_x = boiler.center().x;
  // Superheater at the main steam outlet, economiser at the feedwater inlet.
  const double main_steam_y = plan.pipes.front().route.front().y;
  add_coil(canvas, boiler.left + 24, boiler.right, main_steam_y, 7, "superheater");
  for (const Pipe& pipe : plan.pipes) {
    // An exact comparison of doubles: a feedwater route is recognised when its last x is the very
    // value of boiler.right. A route ending a rounding error away would get no economiser coil.
    if (pipe.route.back().x == boiler.right && pipe.medium == Medium::water) {
      add_coil(canvas, boiler.left + 24, boiler.right, pipe.route.back().y, 7, "economizer");
    }
  }
  add_name(canvas, "BOILER", {center_x, boiler.center().y}, "boiler");
  const Pipe* cold_reheat = find_pipe(plan, "cold_reheat");
  const Pipe* hot_reheat = find_pipe(plan, "hot_reheat");
  // The box and both pipes are needed, because the coil takes its inlet level from one pipe and
  // its outlet level from the other. If one is absent the whole reheater is skipped.
  if (plan.reheater && cold_reheat && hot_reheat) {
    // The cold reheat steam enters a coil that returns as the hot reheat outlet.
    const Box& reheater = *plan.reheater;
    canvas.add_shape(Rectangle{reheater, 2}, detail({3, 2}), style::PAPER, layer::EQUIPMENT_DETAIL,
                     "reheater");
    // Cold reheat flows into the boiler, so its route ends here; hot reheat flows out, so its
    // route begins here. Hence back() for one and front() for the other.
    const double inlet_y = cold_reheat->route.back().y;
    const double outlet_y = hot_reheat->route.front().y;
    const double turn_x = reheater.left + 14;
    add_coil(canvas, turn_x, boiler.right, inlet_y, 5, "reheater.coil");
    // The plain return leg: from the inner end of the zigzag along turn_x to the outlet level,
    // then back to the boiler wall. It shares the zigzag's key, so both count as one coil.
    canvas.add_shape(Polyline{{{turn_x, inlet_y}, {turn_x, outlet_y}, {boiler.right, outlet_y}}},
                     detail(), std::nullopt, layer::EQUIPMENT_DETAIL, "reheater.coil");
    const drawing::Font font = style::font(7.5, drawing::FontWeight::bold);
    // The vertical leg takes the first 14 units of the box, so the middle of what remains lies 7
    // to the right of the box's centre.
    drawing::Label name =
        canvas.label("REHEATER", font, {reheater.center().x + 7, (inlet_y + outlet_y) / 2},
                     HorizontalAnchor::center, VerticalAnchor::middle, style::OUTLINE,
                     layer::EQUIPMENT_NAME, "reheater");
    // Between the coil's legs; text grown past them stands over the boiler instead.
    const double coil_side = inlet_y < outlet_y ? inlet_y + 6 : inlet_y - 6;
    // The 6 is the zigzag's amplitude of 5 plus 1 of clearance, on the side facing the outlet. Min
    // and max make it work either way up: inlet 100 and outlet 130 give a room from 106 to 129,
    // inlet 130 and outlet 100 give one from 101 to 124.
    const Box room{turn_x + 1, std::min(coil_side, outlet_y + 1), reheater.right - 1,
                   std::max(coil_side, outlet_y - 1)};
    if (!drawing::contains(room, name.box)) {
      // The height is taken first because the label it comes from is about to be replaced. Half of
      // it puts the lower edge of the new label 4 above the boiler.
      const double height = name.box.height();
      name = canvas.label("REHEATER", font, {center_x, boiler.top - 4 - height / 2},
                          HorizontalAnchor::center, VerticalAnchor::middle, style::OUTLINE,
                          layer::EQUIPMENT_NAME, "reheater");
    }
    canvas.add_label(std::move(name));
  }
}

// Corners in order around the casing, starting at the top of the inlet. The heights are asked for
// at each end, so a casing that widens along the shaft comes out as a trapezium.
Polygon casing_outline(const TurbineCasing& casing) {
  return Polygon{{{casing.inlet_x, casing.top_at(casing.inlet_x)},
                  {casing.outlet_x, casing.top_at(casing.outlet_x)},
                  {casing.outlet_x, casing.bottom_at(casing.outlet_x)},
                  {casing.inlet_x, casing.bottom_at(casing.inlet_x)}}};
}

void draw_turbine(DiagramCanvas& canvas, const CyclePlan& plan) {
  for (int line = 0; line < 2; ++line) {
    const TurbineCasing& casing = plan.turbine[line];
    const Polygon polygon = casing_outline(casing);
    canvas.add_shape(polygon, outline(), style::EQUIPMENT_FILL, layer::EQUIPMENT,
                     line == 0 ? "turbine.first_line" : "turbine.second_line");
    const double grow = style::OUTLINE_WIDTH / 2;
    // Blocked as a polygon instead of a bounding box, so the ground beside the narrow end of a
    // tapering casing stays open. The power labels and captions look for places close to that
    // sloping edge.
    canvas.space.block_polygon({{casing.inlet_x - grow, casing.top_at(casing.inlet_x) - grow},
                                {casing.outlet_x + grow, casing.top_at(casing.outlet_x) - grow},
                                {casing.outlet_x + grow, casing.bottom_at(casing.outlet_x) + grow},
                                {casing.inlet_x - grow, casing.bottom_at(casing.inlet_x) + grow}});
    // Dashed lines between the sections, ending 2 short of the casing at top and bottom so that
    // they do not touch its outline.
    for (const double x : plan.section_boundaries[line]) {
      canvas.add_shape(Polyline{{{x, casing.top_at(x) + 2}, {x, casing.bottom_at(x) - 2}}},
                       detail({2, 2}), std::nullopt, layer::EQUIPMENT_DETAIL, "section_boundary");
    }
  }
  // The shaft between the casings and on to the generator.
  const Stroke shaft{style::DETAIL, 2.2, {10, 3, 2, 3}};
  const TurbineCasing& first = plan.turbine[0];
  const TurbineCasing& second = plan.turbine[1];
  canvas.add_shape(Polyline{{{first.outlet_x, first.shaft_y}, {second.inlet_x, second.shaft_y}}},
                   shaft, std::nullopt, layer::EQUIPMENT_DETAIL, "shaft");
  canvas.add_shape(
      Polyline{{{second.outlet_x, second.shaft_y},
                {plan.generator_center.x - plan.generator_radius, plan.generator_center.y}}},
      shaft, std::nullopt, layer::EQUIPMENT_DETAIL, "shaft");
  // The stretch of shaft between the casings is entered like a pipe, to be seen by the label
  // searches. Its index is one past the last real pipe, as draw_pipes numbers those from 0, so the
  // two cannot collide.
  canvas.space.add_pipe(plan.pipes.size(),
                        {{first.outlet_x, first.shaft_y}, {second.inlet_x, second.shaft_y}});
}

void draw_generator(DiagramCanvas& canvas, const CyclePlan& plan) {
  const Point center = plan.generator_center;
  const double r = plan.generator_radius;
  add_body(canvas, Ellipse{center, r, r}, {center.x - r, center.y - r, center.x + r, center.y + r},
           "generator");
  // The name just below the centre, where the circle is widest, so that it fits at any size.
  const drawing::Font name_font = style::font(6.5, drawing::FontWeight::bold);
  // A compact canvas puts the full name above the circle and leaves the letter alone at the
  // centre; otherwise both stand inside, one under the other.
  if (canvas.compact) {
    // Grown text does not fit the circle: the name over it, the letter inside.
    add_name(canvas, "G", center, "generator", style::font(16, drawing::FontWeight::bold));
    const drawing::TextExtent name = canvas.measure("GENERATOR", name_font);
    // Clear of the turbine's exhaust end where the grown name is wider than the circle.
    const double clear_x = plan.turbine[1].outlet_x + 4 + name.width / 2;
    // With the exhaust end at 500 and a name 80 wide, clear_x is 544, which puts the left edge of
    // the name at 504. A circle centred at 530 therefore has its name shifted right by 14, while
    // one centred beyond 544 keeps it straight above.
    add_name(canvas, "GENERATOR", {std::max(center.x, clear_x), center.y - r - 4 - name.height / 2},
             "generator", name_font);
    return;
  }
  add_name(canvas, "G", {center.x, center.y - 12}, "generator",
           style::font(16, drawing::FontWeight::bold));
  add_name(canvas, "GENERATOR", {center.x, center.y + 7}, "generator", name_font);
}

// A closed heater's TTD and DCA, each a line under its name inside the shell.
std::vector<std::pair<std::string, std::string>> heater_differences(const HeaterValues& values,
                                                                    int k, Units units) {
  // Builds name, value and unit in the canvas's units, so that draw_heaters and heater_text_fits
  // work with identical text.
  const auto difference = [&](const char* name, double value) {
    return std::string(name) + " " + display_text(Quantity::temperature_difference, value, units) +
           " " + std::string(unit_name(Quantity::temperature_difference, units));
  };
  // Holds none, one or two entries, each a text with the key its label will carry. A missing value
  // leaves no gap, and TTD comes before DCA when both are present.
  std::vector<std::pair<std::string, std::string>> lines;
  if (values.terminal_difference) {
    lines.push_back({difference("TTD", *values.terminal_difference), keys::terminal_difference(k)});
  }
  if (values.drain_approach) {
    lines.push_back({difference("DCA", *values.drain_approach), keys::drain_approach(k)});
  }
  return lines;
}

// The room a shell leaves its text.
constexpr double SHELL_TEXT_MARGIN = 3;

// The heater's name where it fits the shell at the canvas's text sizes, else its number.
std::string shell_name(const DiagramCanvas& canvas, const Box& shell, int k) {
  const std::string name = "HEATER " + std::to_string(k);
  // The margin is taken off both sides, so a shell 60 wide offers 54. Width alone decides here;
  // the bare number is returned without being measured.
  const double room = shell.width() - 2 * SHELL_TEXT_MARGIN;
  return canvas.measure(name, style::equipment_font()).width <= room ? name : std::to_string(k);
}

// Heater numbers start at 1 and serve as indices into the plan and the input, HEATERS included.
// Number 3 is the open heater, with a column and no temperature differences; the others are closed
// shells. With values_in_table set, a shell carries just its name or number.
void draw_heaters(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input,
                  bool values_in_table) {
  for (int k = 1; k <= HEATERS; ++k) {
    if (!plan.heater[k]) continue;
    const Box& shell = *plan.heater[k];
    const std::string key = "heater." + std::to_string(k);
    if (k == 3) {
      add_body(canvas, Rectangle{shell, 14}, shell, key);
      if (plan.deaerator_column) {
        const Box& column = *plan.deaerator_column;
        add_body(canvas, Rectangle{column, 4}, column, "heater.3.column");
        // Spray trays in the column.
        for (int tray = 1; tray <= 2; ++tray) {
          // The two trays divide the column into thirds: a column 30 high has them 10 and 20 below
          // its top.
          const double y = column.top + column.height() * tray / 3;
          canvas.add_shape(Polyline{{{column.left + 8, y}, {column.right - 8, y}}}, detail({3, 2}),
                           std::nullopt, layer::EQUIPMENT_DETAIL, "heater.3.tray");
        }
      }
      const drawing::Font open_font =
          style::font(7.5, drawing::FontWeight::normal, drawing::FontStyle::italic);
      double name_offset = 6;
      double open_offset = 8;
      if (canvas.compact) {
        // The two lines as one block about the shell's centre, at their grown sizes.
        const double name_height = canvas.measure("HEATER 3", style::equipment_font()).height;
        const double open_height = canvas.measure("open", open_font).height;
        // Each line is offset by half the height of the other one, which centres the pair. With a
        // name 12 high and "open" 8 high, the name sits 4 above the centre and spans -10 to 2,
        // while "open" sits 6 below and spans 2 to 10.
        name_offset = open_height / 2;
        open_offset = name_height / 2;
      }
      // The word "open" is dropped along with the offsets worked out above, since a single line
      // can stand at the centre.
      if (values_in_table) {
        add_name(canvas, shell_name(canvas, shell, k), shell.center(), key);
        continue;
      }
      add_name(canvas, "HEATER 3", {shell.center().x, shell.center().y - name_offset}, key);
      add_name(canvas, "open", {shell.center().x, shell.center().y + open_offset}, key, open_font);
    } else {
      // On a small sheet the taller shell keeps small rounded corners, leaving its text room.
      constexpr double COMPACT_CORNER = 14;
      // A radius of half the height makes the ends of the shell full semicircles. That costs room
      // in the corners, hence the fixed smaller radius on a compact canvas.
      add_body(canvas, Rectangle{shell, canvas.compact ? COMPACT_CORNER : shell.height() / 2},
               shell, key);
      if (values_in_table) {
        add_name(canvas, shell_name(canvas, shell, k), shell.center(), key);
        continue;
      }
      const auto differences = heater_differences(input.heater[k], k, canvas.units);
      const double line_height = canvas.measure("Hg", style::caption_font()).height;
      // The name and the lines as one block about the shell's centre.
      const double name_height = canvas.measure("HEATER", style::equipment_font()).height;
      const double block = name_height + line_height * static_cast<double>(differences.size());
      double y = shell.center().y - block / 2 + name_height / 2;
      add_name(canvas, "HEATER " + std::to_string(k), {shell.center().x, y}, key);
      // From the middle of the name to the middle of the first line is half of each height; after
      // that the step is a full line height.
      y += (name_height + line_height) / 2;
      for (const auto& [text, line_key] : differences) {
        canvas.add_label(canvas.label(text, style::caption_font(), {shell.center().x, y},
                                      HorizontalAnchor::center, VerticalAnchor::middle,
                                      style::OUTLINE, layer::EQUIPMENT_NAME, line_key));
        y += line_height;
      }
    }
  }
}

// The tubes, water level and name share a fixed vertical budget with the note that
// write_condensate_makeup adds. Moving the water level here means moving that note too, because
// its offsets from the shell's bottom are written separately.
void draw_condenser(DiagramCanvas& canvas, const CyclePlan& plan) {
  const Box& shell = plan.condenser;
  add_body(canvas, Rectangle{shell, 6}, shell, "condenser");
  if (canvas.compact) {
    // Two rows of tubes, leaving the name and the make-up note room to grow under them.
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 7; ++column) {
        // Columns run from 40 to 160 right of the shell's left edge, rows lie 20 and 34 below its
        // top.
        const Point center{shell.left + 40 + column * 20.0, shell.top + 20 + row * 14.0};
        canvas.add_shape(Ellipse{center, 3.2, 3.2}, detail(), std::nullopt, layer::EQUIPMENT_DETAIL,
                         "condenser.tube");
      }
    }
    const double water_level = shell.bottom - 6;
    canvas.add_shape(Polyline{{{shell.left + 4, water_level}, {shell.right - 4, water_level}}},
                     detail({4, 3}), std::nullopt, layer::EQUIPMENT_DETAIL, "condenser.hotwell");
    const double name_height = canvas.measure("CONDENSER", style::equipment_font()).height;
    // The upper edge of the name is set 44 below the shell's top. The lower tubes end at 34 + 3.2
    // = 37.2, so about 7 stays clear. A name too large for the shell is moved beside it if there
    // is a free place.
    add_name_in_or_by(canvas, "CONDENSER", {shell.center().x, shell.top + 44 + name_height / 2},
                      shell, "condenser", style::equipment_font(), plan.footer.top);
    return;
  }
  // Tube bundle and the hotwell's water level.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 7; ++column) {
      const Point center{shell.left + 40 + column * 20.0, shell.top + 28 + row * 16.0};
      canvas.add_shape(Ellipse{center, 3.2, 3.2}, detail(), std::nullopt, layer::EQUIPMENT_DETAIL,
                       "condenser.tube");
    }
  }
  // Leaves a hotwell 22 high, whose middle, 11 above the bottom, is where the one-line make-up
  // note is written.
  const double water_level = shell.bottom - 22;
  canvas.add_shape(Polyline{{{shell.left + 4, water_level}, {shell.right - 4, water_level}}},
                   detail({4, 3}), std::nullopt, layer::EQUIPMENT_DETAIL, "condenser.hotwell");
  add_name(canvas, "CONDENSER", {shell.center().x, water_level - 20}, "condenser");
}

// The make-up water the model adds to the condensate, written in the hotwell.
void write_condensate_makeup(DiagramCanvas& canvas, const CyclePlan& plan,
                             const DiagramInput& input) {
  // Tests for the presence of a value, not its size, so a make-up flow of zero is still written.
  if (!input.condensate_makeup) return;
  const Box& shell = plan.condenser;
  const std::string text = "make-up water " +
                           display_text(Quantity::flow, *input.condensate_makeup, canvas.units) +
                           " " + std::string(unit_name(Quantity::flow, canvas.units));
  if (canvas.compact) {
    // Two lines between the name and the water level.
    const double line_height = canvas.measure("Hg", style::caption_font()).height;
    double y = shell.bottom - 10 - line_height * 1.5;
    // The line with the number keeps the key used by the one-line form, so the value has the same
    // key in both layouts; the words above it get a key of their own.
    for (const auto& [line, key] :
         {std::pair{std::string("make-up water"), std::string("condensate_makeup.name")},
          std::pair{display_text(Quantity::flow, *input.condensate_makeup, canvas.units) + " " +
                        std::string(unit_name(Quantity::flow, canvas.units)),
                    std::string("condensate_makeup")}}) {
      canvas.add_label(canvas.label(line, style::caption_font(), {shell.center().x, y},
                                    HorizontalAnchor::center, VerticalAnchor::middle,
                                    style::OUTLINE, layer::EQUIPMENT_NAME, key));
      y += line_height;
    }
    return;
  }
  canvas.add_label(canvas.label(text, style::caption_font(), {shell.center().x, shell.bottom - 11},
                                HorizontalAnchor::center, VerticalAnchor::middle, style::OUTLINE,
                                layer::EQUIPMENT_NAME, "condensate_makeup"));
}

void draw_flash_tank(DiagramCanvas& canvas, const CyclePlan& plan) {
  if (!plan.flash_tank) return;
  const Box& tank = *plan.flash_tank;
  // Half the width as corner radius gives an upright tank rounded ends.
  add_body(canvas, Rectangle{tank, tank.width() / 2}, tank, "flash_tank");
  add_name_in_or_by(canvas, "FT", tank.center(), tank, "flash_tank",
                    style::font(7.5, drawing::FontWeight::bold), plan.footer.top);
}

void draw_valve(DiagramCanvas& canvas, const CyclePlan& plan) {
  const Point c = plan.valve;
  constexpr double HALF_WIDTH = 9;
  constexpr double HALF_HEIGHT = 6.5;
  // Two triangles meeting tip to tip at the valve's point form the usual valve symbol, 18 wide and
  // 13 high. Each blocks its own half, and both carry the same key.
  add_body(canvas,
           Polygon{{{c.x - HALF_WIDTH, c.y - HALF_HEIGHT},
                    {c.x, c.y},
                    {c.x - HALF_WIDTH, c.y + HALF_HEIGHT}}},
           {c.x - HALF_WIDTH, c.y - HALF_HEIGHT, c.x, c.y + HALF_HEIGHT}, "valve");
  add_body(canvas,
           Polygon{{{c.x + HALF_WIDTH, c.y - HALF_HEIGHT},
                    {c.x, c.y},
                    {c.x + HALF_WIDTH, c.y + HALF_HEIGHT}}},
           {c.x, c.y - HALF_HEIGHT, c.x + HALF_WIDTH, c.y + HALF_HEIGHT}, "valve");
}

std::string_view pipe_layer(Medium medium) {
  // There is no default case, so a compiler that warns of unhandled enumerators can point here
  // when a medium is added. The return after the switch covers values outside the enumeration.
  switch (medium) {
    case Medium::steam:
      return layer::STEAM_PIPE;
    case Medium::water:
      return layer::WATER_PIPE;
    case Medium::drain:
      return layer::DRAIN_PIPE;
  }
  return layer::STEAM_PIPE;
}

// Text of a power with its unit.
std::string power_text(double kilowatts, Units units) {
  return display_text(Quantity::power, kilowatts, units) + " " +
         std::string(unit_name(Quantity::power, units));
}

// Adds the label at the first free position of `positions`; none when all are taken.
bool add_at_first_free(DiagramCanvas& canvas, const std::string& text, const drawing::Font& font,
                       const std::vector<Point>& positions, HorizontalAnchor horizontal,
                       VerticalAnchor vertical, std::string key) {
  // The order of the positions is the order of preference. The label is built anew for each
  // because its box depends on the position, and the key is copied since a later try may need it.
  // On failure the canvas is left as it was.
  for (const Point& position : positions) {
    drawing::Label label = canvas.label(text, font, position, horizontal, vertical, style::OUTLINE,
                                        layer::CAPTION, key);
    if (canvas.space.is_free(label.box, std::nullopt, true, 3)) {
      canvas.add_label(std::move(label));
      return true;
    }
  }
  return false;
}

// The power of one section: in the casing over the section, in a smaller font if it must;
// when even that does not fit, in the nearest free place above or below the casing; with no
// free place there, none where it `may_leave_out`, else the nearest place.
std::optional<drawing::Label> section_power_label(const DiagramCanvas& canvas,
                                                  const TurbineCasing& casing,
                                                  const SectionSpan& span, const std::string& text,
                                                  bool may_leave_out) {
  constexpr double INSIDE_MARGIN = 4;
  constexpr double STEP = 4;
  const std::string key = keys::section_power(span.point);
  const double center_x = (span.from_x + span.to_x) / 2;
  // The height comes from the casing at from_x alone, so this rectangle lies within the casing as
  // long as the casing does not narrow towards to_x.
  const Box inside{span.from_x + INSIDE_MARGIN, casing.top_at(span.from_x) + INSIDE_MARGIN,
                   span.to_x - INSIDE_MARGIN, casing.bottom_at(span.from_x) - INSIDE_MARGIN};
  const auto at = [&](const drawing::Font& font, Point position) {
    return canvas.label(text, font, position, HorizontalAnchor::center, VerticalAnchor::middle,
                        style::OUTLINE, layer::SECTION_POWER, key);
  };
  // The largest size that fits wins. The test is against the section's own rectangle and not
  // against canvas.space, because draw_turbine has already blocked the whole casing there.
  for (const double size : {9.0, 8.0, 7.0, 6.0}) {
    drawing::Label label =
        at(style::font(size, drawing::FontWeight::bold), {center_x, casing.shaft_y});
    if (drawing::contains(inside, label.box)) return label;
  }
  const drawing::Font font = style::power_font();
  const double half_height = canvas.measure(text, font).height / 2;
  std::optional<drawing::Label> fallback;
  // Moves outwards from the middle of the section in steps of 4, up to 156 either way. At each
  // distance the left side comes before the right, and above before below; at distance 0 both
  // sides are the same spot.
  for (double offset = 0; offset < 160; offset += STEP) {
    for (const double x : {center_x - offset, center_x + offset}) {
      for (const double y :
           {casing.top_at(x) - half_height - 4, casing.bottom_at(x) + half_height + 4}) {
        drawing::Label label = at(font, {x, y});
        if (canvas.space.is_free(label.box, std::nullopt, true, 2)) return label;
        // Remembers the very first candidate, straight above the section. The loop runs at least
        // once, so a label exists whenever the search ends without a free place.
        if (!fallback) fallback = std::move(label);
      }
    }
  }
  if (may_leave_out) return std::nullopt;
  return fallback;
}

}  // namespace

// Tries the inside of the body, then eight places around it, and writes the name exactly once
// whatever the outcome. The result depends on what canvas.space holds at the time of the call.
void add_name_in_or_by(DiagramCanvas& canvas, const std::string& text, Point inside,
                       const Box& body, const std::string& key, const drawing::Font& font,
                       double footer_top) {
  const auto at = [&](Point center) {
    return canvas.label(text, font, center, HorizontalAnchor::center, VerticalAnchor::middle,
                        style::OUTLINE, layer::EQUIPMENT_NAME, key);
  };
  drawing::Label name = at(inside);
  // Shrinking the body by 1 keeps the text from touching the outline.
  if (drawing::contains(drawing::inflated(body, -1), drawing::covered_box(name))) {
    canvas.add_label(std::move(name));
    return;
  }
  constexpr double GAP = 4;
  const double half_width = name.box.width() / 2;
  const double half_height = name.box.height() / 2;
  const Point middle = body.center();
  // These are centres for the label, so half its size is added to the gap. With the body's right
  // edge at 100 and a name 40 wide the centre is at 124, and the text begins at 104.
  const double right = body.right + GAP + half_width;
  const double left = body.left - GAP - half_width;
  const double above = body.top - GAP - half_height;
  const double below = body.bottom + GAP + half_height;
  // The four sides come first, right before left and above before below, and the corners serve as
  // a last resort because they tie the name less clearly to its body.
  for (const Point beside : {Point{right, middle.y}, Point{left, middle.y}, Point{middle.x, above},
                             Point{middle.x, below}, Point{right, above}, Point{left, above},
                             Point{right, below}, Point{left, below}}) {
    drawing::Label placed = at(beside);
    const Box& area = canvas.space.usable_area();
    // The lower limit is the footer and not the page area, so that a name pushed below its body
    // cannot run into the footer.
    const bool on_page = placed.box.left >= area.left && placed.box.top >= area.top &&
                         placed.box.bottom <= footer_top - GAP;
    if (on_page && canvas.space.is_free(placed.box, std::nullopt, false, 2)) {
      canvas.add_label(std::move(placed));
      return;
    }
  }
  // No place around the body was free: the name goes inside even though it overruns, so that the
  // equipment does not stay unnamed.
  canvas.add_label(std::move(name));
}

// A note of several lines at the first of `anchors` where every line is free: each anchor is
// the point of the block's first line and how the block hangs from it.
struct NoteAnchor {
  // The y is the upper edge of the first line, with further lines below it. The x is the left
  // edge, centre or right edge of the text, as the horizontal anchor says.
  Point position;
  HorizontalAnchor horizontal;
};

// All or nothing: the labels are gathered first and reach the canvas once every line has passed,
// so half a note is never left behind. False means that no anchor had room and nothing was
// written.
bool add_note_at_first_free(DiagramCanvas& canvas, const std::vector<std::string>& lines,
                            const std::vector<NoteAnchor>& anchors, const std::string& key) {
  const double height = canvas.measure("Hg", style::caption_font()).height;
  for (const NoteAnchor& anchor : anchors) {
    std::vector<drawing::Label> block;
    bool free = true;
    // Stops at the first line that is not free, as the anchor is then lost anyway.
    for (std::size_t line = 0; line < lines.size() && free; ++line) {
      drawing::Label label =
          canvas.label(lines[line], style::caption_font(),
                       {anchor.position.x, anchor.position.y + static_cast<double>(line) * height},
                       anchor.horizontal, VerticalAnchor::top, style::OUTLINE, layer::CAPTION, key);
      free = canvas.space.is_free(label.box, std::nullopt, true, 3);
      block.push_back(std::move(label));
    }
    if (!free) continue;
    for (drawing::Label& label : block) canvas.add_label(std::move(label));
    return true;
  }
  return false;
}

// Both notes may be missing from the finished drawing: when no anchor has room, the note is left
// out instead of being written over something else.
void write_flow_notes(DiagramCanvas& canvas, const CyclePlan& plan) {
  // With the values in a table the legend says where the leak-off leaves the cycle.
  if (plan.leakoff_outlet && !canvas.state_table) {
    // Below the arrow's end, else beside it; in two lines where one does not fit.
    const Point end = *plan.leakoff_outlet;
    std::vector<NoteAnchor> anchors;
    // Goes down from 4 to 36 below the arrow's end in steps of 2, at each height trying centred,
    // then 16 to the right, then 16 to the left. A closer height is thus preferred to a better
    // centred one.
    for (double y = end.y + 4; y <= end.y + 36; y += 2) {
      for (const double dx : {0.0, 16.0, -16.0}) {
        anchors.push_back({{end.x + dx, y}, HorizontalAnchor::center});
      }
    }
    // Then climbs beside the arrow, from 12 to 69 above its end, with the text 8 away on the left
    // or the right.
    for (double y = end.y - 12; y >= end.y - 70; y -= 3) {
      anchors.push_back({{end.x - 8, y}, HorizontalAnchor::right});
      anchors.push_back({{end.x + 8, y}, HorizontalAnchor::left});
    }
    // The single line goes through the whole list before the two-line form is tried, so one line
    // far away is preferred to two lines close by.
    if (!add_note_at_first_free(canvas, {"leaves the cycle"}, anchors, "leakoff_outlet")) {
      add_note_at_first_free(canvas, {"leaves", "the cycle"}, anchors, "leakoff_outlet");
    }
  }
  if (plan.drains_join_feedwater) {
    // The model leads these drains into the feedwater without a pump; the drawing says so:
    // beside the junction, else below the drains that come to it.
    const Point join = *plan.drains_join_feedwater;
    std::vector<NoteAnchor> anchors;
    // To the right of the junction first, near and then further off, then to its left, and last
    // centred below it from 20 down to 140.
    for (const double dx : {8.0, 40.0}) {
      anchors.push_back({{join.x + dx, join.y + 14}, HorizontalAnchor::left});
    }
    anchors.push_back({{join.x - 8, join.y + 14}, HorizontalAnchor::right});
    for (double dy = 20; dy <= 140; dy += 4) {
      anchors.push_back({{join.x, join.y + dy}, HorizontalAnchor::center});
    }
    add_note_at_first_free(
        canvas,
        {"drains of heaters 1 and 2 join", "the feedwater here, unpumped,", "as the model has it"},
        anchors, "drains_join_feedwater");
  }
}

// Captions are helpful extras: the results of the searches are ignored, and a caption without a
// free place is simply missing.
void write_captions(DiagramCanvas& canvas, const CyclePlan& plan) {
  const char* names[] = {"HP TURBINE", "IP/LP TURBINE"};
  for (int line = 0; line < 2; ++line) {
    const TurbineCasing& casing = plan.turbine[line];
    std::vector<Point> positions;
    const double width =
        canvas.measure(names[line], style::font(7.5, drawing::FontWeight::bold)).width;
    // Slides the caption towards the outlet in steps of 6 while its right end stays within the
    // casing. A casing from 100 to 160 and a text 50 wide give starts at 100 and 106. A text wider
    // than the casing gives no positions, hence no caption.
    for (double x = casing.inlet_x; x + width < casing.outlet_x; x += 6) {
      // The height is taken under the right end of the text, which is the higher end where the
      // casing widens towards the outlet, so the slope does not cut into the caption.
      positions.push_back({x, casing.top_at(x + width) - 5});
    }
    add_at_first_free(canvas, names[line], style::font(7.5, drawing::FontWeight::bold), positions,
                      HorizontalAnchor::left, VerticalAnchor::bottom,
                      line == 0 ? "turbine.first_line" : "turbine.second_line");
  }
  if (plan.flash_tank) {
    const Box& tank = *plan.flash_tank;
    std::vector<Point> positions;
    // Tries heights down the right side of the tank, spelling out what the "FT" inside it stands
    // for.
    for (double y = tank.top; y <= tank.bottom; y += 4) positions.push_back({tank.right + 6, y});
    add_at_first_free(canvas, "blowdown flash tank", style::caption_font(), positions,
                      HorizontalAnchor::left, VerticalAnchor::middle, "flash_tank");
  }
}

void draw_pipes(DiagramCanvas& canvas, const CyclePlan& plan) {
  for (std::size_t i = 0; i < plan.pipes.size(); ++i) {
    const Pipe& pipe = plan.pipes[i];
    // A broader line in the paper colour along the same route leaves a gap in the lines this pipe
    // crosses, so that the crossing does not read as a junction.
    if (pipe.casing) {
      canvas.add_shape(Polyline{pipe.route}, Stroke{style::PAPER, style::CASING_WIDTH, {}},
                       std::nullopt, layer::PIPE_CASING, pipe.key);
    }
    Polyline line{pipe.route, pipe.arrow ? drawing::ArrowEnds::end : drawing::ArrowEnds::none,
                  style::ARROW_LENGTH, style::ARROW_WIDTH};
    Stroke stroke{medium_color(pipe.medium), style::PIPE_WIDTH, {}};
    if (pipe.dashed) stroke.dash = {style::LEAKOFF_DASH, style::LEAKOFF_DASH * 0.6};
    // Arrowheads are wider than the route entered for the pipe, so they are blocked separately.
    // This has to come before add_shape, which takes the line over by move.
    for (const Box& head : drawing::arrowhead_boxes(line)) canvas.space.block(head);
    canvas.space.add_pipe(i, pipe.route);
    canvas.add_shape(std::move(line), std::move(stroke), std::nullopt, pipe_layer(pipe.medium),
                     pipe.key);
  }
  for (const Point& junction : plan.junctions) {
    // A junction takes the colour of the pipe that branches there.
    drawing::Color color = style::STEAM;
    // Looks at pipes that start or end at the junction; one that merely passes through does not
    // match, which is how the branch gives the colour. The loop does not stop at a match, so the
    // last such pipe counts, and steam's colour stays if there is none.
    for (const Pipe& pipe : plan.pipes) {
      if (pipe.route.front() == junction || pipe.route.back() == junction) {
        color = medium_color(pipe.medium);
      }
    }
    canvas.add_shape(Ellipse{junction, 2.6, 2.6}, std::nullopt, color, layer::JUNCTION);
  }
}

// Measures the lines draw_heaters writes when the values are not in a table. The two have to
// change together, or this answer no longer matches what is drawn. One heater without room makes
// the result false, and a plan without heaters gives true.
bool heater_text_fits(const DiagramCanvas& canvas, const CyclePlan& plan,
                      const DiagramInput& input) {
  const double line_height = canvas.measure("Hg", style::caption_font()).height;
  const double name_height = canvas.measure("HEATER", style::equipment_font()).height;
  for (int k = 1; k <= HEATERS; ++k) {
    if (!plan.heater[k]) continue;
    // A negative inflation takes the margin off each side. A shell 36 high leaves 30, too little
    // for a name of 12 and two lines of 10; one 40 high leaves 34, enough for their 32.
    const Box room = drawing::inflated(*plan.heater[k], -SHELL_TEXT_MARGIN);
    std::vector<std::pair<std::string, drawing::Font>> lines = {
        {"HEATER " + std::to_string(k), style::equipment_font()}};
    if (k == 3) {
      lines.push_back(
          {"open", style::font(7.5, drawing::FontWeight::normal, drawing::FontStyle::italic)});
    } else {
      for (auto& [text, key] : heater_differences(input.heater[k], k, canvas.units)) {
        lines.push_back({std::move(text), style::caption_font()});
      }
    }
    // The lines stand one under the other: the name, then "open" or the TTD and DCA.
    double height = name_height;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      const auto& [text, font] = lines[line];
      if (canvas.measure(text, font).width > room.width()) return false;
      // The name's height is already in the total, so its line is tested for width alone.
      if (line == 0) continue;
      height += k == 3 ? canvas.measure("Hg", font).height : line_height;
    }
    if (height > room.height()) return false;
  }
  return true;
}

// The order matters for names that may move beside their body: the search for the flash tank's
// name knows the bodies drawn before it here, but not the valve, which follows. The make-up note
// comes after the condenser it is written in.
void draw_equipment(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input,
                    bool heater_values_in_table) {
  draw_boiler(canvas, plan);
  draw_turbine(canvas, plan);
  draw_generator(canvas, plan);
  draw_heaters(canvas, plan, input, heater_values_in_table);
  draw_condenser(canvas, plan);
  write_condensate_makeup(canvas, plan, input);
  draw_flash_tank(canvas, plan);
  draw_valve(canvas, plan);
}

// Chooses a place for each section's power without writing it, so the caller can see from
// without_room which points got none before the labels are drawn. With may_leave_out false that
// list stays empty, as section_power_label then falls back to the nearest place.
TurbinePowers place_turbine_powers(DiagramCanvas& canvas, const CyclePlan& plan,
                                   const DiagramInput& input, bool may_leave_out) {
  TurbinePowers powers;
  for (const SectionSpan& span : plan.sections) {
    // Read without a test, so each section in the plan needs a section power in the state at its
    // point.
    const double power = *input.state[span.point].section_power;
    std::optional<drawing::Label> label = section_power_label(
        canvas, plan.turbine[span.line], span, power_text(power, canvas.units), may_leave_out);
    if (!label) {
      powers.without_room.push_back(span.point);
      continue;
    }
    // Kept clear for the later powers; written by write_turbine_powers.
    canvas.space.block(drawing::covered_box(*label));
    powers.labels.push_back(std::move(*label));
  }
  return powers;
}

// Second half of place_turbine_powers: takes over its labels and writes them unchanged, without
// searching again. The generator's output is added below its circle when the input has one.
void write_turbine_powers(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input,
                          TurbinePowers powers) {
  for (drawing::Label& label : powers.labels) canvas.add_label(std::move(label));
  if (input.generator_output) {
    const Point center = plan.generator_center;
    const double r = plan.generator_radius;
    const auto at = [&](double x) {
      // The suffix on the key tells this label from others for the same generator output.
      return canvas.label(power_text(*input.generator_output, canvas.units), style::power_font(),
                          {x, center.y + r + 6}, HorizontalAnchor::center, VerticalAnchor::top,
                          style::OUTLINE, layer::SECTION_POWER,
                          std::string(keys::GENERATOR_OUTPUT) + ".at_generator");
    };
    drawing::Label output = at(center.x);
    // Grown wider than the room right of the turbine's exhaust end, it moves clear of it.
    const TurbineCasing& casing = plan.turbine[1];
    constexpr double GAP = 4;
    // Both conditions must hold: the text reaches too far left, and its top is still above the
    // casing's lower edge. A text below the casing may stay centred. With the exhaust end at 500
    // and a text 80 wide centred at 530, the left edge is 490, so the centre moves to 544 and the
    // edge to 504.
    if (output.box.left < casing.outlet_x + GAP &&
        output.box.top < casing.bottom_at(casing.outlet_x)) {
      output = at(casing.outlet_x + GAP + output.box.width() / 2);
    }
    canvas.add_label(std::move(output));
  }
}

}  // namespace heatbal::diagram
