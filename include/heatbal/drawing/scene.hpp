#pragma once
// A scene: a page with shapes and text labels, in points with y growing downwards, that a
// renderer draws as it stands. Shapes are drawn in order, then the labels in order.
//
// Every shape and label carries a layer name and a key: the builder of a scene names what an
// item is (a pipe, a piece of equipment, the values of a state) so that tests and later passes
// can find it. Neither is drawn.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "heatbal/drawing/geometry.hpp"

namespace heatbal::drawing {

// sRGB colour with opacity, every channel 0..1.
struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  friend bool operator==(const Color&, const Color&) = default;
};

// Colour from 0xRRGGBB.
constexpr Color rgb(unsigned hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1};
}

struct Stroke {
  Color color;
  double width = 1;
  // Lengths of dash, gap, dash, ... in points; empty for a solid line.
  std::vector<double> dash;
};

struct Rectangle {
  Box box;
  double corner_radius = 0;
};

struct Ellipse {
  Point center;
  double radius_x = 0;
  double radius_y = 0;
};

// A closed outline through the points.
struct Polygon {
  std::vector<Point> points;
};

enum class ArrowEnds { none, start, end, both };

// An open line through the points, with filled arrowheads (in the stroke's colour) at its
// chosen ends. An arrowhead's tip is the end point itself.
struct Polyline {
  std::vector<Point> points;
  ArrowEnds arrows = ArrowEnds::none;
  double arrow_length = 9;
  double arrow_width = 6;
};

using Geometry = std::variant<Rectangle, Ellipse, Polygon, Polyline>;

struct Shape {
  Geometry geometry;
  std::optional<Stroke> stroke;
  std::optional<Color> fill;
  std::string layer;
  std::string key;
};

enum class FontWeight { normal, bold };
enum class FontStyle { normal, italic };

struct Font {
  std::string family = "DejaVu Sans";
  double size = 10;  // em size in points
  FontWeight weight = FontWeight::normal;
  FontStyle style = FontStyle::normal;

  friend bool operator==(const Font&, const Font&) = default;
};

// Which point of the text's box the label's position is.
enum class HorizontalAnchor { left, center, right };
enum class VerticalAnchor { top, middle, baseline, bottom };

// A filled and outlined box drawn behind a label's text, `padding` beyond its measured box.
struct LabelFrame {
  double padding = 2;
  double corner_radius = 0;
  std::optional<Color> fill;
  std::optional<Stroke> stroke;
};

// One line of text.
struct Label {
  std::string text;  // UTF-8
  Font font;
  Point position;
  HorizontalAnchor horizontal = HorizontalAnchor::left;
  VerticalAnchor vertical = VerticalAnchor::baseline;
  Color color;
  // The text's box as measured for its font (see TextMeasurer), placed at the anchor.
  Box box;
  std::optional<LabelFrame> frame;
  std::string layer;
  std::string key;
};

// The paper a scene is printed on: the drawing, scaled by `scale`, has its top left corner at
// `offset` on a sheet of `width` x `height` points.
struct Sheet {
  double width = 0;
  double height = 0;
  double scale = 1;
  Point offset;
};

struct Scene {
  double width = 0;  // page size in points
  double height = 0;
  // The sheet the page is put on; without one the page is the sheet.
  std::optional<Sheet> sheet;
  std::optional<Color> background;
  std::vector<Shape> shapes;
  std::vector<Label> labels;
};

}  // namespace heatbal::drawing
