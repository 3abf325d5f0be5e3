/*
 * Prepares pango layouts and reads their sizes back. A context is set up by
 * configure_text_context, a layout made from it receives its font and cleaned text from
 * set_layout_text, and layout_extent then converts the result from pango's integer units to
 * doubles. No state is kept between calls, and the caller owns the context and the layout
 * throughout.
 */
#include "render/pango_text.hpp"

#include <string>

namespace heatbal::render {

namespace {

struct FontDescriptionFree {
  void operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
  }
};

struct FontOptionsDestroy {
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

}  // namespace

void configure_text_context(PangoContext* context) {
  const std::unique_ptr<cairo_font_options_t, FontOptionsDestroy> options(
      cairo_font_options_create());
  // Hinting would fit glyphs and their advances to the pixel grid, making a label's width depend
  // on the scale it is drawn at. The unrounded glyph positions below serve the same end.
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, FALSE);
}

std::string displayable_text(std::string_view text) {
  constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";  // U+FFFD
  std::string shown;
  shown.reserve(text.size());
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (at < end) {
    // The two error values mean an invalid sequence and one cut off by the end of the text.
    const gunichar character = g_utf8_get_char_validated(at, end - at);
    if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2)) {
      shown.append(REPLACEMENT);  // one replacement per undecodable byte
      ++at;
      continue;
    }
    const char* next = g_utf8_next_char(at);
    // Covers line feeds and tabs as well, so "a\nb" stays on one line with U+FFFD in the middle.
    if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
      shown.append(REPLACEMENT);
    } else {
      shown.append(at, next);
    }
    at = next;
  }
  return shown;
}

void set_layout_text(PangoLayout* layout, std::string_view text, const drawing::Font& font) {
  const std::unique_ptr<PangoFontDescription, FontDescriptionFree> description(
      pango_font_description_new());
  pango_font_description_set_family(description.get(), font.family.c_str());
  // An absolute size is in device units, not points, so the resolution does not alter it; size 10
  // is passed as 10240.
  pango_font_description_set_absolute_size(description.get(), font.size * PANGO_SCALE);
  pango_font_description_set_weight(description.get(), font.weight == drawing::FontWeight::bold
                                                           ? PANGO_WEIGHT_BOLD
                                                           : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description.get(), font.style == drawing::FontStyle::italic
                                                          ? PANGO_STYLE_ITALIC
                                                          : PANGO_STYLE_NORMAL);
  // Pango copies both the description and the text, so the locals may be freed on return.
  pango_layout_set_font_description(layout, description.get());
  const std::string shown = displayable_text(text);
  pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
}

LayoutExtent layout_extent(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // A double, to keep fractions: 1536 units are 1.5, where integer division would give 1.
  const double scale = PANGO_SCALE;
  LayoutExtent result;
  result.extent.width = logical.width / scale;
  result.extent.height = logical.height / scale;
  // Pango measures the baseline from the layout's top; subtracting logical.y makes it relative to
  // the top of the logical rectangle, whose own position is returned as the offsets.
  result.extent.baseline = (pango_layout_get_baseline(layout) - logical.y) / scale;
  result.offset_x = logical.x / scale;
  result.offset_y = logical.y / scale;
  return result;
}

}  // namespace heatbal::render
