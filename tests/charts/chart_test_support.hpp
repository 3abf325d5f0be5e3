#pragma once
// What the chart tests look for in a scene: plot areas, markers, labels and curves by layer and
// key, and the checks that no label covers another or a marker.

#include <string>
#include <string_view>
#include <vector>

#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart_testing {

// Every character 6 pt wide; lines 12 pt high with the baseline 9 pt down.
class FixedPitchMeasurer final : public drawing::TextMeasurer {
 public:
  drawing::TextExtent measure(std::string_view text, const drawing::Font&) const override {
    return {6.0 * static_cast<double>(text.size()), 12, 9};
  }
};

// The plot area of panel `number`.
drawing::Box plot_area(const drawing::Scene& scene, int number = 0);

std::vector<const drawing::Shape*> shapes_in(const drawing::Scene& scene, std::string_view layer);
std::vector<const drawing::Label*> labels_in(const drawing::Scene& scene, std::string_view layer);
const drawing::Shape* shape_with_key(const drawing::Scene& scene, std::string_view layer,
                                     std::string_view key);

// The centre of a marker shape.
drawing::Point marker_center(const drawing::Shape& shape);

// The distance from the point to the nearest segment of any polyline of the shapes.
double distance_to_lines(drawing::Point point, const std::vector<const drawing::Shape*>& lines);

// The labels drawn inside plot areas: marker, curve, rule and legend labels.
std::vector<const drawing::Label*> plot_labels(const drawing::Scene& scene);

// Descriptions of every overlap among the plot labels, of a plot label with a marker (shapes
// of the layers given), and of a plot label outside every plot area; empty when there is none.
std::vector<std::string> label_overlaps(const drawing::Scene& scene,
                                        const std::vector<std::string>& marker_layers);

}  // namespace heatbal::chart_testing
