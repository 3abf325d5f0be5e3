#pragma once
// The image formats a scene renders to, chosen by a file name's extension.

#include <filesystem>
#include <optional>
#include <string_view>

namespace heatbal::render {

enum class ImageFormat { svg, pdf, png };

// The format of a file named `.svg`, `.pdf` or `.png` (in any case); none for any other name.
std::optional<ImageFormat> image_format_for(const std::filesystem::path& file);

// The extension of the format, with its dot: ".svg", ".pdf", ".png".
std::string_view file_extension(ImageFormat format);

}  // namespace heatbal::render
