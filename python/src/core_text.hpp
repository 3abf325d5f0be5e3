#pragma once
// Text as the Python side takes it: a printed page as its lines.

#include <string>
#include <vector>

namespace heatbal::python {

// The lines of a text, without their line ends; a last line end starts no empty line.
inline std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace heatbal::python
