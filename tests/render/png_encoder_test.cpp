// The PNG encoder stores exactly the pixels cairo's own PNG writer stores: an opaque image as
// RGB, one with transparency as RGBA with the premultiplied alpha undone the same way.

#include "render/png_encoder.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace heatbal::render {
namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct Reader {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<Reader*>(closure);
  if (reader->at + length > reader->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  reader->bytes->copy(reinterpret_cast<char*>(data), length, reader->at);
  reader->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The pixels of PNG bytes as cairo reads them back, row by row without the padding.
std::string decoded(const std::string& png, int& width, int& height) {
  Reader reader{&png};
  const Surface surface(cairo_image_surface_create_from_png_stream(read, &reader));
  EXPECT_EQ(cairo_surface_status(surface.get()), CAIRO_STATUS_SUCCESS);
  width = cairo_image_surface_get_width(surface.get());
  height = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
  std::string pixels;
  for (int y = 0; y < height; ++y) pixels.append(data + y * stride, 4 * width);
  return pixels;
}

// A drawing with lines, a circle and text edges in several colours, on paper or on nothing.
Surface drawing(bool paper) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 123, 77));
  cairo_t* cr = cairo_create(surface.get());
  if (paper) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_set_source_rgba(cr, 0.7, 0.15, 0.12, 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, 3, 5);
  cairo_line_to(cr, 120, 70);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.12, 0.37, 0.66, 0.35);
  cairo_arc(cr, 60, 38, 25, 0, 6.283);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface.get());
  return surface;
}

TEST(PngEncoder, StoresThePixelsCairoStores) {
  for (const bool paper : {true, false}) {
    SCOPED_TRACE(paper ? "opaque" : "transparent");
    const Surface surface = drawing(paper);
    std::string by_cairo;
    ASSERT_EQ(cairo_surface_write_to_png_stream(surface.get(), append, &by_cairo),
              CAIRO_STATUS_SUCCESS);
    const std::string ours = encode_png(cairo_image_surface_get_data(surface.get()),
                                        cairo_image_surface_get_width(surface.get()),
                                        cairo_image_surface_get_height(surface.get()),
                                        cairo_image_surface_get_stride(surface.get()));
    ASSERT_EQ(ours.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Byte 25 of the header is the colour type: 2 RGB, 6 RGBA.
    EXPECT_EQ(ours[25], by_cairo[25]);
    EXPECT_EQ(ours[25], paper ? 2 : 6);
    int width = 0;
    int height = 0;
    int cairo_width = 0;
    int cairo_height = 0;
    const std::string our_pixels = decoded(ours, width, height);
    const std::string cairo_pixels = decoded(by_cairo, cairo_width, cairo_height);
    EXPECT_EQ(width, 123);
    EXPECT_EQ(height, 77);
    EXPECT_EQ(cairo_width, width);
    EXPECT_EQ(cairo_height, height);
    EXPECT_TRUE(our_pixels == cairo_pixels) << "the pixels differ";
  }
}

}  // namespace
}  // namespace heatbal::render
