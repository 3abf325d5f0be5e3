#pragma once
// Text measured with pango and the fonts the renderer draws with: the measurer owns the font
// map of a drawing session, and the renderer draws with the same one (see scene_renderer.hpp).

#include <memory>

#include "drawing/text_measurer.hpp"
#include "render/font_map.hpp"

namespace heatbal::render {

class PangoTextMeasurer final : public drawing::TextMeasurer {
 public:
  // Throws MissingFontError when the drawings' font is not installed (see FontMap).
  PangoTextMeasurer();
  ~PangoTextMeasurer() override;
  PangoTextMeasurer(const PangoTextMeasurer&) = delete;
  PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

  drawing::TextExtent measure(std::string_view text, const drawing::Font& font) const override;

  // The font map text is measured with, for drawing in the same fonts.
  const FontMap& fonts() const { return *fonts_; }

 private:
  struct Context;
  std::unique_ptr<FontMap> fonts_;
  std::unique_ptr<Context> context_;
};

}  // namespace heatbal::render
