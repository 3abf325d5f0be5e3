#pragma once
// Reading rendered PNG files back, and running the command-line tools that check rendered files.

#include <string>
#include <string_view>

namespace heatbal::render_testing {

// An image read back from PNG bytes: size in pixels and whether a pixel is darker than the
// paper.
class PngImage {
 public:
  explicit PngImage(std::string_view bytes);
  int width() const { return width_; }
  int height() const { return height_; }
  // True when the pixel's darkest channel is below `threshold` (0..255).
  bool is_dark(int x, int y, int threshold = 128) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::string pixels_;  // cairo ARGB32 rows
};

// Runs a shell command; returns its exit status and what it printed on standard output.
struct CommandResult {
  int status;
  std::string output;
};
CommandResult run_command(const std::string& command);

}  // namespace heatbal::render_testing
