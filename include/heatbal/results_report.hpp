#pragma once
// The results table of the steam path with the generator output and the gross heat rate, as
// lines of text.
//
//   for (const std::string& line : heatbal::results_report_lines(plant)) std::cout << line << '\n';

#include <optional>
#include <string>
#include <vector>

#include "heatbal/plant_model.hpp"

namespace heatbal {

namespace document {
struct BalanceDocument;
}

inline constexpr const char* RESULTS_ROW_PICTURE =
    "\\     \\   ####.#  ####.#  ####.#  #.###  ###.#   ######   #####";

// Screen rows the report takes: 16, and the "Pass #" line on row 17 while the optimizer runs.
inline constexpr int REPORT_LINES = 16;

// The report's lines: the heading, the table, the totals and two empty lines; while the
// optimizer runs (`pass` given) the "Pass #" line follows. Lines keep the blanks the screen
// shows (a total is followed by the number form's trailing blank); a table row can be longer
// than 80 characters when a value needs more places than its column has.
std::vector<std::string> results_report_lines(const PlantModel& plant,
                                              std::optional<int> pass = std::nullopt);

// The same lines from a classic plant's balance document, each value in the precision of its
// property model (an IF97 balance's doubles laid into the same fields).
std::vector<std::string> results_report_lines(const document::BalanceDocument& balance,
                                              std::optional<int> pass = std::nullopt);

// The line that follows every report page of a balance computed with IF97 properties.
inline constexpr const char* IF97_PROPERTIES_LINE = "Steam properties: IAPWS-IF97";

// The lines as an 80-column screen shows them: a line longer than 80 characters goes on over
// the next rows, 80 characters a row; every row without its trailing blanks.
std::vector<std::string> screen_width_rows(const std::vector<std::string>& lines);

}  // namespace heatbal
