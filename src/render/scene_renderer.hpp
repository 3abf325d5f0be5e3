#pragma once
// Draws a scene into an SVG, PDF or PNG file held in memory. PDF and PNG are drawn with cairo
// and pango; the SVG is written directly, its labels as <text> elements with the font named,
// so that a viewer can search and select them. A scene with a sheet is drawn on that sheet.
//
// Text is drawn with the font map of the measurer the scene was laid out with, so fonts are
// looked up once and every label is drawn in the font it was measured in. The overloads
// without a measurer make one of their own.

#include <string>

#include "heatbal/drawing/scene.hpp"
#include "render/image_format.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::render {

// Pixels per point of a PNG: twice the page size in points, about 144 dpi.
inline constexpr double PNG_PIXELS_PER_POINT = 2;

// The bytes of the file. Throws std::runtime_error when cairo or libpng fails, and
// MissingFontError (the overloads without a measurer) when there is no font to draw with.
std::string render_svg(const drawing::Scene& scene, const PangoTextMeasurer& fonts);
std::string render_pdf(const drawing::Scene& scene, const PangoTextMeasurer& fonts);
std::string render_png(const drawing::Scene& scene, const PangoTextMeasurer& fonts,
                       double pixels_per_point = PNG_PIXELS_PER_POINT);
std::string render_image(const drawing::Scene& scene, ImageFormat format,
                         const PangoTextMeasurer& fonts);

std::string render_svg(const drawing::Scene& scene);
std::string render_pdf(const drawing::Scene& scene);
std::string render_png(const drawing::Scene& scene, double pixels_per_point = PNG_PIXELS_PER_POINT);
std::string render_image(const drawing::Scene& scene, ImageFormat format);

// The size of the drawn page in points: the sheet's when the scene has one, else the page's.
double drawn_width(const drawing::Scene& scene);
double drawn_height(const drawing::Scene& scene);

}  // namespace heatbal::render
