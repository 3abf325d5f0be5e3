/*
 * Maps between file extensions and image formats.
 */
#include "render/image_format.hpp"

#include <string>

namespace heatbal::render {

namespace {

std::string lower_case(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::optional<ImageFormat> image_format_for(const std::filesystem::path& file) {
  // Only the last extension counts: "plant.svg.PNG" is a png. A file named just ".svg" has no
  // extension by std::filesystem's rules and gives none.
  const std::string extension = lower_case(file.extension().string());
  if (extension == ".svg") return ImageFormat::svg;
  if (extension == ".pdf") return ImageFormat::pdf;
  if (extension == ".png") return ImageFormat::png;
  return std::nullopt;
}

std::string_view file_extension(ImageFormat format) {
  switch (format) {
    case ImageFormat::svg:
      return ".svg";
    case ImageFormat::pdf:
      return ".pdf";
    case ImageFormat::png:
      return ".png";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace heatbal::render
