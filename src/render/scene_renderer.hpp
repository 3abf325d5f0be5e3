#pragma once
// Draws a scene with cairo and pango into an SVG, PDF or PNG file held in memory.

#include <string>

#include "heatbal/drawing/scene.hpp"
#include "render/image_format.hpp"

namespace heatbal::render {

// Pixels per point of a PNG: twice the page size in points, about 144 dpi.
inline constexpr double PNG_PIXELS_PER_POINT = 2;

// The bytes of the file. Throws std::runtime_error when cairo fails.
std::string render_svg(const drawing::Scene& scene);
std::string render_pdf(const drawing::Scene& scene);
std::string render_png(const drawing::Scene& scene, double pixels_per_point = PNG_PIXELS_PER_POINT);
std::string render_image(const drawing::Scene& scene, ImageFormat format);

}  // namespace heatbal::render
