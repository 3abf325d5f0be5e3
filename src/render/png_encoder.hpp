#pragma once
// PNG files from cairo's image pixels, encoded with libpng at the settings that suit drawings
// (large areas of one colour): no row filter and fast deflate. The pixels are those cairo's own
// PNG writer stores: an opaque image as RGB, any other as RGBA with the alpha undone.

#include <string>

namespace heatbal::render {

// `pixels` are cairo ARGB32 rows (premultiplied, native byte order), `stride` bytes apart.
// Throws std::runtime_error when libpng fails.
std::string encode_png(const unsigned char* pixels, int width, int height, int stride);

}  // namespace heatbal::render
