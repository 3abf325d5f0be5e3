/*
 * Lays out a plant's heat balance as a scene, on a page of its own size or on a sheet of paper.
 * plan_plant supplies the geometry; the drawing functions put the bodies on the canvas and enter
 * them in its free space, and the labels are then fitted into the room left. The order of the
 * calls therefore decides who gets room first: pipes and equipment, footer, section powers, tables
 * or tag key, state labels, and captions last. The sheet version lays the drawing out once to
 * learn its size, and from that chooses between values on the lines and values in tables.
 */
#include "diagram/plant_diagram.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_footer.hpp"
#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_style.hpp"
#include "diagram/equipment_drawing.hpp"
#include "diagram/free_space.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "diagram/plant_layout.hpp"
#include "diagram/sheet_layout.hpp"
#include "diagram/state_labels.hpp"
#include "diagram/value_tables.hpp"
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

// Insets the area open to labels, is the margin left when the page is fitted to its content, and
// counts twice when empty rows are cut from the top.
constexpr double PAGE_MARGIN = 16;

Stroke outline() {
  return {style::OUTLINE, style::OUTLINE_WIDTH, {}};
}

Stroke detail(std::vector<double> dash = {}) {
  return {style::DETAIL, style::DETAIL_WIDTH, std::move(dash)};
}

// Draws the shape and closes `box` to labels. The box is given separately because the geometry may
// be a circle or a triangle; it must enclose the shape, or labels could run over the part outside.
void add_body(DiagramCanvas& canvas, drawing::Geometry geometry, const Box& box, std::string key,
              Stroke stroke = outline()) {
  canvas.add_shape(std::move(geometry), std::move(stroke), style::EQUIPMENT_FILL, layer::EQUIPMENT,
                   std::move(key));
  // The outline is centred on the edge, so half its width lies outside the box and has to be
  // blocked too.
  canvas.space.block(drawing::inflated(box, style::OUTLINE_WIDTH / 2));
}

// Centres the text on the point without asking the free space, so the caller must choose a point
// where it fits.
void add_name(DiagramCanvas& canvas, std::string text, Point center, std::string key,
              const drawing::Font& font = style::equipment_font()) {
  canvas.add_label(canvas.label(std::move(text), font, center, HorizontalAnchor::center,
                                VerticalAnchor::middle, style::OUTLINE, layer::EQUIPMENT_NAME,
                                std::move(key)));
}

// Lines of text centred in a box, each as large as fits its width, from `largest` down.
struct NameLine {
  std::string text;
  drawing::Font font;
  std::string key;
};

// Works in two passes: the first shrinks each line's font by itself and adds up the heights, the
// second stacks the lines downwards from half that total above the box's centre. The total must be
// known before the first line can be placed, hence the stored fonts.
void add_names_in(DiagramCanvas& canvas, const Box& box, const std::vector<NameLine>& lines) {
  std::vector<drawing::Font> fonts;
  double height = 0;
  for (const auto& [text, font, key] : lines) {
    drawing::Font fitted = font;
    // Leaves 3 free at each side and steps down by half a point: a 9 point line is tried at 9,
    // 8.5, 8 and so on. The steps end at 5, and a line still too wide there is kept at that size.
    while (fitted.size > 5 && canvas.measure(text, fitted).width > box.width() - 6) {
      fitted.size -= 0.5;
    }
    fonts.push_back(fitted);
    // Measures a capital with a descender instead of the line's own text, so that the line spacing
    // does not depend on which letters a name has.
    height += canvas.measure("Hg", fitted).height;
  }
  double y = box.center().y - height / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double line_height = canvas.measure("Hg", fonts[i]).height;
    add_name(canvas, lines[i].text, {box.center().x, y + line_height / 2}, lines[i].key, fonts[i]);
    y += line_height;
  }
}

// The corners go round the casing in order, so that its sides do not cross. The heights are asked
// for at each end separately, which lets the casing taper.
Polygon casing_outline(const TurbineCasing& casing) {
  return Polygon{{{casing.inlet_x, casing.top_at(casing.inlet_x)},
                  {casing.outlet_x, casing.top_at(casing.outlet_x)},
                  {casing.outlet_x, casing.bottom_at(casing.outlet_x)},
                  {casing.inlet_x, casing.bottom_at(casing.inlet_x)}}};
}

// Of the two bodies only the boiler is blocked; the reheater is a dashed detail without an entry
// of its own. Its name may move out beside it when the text has grown, while the boiler's name
// stays at the centre.
void draw_boiler(DiagramCanvas& canvas, const PlantLayout& layout) {
  const CyclePlan& frame = layout.frame;
  add_body(canvas, Rectangle{frame.boiler, 3}, frame.boiler, "boiler");
  if (frame.reheater) {
    canvas.add_shape(Rectangle{*frame.reheater, 2}, detail({3, 2}), style::PAPER,
                     layer::EQUIPMENT_DETAIL, "reheater");
    add_name_in_or_by(canvas, "REHEATER", frame.reheater->center(), *frame.reheater, "reheater",
                      style::font(7.5, drawing::FontWeight::bold), frame.footer.top);
  }
  add_name(canvas, "BOILER", frame.boiler.center(), "boiler");
}

void draw_turbine(DiagramCanvas& canvas, const PlantLayout& layout) {
  for (std::size_t i = 0; i < layout.casings.size(); ++i) {
    const TurbineCasing& casing = layout.casings[i];
    canvas.add_shape(casing_outline(casing), outline(), style::EQUIPMENT_FILL, layer::EQUIPMENT,
                     "turbine." + std::to_string(i + 1));
    // Half the outline's width is added outwards on all sides. The signs take the inlet as the
    // left end and the outlet as the right end of the casing.
    const double grow = style::OUTLINE_WIDTH / 2;
    // The casing is blocked as a polygon and not as its bounding box, so that the space beside its
    // sloping sides stays open to section powers and captions.
    canvas.space.block_polygon({{casing.inlet_x - grow, casing.top_at(casing.inlet_x) - grow},
                                {casing.outlet_x + grow, casing.top_at(casing.outlet_x) - grow},
                                {casing.outlet_x + grow, casing.bottom_at(casing.outlet_x) + grow},
                                {casing.inlet_x - grow, casing.bottom_at(casing.inlet_x) + grow}});
    for (const double x : layout.section_boundaries[i]) {
      canvas.add_shape(Polyline{{{x, casing.top_at(x) + 2}, {x, casing.bottom_at(x) - 2}}},
                       detail({2, 2}), std::nullopt, layer::EQUIPMENT_DETAIL, "section_boundary");
    }
  }
  const Stroke shaft{style::DETAIL, 2.2, {10, 3, 2, 3}};
  const CyclePlan& frame = layout.frame;
  // Draws one piece of shaft per casing, from its outlet to the next casing's inlet, and from the
  // last outlet to the generator's left edge. With two casings that makes two pieces. The casings
  // must therefore be listed in their order along the shaft.
  for (std::size_t i = 0; i < layout.casings.size(); ++i) {
    const TurbineCasing& casing = layout.casings[i];
    const double to = i + 1 < layout.casings.size()
                          ? layout.casings[i + 1].inlet_x
                          : frame.generator_center.x - frame.generator_radius;
    canvas.add_shape(Polyline{{{casing.outlet_x, casing.shaft_y}, {to, casing.shaft_y}}}, shaft,
                     std::nullopt, layer::EQUIPMENT_DETAIL, "shaft");
    // Entered as a pipe so that labels keep off the shaft. The numbers continue after the plan's
    // own pipes: with 30 of those, numbered 0 to 29, the first piece is 30. A label allowed on its
    // own pipe is thus never let onto the shaft by a shared number.
    canvas.space.add_pipe(frame.pipes.size() + i,
                          {{casing.outlet_x, casing.shaft_y}, {to, casing.shaft_y}});
  }
  const Point center = frame.generator_center;
  const double r = frame.generator_radius;
  add_body(canvas, Ellipse{center, r, r}, {center.x - r, center.y - r, center.x + r, center.y + r},
           "generator");
  if (canvas.compact) {
    // Grown text does not hold two lines in the circle: the name stands over it.
    add_name(canvas, "G", center, "generator", style::font(16, drawing::FontWeight::bold));
    canvas.add_label(canvas.label("GENERATOR", style::font(6.5, drawing::FontWeight::bold),
                                  {center.x, center.y - r - 4}, HorizontalAnchor::center,
                                  VerticalAnchor::bottom, style::OUTLINE, layer::EQUIPMENT_NAME,
                                  "generator"));
    return;
  }
  add_name(canvas, "G", {center.x, center.y - 12}, "generator",
           style::font(16, drawing::FontWeight::bold));
  add_name(canvas, "GENERATOR", {center.x, center.y + 7}, "generator",
           style::font(6.5, drawing::FontWeight::bold));
}

std::string difference_text(const char* name, double value, Units units) {
  return std::string(name) + " " + display_text(Quantity::temperature_difference, value, units) +
         " " + std::string(unit_name(Quantity::temperature_difference, units));
}

// With the values in tables a heater's shell holds its name where that fits, else its number;
// the heater table gives the name, the TTD and DCA, and whether it is open or out of service.
std::string shell_name(const DiagramCanvas& canvas, const PlantHeaterShape& heater) {
  if (!canvas.state_table) return heater.name;
  // The name is measured at the full equipment font, before add_names_in could shrink it. In a
  // shell 80 wide the room is 74, so a name 76 wide gives way to the number instead of being
  // written smaller.
  const double room = heater.shell.width() - 6;
  return canvas.measure(heater.name, style::equipment_font()).width <= room
             ? heater.name
             : std::to_string(heater.number);
}

// Collects each heater's lines while drawing its body and writes them together at the end, so that
// they are centred as one block. With tables the block is only the name or number. Otherwise an
// open heater adds its type, a closed one in service adds its TTD and DCA, and one out of service
// says so and has a dashed outline.
void draw_heaters(DiagramCanvas& canvas, const PlantLayout& layout) {
  const drawing::Font note = style::caption_font();
  for (const PlantHeaterShape& heater : layout.heaters) {
    const std::string key = "heater." + std::to_string(heater.number);
    const Stroke stroke = heater.in_service ? outline() : detail({4, 3});
    std::vector<NameLine> lines{{shell_name(canvas, heater), style::equipment_font(), key}};
    if (heater.open) {
      add_body(canvas, Rectangle{heater.shell, 14}, heater.shell, key, stroke);
      if (heater.column) {
        add_body(canvas, Rectangle{*heater.column, 4}, *heater.column, key + ".column", stroke);
        for (int tray = 1; tray <= 2; ++tray) {
          // Divides the column in three: with its top at 100 and a height of 60 the trays lie at
          // 120 and 140.
          const double y = heater.column->top + heater.column->height() * tray / 3;
          canvas.add_shape(Polyline{{{heater.column->left + 7, y}, {heater.column->right - 7, y}}},
                           detail({3, 2}), std::nullopt, layer::EQUIPMENT_DETAIL, key + ".tray");
        }
      }
      if (!canvas.state_table) {
        lines.push_back({"open (deaerator)",
                         style::font(7.5, drawing::FontWeight::normal, drawing::FontStyle::italic),
                         key + ".type"});
      }
    } else {
      add_body(canvas, Rectangle{heater.shell, heater.shell.height() / 2}, heater.shell, key,
               stroke);
      // A value the heater does not have adds no line, and the block closes up around the
      // remaining ones.
      if (heater.in_service && heater.ttd && !canvas.state_table) {
        lines.push_back({difference_text("TTD", *heater.ttd, canvas.units), note,
                         keys::terminal_difference(heater.number)});
      }
      if (heater.in_service && heater.dca && !canvas.state_table) {
        lines.push_back({difference_text("DCA", *heater.dca, canvas.units), note,
                         keys::drain_approach(heater.number)});
      }
    }
    if (!heater.in_service && !canvas.state_table) {
      lines.push_back({"out of service", note, key + ".out_of_service"});
    }
    add_names_in(canvas, heater.shell, lines);
  }
}

void draw_condenser(DiagramCanvas& canvas, const PlantLayout& layout) {
  const Box& shell = layout.frame.condenser;
  add_body(canvas, Rectangle{shell, 6}, shell, "condenser");
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 7; ++column) {
      // The offsets are fixed and do not scale with the shell. The seventh tube's centre is 35 + 6
      // * 20 = 155 from the left and the third row's is 26 + 2 * 16 = 58 from the top, so a shell
      // must be wider than about 158 to hold the grid.
      const Point center{shell.left + 35 + column * 20.0, shell.top + 26 + row * 16.0};
      canvas.add_shape(Ellipse{center, 3.2, 3.2}, detail(), std::nullopt, layer::EQUIPMENT_DETAIL,
                       "condenser.tube");
    }
  }
  // The water line stands 22 above the bottom and the name is centred 14 above that, so both
  // follow the bottom of the shell while the tubes follow its top.
  const double water_level = shell.bottom - 22;
  canvas.add_shape(Polyline{{{shell.left + 4, water_level}, {shell.right - 4, water_level}}},
                   detail({4, 3}), std::nullopt, layer::EQUIPMENT_DETAIL, "condenser.hotwell");
  add_name(canvas, "CONDENSER", {shell.center().x, water_level - 14}, "condenser");
}

// A pump: a circle with the impeller's triangle, its name beside it where free.
void draw_pumps(DiagramCanvas& canvas, const PlantLayout& layout) {
  // Only the body is drawn here. The names are left to write_captions, which runs after the state
  // labels, so that a pump's name does not take the place of a stream's values.
  constexpr double R = 12;
  for (const PumpShape& pump : layout.pumps) {
    const Point c = pump.center;
    add_body(canvas, Ellipse{c, R, R}, {c.x - R, c.y - R, c.x + R, c.y + R}, "pump." + pump.name);
    canvas.add_shape(Polygon{{{c.x - 6, c.y - 7}, {c.x + 8, c.y}, {c.x - 6, c.y + 7}}}, detail(),
                     std::nullopt, layer::EQUIPMENT_DETAIL, "pump." + pump.name);
  }
}

// Writes only the short name, in the tank or beside it but above the footer; write_captions adds
// the full name later if there is room. A plant without a flash tank draws nothing.
void draw_flash_tank(DiagramCanvas& canvas, const PlantLayout& layout) {
  if (!layout.frame.flash_tank) return;
  const Box& tank = *layout.frame.flash_tank;
  add_body(canvas, Rectangle{tank, tank.width() / 2}, tank, "flash_tank");
  add_name_in_or_by(canvas, "FT", tank.center(), tank, "flash_tank",
                    style::font(7.5, drawing::FontWeight::bold), layout.frame.footer.top);
}

// The valve is two triangles whose tips meet at its centre. Each is blocked by its own half, and
// together the two boxes cover 18 by 13 around the centre.
void draw_valve(DiagramCanvas& canvas, const PlantLayout& layout) {
  const Point c = layout.frame.valve;
  constexpr double HALF_WIDTH = 9;
  constexpr double HALF_HEIGHT = 6.5;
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

// Adds the label at the first free position; returns whether one was free.
bool add_at_first_free(DiagramCanvas& canvas, const std::string& text, const drawing::Font& font,
                       const std::vector<Point>& positions, HorizontalAnchor horizontal,
                       VerticalAnchor vertical, std::string key) {
  // The order of the list is the order of preference, so callers put the best places first. The
  // label is made anew for each place because its box depends on the position, and the key is
  // copied since a later round may need it again.
  for (const Point& position : positions) {
    drawing::Label label = canvas.label(text, font, position, horizontal, vertical, style::OUTLINE,
                                        layer::CAPTION, key);
    // Asks for a distance of 3, twice the usual clearance, and names no pipe as its own, so a
    // caption never sits on a line. When each place is refused nothing is drawn.
    if (canvas.space.is_free(label.box, std::nullopt, true, 3)) {
      canvas.add_label(std::move(label));
      return true;
    }
  }
  return false;
}

std::string power_text(double kilowatts, Units units) {
  return display_text(Quantity::power, kilowatts, units) + " " +
         std::string(unit_name(Quantity::power, units));
}

// Each section's power in its casing (smaller where it must), else just above or below it.
// Returns the sections it found no room for.
std::vector<const PlantSection*> write_section_powers(DiagramCanvas& canvas,
                                                      const PlantLayout& layout) {
  // These point into layout.sections, and section_rows works out a section's number from its
  // address there. The loop must therefore go over references, and the layout must outlive the
  // result.
  std::vector<const PlantSection*> unwritten;
  for (const PlantSection& section : layout.sections) {
    const TurbineCasing& casing = layout.casings[section.casing];
    const std::string text = power_text(section.power, canvas.units);
    const double center_x = (section.from_x + section.to_x) / 2;
    // The height is taken at the section's inlet end. In a casing that widens towards the outlet
    // this is the lowest height along the section, so text within this box also stays inside the
    // sloping walls.
    const Box inside{section.from_x + 3, casing.top_at(section.from_x) + 3, section.to_x - 3,
                     casing.bottom_at(section.from_x) - 3};
    bool placed = false;
    // Tries the sizes from large to small and takes the first that the box holds. Only the box is
    // tested: the casing is itself blocked, so is_free would refuse every place inside it.
    for (const double size : {9.0, 8.0, 7.0}) {
      drawing::Label label =
          canvas.label(text, style::font(size, drawing::FontWeight::bold),
                       {center_x, casing.shaft_y}, HorizontalAnchor::center, VerticalAnchor::middle,
                       style::OUTLINE, layer::SECTION_POWER, section.key);
      if (drawing::contains(inside, label.box)) {
        canvas.add_label(std::move(label));
        placed = true;
        break;
      }
    }
    if (placed) continue;
    std::vector<Point> positions;
    // Moves outwards from the section's middle in steps of 4, left before right and above before
    // below, so the nearest free place wins. The last offset is 116. Each height is read at its
    // own x, which keeps the text 10 from a sloping edge.
    for (double offset = 0; offset < 120; offset += 4) {
      for (const double x : {center_x - offset, center_x + offset}) {
        positions.push_back({x, casing.top_at(x) - 10});
        positions.push_back({x, casing.bottom_at(x) + 10});
      }
    }
    if (!add_at_first_free(canvas, text, style::power_font(), positions, HorizontalAnchor::center,
                           VerticalAnchor::middle, section.key)) {
      unwritten.push_back(&section);
    }
  }
  return unwritten;
}

// The output hangs 6 below the generator's circle without a test for room, and is written before
// the state labels. The suffix on the key keeps this label apart from one that carries the plain
// output key.
void write_generator_output(DiagramCanvas& canvas, const PlantLayout& layout,
                            const DiagramInput& summary) {
  if (!summary.generator_output) return;
  const Point center = layout.frame.generator_center;
  const double r = layout.frame.generator_radius;
  canvas.add_label(canvas.label(
      power_text(*summary.generator_output, canvas.units), style::power_font(),
      {center.x, center.y + r + 6}, HorizontalAnchor::center, VerticalAnchor::top, style::OUTLINE,
      layer::SECTION_POWER, std::string(keys::GENERATOR_OUTPUT) + ".at_generator"));
}

// Each caption has its own list of places and is left out where none is free. The names explain
// the drawing but hold no values, so they come last and use the room the state labels leave.
void write_captions(DiagramCanvas& canvas, const PlantLayout& layout) {
  const drawing::Font font = style::font(7.5, drawing::FontWeight::bold);
  for (std::size_t i = 0; i < layout.casings.size(); ++i) {
    const TurbineCasing& casing = layout.casings[i];
    const std::string& name = layout.casing_names[i];
    const double width = canvas.measure(name, font).width;
    std::vector<Point> positions;
    // Slides the name from the inlet towards the outlet while its right end stays short of the
    // outlet. For a casing from 100 to 160 and a name 40 wide, x is 100, 106, 112 and 118. A name
    // as wide as its casing gets no place.
    for (double x = casing.inlet_x; x + width < casing.outlet_x; x += 6) {
      // Reads the casing's height at the name's right end, where a casing widening towards the
      // outlet reaches highest, so that the whole name clears the slope.
      positions.push_back({x, casing.top_at(x + width) - 5});
    }
    add_at_first_free(canvas, name, font, positions, HorizontalAnchor::left, VerticalAnchor::bottom,
                      "turbine." + std::to_string(i + 1));
  }
  for (const PumpShape& pump : layout.pumps) {
    std::vector<Point> positions;
    // Starts 16 from the centre, just outside the circle of radius 12, and moves away to 46,
    // trying below before above at each distance.
    for (double dy = 0; dy <= 30; dy += 3) {
      positions.push_back({pump.center.x, pump.center.y + 16 + dy});
      positions.push_back({pump.center.x, pump.center.y - 16 - dy});
    }
    const drawing::Font caption = style::caption_font();
    for (Point& position : positions) {
      position.y += position.y > pump.center.y ? canvas.measure("Hg", caption).height / 2
                                               : -canvas.measure("Hg", caption).height / 2;
    }
    add_at_first_free(canvas, pump.name, caption, positions, HorizontalAnchor::center,
                      VerticalAnchor::middle, "pump." + pump.name + ".name");
  }
  for (const Point& end : layout.lost_leakoff_ends) {
    std::vector<Point> positions;
    // Starts a little right of the line's end and climbs from 4 to 40 above it.
    for (double dy = 4; dy <= 40; dy += 3) positions.push_back({end.x + 6, end.y - dy});
    add_at_first_free(canvas, "leak-off leaves the cycle", style::caption_font(), positions,
                      HorizontalAnchor::left, VerticalAnchor::bottom, "leakoff_outlet");
  }
  if (layout.frame.flash_tank) {
    const Box& tank = *layout.frame.flash_tank;
    std::vector<Point> positions;
    // The text is anchored at its right end, so these places make it end left of the tank, moving
    // away in steps of 6. The places below the tank come second and keep the same anchor: there
    // the text ends under the tank's centre.
    for (double x = tank.left - 6; x > tank.left - 200; x -= 6) {
      positions.push_back({x, tank.center().y});
    }
    for (double y = tank.bottom + 8; y < tank.bottom + 40; y += 3) {
      positions.push_back({tank.center().x, y});
    }
    add_at_first_free(canvas, "blowdown flash tank", style::caption_font(), positions,
                      HorizontalAnchor::right, VerticalAnchor::middle, "flash_tank");
  }
}

// What the tags on the lines stand for, above the footer; with the tables, under the legend
// and the title block from `under_footer` across `width`, returning where it ends.
double write_tag_key(DiagramCanvas& canvas, const PlantLayout& layout,
                     std::optional<double> under_footer = std::nullopt, double width = 0) {
  const std::string text =
      "Tags: MS main steam, TI turbine inlet, E extraction at the turbine, S steam at the "
      "heater, CRH/HRH cold/hot reheat, EX exhaust, C condensate, CP after the condensate "
      "pump, F feedwater leaving heater, P after the pump, M with the drain pumped in, D drain, "
      "DP drain pumped forward, L leak-off, BD blowdown, FS flash steam, BL blowdown liquid; "
      "the number is the heater's.";
  const drawing::Font font = style::caption_font();
  const Box& footer = layout.frame.footer;
  // One line where the page is wide enough, else as many as it takes, broken between entries.
  const double room = std::max(footer.width(), width) - 12;
  std::vector<std::string> lines{text};
  // Each round shortens the last line to the entries that fit and moves the remainder to a new
  // line, which the next round measures. The loop ends when the last line fits.
  while (canvas.measure(lines.back(), font).width > room) {
    std::string& last = lines.back();
    std::size_t cut = last.rfind(", ");
    while (cut != std::string::npos && cut > 0 &&
           canvas.measure(last.substr(0, cut + 1), font).width > room) {
      // Searches from one character before the comma just tried; starting at the comma itself
      // would find it again without end.
      cut = last.rfind(", ", cut - 1);
    }
    // No break leaves a piece that fits, so the line stays as wide as it is; going on would repeat
    // the same round forever.
    if (cut == std::string::npos || cut == 0) break;
    // The comma stays on the upper line and the space after it is dropped. The remainder is copied
    // before the line is cut, and push_back comes last because it may move the strings and leave
    // `last` referring to nothing.
    std::string rest = last.substr(cut + 2);
    last.resize(cut + 1);
    lines.push_back(std::move(rest));
  }
  const double line_height = canvas.measure("Hg", font).height;
  if (under_footer) {
    // Leaves a gap of 0.6 of a line below the footer and writes downwards without a test for room.
    // The end returned is where the tables may begin.
    double top = *under_footer + line_height * 0.6;
    for (const std::string& line : lines) {
      canvas.add_label(canvas.label(line, font, {footer.left, top}, HorizontalAnchor::left,
                                    VerticalAnchor::top, style::OUTLINE, layer::CAPTION,
                                    "tag_key"));
      top += line_height;
    }
    return top;
  }
  // The lines as one block, its last line just above the footer, moved up until it is free.
  for (double lift = 0; lift < 40; lift += 3) {
    // The lines are gathered first and added only when all of them are free. Adding them one by
    // one would leave part of the key behind whenever a later line met something.
    std::vector<drawing::Label> block;
    bool free = true;
    // Gives the bottom of the first line. With the footer's top at 900, three lines of height 10
    // and no lift it is 900 - 6 - 20 = 874, and the third line ends at 894.
    double bottom = footer.top - 6 - lift - line_height * static_cast<double>(lines.size() - 1);
    for (const std::string& line : lines) {
      drawing::Label made =
          canvas.label(line, font, {footer.left, bottom}, HorizontalAnchor::left,
                       VerticalAnchor::bottom, style::OUTLINE, layer::CAPTION, "tag_key");
      free = free && canvas.space.is_free(made.box, std::nullopt, true, 2);
      block.push_back(std::move(made));
      bottom += line_height;
    }
    if (!free) continue;
    for (drawing::Label& made : block) canvas.add_label(std::move(made));
    return footer.top;
  }
  // Every lift from 0 to 39 met something, and the key is left out.
  return footer.top;
}

// The sections whose power the drawing had no room for, numbered as the turbine's sections.
std::vector<SectionTableRow> section_rows(const PlantLayout& layout,
                                          const std::vector<const PlantSection*>& unwritten) {
  std::vector<SectionTableRow> rows;
  for (const PlantSection* section : unwritten) {
    // The distance from the first section gives the index, so the third section gets 2 + 1 = 3.
    // This holds only for pointers into this same layout's sections.
    const auto number = static_cast<std::size_t>(section - layout.sections.data()) + 1;
    rows.push_back({std::to_string(number), section->name, section->power, section->key});
  }
  return rows;
}

// The streams' values and the heaters in tables, under the footer or beside the drawing.
void draw_tables(DiagramCanvas& canvas, const PlantLayout& layout, const DiagramOptions& options,
                 double footer_bottom, const std::vector<const PlantSection*>& unwritten) {
  const CyclePlan& frame = layout.frame;
  std::vector<StateTableRow> states;
  for (std::size_t i = 0; i < frame.sites.size(); ++i) {
    // Sites and site_values run in parallel: the values at i belong to the site at i. Reordering
    // one without the other would put values under the wrong tag.
    const LabelSite& site = frame.sites[i];
    states.push_back(
        {site.tag, {}, medium_color(frame.pipes[site.pipe].medium), layout.site_values[i]});
  }
  std::vector<HeaterTableRow> heaters;
  for (const PlantHeaterShape& heater : layout.heaters) {
    const std::string key = "heater." + std::to_string(heater.number);
    HeaterTableRow row{heater.number, heater.name, "", "", std::nullopt, std::nullopt};
    // Being out of service is tested first, so an open heater that is out of service shows that
    // note and not its type. TTD and DCA are filled in only for a closed heater in service.
    if (!heater.in_service) {
      row.note = "out of service";
      row.note_key = key + ".out_of_service";
    } else if (heater.open) {
      row.note = "open (deaerator)";
      row.note_key = key + ".type";
    } else {
      row.ttd = heater.ttd;
      row.dca = heater.dca;
    }
    heaters.push_back(std::move(row));
  }
  draw_value_tables(
      canvas, frame,
      options.table_beside_drawing ? TablePlace::beside_drawing : TablePlace::under_footer,
      frame.boiler.top, footer_bottom, std::move(states), heaters, section_rows(layout, unwritten));
}

}  // namespace

// Gathers the figures the layouts need besides the plan. Heat rates and heat inputs pass through
// us_value with the balance's units; powers and efficiencies are taken as they stand.
DiagramInput plant_diagram_summary(const plant::PlantDescription& plant,
                                   const plant::PlantBalance& balance, std::string plant_name,
                                   DiagramNotes notes) {
  const plant::UnitSystem units = balance.units;
  const plant::Totals& totals = balance.totals;
  DiagramInput summary;
  summary.generator_output = totals.generator_output;
  summary.gross_heat_rate = us_value(Quantity::heat_rate, totals.gross_heat_rate, units);
  summary.cycle_heat_rate = us_value(Quantity::heat_rate, totals.turbine_cycle_heat_rate, units);
  summary.boiler_heat_input = us_value(Quantity::heat_input, totals.boiler_heat_input, units);
  if (plant.reheat) {
    summary.reheat_heat_input = us_value(Quantity::heat_input, totals.reheat_heat_input, units);
  }
  // Left unset for a plant with no pumps and no auxiliary load.
  if (plant.pumps || totals.auxiliary_load != 0) summary.net_output = totals.net_output;
  summary.boiler_efficiency = plant.boiler.efficiency;
  summary.generator_efficiency = plant.generator.efficiency;
  summary.significant_digits = 15;
  summary.reheat = plant.reheat.has_value();
  summary.plant_name = std::move(plant_name);
  summary.property_model = "IAPWS-IF97";
  // A title given by the caller wins and the plant's own is the fallback. This has to be settled
  // before the notes are moved into the summary.
  if (notes.title.empty()) notes.title = plant.title;
  summary.notes = std::move(notes);
  return summary;
}

drawing::Scene layout_plant_diagram(const plant::PlantDescription& plant,
                                    const plant::PlantBalance& balance, const DiagramInput& summary,
                                    const DiagramOptions& options,
                                    const drawing::TextMeasurer& measurer) {
  const PlantLayout layout = plan_plant(plant, balance, options.train_extra_width);
  drawing::Scene scene;
  scene.width = layout.frame.page.width();
  scene.height = layout.frame.page.height();
  scene.background = style::PAPER;
  FreeSpace space(drawing::inflated(layout.frame.page, -PAGE_MARGIN));
  DiagramCanvas canvas = canvas_for(scene, space, measurer, options);

  // The pipes come before the bodies because names placed beside a body look for free room, and
  // must find the routes and arrowheads already entered.
  draw_pipes(canvas, layout.frame);
  draw_boiler(canvas, layout);
  draw_turbine(canvas, layout);
  draw_heaters(canvas, layout);
  draw_condenser(canvas, layout);
  draw_pumps(canvas, layout);
  draw_flash_tank(canvas, layout);
  draw_valve(canvas, layout);
  // The three parts of the footer are placed in a chain: the stamp needs the legend's box and the
  // title block needs the stamp's.
  const Box legend = draw_legend(canvas, layout.frame, "stream tag (the key above the legend)");
  const Box stamp = draw_optimized_stamp(canvas, layout.frame, summary, legend);
  const Box title = draw_title_block(canvas, layout.frame, summary, stamp);
  // Comes before the tables, which list the sections that found no room here.
  const std::vector<const PlantSection*> unwritten = write_section_powers(canvas, layout);
  if (options.state_table) {
    // The key starts under the lowest of the three footer boxes, and the tables in turn start
    // where the key ends.
    const double key_bottom = write_tag_key(
        canvas, layout, std::max({legend.bottom, stamp.bottom, title.bottom}), canvas.table_width);
    draw_tables(canvas, layout, options, key_bottom, unwritten);
  } else {
    write_tag_key(canvas, layout);
  }
  write_generator_output(canvas, layout, summary);
  for (std::size_t i = 0; i < layout.frame.sites.size(); ++i) {
    place_state_label(canvas, layout.frame, layout.frame.sites[i],
                      options.state_table ? std::vector<StateValueLine>{} : layout.site_values[i]);
  }
  write_captions(canvas, layout);
  drawing::fit_page_to_content(scene, PAGE_MARGIN);
  // Without reheat the rows kept for its lines stay empty: the page starts above the content.
  const double empty_top = drawing::content_box(scene).top - 2 * PAGE_MARGIN;
  // With the content starting at 100, this is 100 - 32 = 68: everything moves up by 68 and the
  // page loses the same height, which leaves the content at 32. When the content starts within 32
  // of the top, the page stays as it is.
  if (empty_top > 0) {
    drawing::translate(scene, 0, -empty_top);
    scene.height -= empty_top;
  }
  return scene;
}

drawing::Scene layout_plant_diagram(const plant::PlantDescription& plant,
                                    const plant::PlantBalance& balance, const DiagramInput& summary,
                                    const DiagramOptions& options,
                                    const drawing::TextMeasurer& measurer,
                                    drawing::PaperSize paper) {
  // Holds the plant, the balance and the summary by reference, so it may be used only while this
  // call lasts.
  const auto layout = [&](const DiagramOptions& sized) {
    return layout_plant_diagram(plant, balance, summary, sized, measurer);
  };
  DiagramOptions sized = options;
  const drawing::Scene own = layout(sized);
  // Where the drawing prints small its values go to tables, the lines keeping their tags.
  constexpr double TABLES_BELOW_SCALE = 0.7;
  // Replaces whatever the caller chose, by the scale at which the first layout would print: 0.6
  // moves the values to tables, exactly 0.7 keeps them on the lines.
  sized.state_table = drawing::scale_on_sheet(own.width, own.height, paper) < TABLES_BELOW_SCALE;
  // Set together with the tables, as text enlarged for a small sheet also needs the generator's
  // name outside its circle.
  sized.compact = sized.state_table;
  return laid_out_for_sheet(layout, sized, paper);
}

}  // namespace heatbal::diagram
