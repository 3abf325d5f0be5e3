/*
 * Writes a scene as lines of space-separated words through a small appending writer. The page
 * comes first, then the sheet if there is one, then shapes and labels in the order the scene holds
 * them. Optional parts such as a corner radius, dash, fill or bold are written only when present,
 * so each is led by a keyword or is a word of its own. Coordinates go through one rounding
 * function, which keeps the text steady when values differ by tiny amounts.
 */
#include "drawing/scene_dump.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace heatbal::drawing {

namespace {

// Builds the dump by appending, one item after the other.
class DumpWriter {
 public:
  std::string& text() { return text_; }

  // Puts a space before the word except at the start of the text or of a line, so callers never
  // handle separators. Text that must stay joined to the previous word goes through append
  // instead.
  DumpWriter& word(std::string_view word) {
    if (!text_.empty() && text_.back() != '\n') text_ += ' ';
    text_.append(word);
    return *this;
  }

  DumpWriter& name(const std::string& name) { return word(name.empty() ? "-" : name); }

  // A coordinate to 0.1, without a negative zero.
  DumpWriter& number(double value) { return word(coordinate(value)); }

  DumpWriter& point(const Point& point) {
    return word(coordinate(point.x)).append(",").append(coordinate(point.y));
  }

  DumpWriter& box(const Box& box) {
    return number(box.left).number(box.top).number(box.right).number(box.bottom);
  }

  DumpWriter& color(const Color& color) {
    const auto channel = [](double value) {
      // Clamped to 0..1 before scaling, so a channel always fits two hex digits: 0.2 becomes 51,
      // written 33, and 1.7 becomes ff.
      return static_cast<unsigned>(std::lround(std::fmin(std::fmax(value, 0.0), 1.0) * 255));
    };
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", channel(color.red), channel(color.green),
                  channel(color.blue));
    word(hex);
    // Opaque colours carry no suffix; an alpha of 0.5 adds "/0.5" to the same word.
    if (color.alpha != 1) append("/").append(coordinate(color.alpha));
    return *this;
  }

  DumpWriter& quoted(std::string_view text) {
    word("\"");
    for (const char c : text) {
      // Escaping quotes and backslashes keeps the closing quote unambiguous.
      if (c == '"' || c == '\\') text_ += '\\';
      text_ += c;
    }
    return append("\"");
  }

  DumpWriter& end_line() {
    text_ += '\n';
    return *this;
  }

 private:
  DumpWriter& append(std::string_view text) {
    text_.append(text);
    return *this;
  }

  static std::string coordinate(double value) {
    // Rounds halves away from zero before printing, so 0.25 gives 0.3.
    double rounded = std::round(value * 10) / 10;
    // Minus zero equals zero, so this assignment drops its sign: -0.04 rounds to -0.0 and would
    // otherwise print as "-0.0".
    if (rounded == 0) rounded = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", rounded);
    return text;
  }

  std::string text_;
};

void write_geometry(DumpWriter& out, const Geometry& geometry) {
  // std::visit needs an overload for each geometry the variant can hold, so a new kind fails to
  // compile here until it is given a form in the dump.
  struct Visitor {
    DumpWriter& out;
    void operator()(const Rectangle& rectangle) const {
      out.word("rect").box(rectangle.box);
      if (rectangle.corner_radius != 0) out.word("radius").number(rectangle.corner_radius);
    }
    void operator()(const Ellipse& ellipse) const {
      out.word("ellipse").point(ellipse.center).number(ellipse.radius_x).number(ellipse.radius_y);
    }
    void operator()(const Polygon& polygon) const {
      out.word("polygon");
      for (const Point& point : polygon.points) out.point(point);
    }
    void operator()(const Polyline& line) const {
      out.word("polyline");
      for (const Point& point : line.points) out.point(point);
      switch (line.arrows) {
        case ArrowEnds::none:
          break;
        case ArrowEnds::start:
          out.word("arrows").word("start");
          break;
        case ArrowEnds::end:
          out.word("arrows").word("end");
          break;
        case ArrowEnds::both:
          out.word("arrows").word("both");
          break;
      }
    }
  };
  std::visit(Visitor{out}, geometry);
}

void write_stroke(DumpWriter& out, const Stroke& stroke) {
  out.word("stroke").color(stroke.color).number(stroke.width);
  if (stroke.dash.empty()) return;
  out.word("dash");
  for (const double length : stroke.dash) out.number(length);
}

void write_font(DumpWriter& out, const Font& font) {
  out.word(font.family).number(font.size);
  if (font.weight == FontWeight::bold) out.word("bold");
  if (font.style == FontStyle::italic) out.word("italic");
}

}  // namespace

std::string dump_scene(const Scene& scene) {
  DumpWriter out;
  out.word("page").number(scene.width).number(scene.height).end_line();
  if (scene.sheet) {
    out.word("sheet").number(scene.sheet->width).number(scene.sheet->height);
    // The scale is written with six decimals, not as a coordinate: to 0.1, scales of 0.54 and 0.46
    // would both read 0.5.
    out.word("scale")
        .word(std::to_string(scene.sheet->scale))
        .word("at")
        .point(scene.sheet->offset);
    out.end_line();
  }
  for (const Shape& shape : scene.shapes) {
    out.word("shape").name(shape.layer).name(shape.key);
    write_geometry(out, shape.geometry);
    if (shape.stroke) write_stroke(out, *shape.stroke);
    if (shape.fill) out.word("fill").color(*shape.fill);
    out.end_line();
  }
  for (const Label& label : scene.labels) {
    out.word("label").name(label.layer).name(label.key).word("box").box(label.box);
    out.quoted(label.text);
    write_font(out, label.font);
    out.color(label.color).end_line();
  }
  // text() returns a reference to the writer's own string, so the move hands over its buffer
  // without a copy; the writer is not used afterwards.
  return std::move(out.text());
}

}  // namespace heatbal::drawing
