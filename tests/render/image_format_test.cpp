/*
 * Checks the choice of an image format from a file name's extension, and that the extension given
 * for each format leads back to it.
 */
#include "render/image_format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace heatbal::render {
namespace {

TEST(ImageFormatFromName, ByExtensionInAnyCase) {
  struct Case {
    const char* name;
    std::optional<ImageFormat> expected;
  };
  // Only the last extension of the last path component counts: the dot in a.b is passed over, and
  // plant.png.txt gives no format.
  const Case cases[] = {
      {"diagram.svg", ImageFormat::svg},
      {"out/Diagram.SVG", ImageFormat::svg},
      {"report.pdf", ImageFormat::pdf},
      {"report.Pdf", ImageFormat::pdf},
      {"/tmp/a.b/plant.png", ImageFormat::png},
      {"plant.PNG", ImageFormat::png},
      {"plant.jpg", std::nullopt},
      {"plant.svgz", std::nullopt},
      {"plant", std::nullopt},
      {"svg", std::nullopt},
      {".png", std::nullopt},  // a hidden file's name, not an extension
      {"plant.png.txt", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(image_format_for(c.name), c.expected) << c.name;
}

TEST(ImageFormatFromName, ExtensionsRoundTrip) {
  for (const ImageFormat format : {ImageFormat::svg, ImageFormat::pdf, ImageFormat::png}) {
    std::string name = "x";
    // The extension must bring its own dot: "x" with a plain "svg" would be "xsvg", which has no
    // extension.
    name.append(file_extension(format));
    EXPECT_EQ(image_format_for(name), format);
  }
}

}  // namespace
}  // namespace heatbal::render
