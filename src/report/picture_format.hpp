#pragma once
// Picture formatting of one report line: literal characters, text fields (\   \) and digit
// fields (###.#), filled with the items in order.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace heatbal {

// An item of a picture row: a text, a single-precision value, a double-precision value (a
// balance computed with IF97 properties) or an integer constant.
using PictureItem = std::variant<std::string, float, double, int>;

// Builds the line for `items` laid into `picture`; the line ends after the last item.
std::string format_picture_row(std::string_view picture, const std::vector<PictureItem>& items);

}  // namespace heatbal
