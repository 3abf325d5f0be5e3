#pragma once
// The one JSON string escaper of the program: every JSON text it writes (--json, study rows,
// any other document) quotes its strings here.

#include <string>
#include <string_view>

namespace heatbal {

// The JSON string literal of the text, quotes included: valid JSON for any bytes (a byte that
// is not UTF-8 becomes U+FFFD) and with no control character a terminal would act on (0-31,
// 127 and U+0080 to U+009F as \u escapes).
std::string json_string_literal(std::string_view text);

}  // namespace heatbal
