#pragma once
// The pango settings that measuring and drawing text share, so that a label's measured box is
// the box its text is drawn in at any scale: sizes in points (user units), no hinting of
// outlines or metrics, unrounded glyph positions.

#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <string_view>

#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::render {

struct PangoObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <typename T>
using PangoObject = std::unique_ptr<T, PangoObjectUnref>;

// Applies the shared settings to a pango context (call pango_layout_context_changed on the
// layouts made from it afterwards).
void configure_text_context(PangoContext* context);

// The text as it is drawn: each byte that is not part of a well-formed UTF-8 character, and
// each control character (C0, DEL, C1), replaced by U+FFFD, the replacement character.
std::string displayable_text(std::string_view text);

// Sets a layout's text (as displayable_text makes it) and font.
void set_layout_text(PangoLayout* layout, std::string_view text, const drawing::Font& font);

// The logical extent of a layout's single line, and the offset of its logical box from the
// layout's origin.
struct LayoutExtent {
  drawing::TextExtent extent;
  double offset_x = 0;
  double offset_y = 0;
};
LayoutExtent layout_extent(PangoLayout* layout);

}  // namespace heatbal::render
