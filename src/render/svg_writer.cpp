/*
 * Writes a scene as SVG text by appending to a single string, in painting order: background, then
 * shapes, then labels. write_svg opens the document and, for a sheet, a transformed group; shape
 * picks a writer for each geometry, and label measures its text to place it. The geometry rules
 * (radius limits, shortened arrow lines, skipped empty shapes) mirror those of the cairo renderer,
 * so a change to one belongs in the other too.
 */
#include "render/svg_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

#include "drawing/scene_geometry.hpp"
#include "render/pango_text.hpp"
#include "render/stroke_geometry.hpp"

namespace heatbal::render {

namespace {

using drawing::Box;
using drawing::Color;
using drawing::Point;

// Builds the document by appending.
class SvgText {
 public:
  // A mutable reference, so that write_svg can move the finished document out.
  std::string& text() { return text_; }

  SvgText& raw(std::string_view text) {
    text_.append(text);
    return *this;
  }

  // A number in its shortest exact form, without a negative zero.
  SvgText& number(double value) {
    // Negative zero compares equal to 0, so this replaces it and \"0\" is written instead of
    // \"-0\".
    if (value == 0) value = 0;
    // The shortest form of a double takes at most 24 characters, so to_chars has room for any
    // value.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text_.append(digits, result.ptr);
    return *this;
  }

  SvgText& attribute(std::string_view name, double value) {
    raw(" ").raw(name).raw("=\"");
    return number(value).raw("\"");
  }

  // Only the value is escaped; the name is written as it stands and must be a valid attribute
  // name.
  SvgText& attribute(std::string_view name, std::string_view value) {
    raw(" ").raw(name).raw("=\"");
    return escaped(value).raw("\"");
  }

  SvgText& point(const Point& point) {
    number(point.x).raw(",");
    return number(point.y);
  }

  // Working byte by byte leaves UTF-8 intact, since the bytes of a multi-byte character never
  // equal these ASCII ones. Single quotes can stay because attributes are written in double
  // quotes.
  SvgText& escaped(std::string_view text) {
    for (const char c : text) {
      switch (c) {
        case '&':
          text_.append("&amp;");
          break;
        case '<':
          text_.append("&lt;");
          break;
        case '>':
          text_.append("&gt;");
          break;
        case '"':
          text_.append("&quot;");
          break;
        default:
          text_ += c;
      }
    }
    return *this;
  }

 private:
  std::string text_;
};

std::string hex_color(const Color& color) {
  const auto channel = [](double value) {
    // Clamped to 0..1 first, so a channel always fits two hex digits: 0.5 becomes 127.5, rounds to
    // 128 and prints as 80. Alpha is not part of the result; callers write it as an opacity.
    return static_cast<unsigned>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255));
  };
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", channel(color.red), channel(color.green),
                channel(color.blue));
  return hex;
}

void paint(SvgText& out, const std::optional<Color>& fill,
           const std::optional<drawing::Stroke>& stroke) {
  if (fill) {
    out.attribute("fill", hex_color(*fill));
    if (fill->alpha != 1) out.attribute("fill-opacity", fill->alpha);
  } else {
    // Must be written out, because SVG fills with black by default. A missing stroke needs no
    // attribute, as its default is none.
    out.attribute("fill", "none");
  }
  if (stroke) {
    out.attribute("stroke", hex_color(stroke->color));
    if (stroke->color.alpha != 1) out.attribute("stroke-opacity", stroke->color.alpha);
    out.attribute("stroke-width", stroke->width);
    if (!stroke->dash.empty()) {
      out.raw(" stroke-dasharray=\"");
      for (std::size_t i = 0; i < stroke->dash.size(); ++i) {
        if (i > 0) out.raw(" ");
        out.number(stroke->dash[i]);
      }
      out.raw("\"");
    }
  }
}

void rectangle(SvgText& out, const Box& box, double corner_radius, const std::optional<Color>& fill,
               const std::optional<drawing::Stroke>& stroke) {
  // The same limit as rounded_rectangle_path in the cairo renderer. Only rx is written below; SVG
  // then uses it for ry as well.
  const double radius = std::fmin(corner_radius, std::fmin(box.width(), box.height()) / 2);
  out.raw("<rect");
  out.attribute("x", box.left).attribute("y", box.top);
  out.attribute("width", box.width()).attribute("height", box.height());
  if (radius > 0) out.attribute("rx", radius);
  paint(out, fill, stroke);
  out.raw("/>\n");
}

void points(SvgText& out, const std::vector<Point>& route) {
  out.raw(" points=\"");
  for (std::size_t i = 0; i < route.size(); ++i) {
    if (i > 0) out.raw(" ");
    out.point(route[i]);
  }
  out.raw("\"");
}

void polyline(SvgText& out, const drawing::Shape& shape, const drawing::Polyline& line) {
  if (line.points.size() < 2) return;
  // A copy, because the ends are moved for the stroke while the arrowheads still need the original
  // points.
  std::vector<Point> route = line.points;
  const bool start_arrow =
      line.arrows == drawing::ArrowEnds::start || line.arrows == drawing::ArrowEnds::both;
  const bool end_arrow =
      line.arrows == drawing::ArrowEnds::end || line.arrows == drawing::ArrowEnds::both;
  const std::size_t last = route.size() - 1;
  // Pulled back as in the cairo renderer; an end segment no longer than the arrow length shrinks
  // to a single point.
  if (start_arrow) route[0] = shortened_end(route[1], route[0], line.arrow_length);
  if (end_arrow) route[last] = shortened_end(route[last - 1], route[last], line.arrow_length);
  out.raw("<polyline");
  points(out, route);
  paint(out, std::nullopt, shape.stroke);
  out.raw("/>\n");
  // The heads are filled with the stroke's colour, so there is nothing to paint them with when the
  // stroke is missing.
  if (!shape.stroke) return;
  for (const drawing::ArrowheadTriangle& head : drawing::arrowheads(line)) {
    out.raw("<polygon");
    points(out, {head.tip, head.base_left, head.base_right});
    paint(out, shape.stroke->color, std::nullopt);
    out.raw("/>\n");
  }
}

void shape(SvgText& out, const drawing::Shape& item) {
  struct Writer {
    SvgText& out;
    const drawing::Shape& item;
    void operator()(const drawing::Rectangle& box) const {
      rectangle(out, box.box, box.corner_radius, item.fill, item.stroke);
    }
    void operator()(const drawing::Ellipse& ellipse) const {
      // Skipped as in the cairo renderer, so that both formats show the same shapes.
      if (ellipse.radius_x <= 0 || ellipse.radius_y <= 0) return;
      out.raw("<ellipse");
      out.attribute("cx", ellipse.center.x).attribute("cy", ellipse.center.y);
      out.attribute("rx", ellipse.radius_x).attribute("ry", ellipse.radius_y);
      paint(out, item.fill, item.stroke);
      out.raw("/>\n");
    }
    void operator()(const drawing::Polygon& polygon) const {
      if (polygon.points.empty()) return;
      out.raw("<polygon");
      points(out, polygon.points);
      paint(out, item.fill, item.stroke);
      out.raw("/>\n");
    }
    void operator()(const drawing::Polyline& line) const { polyline(out, item, line); }
  };
  std::visit(Writer{out, item}, item.geometry);
}

void label(SvgText& out, const drawing::Label& item, const drawing::TextMeasurer& measurer) {
  // The extent must come from the font the scene was laid out with, or the box, and the frame
  // around it, would differ from the layout.
  const drawing::TextExtent extent = measurer.measure(item.text, item.font);
  const Box box = drawing::anchored_text_box(item.position, item.horizontal, item.vertical, extent);
  if (item.frame) {
    rectangle(out, drawing::inflated(box, item.frame->padding), item.frame->corner_radius,
              item.frame->fill, item.frame->stroke);
  }
  out.raw("<text");
  // SVG places text by its baseline, not by its top: a box top of 20 with a baseline 9 below it
  // gives y = 29.
  out.attribute("x", box.left).attribute("y", box.top + extent.baseline);
  // The font size carries no unit, so it is in user units and scales with the sheet like
  // everything else in the group.
  out.attribute("font-family", item.font.family).attribute("font-size", item.font.size);
  if (item.font.weight == drawing::FontWeight::bold) out.attribute("font-weight", "bold");
  if (item.font.style == drawing::FontStyle::italic) out.attribute("font-style", "italic");
  out.attribute("fill", hex_color(item.color));
  if (item.color.alpha != 1) out.attribute("fill-opacity", item.color.alpha);
  // A viewer with other fonts still keeps the text within the box it was laid out for.
  if (extent.width > 0) {
    out.attribute("textLength", extent.width).attribute("lengthAdjust", "spacingAndGlyphs");
  }
  // Without this a viewer would collapse runs of spaces, although the measured width includes
  // them.
  out.raw(" xml:space=\"preserve\">");
  // The same replacement set_layout_text makes before measuring, so the text written is the text
  // measured. It also removes control characters that XML does not allow; escaping comes after it.
  out.escaped(displayable_text(item.text));
  out.raw("</text>\n");
}

}  // namespace

std::string write_svg(const drawing::Scene& scene, const drawing::TextMeasurer& measurer) {
  const double width = scene.sheet ? scene.sheet->width : scene.width;
  const double height = scene.sheet ? scene.sheet->height : scene.height;
  SvgText out;
  out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.raw("<svg xmlns=\"http://www.w3.org/2000/svg\"");
  // The size in points and a viewBox with the same numbers make one user unit one point.
  out.raw(" width=\"").number(width).raw("pt\" height=\"").number(height).raw("pt\"");
  out.raw(" viewBox=\"0 0 ").number(width).raw(" ").number(height).raw("\"");
  out.raw(" stroke-linejoin=\"miter\" stroke-linecap=\"butt\">\n");
  // Written ahead of the sheet's group so that it covers the whole page, untouched by the offset
  // and scale.
  if (scene.background) rectangle(out, {0, 0, width, height}, 0, scene.background, std::nullopt);
  if (scene.sheet) {
    // SVG applies the rightmost transform first, so a point p lands at offset + scale * p, as in
    // draw_scene.
    out.raw("<g transform=\"translate(").point(scene.sheet->offset).raw(") scale(");
    out.number(scene.sheet->scale).raw(")\">\n");
  }
  for (const drawing::Shape& item : scene.shapes) shape(out, item);
  for (const drawing::Label& item : scene.labels) label(out, item, measurer);
  // Closes the group under the same condition that opened it, which keeps the XML well formed.
  if (scene.sheet) out.raw("</g>\n");
  out.raw("</svg>\n");
  // text() returns a reference, so without the move the whole document would be copied.
  return std::move(out.text());
}

}  // namespace heatbal::render
