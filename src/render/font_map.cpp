/*
 * Creates the pango font map and proves at construction that the drawing font is really there, by
 * laying out a sample and inspecting which fonts pango chose. The constructor runs require_family
 * on the characters of characters_drawn, so an existing FontMap has passed that check. Other
 * families can be checked later through the same method.
 */
#include "render/font_map.hpp"

#include <glib.h>

#include <memory>
#include <string>

#include "render/pango_text.hpp"

namespace heatbal::render {

namespace {

// The family every drawing of the program is set in.
constexpr const char* DRAWING_FONT_FAMILY = "DejaVu Sans";

// Changes ASCII letters only and ignores the locale; the bytes of other UTF-8 characters pass
// through unchanged.
std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

[[noreturn]] void missing(const std::string& family, const std::string& why) {
  throw MissingFontError("no font to draw with: " + family + " " + why +
                         " (install the Debian package " + FONT_PACKAGE + ")");
}

}  // namespace

std::string_view characters_drawn() {
  return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
         " .,:;-+/()[]%=<>_'\"&#*!?\u00b0\u00b7\u2013\u2014\u2212\u00d7\u2192\ufffd";
}

FontMap::FontMap() : font_map_(pango_cairo_font_map_new()) {
  if (font_map_ == nullptr) missing(DRAWING_FONT_FAMILY, "has no font map");
  try {
    require_family(DRAWING_FONT_FAMILY, characters_drawn());
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the reference is
    // released here.
    g_object_unref(font_map_);
    throw;
  }
}

FontMap::~FontMap() {
  g_object_unref(font_map_);
}

// Takes the lock itself, and the mutex is not recursive: a caller already holding mutex() must
// release it first.
void FontMap::require_family(const std::string& family, std::string_view characters) const {
  const std::lock_guard lock(mutex_);
  const PangoObject<PangoContext> context(pango_font_map_create_context(font_map_));
  configure_text_context(context.get());
  const PangoObject<PangoLayout> layout(pango_layout_new(context.get()));
  const drawing::Font faces[] = {
      {family, 10, drawing::FontWeight::normal, drawing::FontStyle::normal},
      {family, 10, drawing::FontWeight::bold, drawing::FontStyle::normal},
      {family, 10, drawing::FontWeight::normal, drawing::FontStyle::italic},
  };
  for (const drawing::Font& face : faces) {
    set_layout_text(layout.get(), characters, face);
    // Each run of the laid-out line names the font it is drawn in.
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout.get(), 0);
    if (line == nullptr || line->runs == nullptr) missing(family, "lays out no text");
    for (GSList* run = line->runs; run != nullptr; run = run->next) {
      const auto* item = static_cast<PangoGlyphItem*>(run->data)->item;
      PangoFont* font = item->analysis.font;
      if (font == nullptr) missing(family, "is not installed");
      const std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> described(
          pango_font_describe(font), pango_font_description_free);
      const char* found = pango_font_description_get_family(described.get());
      // Pango substitutes another font instead of failing, so only the name tells. A single
      // character borrowed from another family shows up as a run of its own.
      if (found == nullptr || lower_case(found) != lower_case(family)) {
        missing(family, "is not installed (the font found is " +
                            std::string(found == nullptr ? "none" : found) + ")");
      }
    }
    // Counts characters for which no font at all had a glyph.
    if (pango_layout_get_unknown_glyphs_count(layout.get()) != 0) {
      missing(family, "lacks some of the characters drawn");
    }
  }
}

}  // namespace heatbal::render
