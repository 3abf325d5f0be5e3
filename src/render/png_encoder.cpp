/*
 * Turns cairo's 32-bit pixels into a complete PNG held in a string. encode_png first scans the
 * image for alpha; the answer fixes the colour type, the size of the one reused row buffer and the
 * bytes write_row puts into it, so these three must agree. Each converted row goes to libpng,
 * which hands its output to append_bytes to be added to the result.
 */
#include "render/png_encoder.hpp"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace heatbal::render {

namespace {

// Read as one native integer, a pixel has its alpha in the top byte on either byte order; memcpy
// makes no demand on the row's alignment.
std::uint32_t pixel_at(const unsigned char* row, int x) {
  std::uint32_t pixel;
  std::memcpy(&pixel, row + 4 * static_cast<std::size_t>(x), sizeof pixel);
  return pixel;
}

bool is_opaque(const unsigned char* pixels, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      if ((pixel_at(row, x) >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// Cairo's premultiplied channel back to a straight one, rounded as cairo rounds it.
unsigned char unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
  // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
  // 128. Alpha must not be 0.
  return static_cast<unsigned char>((channel * 255 + alpha / 2) / alpha);
}

// Writes by index without growing `out`, which must already hold 3 bytes per pixel when opaque and
// 4 otherwise.
void write_row(std::vector<unsigned char>& out, const unsigned char* row, int width, bool opaque) {
  std::size_t at = 0;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t pixel = pixel_at(row, x);
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t red = (pixel >> 16) & 0xFF;
    const std::uint32_t green = (pixel >> 8) & 0xFF;
    const std::uint32_t blue = pixel & 0xFF;
    if (opaque) {
      out[at++] = static_cast<unsigned char>(red);
      out[at++] = static_cast<unsigned char>(green);
      out[at++] = static_cast<unsigned char>(blue);
    } else if (alpha == 0) {
      // Nothing is left of the colour at alpha 0, and unpremultiplied would divide by zero.
      for (int i = 0; i < 4; ++i) out[at++] = 0;
    } else {
      out[at++] = unpremultiplied(red, alpha);
      out[at++] = unpremultiplied(green, alpha);
      out[at++] = unpremultiplied(blue, alpha);
      out[at++] = static_cast<unsigned char>(alpha);
    }
  }
}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

// Given a null flush function, libpng would use its own, which takes the I/O pointer for a FILE*;
// here it is a string.
void flush_nothing(png_structp) {}

void on_warning(png_structp, png_const_charp) {}

// Frees both libpng structs on return and on throw; either pointer may still be null.
struct Writer {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~Writer() { png_destroy_write_struct(&png, &info); }
};

// Writes the image; false when libpng failed (it returns here through its jump buffer, so
// everything this touches lives in the caller).
bool write_image(png_structp png, png_infop info, std::string* bytes, const unsigned char* pixels,
                 int width, int height, int stride, bool opaque, std::vector<unsigned char>* row) {
  // A libpng error in a later call jumps back to this point, where setjmp then returns nonzero.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, bytes, append_bytes, flush_nothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Drawings are mostly paper: unfiltered rows deflate well and fast. Level 3 is as fast as
  // level 1 on the diagram and a little smaller; level 6 (cairo's) takes half as long again.
  constexpr int DEFLATE_LEVEL = 3;
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, DEFLATE_LEVEL);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    write_row(*row, pixels + static_cast<std::ptrdiff_t>(y) * stride, width, opaque);
    png_write_row(png, row->data());
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::string encode_png(const unsigned char* pixels, int width, int height, int stride) {
  const bool opaque = is_opaque(pixels, width, height, stride);
  std::string bytes;
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * (opaque ? 3 : 4));
  Writer writer;
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, on_warning);
  if (writer.png != nullptr) writer.info = png_create_info_struct(writer.png);
  // A null info also covers a failed png struct, since info is created only after that succeeded.
  if (writer.info == nullptr ||
      !write_image(writer.png, writer.info, &bytes, pixels, width, height, stride, opaque, &row)) {
    throw std::runtime_error("writing the PNG: libpng failed");
  }
  return bytes;
}

}  // namespace heatbal::render
