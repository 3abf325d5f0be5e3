#pragma once
// Fields whose number stops before their text does: "480,000" reads as 480, "0.86." as 0.86,
// "1 450" with a no-break space as 1. The read-back takes what it takes; these are the fields
// where the text after the number goes on as if the number did, so the user most likely meant
// another value than the one read. A unit or a remark after the number ("1450 psia") is not one.

#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

struct StoppedNumber {
  int field = 0;
  std::string text;  // the field's text, blanks around it left out
};

// True when the read-back's number in `field_text` is followed, after blanks, by a digit, a
// point, a comma, an apostrophe or an underscore, or by a character outside ASCII and then a
// digit (a no-break or thin space between digit groups).
bool number_stops_early(std::string_view field_text);

// The form's fields, as the console shows them, whose number stops early, in field order.
std::vector<StoppedNumber> stopped_numbers(const Console& console, const ScreenForm& form);

// The same for a screen file's bytes, shown as the load shows them with the editor's messages
// (read_screen_form). Throws RunTimeError for a file the form cannot hold.
std::vector<StoppedNumber> stopped_numbers(std::string_view screen_file_bytes);

}  // namespace heatbal
