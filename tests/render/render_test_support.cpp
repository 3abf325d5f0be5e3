/*
 * Decodes PNG bytes through cairo into pixels that tests can query, and runs shell commands while
 * capturing their output. The PngImage constructor feeds cairo from memory through read_png_bytes
 * and copies the rows, so the cairo surface lives only during construction and is_dark works on
 * the copy.
 */
#include "render/render_test_support.hpp"

#include <cairo.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace heatbal::render_testing {

namespace {

struct PngReader {
  std::string_view bytes;
  std::size_t offset = 0;
};

cairo_status_t read_png_bytes(void* closure, unsigned char* data, unsigned int length) {
  auto& reader = *static_cast<PngReader*>(closure);
  // The offset never passes the size, so the subtraction cannot wrap; a truncated image ends in a
  // read error.
  if (reader.bytes.size() - reader.offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader.bytes.data() + reader.offset, length);
  reader.offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PngImage::PngImage(std::string_view bytes) {
  PngReader reader{bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read_png_bytes, &reader);
  // Takes ownership before the status check, so the throw below also releases the surface.
  const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> owner(surface,
                                                                           cairo_surface_destroy);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("not a PNG image");
  }
  cairo_surface_flush(surface);
  width_ = cairo_image_surface_get_width(surface);
  height_ = cairo_image_surface_get_height(surface);
  stride_ = cairo_image_surface_get_stride(surface);
  const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface));
  pixels_.assign(data, static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_));
}

bool PngImage::is_dark(int x, int y, int threshold) const {
  // A point outside the image counts as not dark, so callers need no bounds check.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const auto* pixel = reinterpret_cast<const unsigned char*>(pixels_.data()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_) +
                      static_cast<std::size_t>(x) * 4;
  // Native-endian ARGB32: blue, green, red, alpha on little-endian machines.
  const int darkest = std::min({pixel[0], pixel[1], pixel[2]});
  // A fully transparent pixel has zero in its colour channels and would otherwise pass for black.
  return pixel[3] > 0 && darkest < threshold;
}

CommandResult run_command(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  std::size_t read = 0;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    result.output.append(buffer.data(), read);
  }
  const int status = ::pclose(pipe);
  // A status of -1 means the command could not be started or did not exit normally. Standard error
  // is captured only if the command redirects it.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace heatbal::render_testing
