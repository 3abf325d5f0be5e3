#include "report/picture_format.hpp"

#include <cstddef>

#include "report/digit_field.hpp"

namespace heatbal {
namespace {

// A text field is a backslash, blanks and a backslash; a digit field is "#"s, optionally a
// point and more "#"s. Every other character is literal.
std::vector<PictureField> find_fields(std::string_view picture) {
  std::vector<PictureField> fields;
  std::size_t at = 0;
  while (at < picture.size()) {
    if (picture[at] == '\\') {
      const std::size_t closing = picture.find_first_not_of(' ', at + 1);
      if (closing != std::string_view::npos && picture[closing] == '\\') {
        fields.push_back({at, closing + 1, true, 0, 0});
        at = closing + 1;
        continue;
      }
    } else if (picture[at] == '#') {
      PictureField field{at, at, false, 0, 0};
      std::size_t next = picture.find_first_not_of('#', at);
      if (next == std::string_view::npos) next = picture.size();
      field.integer_places = static_cast<int>(next - at);
      if (next + 1 < picture.size() && picture[next] == '.' && picture[next + 1] == '#') {
        std::size_t past = picture.find_first_not_of('#', next + 1);
        if (past == std::string_view::npos) past = picture.size();
        field.decimal_places = static_cast<int>(past - next - 1);
        next = past;
      }
      field.end = next;
      fields.push_back(field);
      at = next;
      continue;
    }
    ++at;
  }
  return fields;
}

// A text left-aligned in the field's width, cut or filled with blanks.
std::string fit_text(const std::string& text, int width) {
  std::string fitted = text.substr(0, static_cast<std::size_t>(width));
  fitted.resize(static_cast<std::size_t>(width), ' ');
  return fitted;
}

// The item as the field shows it. A text in a digit field is fitted like a text; a number in a
// text field takes a digit layout of the same width without decimals.
std::string format_item(const PictureItem& item, const PictureField& field) {
  if (const auto* text = std::get_if<std::string>(&item)) return fit_text(*text, field.width());
  double value = 0;
  if (const auto* single = std::get_if<float>(&item)) {
    value = static_cast<double>(*single);
  } else if (const auto* number = std::get_if<double>(&item)) {
    value = *number;
  } else {
    value = static_cast<double>(std::get<int>(item));
  }
  if (field.is_text) return format_digit_field(value, field.width(), 0);
  return format_digit_field(value, field.integer_places, field.decimal_places);
}

}  // namespace

Picture::Picture(std::string_view picture) : picture_(picture), fields_(find_fields(picture)) {}

std::string Picture::format(const std::vector<PictureItem>& items) const {
  const std::string_view picture = picture_;
  const auto literals_after = [&](std::size_t field_index) {
    const std::size_t from = fields_[field_index].end;
    const std::size_t to =
        field_index + 1 < fields_.size() ? fields_[field_index + 1].begin : picture.size();
    return picture.substr(from, to - from);
  };

  std::string line(picture.substr(0, fields_.empty() ? picture.size() : fields_.front().begin));
  // Items beyond the picture's last field have nowhere to go and are left out.
  const std::size_t filled = items.size() < fields_.size() ? items.size() : fields_.size();
  for (std::size_t k = 0; k < filled; ++k) {
    line += format_item(items[k], fields_[k]);
    line += literals_after(k);
  }
  return line;
}

std::string format_picture_row(std::string_view picture, const std::vector<PictureItem>& items) {
  return Picture(picture).format(items);
}

}  // namespace heatbal
