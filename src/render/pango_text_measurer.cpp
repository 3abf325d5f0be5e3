#include "render/pango_text_measurer.hpp"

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
  return layout_extent(context_->layout.get()).extent;
}

}  // namespace heatbal::render
