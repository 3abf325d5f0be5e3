#pragma once
// The fonts of one drawing session: one pango font map that the text measurer and the renderer
// share, so that fonts are looked up once and a label is drawn in the font it was measured in.
// The pango objects are for one thread at a time; whoever uses them holds the lock.

#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include "heatbal/drawing/scene.hpp"

// Pango's font map, declared as pango declares it, so that users of the measurer need not see
// pango's headers.
typedef struct _PangoFontMap PangoFontMap;

namespace heatbal::render {

// No font to draw with: the family does not resolve to an installed font, or the font lacks
// some of the characters a drawing uses. The message names the Debian package to install.
class MissingFontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Debian package that brings the drawings' font.
inline constexpr const char* FONT_PACKAGE = "fonts-dejavu-core";

class FontMap {
 public:
  // Throws MissingFontError when the drawings' font family is not there with the characters
  // they use (letters, digits, the unit symbols), in every weight and style they use.
  FontMap();
  ~FontMap();
  FontMap(const FontMap&) = delete;
  FontMap& operator=(const FontMap&) = delete;

  PangoFontMap* get() const { return font_map_; }
  std::mutex& mutex() const { return mutex_; }

  // Throws MissingFontError unless `family` resolves to an installed font of that family whose
  // regular, bold and italic faces have a glyph for every character of `characters` (UTF-8).
  void require_family(const std::string& family, std::string_view characters) const;

 private:
  PangoFontMap* font_map_ = nullptr;
  mutable std::mutex mutex_;
};

// The characters every drawing may use: letters, digits, punctuation and the symbols of the
// units and of replaced bytes.
std::string_view characters_drawn();

}  // namespace heatbal::render
