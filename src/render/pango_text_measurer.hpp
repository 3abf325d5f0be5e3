#pragma once
// Text measured with pango and the fonts the renderer draws with.

#include <memory>
#include <mutex>

#include "drawing/text_measurer.hpp"

namespace heatbal::render {

class PangoTextMeasurer final : public drawing::TextMeasurer {
 public:
  PangoTextMeasurer();
  ~PangoTextMeasurer() override;
  PangoTextMeasurer(const PangoTextMeasurer&) = delete;
  PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

  drawing::TextExtent measure(std::string_view text, const drawing::Font& font) const override;

 private:
  struct Context;
  std::unique_ptr<Context> context_;
  mutable std::mutex mutex_;  // the pango objects are for one thread at a time
};

}  // namespace heatbal::render
