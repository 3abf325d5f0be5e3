/*
 * Turns a typed line into an answer by skipping leading blanks and then branching on whether the
 * first character is a double quote.
 */
#include "console/prompt_answer.hpp"

namespace heatbal {

std::optional<std::string> interpret_answer(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return std::string{};
  std::string_view rest = line.substr(start);

  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const std::size_t close = rest.find('"');
    if (close == std::string_view::npos) return std::string(rest);
    if (rest.substr(close + 1).find_first_not_of(' ') != std::string_view::npos) {
      return std::nullopt;
    }
    return std::string(rest.substr(0, close));
  }

  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  // rest starts with a non-blank, so the search finds a position: in "ab  " it is 1, and 4 - 2 = 2
  // blanks go.
  rest.remove_suffix(rest.size() - (rest.find_last_not_of(' ') + 1));
  return std::string(rest);
}

}  // namespace heatbal
