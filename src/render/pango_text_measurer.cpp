#include "render/pango_text_measurer.hpp"

#include <cmath>
#include <mutex>

#include "render/pango_text.hpp"

namespace heatbal::render {

struct PangoTextMeasurer::Context {
  PangoObject<PangoContext> context;
  PangoObject<PangoLayout> layout;
};

PangoTextMeasurer::PangoTextMeasurer()
    : fonts_(std::make_unique<FontMap>()), context_(std::make_unique<Context>()) {
  context_->context.reset(pango_font_map_create_context(fonts_->get()));
  configure_text_context(context_->context.get());
  context_->layout.reset(pango_layout_new(context_->context.get()));
}

PangoTextMeasurer::~PangoTextMeasurer() = default;

drawing::TextExtent PangoTextMeasurer::measure(std::string_view text,
                                               const drawing::Font& font) const {
  const std::lock_guard lock(fonts_->mutex());
  set_layout_text(context_->layout.get(), text, font);
  const drawing::TextExtent extent = layout_extent(context_->layout.get()).extent;
  // A line is at most a few ems high and two ems wide per byte; anything else is a font that
  // does not measure, and a layout sized from it would be nonsense.
  const double size = font.size;
  const double widest = 2 * size * static_cast<double>(text.size() + 1);
  if (!std::isfinite(extent.width) || !std::isfinite(extent.height) || extent.width < 0 ||
      extent.height <= 0 || extent.height > 4 * size || extent.width > widest) {
    throw MissingFontError("no font to draw with: " + font.family +
                           " does not measure text (install the Debian package " + FONT_PACKAGE +
                           ")");
  }
  return extent;
}

}  // namespace heatbal::render
