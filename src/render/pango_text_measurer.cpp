#include "render/pango_text_measurer.hpp"

#include <stdexcept>

#include "render/pango_text.hpp"

namespace heatbal::render {

struct PangoTextMeasurer::Context {
  PangoObject<PangoFontMap> font_map;
  PangoObject<PangoContext> context;
  PangoObject<PangoLayout> layout;
};

PangoTextMeasurer::PangoTextMeasurer() : context_(std::make_unique<Context>()) {
  context_->font_map.reset(pango_cairo_font_map_new());
  if (!context_->font_map) throw std::runtime_error("pango has no font map");
  context_->context.reset(pango_font_map_create_context(context_->font_map.get()));
  configure_text_context(context_->context.get());
  context_->layout.reset(pango_layout_new(context_->context.get()));
}

PangoTextMeasurer::~PangoTextMeasurer() = default;

drawing::TextExtent PangoTextMeasurer::measure(std::string_view text,
                                               const drawing::Font& font) const {
  const std::lock_guard lock(mutex_);
  set_layout_text(context_->layout.get(), text, font);
  return layout_extent(context_->layout.get()).extent;
}

}  // namespace heatbal::render
