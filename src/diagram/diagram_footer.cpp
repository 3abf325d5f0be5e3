#include "diagram/diagram_footer.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_style.hpp"
#include "diagram/display_values.hpp"
#include "diagram/state_labels.hpp"

namespace heatbal::diagram {

namespace {

using drawing::Box;
using drawing::HorizontalAnchor;
using drawing::Point;
using drawing::Polyline;
using drawing::Rectangle;
using drawing::Stroke;
using drawing::VerticalAnchor;

constexpr double LEGEND_WIDTH = 560;
constexpr double TITLE_BLOCK_WIDTH = 560;
constexpr double PADDING = 10;
constexpr double ROW = 15;

void add_frame(DiagramCanvas& canvas, const Box& box, std::string key) {
  canvas.add_shape(Rectangle{box, 3}, Stroke{style::FRAME, 1, {}}, style::PAPER, layer::FRAME,
                   std::move(key));
  canvas.space.block(box);
}

void add_text(DiagramCanvas& canvas, std::string text, const drawing::Font& font, Point position,
              HorizontalAnchor horizontal, std::string_view layer_name, std::string key,
              drawing::Color color = style::TEXT) {
  canvas.add_label(canvas.label(std::move(text), font, position, horizontal,
                                VerticalAnchor::baseline, color, layer_name, std::move(key)));
}

std::string with_unit(Quantity quantity, double value, Units units) {
  std::string text = display_text(quantity, value, units);
  const std::string_view unit = unit_name(quantity, units);
  if (!unit.empty()) text.append(" ").append(unit);
  return text;
}

std::string units_statement(Units units) {
  return units == Units::si ? "Units: SI (bar, \u00b0C, kJ/kg, kg/s, kW, kJ/kWh)"
                            : "Units: US customary (psia, F, Btu/lb, lb/h, kW, Btu/kWh)";
}

}  // namespace

void draw_legend(DiagramCanvas& canvas, const CyclePlan& plan) {
  const Box frame{plan.footer.left, plan.footer.top, plan.footer.left + LEGEND_WIDTH,
                  plan.footer.bottom};
  add_frame(canvas, frame, "legend");
  const double left = frame.left + PADDING;
  double y = frame.top + PADDING + 9;
  add_text(canvas, "Legend", style::heading_font(), {left, y}, HorizontalAnchor::left,
           layer::LEGEND, "legend.heading");

  // A sample state label: the tag, then one line per value.
  const Point tag_center{left + 8, y + 14};
  drawing::Label tag =
      canvas.label("n", style::tag_font(), tag_center, HorizontalAnchor::center,
                   VerticalAnchor::middle, style::STEAM, layer::LEGEND, "legend.tag");
  tag.frame = drawing::LabelFrame{1.6, 2.5, style::PAPER, Stroke{style::STEAM, 0.9, {}}};
  canvas.add_label(std::move(tag));
  add_text(canvas, "state number", style::body_font(), {left + 22, y + 17}, HorizontalAnchor::left,
           layer::LEGEND, "legend.tag.meaning");
  const Quantity quantities[] = {Quantity::flow, Quantity::pressure, Quantity::temperature,
                                 Quantity::enthalpy, Quantity::quality};
  double line_y = y + 30;
  for (const Quantity quantity : quantities) {
    const std::string word(keys::quantity_word(quantity));
    add_text(canvas, std::string(quantity_symbol(quantity)), style::symbol_font(),
             {left + 6, line_y}, HorizontalAnchor::left, layer::LEGEND, "legend.symbol." + word,
             style::MUTED_TEXT);
    std::string meaning(quantity_name(quantity));
    const std::string_view unit = unit_name(quantity, canvas.units);
    if (!unit.empty()) meaning.append(", ").append(unit);
    add_text(canvas, meaning, style::body_font(), {left + 22, line_y}, HorizontalAnchor::left,
             layer::LEGEND, "legend.meaning." + word);
    line_y += 11;
  }

  // The kinds of line.
  struct LineKind {
    const char* meaning;
    Medium medium;
    bool dashed;
  };
  const LineKind kinds[] = {
      {"steam", Medium::steam, false},
      {"leak-off steam", Medium::steam, true},
      {"condensate and feedwater", Medium::water, false},
      {"heater drains and blowdown", Medium::drain, false},
  };
  const double kinds_left = left + 150;
  double kind_y = y + 17;
  for (const LineKind& kind : kinds) {
    Stroke stroke{medium_color(kind.medium), style::PIPE_WIDTH, {}};
    if (kind.dashed) stroke.dash = {style::LEAKOFF_DASH, style::LEAKOFF_DASH * 0.6};
    canvas.add_shape(Polyline{{{kinds_left, kind_y - 3}, {kinds_left + 40, kind_y - 3}},
                              drawing::ArrowEnds::end,
                              style::ARROW_LENGTH,
                              style::ARROW_WIDTH},
                     stroke, std::nullopt, layer::LEGEND_SAMPLE);
    add_text(canvas, kind.meaning, style::body_font(), {kinds_left + 50, kind_y},
             HorizontalAnchor::left, layer::LEGEND, std::string("legend.line.") + kind.meaning);
    kind_y += ROW;
  }
  const double notes_left = kinds_left + 190;
  const char* notes[] = {"In the turbine casings: the", "power of each section.",
                         "A value that a state does not", "have is not shown."};
  double note_y = y + 17;
  for (const char* note : notes) {
    add_text(canvas, note, style::body_font(), {notes_left, note_y}, HorizontalAnchor::left,
             layer::LEGEND, "legend.note", style::MUTED_TEXT);
    note_y += 13;
  }
}

void draw_title_block(DiagramCanvas& canvas, const CyclePlan& plan, const DiagramInput& input) {
  const Box frame{plan.footer.right - TITLE_BLOCK_WIDTH, plan.footer.top, plan.footer.right,
                  plan.footer.bottom};
  add_frame(canvas, frame, "title_block");
  const double left = frame.left + PADDING;
  double y = frame.top + PADDING + 13;
  const std::string plant = input.plant_name.empty() ? "plant" : input.plant_name;
  add_text(canvas, "Heat balance: " + plant, style::title_font(), {left, y}, HorizontalAnchor::left,
           layer::TITLE, std::string(keys::PLANT_NAME));

  // The results in two columns of name and value.
  struct Result {
    const char* name;
    std::string_view key;
    Quantity quantity;
    const std::optional<double>& value;
  };
  const Result results[] = {
      {"Generator output", keys::GENERATOR_OUTPUT, Quantity::power, input.generator_output},
      {"Gross heat rate", keys::GROSS_HEAT_RATE, Quantity::heat_rate, input.gross_heat_rate},
      {"Boiler heat input", keys::BOILER_HEAT_INPUT, Quantity::heat_input, input.boiler_heat_input},
      {"Reheat heat input", keys::REHEAT_HEAT_INPUT, Quantity::heat_input, input.reheat_heat_input},
  };
  const double column_width = (frame.width() - 3 * PADDING) / 2;
  int shown = 0;
  y += 8;
  for (const Result& result : results) {
    if (!result.value) continue;
    const double column_left = left + (shown % 2) * (column_width + PADDING);
    const double row_y = y + ROW * (1 + shown / 2);
    add_text(canvas, result.name, style::body_font(), {column_left, row_y}, HorizontalAnchor::left,
             layer::RESULT, std::string(result.key) + ".name", style::MUTED_TEXT);
    add_text(canvas, with_unit(result.quantity, *result.value, canvas.units), style::heading_font(),
             {column_left + column_width, row_y}, HorizontalAnchor::right, layer::RESULT,
             std::string(result.key));
    ++shown;
  }
  const double notes_y = y + ROW * 3 + 4;
  add_text(canvas, "Gross heat rate before auxiliary loads.", style::body_font(), {left, notes_y},
           HorizontalAnchor::left, layer::TITLE, "heat_rate.note", style::MUTED_TEXT);
  add_text(canvas, "Steam properties: " + input.property_model, style::body_font(),
           {left, notes_y + 13}, HorizontalAnchor::left, layer::TITLE,
           std::string(keys::PROPERTY_MODEL));
  add_text(canvas, units_statement(canvas.units), style::body_font(),
           {left + column_width + PADDING, notes_y + 13}, HorizontalAnchor::left, layer::TITLE,
           std::string(keys::UNITS));
  if (input.flash_fraction) {
    add_text(canvas,
             "Blowdown flashing to steam: " +
                 display_text(Quantity::fraction, *input.flash_fraction, canvas.units),
             style::body_font(), {left + column_width + PADDING, notes_y}, HorizontalAnchor::left,
             layer::TITLE, std::string(keys::FLASH_FRACTION));
  }
}

}  // namespace heatbal::diagram
