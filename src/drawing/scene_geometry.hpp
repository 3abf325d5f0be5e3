#pragma once
// The boxes a scene's items cover, and the page that holds them.

#include <vector>

#include "heatbal/drawing/scene.hpp"

namespace heatbal::drawing {

// The arrowheads of a polyline as drawn, in the order start, end (only those it has).
std::vector<ArrowheadTriangle> arrowheads(const Polyline& line);

// The boxes of a polyline's arrowheads.
std::vector<Box> arrowhead_boxes(const Polyline& line);

// The box a shape covers on the page: its outline grown by half the stroke width, and its
// arrowheads.
Box shape_box(const Shape& shape);

// True when the box shares interior area with the shape's outline grown by half its stroke
// width: the filled area of a rectangle (corners taken square), ellipse or polygon, the strokes
// and arrowheads of a polyline.
bool box_meets_shape(const Box& box, const Shape& shape);

// The page as a box from the origin.
Box page_box(const Scene& scene);

// True when the box lies on the page.
bool inside_page(const Scene& scene, const Box& box);

// The box holding every shape and label of the scene; a zero box when it is empty.
Box content_box(const Scene& scene);

// The smallest text size of the scene's labels, in points on its page; 0 without labels.
double smallest_text_size(const Scene& scene);

// Moves every item by (dx, dy).
void translate(Scene& scene, double dx, double dy);

// Grows the page, and moves the content right or down where it reaches past the left or top
// edge, so that everything keeps at least `margin` from the page's edges. The page never shrinks.
void fit_page_to_content(Scene& scene, double margin);

}  // namespace heatbal::drawing
