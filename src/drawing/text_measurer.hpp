#pragma once
// Measuring text: the layout asks a TextMeasurer for the size of a line of text in a font, so
// that it places labels by the real font's metrics while tests may supply simple ones.

#include <string_view>

#include "heatbal/drawing/scene.hpp"

namespace heatbal::drawing {

// The logical size of one line of text in points.
struct TextExtent {
  double width = 0;
  double height = 0;    // line height: ascent plus descent
  double baseline = 0;  // distance from the top of the line to its baseline
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Safe to call from several threads at once.
  virtual TextExtent measure(std::string_view text, const Font& font) const = 0;
};

// The box of text of that extent whose anchor point is `position`.
Box anchored_text_box(Point position, HorizontalAnchor horizontal, VerticalAnchor vertical,
                      const TextExtent& extent);

// A label measured by `measurer`; its box is placed at the anchor. Layer, key and frame are
// left for the caller.
Label measured_label(const TextMeasurer& measurer, std::string text, const Font& font,
                     Point position, HorizontalAnchor horizontal, VerticalAnchor vertical,
                     Color color);

// The box a label covers on the page: its text's box, grown by the frame's padding when it has
// one.
Box covered_box(const Label& label);

}  // namespace heatbal::drawing
