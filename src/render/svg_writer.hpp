#pragma once
// A scene as an SVG document written directly: shapes as SVG shapes, every label as a <text>
// element in its measured place with its font named, so that the text stays text.

#include <string>

#include "heatbal/drawing/scene.hpp"
#include "drawing/text_measurer.hpp"

namespace heatbal::render {

// `measurer` gives each label's baseline, as it did when the scene was laid out.
std::string write_svg(const drawing::Scene& scene, const drawing::TextMeasurer& measurer);

}  // namespace heatbal::render
