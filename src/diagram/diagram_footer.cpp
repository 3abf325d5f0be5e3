/*
 * Lays out the boxes along the bottom of the diagram and works out the figures printed in them.
 * The boxes depend on each other from left to right: the stamp and the title block each take the
 * box drawn before them as `beside`, and the box they return is what the next one must clear. A
 * frame is added to the scene before its texts, so that it lies under them, and gets its final
 * size once the last baseline is known. Finished frames are blocked in the canvas's free space,
 * which keeps later labels out of their empty parts too.
 */
#include "diagram/diagram_footer.hpp"

#include <algorithm>
#include <string>
#include <tuple>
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

// The least width of the legend's frame on a normal sheet, where wider content still widens it; a
// compact legend is only as wide as its content.
constexpr double LEGEND_WIDTH = 560;
// Counts the padding on both sides, so the texts have 540 of it. It is a least width on a normal
// sheet and a starting value on a compact one, and the stamp reserves this much at the band's
// right end.
constexpr double TITLE_BLOCK_WIDTH = 560;
constexpr double PADDING = 10;
constexpr double ROW_SPACING = 1.3;  // a row is this many times its text's height
constexpr double STAMP_MARGIN = 14;  // between the stamp and the frames beside it

// Text at a baseline; returns the label's right edge.
double add_text(DiagramCanvas& canvas, std::string text, const drawing::Font& font, Point position,
                HorizontalAnchor horizontal, std::string_view layer_name, std::string key,
                drawing::Color color = style::TEXT) {
  // Only the baseline is given, so callers advance y themselves between lines. The label comes
  // back measured, with small fonts already raised to the canvas's smallest text size.
  drawing::Label label = canvas.label(std::move(text), font, position, horizontal,
                                      VerticalAnchor::baseline, color, layer_name, std::move(key));
  // Read before the label is moved from on the next line. Callers collect these edges to find how
  // wide a column became.
  const double right = label.box.right;
  canvas.add_label(std::move(label));
  return right;
}

// The sample has a capital and a descender, so the row height does not depend on the letters of a
// particular line. A measured height of 10 gives rows of 13.
double row_height(const DiagramCanvas& canvas, const drawing::Font& font) {
  return canvas.measure("Hg", font).height * ROW_SPACING;
}

// A quantity without a unit gets no trailing space.
std::string with_unit(Quantity quantity, double value, Units units) {
  std::string text = display_text(quantity, value, units);
  const std::string_view unit = unit_name(quantity, units);
  if (!unit.empty()) text.append(" ").append(unit);
  return text;
}

// Fixed wording, not built from unit_name, so a change to a display unit has to be repeated here.
std::string units_statement(Units units) {
  return units == Units::si
             ? "Units: SI (bar, \u00b0C, kJ/kg, kg/s, kW, kJ/kWh); condenser pressure in kPa"
             : "Units: US customary (psia, F, Btu/lb, lb/h, kW, Btu/kWh); condenser pressure "
               "in inHg absolute";
}

// The text in lines no wider than `width` (a word longer than that on a line of its own).
std::vector<std::string> wrapped(const DiagramCanvas& canvas, const std::string& text,
                                 const drawing::Font& font, double width) {
  // Lines are filled greedily: a word is added as long as the line with it still fits. An empty
  // text gives no lines at all, not one empty line.
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // At the last word this steps past the end of the text, which ends the loop.
    start = end + 1;
    if (word.empty()) {
      // Two spaces in a row yield an empty word. For "a  b" the line becomes "a ", and joining "b"
      // with its own space restores both spaces. Spaces at the start of a line are dropped.
      if (!line.empty()) line += ' ';  // keep a run of spaces within a line
      continue;
    }
    const std::string longer = line.empty() ? word : line + " " + word;
    // The test for an empty line lets a word wider than the limit through; without it an empty
    // line would be pushed before that word.
    if (!line.empty() && canvas.measure(longer, font).width > width) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The frame of a footer box grown to hold its content, which ends at `content_bottom`.
Box footer_frame(const CyclePlan& plan, double left, double right, double content_bottom) {
  // The planned bottom is a minimum. With the band ending at 800, content ending at 780 leaves the
  // frame at 800, while content ending at 795 pushes it to 805.
  return {left, plan.footer.top, right, std::max(plan.footer.bottom, content_bottom + PADDING)};
}

}  // namespace

// A rate given by the balance itself wins over the derived one. Without it, the boiler heat input,
// the boiler efficiency and a generator output other than zero are all needed; otherwise the
// result is empty and the title block leaves the row out.
std::optional<double> turbine_cycle_heat_rate(const DiagramInput& input) {
  if (input.cycle_heat_rate) return input.cycle_heat_rate;
  if (!input.boiler_heat_input || !input.boiler_efficiency || !input.generator_output ||
      *input.generator_output == 0) {
    return std::nullopt;
  }
  // A plant without reheat counts as zero here, it does not make the rate unknown. For example,
  // 900 million plus 100 million Btu/h of fuel at an efficiency of 0.9 over 100,000 kW gives 9,000
  // Btu/kWh.
  const double fuel = *input.boiler_heat_input + input.reheat_heat_input.value_or(0);
  return fuel * *input.boiler_efficiency / *input.generator_output;
}

// The value is converted before it is formatted, so the limit on significant digits applies to the
// number in the units shown.
std::string heat_input_text(double btu_per_hour, const DiagramInput& input, Units units) {
  return grouped_text(converted(Quantity::heat_input, btu_per_hour, units),
                      input.significant_digits) +
         " " + std::string(unit_name(Quantity::heat_input, units));
}

drawing::Box draw_legend(DiagramCanvas& canvas, const CyclePlan& plan,
                         std::string_view tag_meaning) {
  const double left = plan.footer.left + PADDING;
  const drawing::Font body = style::body_font();
  const double row = row_height(canvas, body);
  const double top = plan.footer.top + PADDING;
  // Drawn first so that the texts come on top; its height is known once they are placed.
  const std::size_t frame_shape = canvas.scene.shapes.size();
  // Provisional bounds: the right and bottom edges are replaced at the end, when the widest text
  // and the last baseline are known.
  const Box first_frame{plan.footer.left, plan.footer.top, plan.footer.left + LEGEND_WIDTH,
                        plan.footer.bottom};
  canvas.add_shape(Rectangle{first_frame, 3}, Stroke{style::FRAME, 1, {}}, style::PAPER,
                   layer::FRAME, "legend");
  // y is a baseline from here on, so the heading's own ascent is added to place its top at the
  // padding.
  double y = top + canvas.measure("Legend", style::heading_font()).baseline;
  add_text(canvas, "Legend", style::heading_font(), {left, y}, HorizontalAnchor::left,
           layer::LEGEND, "legend.heading");

  // The first column: a sample tag, then one line per value of a block.
  const double first_row = y + row * 1.2;
  double column_right = left;
  {
    // The tag is anchored at its middle but the text beside it at its baseline, so it is raised by
    // 0.3 of a row to look level with that text.
    drawing::Label tag = canvas.label("n", style::tag_font(), {left + 6, first_row - row * 0.3},
                                      HorizontalAnchor::center, VerticalAnchor::middle,
                                      style::STEAM, layer::LEGEND, "legend.tag");
    tag.frame = drawing::LabelFrame{1.6, 2.5, style::PAPER, Stroke{style::STEAM, 0.9, {}}};
    // Taken before the label is moved into the canvas, since the texts must start to the right of
    // it.
    const double tag_right = drawing::covered_box(tag).right;
    canvas.add_label(std::move(tag));
    double widest_symbol = 0;
    // These letters are listed separately from the quantities below; a quantity added there needs
    // its symbol here as well, or the text column may not clear it.
    for (const char* symbol : {"m", "p", "T", "h", "x"}) {
      widest_symbol = std::max(widest_symbol, canvas.measure(symbol, style::symbol_font()).width);
    }
    // Tag meaning and value meanings share one left edge, which must clear both the tag and the
    // widest symbol. At small sizes the fixed 20 decides; a symbol 16 wide moves the edge to left
    // + 24.
    const double text_left = std::max({left + 20, tag_right + 6, left + 4 + widest_symbol + 4});
    // On a small sheet the classic plant's tag meaning takes its short form.
    const std::string tag_text = canvas.compact && tag_meaning == CLASSIC_TAG_MEANING
                                     ? std::string("state (CRH/HRH cold/hot reheat, XO crossover)")
                                     : std::string(tag_meaning);
    column_right = std::max(column_right,
                            add_text(canvas, tag_text, body, {text_left, first_row},
                                     HorizontalAnchor::left, layer::LEGEND, "legend.tag.meaning"));
    const Quantity quantities[] = {Quantity::flow, Quantity::pressure, Quantity::temperature,
                                   Quantity::enthalpy, Quantity::quality};
    double line_y = first_row + row;
    // An additional line explains the letter tags of the flows; it applies to the classic tags
    // only, so another tag meaning leaves it out.
    if (canvas.state_table && tag_meaning == CLASSIC_TAG_MEANING) {
      column_right =
          std::max(column_right, add_text(canvas, "L leak-off, FS flash steam, BL blowdown liquid",
                                          body, {text_left, line_y}, HorizontalAnchor::left,
                                          layer::LEGEND, "legend.tag.flows"));
      line_y += row;
    }
    // With the values in a table, its column heads name them and their units.
    for (const Quantity quantity : quantities) {
      if (canvas.state_table) break;
      const std::string word(keys::quantity_word(quantity));
      add_text(canvas, std::string(quantity_symbol(quantity)), style::symbol_font(),
               {left + 4, line_y}, HorizontalAnchor::left, layer::LEGEND, "legend.symbol." + word,
               style::MUTED_TEXT);
      std::string meaning(quantity_name(quantity));
      const std::string_view unit = unit_name(quantity, canvas.units);
      if (!unit.empty()) meaning.append(", ").append(unit);
      if (quantity == Quantity::quality) meaning += ", where wet or saturated";
      column_right = std::max(
          column_right, add_text(canvas, meaning, body, {text_left, line_y}, HorizontalAnchor::left,
                                 layer::LEGEND, "legend.meaning." + word));
      line_y += row;
    }
    // line_y has already moved on, so y is the baseline of the next free row, one row below the
    // last text.
    y = line_y;
  }

  // The second column: the kinds of line.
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
  // With the values in a table the legend is one column: the kinds of line under the tag.
  const double kinds_left = canvas.state_table ? left : column_right + 18;
  // In one column the samples continue at the next free row; in two columns they start level with
  // the first row of the tag column.
  double kind_y = canvas.state_table ? y : first_row;
  double kinds_right = kinds_left;
  for (const LineKind& kind : kinds) {
    Stroke stroke{medium_color(kind.medium), style::PIPE_WIDTH, {}};
    // Leak-off steam has the same colour as steam, so the dashes alone tell the two samples apart.
    if (kind.dashed) stroke.dash = {style::LEAKOFF_DASH, style::LEAKOFF_DASH * 0.6};
    // A quarter row above the baseline, so that the line runs through the text's height and not
    // along its foot.
    const double line_y = kind_y - row * 0.25;
    canvas.add_shape(Polyline{{{kinds_left, line_y}, {kinds_left + 36, line_y}},
                              drawing::ArrowEnds::end,
                              style::ARROW_LENGTH,
                              style::ARROW_WIDTH},
                     stroke, std::nullopt, layer::LEGEND_SAMPLE);
    // The meaning is also the end of the label's key, as in "legend.line.steam", so rewording it
    // changes the key. The sample is 36 long and its text starts at 44, which leaves a gap of 8.
    kinds_right =
        std::max(kinds_right, add_text(canvas, kind.meaning, body, {kinds_left + 44, kind_y},
                                       HorizontalAnchor::left, layer::LEGEND,
                                       std::string("legend.line.") + kind.meaning));
    kind_y += row;
  }

  // Notes under the lines: what the casings and heaters hold.
  const char* notes[] = {"In the turbine casings: each section's",
                         "power. In a closed heater: TTD,", "saturation less feedwater out, and",
                         "DCA, drain less feedwater in.", "A value a state lacks is not shown."};
  double note_y = kind_y + row * 0.3;
  for (const char* note : notes) {
    // These notes are broken into lines by hand and are not wrapped; a longer line widens the
    // frame. They all share one key.
    kinds_right = std::max(
        kinds_right, add_text(canvas, note, body, {kinds_left, note_y}, HorizontalAnchor::left,
                              layer::LEGEND, "legend.note", style::MUTED_TEXT));
    note_y += row;
  }
  if (canvas.state_table && plan.leakoff_outlet) {
    // The drawing has no room to say it beside the line's end.
    for (const char* note : {"The leak-off line ending beside the", "boiler leaves the cycle."}) {
      kinds_right = std::max(
          kinds_right, add_text(canvas, note, body, {kinds_left, note_y}, HorizontalAnchor::left,
                                layer::LEGEND, std::string(keys::LEAKOFF_NOTE), style::MUTED_TEXT));
      note_y += row;
    }
  }
  // On a small sheet as wide as its text, leaving the room beside it to the title block.
  const double content_right = std::max(kinds_right, column_right) + PADDING;
  // Both y and note_y stand one row below their last text, hence the row taken off; 0.4 of a text
  // height is added for descenders. With a last baseline of 700, rows of 13 and a text height of
  // 10, the content ends at 704 and the frame at 714 or at the planned bottom, whichever is lower
  // on the sheet.
  const Box frame =
      footer_frame(plan, first_frame.left,
                   canvas.compact ? content_right : std::max(first_frame.right, content_right),
                   std::max(y, note_y) - row + canvas.measure("g", body).height * 0.4);
  // The shape is reached by its index because the samples added since may have reallocated the
  // vector, which would invalidate a reference to it.
  canvas.scene.shapes[frame_shape].geometry = Rectangle{frame, 3};
  canvas.space.block(frame);
  return frame;
}

// Without a stamp the box passed in is returned, so the title block can be given the result in
// either case.
drawing::Box draw_optimized_stamp(DiagramCanvas& canvas, const CyclePlan& plan,
                                  const DiagramInput& input, const drawing::Box& beside) {
  if (!input.notes.optimized) return beside;
  const OptimizedStamp& stamp = *input.notes.optimized;
  const drawing::Font heading = style::font(12, drawing::FontWeight::bold);
  const drawing::Font body = style::body_font();
  const double row = row_height(canvas, body);
  // As wide as its widest line, centred in the room beside the legend when there is more.
  double widest = canvas.measure("OPTIMIZED", heading).width;
  // The lines are put together and measured just as they are drawn further down; a change to the
  // text or font there must be made here too.
  for (const auto& [before, after, quantity] :
       {std::tuple{stamp.heat_rate_before, stamp.heat_rate_after, Quantity::heat_rate},
        std::tuple{stamp.output_before, stamp.output_after, Quantity::power}}) {
    widest =
        std::max(widest, canvas
                             .measure(display_text(quantity, before, canvas.units) + " \u2192 " +
                                          with_unit(quantity, after, canvas.units),
                                      style::heading_font())
                             .width);
  }
  widest = std::max(widest, canvas.measure("extraction pressures", body).width);
  const double width = widest + 2 * PADDING;
  // The room left between the box beside and the margin before a title block of the usual width.
  // With the band ending at 1600 and the legend at 570 it is 1600 - 560 - 14 - 570 = 456; a stamp
  // 180 wide then starts 138 to the right of the legend. When the room is too small, or negative,
  // the margin of 14 applies.
  const double room = plan.footer.right - TITLE_BLOCK_WIDTH - STAMP_MARGIN - beside.right;
  const double left = beside.right + std::max(STAMP_MARGIN, (room - width) / 2);
  const double right = left + width;
  const std::size_t frame_shape = canvas.scene.shapes.size();
  canvas.add_shape(Rectangle{{left, plan.footer.top, right, plan.footer.bottom}, 3},
                   Stroke{style::STEAM, 1.4, {}}, style::PAPER, layer::FRAME,
                   std::string(keys::OPTIMIZED));
  const double center = (left + right) / 2;
  double y = plan.footer.top + PADDING + canvas.measure("OPTIMIZED", heading).baseline;
  add_text(canvas, "OPTIMIZED", heading, {center, y}, HorizontalAnchor::center, layer::TITLE,
           std::string(keys::OPTIMIZED), style::STEAM);
  y += row * 1.1;
  add_text(canvas, "extraction pressures", body, {center, y}, HorizontalAnchor::center,
           layer::TITLE, std::string(keys::OPTIMIZED) + ".what", style::MUTED_TEXT);
  const struct {
    const char* name;
    const char* key;
    Quantity quantity;
    double before;
    double after;
  } rows[] = {
      {"Gross heat rate", "heat_rate", Quantity::heat_rate, stamp.heat_rate_before,
       stamp.heat_rate_after},
      {"Generator output", "output", Quantity::power, stamp.output_before, stamp.output_after},
  };
  // A change takes two lines, the name and the values one row below it; the larger step before the
  // name separates the pairs.
  for (const auto& change : rows) {
    y += row * 1.3;
    add_text(canvas, change.name, body, {center, y}, HorizontalAnchor::center, layer::TITLE,
             std::string(keys::OPTIMIZED) + "." + change.key + ".name", style::MUTED_TEXT);
    y += row;
    add_text(canvas,
             display_text(change.quantity, change.before, canvas.units) + " \u2192 " +
                 with_unit(change.quantity, change.after, canvas.units),
             style::heading_font(), {center, y}, HorizontalAnchor::center, layer::TITLE,
             std::string(keys::OPTIMIZED) + "." + change.key);
  }
  const Box frame = footer_frame(plan, left, right, y);
  canvas.scene.shapes[frame_shape].geometry = Rectangle{frame, 3};
  // Only the stamp itself is blocked. The box returned below can reach further down, and serves
  // for placing the title block.
  canvas.space.block(frame);
  // What a box put under the two must clear: the lower of the stamp and the box beside it.
  return {frame.left, frame.top, frame.right, std::max(frame.bottom, beside.bottom)};
}

// Works in a fixed order: collect the texts, settle the inner width, choose the place, then draw.
// Wrapping and the number of columns depend on the width, so nothing is added to the scene before
// it is final.
drawing::Box draw_title_block(DiagramCanvas& canvas, const CyclePlan& plan,
                              const DiagramInput& input, const drawing::Box& beside) {
  const drawing::Font body = style::body_font();
  const drawing::Font small = style::font(8.5);
  const double row = row_height(canvas, body);
  const Units units = canvas.units;

  // The texts first, to size the block.
  const std::string plant = input.plant_name.empty() ? "plant" : input.plant_name;
  const std::string title =
      input.notes.title.empty() ? "Heat balance: " + plant : input.notes.title;
  std::string origin = "Heat balance of " + plant;
  if (!input.notes.date.empty()) origin += ", " + input.notes.date;
  if (!input.notes.program_version.empty()) origin += ", heatbal " + input.notes.program_version;
  // The results in two columns of name and value (one when they do not fit), each name with
  // its basis.
  struct Result {
    std::string name;
    std::string_view key;
    std::string value;
  };
  // The order matters: with two columns the entries fill the rows from left to right, so
  // neighbours in this list stand side by side.
  std::vector<Result> results;
  if (input.generator_output) {
    results.push_back({"Generator output", keys::GENERATOR_OUTPUT,
                       with_unit(Quantity::power, *input.generator_output, units)});
  }
  if (input.net_output) {
    results.push_back(
        {"Net output", keys::NET_OUTPUT, with_unit(Quantity::power, *input.net_output, units)});
  } else if (input.generator_output) {
    results.push_back({"", {}, ""});  // the heat rates side by side in the next row
  }
  if (input.gross_heat_rate) {
    results.push_back({"Gross heat rate (fuel)", keys::GROSS_HEAT_RATE,
                       with_unit(Quantity::heat_rate, *input.gross_heat_rate, units)});
  }
  if (const auto cycle = turbine_cycle_heat_rate(input)) {
    results.push_back({"Turbine cycle heat rate", keys::CYCLE_HEAT_RATE,
                       with_unit(Quantity::heat_rate, *cycle, units)});
  }
  if (input.boiler_heat_input) {
    results.push_back({"Boiler heat input (fuel)", keys::BOILER_HEAT_INPUT,
                       heat_input_text(*input.boiler_heat_input, input, units)});
  }
  if (input.reheat_heat_input) {
    results.push_back({"Reheat heat input (fuel)", keys::REHEAT_HEAT_INPUT,
                       heat_input_text(*input.reheat_heat_input, input, units)});
  }
  // Each pair is a text and its label key.
  std::vector<std::pair<std::string, std::string>> notes = {
      {"Gross heat rate: boiler and reheat heat input (fuel) over the generator output; "
       "no auxiliary loads.",
       "heat_rate.note"},
      {"Turbine cycle heat rate: heat put into the steam over the generator output.",
       "cycle_heat_rate.note"},
  };
  std::string powers = "Section powers are electrical, after the generator efficiency";
  if (input.generator_efficiency) {
    powers += " (" + display_text(Quantity::fraction, *input.generator_efficiency, units) + ")";
  }
  // The full stop is added here because the efficiency in brackets may or may not come before it.
  notes.push_back({powers + ".", "section_power.note"});
  std::string model = "Steam properties: " + input.property_model;
  if (input.flash_fraction) {
    model += ".   Blowdown flashing to steam: " +
             display_text(Quantity::fraction, *input.flash_fraction, units);
  }
  notes.push_back({model, std::string(keys::PROPERTY_MODEL)});
  notes.push_back({units_statement(units), std::string(keys::UNITS)});

  // The least width of a result: its name, a gap and its value, the last two measured so that they
  // cannot touch when the value is set at the right edge.
  double widest_result = 0;
  for (const Result& result : results) {
    widest_result =
        std::max(widest_result, canvas.measure(result.name, body).width + PADDING +
                                    canvas.measure(result.value, style::heading_font()).width);
  }
  double widest_line = std::max(canvas.measure(title, style::title_font()).width,
                                canvas.measure(origin, small).width);
  for (const auto& note : notes) {
    widest_line = std::max(widest_line, canvas.measure(note.first, small).width);
  }
  // On a normal sheet nothing is wrapped, so a long title or note widens the block beyond its
  // usual 540 of inner width.
  double inner = std::max({TITLE_BLOCK_WIDTH - 2 * PADDING, widest_line, widest_result});
  // On a small sheet the band may reach as far as the tables under it (the sheet's width).
  const double footer_right =
      canvas.compact ? std::max(plan.footer.right, plan.footer.left + canvas.table_width)
                     : plan.footer.right;
  if (canvas.compact) {
    // As wide as the room beside the boxes before it allows, the title and notes wrapped to it.
    double room = footer_right - beside.right - STAMP_MARGIN - 2 * PADDING;
    // Too narrow for the results: under the boxes, across the band.
    if (room < widest_result) room = plan.footer.width() - 2 * PADDING;
    // The block shrinks to the room but not below the widest result, because results are not
    // wrapped. With 466 of room and results 300 wide, an inner width of 540 becomes 466.
    if (inner > room) inner = std::max(room, widest_result);
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [text, key] : notes) {
      const std::vector<std::string> parts = wrapped(canvas, text, small, inner);
      for (std::size_t part = 0; part < parts.size(); ++part) {
        // The first line keeps the plain key and the following ones are numbered from 2, as in
        // "heat_rate.note" and "heat_rate.note.2".
        lines.push_back({parts[part], part == 0 ? key : key + "." + std::to_string(part + 1)});
      }
    }
    notes = std::move(lines);
  }
  // Both columns get the width of the widest result. With an inner width of 540, results up to 265
  // wide fit twice with the gap of 10; at 266 they need 542 and go into one column.
  const bool two_columns = 2 * widest_result + PADDING <= inner;
  const double column_width = two_columns ? (inner - PADDING) / 2 : inner;
  const double width = inner + 2 * PADDING;
  // At the drawing's right edge, or as far beyond it (into the band the tables take) as the
  // block needs beside the boxes before it.
  const double right =
      std::min(footer_right, std::max(plan.footer.right, beside.right + STAMP_MARGIN + width));
  Box frame{right - width, plan.footer.top, right, plan.footer.bottom};
  // The right edge is limited by the band, so a wide block can reach back into the box before it.
  // With the limit at 1000, a width of 560 puts the left edge at 440, which does not clear a box
  // ending at 500, and the block moves below that box.
  if (frame.left < beside.right + STAMP_MARGIN) {
    // No room beside the boxes before it: under them, at the band's left.
    frame = {plan.footer.left, beside.bottom + STAMP_MARGIN, plan.footer.left + width,
             beside.bottom + STAMP_MARGIN + plan.footer.height()};
  }
  const std::size_t frame_shape = canvas.scene.shapes.size();
  canvas.add_shape(Rectangle{frame, 3}, Stroke{style::FRAME, 1, {}}, style::PAPER, layer::FRAME,
                   "title_block");
  const double left = frame.left + PADDING;

  double y = frame.top + PADDING + canvas.measure("Hg", style::title_font()).baseline;
  // Uses the final inner width, the same one the notes were wrapped to. On a normal sheet the text
  // stays a single line.
  const auto title_lines = [&](const std::string& text, const drawing::Font& font) {
    return canvas.compact ? wrapped(canvas, text, font, inner) : std::vector<std::string>{text};
  };
  const auto line_key = [](std::string_view key, std::size_t line) {
    return line == 0 ? std::string(key) : std::string(key) + "." + std::to_string(line + 1);
  };
  const std::vector<std::string> title_parts = title_lines(title, style::title_font());
  for (std::size_t line = 0; line < title_parts.size(); ++line) {
    // Continuation lines advance by the height of the title's own font, which the body row used
    // elsewhere would not match.
    if (line > 0) y += row_height(canvas, style::title_font());
    add_text(canvas, title_parts[line], style::title_font(), {left, y}, HorizontalAnchor::left,
             layer::TITLE, line_key(keys::TITLE, line));
  }
  y += row * 1.25;
  const std::vector<std::string> origin_parts = title_lines(origin, small);
  for (std::size_t line = 0; line < origin_parts.size(); ++line) {
    if (line > 0) y += row_height(canvas, small);
    add_text(canvas, origin_parts[line], small, {left, y}, HorizontalAnchor::left, layer::TITLE,
             line_key(keys::PLANT_NAME, line), style::MUTED_TEXT);
  }
  y += row * 0.5;
  int column = 0;
  for (const Result& result : results) {
    // In a single column the empty entry has no neighbour to hold off and would only leave a blank
    // row.
    if (!two_columns && result.name.empty()) continue;
    // A new row starts only at the left column. With the net output absent, the generator output
    // opens a row, the empty entry takes its right half, and the gross and turbine cycle heat
    // rates share the next row.
    if (column == 0) y += row;
    const double column_left = left + column * (column_width + PADDING);
    // Switched before the empty entry is skipped, so that this entry still uses up its place in
    // the row.
    column = two_columns ? 1 - column : 0;
    if (result.name.empty()) continue;
    add_text(canvas, result.name, body, {column_left, y}, HorizontalAnchor::left, layer::RESULT,
             std::string(result.key) + ".name", style::MUTED_TEXT);
    // Set against the column's right edge, so the values line up at their ends whatever the length
    // of the names.
    add_text(canvas, result.value, style::heading_font(), {column_left + column_width, y},
             HorizontalAnchor::right, layer::RESULT, std::string(result.key));
  }
  const double note_row = row_height(canvas, small);
  y += row * 0.4;
  for (const auto& [text, key] : notes) {
    y += note_row;
    // The property model and the units stand out in the normal text colour; the explanatory notes
    // are muted.
    add_text(canvas, text, small, {left, y}, HorizontalAnchor::left, layer::TITLE, key,
             key == keys::PROPERTY_MODEL || key == keys::UNITS ? style::TEXT : style::MUTED_TEXT);
  }
  // y is the last baseline, so room for descenders comes on top of the padding. The height planned
  // for the band is kept when the texts need less.
  frame.bottom = std::max(frame.bottom, y + canvas.measure("g", small).height * 0.3 + PADDING);
  canvas.scene.shapes[frame_shape].geometry = Rectangle{frame, 3};
  canvas.space.block(frame);
  return frame;
}

}  // namespace heatbal::diagram
