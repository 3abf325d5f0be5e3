/*
 * Draws a scene with cairo and pango into PDF or PNG bytes, and passes SVG on to write_svg. Both
 * cairo paths create a surface and end in draw_scene, which paints the background, applies the
 * sheet's transform, then draws shapes and finally labels, so labels lie on top. The drawing
 * functions share one cairo context, whose path, colour and dash settings carry over from call to
 * call, so each must set what it needs and leave no path behind. Cairo failures surface as
 * exceptions through check.
 */
#include "render/scene_renderer.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "drawing/scene_geometry.hpp"
#include "drawing/text_measurer.hpp"
#include "render/pango_text.hpp"
#include "render/png_encoder.hpp"
#include "render/stroke_geometry.hpp"
#include "render/svg_writer.hpp"

namespace heatbal::render {

namespace {

using drawing::Box;
using drawing::Color;
using drawing::Point;

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using Context = std::unique_ptr<cairo_t, ContextDestroy>;

// Cairo calls this with successive pieces of the file; `closure` is the string that collects them.
cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string(what) + ": " + cairo_status_to_string(status));
  }
}

void set_color(cairo_t* cr, const Color& color) {
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
}

void rounded_rectangle_path(cairo_t* cr, const Box& box, double radius) {
  // The radius is held to half the shorter side, so that opposite corners cannot overlap: a 40 by
  // 10 box with radius 8 gets 5.
  const double r = std::fmin(radius, std::fmin(box.width(), box.height()) / 2);
  if (r <= 0) {
    cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
    return;
  }
  // Without a new sub-path cairo would join any current point to the first arc with a line. The
  // same joining draws the straight sides between the four arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, box.right - r, box.top + r, r, -M_PI / 2, 0);
  cairo_arc(cr, box.right - r, box.bottom - r, r, 0, M_PI / 2);
  cairo_arc(cr, box.left + r, box.bottom - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, box.left + r, box.top + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void set_stroke(cairo_t* cr, const drawing::Stroke& stroke) {
  set_color(cr, stroke.color);
  cairo_set_line_width(cr, stroke.width);
  // A count of zero turns dashing off, which clears the pattern a previous stroke left on the
  // context.
  cairo_set_dash(cr, stroke.dash.empty() ? nullptr : stroke.dash.data(),
                 static_cast<int>(stroke.dash.size()), 0);
}

// Fills and strokes the current path as the shape asks.
void paint_path(cairo_t* cr, const std::optional<Color>& fill,
                const std::optional<drawing::Stroke>& stroke) {
  if (fill) {
    set_color(cr, *fill);
    if (stroke) {
      // cairo_fill consumes the path, so it is kept when the stroke still needs it.
      cairo_fill_preserve(cr);
    } else {
      cairo_fill(cr);
    }
  }
  if (stroke) {
    set_stroke(cr, *stroke);
    cairo_stroke(cr);
  }
  // With neither fill nor stroke the path is still there, and would be painted as part of the next
  // shape.
  cairo_new_path(cr);
}

void draw_polyline(cairo_t* cr, const drawing::Shape& shape, const drawing::Polyline& line) {
  if (line.points.size() < 2) return;
  std::vector<Point> points = line.points;
  const bool start_arrow =
      line.arrows == drawing::ArrowEnds::start || line.arrows == drawing::ArrowEnds::both;
  const bool end_arrow =
      line.arrows == drawing::ArrowEnds::end || line.arrows == drawing::ArrowEnds::both;
  const std::size_t last = points.size() - 1;
  // The stroke stops inside each arrowhead. For a line from 0 to 100 with arrow length 10, the
  // start moves to 8 and the end to 92, as shortened_end pulls back 0.8 of the length. A two-point
  // line with both arrows shortens its end from the start already moved.
  if (start_arrow) points[0] = shortened_end(points[1], points[0], line.arrow_length);
  if (end_arrow) points[last] = shortened_end(points[last - 1], points[last], line.arrow_length);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  paint_path(cr, std::nullopt, shape.stroke);
  // Arrowheads take the stroke's colour, so a line without a stroke has none.
  if (!shape.stroke) return;
  set_color(cr, shape.stroke->color);
  // The heads are computed from the original line, not the shortened copy, so their tips stay at
  // the true ends.
  for (const drawing::ArrowheadTriangle& head : drawing::arrowheads(line)) {
    cairo_move_to(cr, head.tip.x, head.tip.y);
    cairo_line_to(cr, head.base_left.x, head.base_left.y);
    cairo_line_to(cr, head.base_right.x, head.base_right.y);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

// Picks the painter by the geometry the shape holds; std::visit needs an overload for every
// alternative, so a new geometry must be added here and in the SVG writer.
void draw_shape(cairo_t* cr, const drawing::Shape& shape) {
  struct Painter {
    cairo_t* cr;
    const drawing::Shape& shape;
    void operator()(const drawing::Rectangle& rectangle) const {
      rounded_rectangle_path(cr, rectangle.box, rectangle.corner_radius);
      paint_path(cr, shape.fill, shape.stroke);
    }
    void operator()(const drawing::Ellipse& ellipse) const {
      // Scaling by a zero radius would give a matrix cairo cannot invert and put the context into
      // an error state, which would fail the whole scene.
      if (ellipse.radius_x <= 0 || ellipse.radius_y <= 0) return;
      cairo_save(cr);
      cairo_translate(cr, ellipse.center.x, ellipse.center.y);
      cairo_scale(cr, ellipse.radius_x, ellipse.radius_y);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);  // the path stays; the stroke width is not scaled
      paint_path(cr, shape.fill, shape.stroke);
    }
    void operator()(const drawing::Polygon& polygon) const {
      if (polygon.points.empty()) return;
      cairo_move_to(cr, polygon.points[0].x, polygon.points[0].y);
      for (const Point& point : polygon.points) cairo_line_to(cr, point.x, point.y);
      cairo_close_path(cr);
      paint_path(cr, shape.fill, shape.stroke);
    }
    void operator()(const drawing::Polyline& line) const { draw_polyline(cr, shape, line); }
  };
  std::visit(Painter{cr, shape}, shape.geometry);
}

void draw_label(cairo_t* cr, PangoLayout* layout, const drawing::Label& label) {
  set_layout_text(layout, label.text, label.font);
  // Measured with layout_extent on the layout that is about to be drawn, not through
  // PangoTextMeasurer::measure, which locks the mutex draw_scene already holds.
  const LayoutExtent measured = layout_extent(layout);
  const Box box =
      drawing::anchored_text_box(label.position, label.horizontal, label.vertical, measured.extent);
  // The frame goes first so that the text lies over its fill; it is the text box grown by the
  // padding.
  if (label.frame) {
    rounded_rectangle_path(cr, drawing::inflated(box, label.frame->padding),
                           label.frame->corner_radius);
    paint_path(cr, label.frame->fill, label.frame->stroke);
  }
  set_color(cr, label.color);
  // Pango draws from the layout's origin, not from its logical box. With the box at 50 and an
  // offset of 3 the origin goes to 47, which brings the logical box back to 50.
  cairo_move_to(cr, box.left - measured.offset_x, box.top - measured.offset_y);
  pango_cairo_show_layout(cr, layout);
  cairo_new_path(cr);
}

// Draws the whole scene onto a context whose user units are points of the drawn page.
void draw_scene(cairo_t* cr, const drawing::Scene& scene, const FontMap& fonts) {
  // Painted before the sheet's transform; cairo_paint covers the whole surface in any case.
  if (scene.background) {
    set_color(cr, *scene.background);
    cairo_paint(cr);
  }
  if (scene.sheet) {
    // The order matters: a scene point p lands at offset + scale * p, so x = 100 with offset 10
    // and scale 0.5 lands at 60.
    cairo_translate(cr, scene.sheet->offset.x, scene.sheet->offset.y);
    cairo_scale(cr, scene.sheet->scale, scene.sheet->scale);
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const drawing::Shape& shape : scene.shapes) draw_shape(cr, shape);
  // Held until the last label is drawn, because the pango objects below work on the font map
  // shared with the measurer.
  const std::lock_guard lock(fonts.mutex());
  const PangoObject<PangoContext> context(pango_font_map_create_context(fonts.get()));
  configure_text_context(context.get());
  // Takes over the cairo context's current transform, so it comes after the sheet's scale; the
  // layout is made afterwards and needs no change notice.
  pango_cairo_update_context(cr, context.get());
  const PangoObject<PangoLayout> layout(pango_layout_new(context.get()));
  for (const drawing::Label& label : scene.labels) draw_label(cr, layout.get(), label);
  // A cairo context keeps its first error and ignores later drawing, so one check covers all the
  // calls above.
  check(cairo_status(cr), "drawing the scene");
}

void draw_and_finish(cairo_surface_t* surface, const drawing::Scene& scene, const FontMap& fonts) {
  // Cairo reports a failed creation through the status of the surface it returns, not by a null
  // pointer.
  check(cairo_surface_status(surface), "creating the surface");
  {
    const Context cr(cairo_create(surface));
    draw_scene(cr.get(), scene, fonts);
  }
  // Finishing a PDF surface writes out the rest of the file, so the bytes are complete only after
  // this; the drawing context is released first.
  cairo_surface_finish(surface);
  check(cairo_surface_status(surface), "finishing the surface");
}

}  // namespace

double drawn_width(const drawing::Scene& scene) {
  return scene.sheet ? scene.sheet->width : scene.width;
}

double drawn_height(const drawing::Scene& scene) {
  return scene.sheet ? scene.sheet->height : scene.height;
}

std::string render_svg(const drawing::Scene& scene, const PangoTextMeasurer& fonts) {
  return write_svg(scene, fonts);
}

std::string render_pdf(const drawing::Scene& scene, const PangoTextMeasurer& fonts) {
  // Declared before the surface so that it outlives it: if drawing throws, destroying the surface
  // can still write to this string.
  std::string bytes;
  const Surface surface(cairo_pdf_surface_create_for_stream(
      append_to_string, &bytes, drawn_width(scene), drawn_height(scene)));
  draw_and_finish(surface.get(), scene, fonts.fonts());
  return bytes;
}

std::string render_png(const drawing::Scene& scene, const PangoTextMeasurer& fonts,
                       double pixels_per_point) {
  // Rounded up so that a partial last pixel is kept: 100.3 points at 2 pixels per point make 201
  // pixels.
  const int width = static_cast<int>(std::ceil(drawn_width(scene) * pixels_per_point));
  const int height = static_cast<int>(std::ceil(drawn_height(scene) * pixels_per_point));
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  check(cairo_surface_status(surface.get()), "creating the image");
  {
    const Context cr(cairo_create(surface.get()));
    // Set before draw_scene, so that the sheet's transform is applied on top of it and scene code
    // keeps working in points.
    cairo_scale(cr.get(), pixels_per_point, pixels_per_point);
    draw_scene(cr.get(), scene, fonts.fonts());
  }
  // Pending drawing must reach the pixels before they are read directly. The surface owns them and
  // stays alive until encode_png returns.
  cairo_surface_flush(surface.get());
  return encode_png(cairo_image_surface_get_data(surface.get()), width, height,
                    cairo_image_surface_get_stride(surface.get()));
}

std::string render_image(const drawing::Scene& scene, ImageFormat format,
                         const PangoTextMeasurer& fonts) {
  switch (format) {
    case ImageFormat::svg:
      return render_svg(scene, fonts);
    case ImageFormat::pdf:
      return render_pdf(scene, fonts);
    case ImageFormat::png:
      return render_png(scene, fonts);
  }
  // Reached only when `format` holds a value outside the cases above.
  throw std::invalid_argument("unknown image format");
}

std::string render_svg(const drawing::Scene& scene) {
  // The temporary measurer lives until the call has returned, so its font map outlasts the
  // drawing.
  return render_svg(scene, PangoTextMeasurer());
}

std::string render_pdf(const drawing::Scene& scene) {
  return render_pdf(scene, PangoTextMeasurer());
}

std::string render_png(const drawing::Scene& scene, double pixels_per_point) {
  return render_png(scene, PangoTextMeasurer(), pixels_per_point);
}

std::string render_image(const drawing::Scene& scene, ImageFormat format) {
  return render_image(scene, format, PangoTextMeasurer());
}

}  // namespace heatbal::render
