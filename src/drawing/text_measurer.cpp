/*
 * Turns an anchor point and a measured text size into the box the text fills, and builds labels on
 * top of that. The measurer is asked once for each label and the box is stored in it, so a later
 * change to a label's text, font, anchor or position does not move its box.
 */
#include "drawing/text_measurer.hpp"

#include <utility>

namespace heatbal::drawing {

Box anchored_text_box(Point position, HorizontalAnchor horizontal, VerticalAnchor vertical,
                      const TextExtent& extent) {
  double left = position.x;
  switch (horizontal) {
    case HorizontalAnchor::left:
      break;
    case HorizontalAnchor::center:
      left -= extent.width / 2;
      break;
    case HorizontalAnchor::right:
      left -= extent.width;
      break;
  }
  // Page y grows downward, so the top is found by subtracting. With height 12, baseline 9 and
  // position.y 100, the top is 94 for middle, 91 for baseline and 88 for bottom.
  double top = position.y;
  switch (vertical) {
    case VerticalAnchor::top:
      break;
    case VerticalAnchor::middle:
      top -= extent.height / 2;
      break;
    case VerticalAnchor::baseline:
      top -= extent.baseline;
      break;
    case VerticalAnchor::bottom:
      top -= extent.height;
      break;
  }
  return {left, top, left + extent.width, top + extent.height};
}

Label measured_label(const TextMeasurer& measurer, std::string text, const Font& font,
                     Point position, HorizontalAnchor horizontal, VerticalAnchor vertical,
                     Color color) {
  Label label;
  // The text has to be measured before the next statement moves it into the label.
  label.box = anchored_text_box(position, horizontal, vertical, measurer.measure(text, font));
  label.text = std::move(text);
  label.font = font;
  label.position = position;
  label.horizontal = horizontal;
  label.vertical = vertical;
  label.color = color;
  return label;
}

Box covered_box(const Label& label) {
  return label.frame ? inflated(label.box, label.frame->padding) : label.box;
}

}  // namespace heatbal::drawing
