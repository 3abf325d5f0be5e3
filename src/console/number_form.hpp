#pragma once
// The console's number rules: the general number form used wherever a number is written without
// a picture, and the numeric parse used wherever a number is read from text.

#include <string>
#include <string_view>

namespace heatbal {

// Sign position ("-" or a blank), the magnitude rounded half up to 7 significant digits, and one
// trailing blank: 2400 -> " 2400 ", -0.5 -> "-.5 ", 1.2e-8 -> " 1.2E-08 ". The rounding works on
// the float's exact value; -0 is written as 0; an infinity as " INF " or "-INF ", a NaN as " NAN ".
std::string format_general_number(float value);

// Reads a number from text, skipping blanks, tabs, line feeds and carriage returns anywhere; the
// first character that cannot continue the number ends the scan; no digits gives 0. A magnitude
// beyond the double range raises "Overflow".
double parse_number(std::string_view text);

// a-z to A-Z; every other character unchanged.
std::string to_upper(std::string_view text);

}  // namespace heatbal
