#pragma once
// The scene being built, the free space left for labels and the text measurer, handed to each
// part of the diagram's layout.

#include <string>
#include <string_view>
#include <utility>

#include "diagram/diagram_options.hpp"
#include "diagram/free_space.hpp"
#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::diagram {

struct DiagramCanvas {
  drawing::Scene& scene;
  FreeSpace& space;
  const drawing::TextMeasurer& measurer;
  Units units;
  // No text is set smaller than this (points on the drawing), so that it stays legible when
  // the drawing is printed smaller.
  double smallest_text = 0;
  // Arranged for a small sheet (see DiagramOptions::compact).
  bool compact = false;
  // The states' values stand in a table, the drawing carries their tags only.
  bool state_table = false;
  // The width the table under the footer may take (see DiagramOptions::table_width).
  double table_width = 0;
  // The sheet's printable area (see DiagramOptions::sheet_width).
  double sheet_width = 0;
  double sheet_height = 0;

  // The font as the drawing sets it: at least the smallest text size.
  drawing::Font font(drawing::Font font) const {
    if (font.size < smallest_text) font.size = smallest_text;
    return font;
  }

  drawing::TextExtent measure(std::string_view text, const drawing::Font& font) const {
    return measurer.measure(text, this->font(font));
  }

  void add_shape(drawing::Geometry geometry, std::optional<drawing::Stroke> stroke,
                 std::optional<drawing::Color> fill, std::string_view layer, std::string key = {}) {
    scene.shapes.push_back(
        {std::move(geometry), std::move(stroke), fill, std::string(layer), std::move(key)});
  }

  // A measured label, not yet added.
  drawing::Label label(std::string text, const drawing::Font& font, drawing::Point position,
                       drawing::HorizontalAnchor horizontal, drawing::VerticalAnchor vertical,
                       drawing::Color color, std::string_view layer, std::string key = {}) const {
    drawing::Label made = drawing::measured_label(measurer, std::move(text), this->font(font),
                                                  position, horizontal, vertical, color);
    made.layer = std::string(layer);
    made.key = std::move(key);
    return made;
  }

  // Adds the label and keeps other labels off it.
  void add_label(drawing::Label label) {
    space.block(drawing::covered_box(label));
    scene.labels.push_back(std::move(label));
  }
};

// The canvas of a diagram drawn with `options` onto `scene`.
inline DiagramCanvas canvas_for(drawing::Scene& scene, FreeSpace& space,
                                const drawing::TextMeasurer& measurer,
                                const DiagramOptions& options) {
  return DiagramCanvas{scene,
                       space,
                       measurer,
                       options.units,
                       options.smallest_text,
                       options.compact,
                       options.state_table,
                       options.table_width,
                       options.sheet_width,
                       options.sheet_height};
}

}  // namespace heatbal::diagram
