#include "heatbal/results_report.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "console/number_form.hpp"
#include "console/screen_grid.hpp"
#include "heatbal/document/balance_document.hpp"
#include "report/picture_format.hpp"

namespace heatbal {
namespace {

constexpr const char* REPORT_HEADING =
    "LOCATION  PRESS    TEMP   ENTHPY  QUAL   FWH P    FLOW    POWER";
constexpr const char* REPORT_RULE =
    "--------  ------  ------  ------  -----  -----  --------  -----";
constexpr const char* POWER_TOTAL_RULE =
    "                                                          -----";
constexpr const char* GENERATOR_OUTPUT_LABEL =
    "                                GENERATOR OUTPUT(kwe)    ";
constexpr const char* GROSS_HEAT_RATE_LABEL =
    "                            GROSS HEAT RATE(Btu/kwhr)    ";
constexpr const char* BEFORE_AUX_LOADS = "                            (before aux loads)    ";
constexpr const char* PASS_LABEL = "Pass #";

// The extraction points and the exhaust: label and the state number of the row.
struct SectionRow {
  const char* label;
  int state;
};
constexpr SectionRow SECTION_ROWS[] = {
    {"Extr #1", 21}, {"Extr #2", 22}, {"Extr #3", 23}, {"Extr #4", 24}, {"Trb out", 25}};

// A total as shown: floor(x + 0.5) worked out in double, then held as a single value.
template <typename Number>
float rounded_total(Number value) {
  return static_cast<float>(std::floor(static_cast<double>(value) + 0.5));
}

// Boiler outlet and turbine inlet: quality 1 and heater pressure 0 as constants, no power.
template <typename Balance>
std::string steam_row(const Picture& picture, const Balance& plant, const char* label, int state) {
  return picture.format({std::string(label), plant.state_pressure[state],
                         plant.state_temperature[state], plant.state_enthalpy[state], 1, 0,
                         plant.state_flow[state]});
}

// Extraction point k (state 20 + k) with heater k's pressure and flow; the exhaust (state 25)
// with the condenser's.
template <typename Balance>
std::string section_row(const Picture& picture, const Balance& plant, const SectionRow& row) {
  const int heater = row.state - 20;
  return picture.format({std::string(row.label), plant.state_pressure[row.state],
                         plant.state_temperature[row.state], plant.state_enthalpy[row.state],
                         plant.state_quality[row.state], plant.state_pressure[heater],
                         plant.state_flow[heater], plant.section_power[row.state]});
}

// The report of either balance: every value goes into its field as the balance holds it.
template <typename Balance>
std::vector<std::string> report_lines(const Balance& plant, std::optional<int> pass) {
  const Picture picture(RESULTS_ROW_PICTURE);  // taken apart once for the page's seven rows
  std::vector<std::string> lines{REPORT_HEADING, REPORT_RULE, ""};
  lines.reserve(REPORT_LINES + 1);
  lines.push_back(steam_row(picture, plant, "Blr out", State::BoilerOutlet));
  lines.push_back(steam_row(picture, plant, "Trb  in", State::TurbineInlet));
  for (const SectionRow& row : SECTION_ROWS) lines.push_back(section_row(picture, plant, row));

  lines.emplace_back(POWER_TOTAL_RULE);
  lines.push_back(GENERATOR_OUTPUT_LABEL +
                  format_general_number(rounded_total(plant.generator_output)));
  lines.push_back(GROSS_HEAT_RATE_LABEL +
                  format_general_number(rounded_total(plant.gross_heat_rate)));
  lines.emplace_back(BEFORE_AUX_LOADS);
  lines.emplace_back("");
  lines.emplace_back("");
  if (pass) {
    lines.push_back(PASS_LABEL + format_general_number(static_cast<float>(*pass)));
  }
  return lines;
}

// The tables a report page reads, in the precision of the balance they come from: a fits
// document's doubles narrowed back to the floats they were widened from (exactly).
template <typename Number>
struct ReportTables {
  using Table = std::array<Number, STATE_COUNT + 1>;
  Table state_pressure{}, state_temperature{}, state_enthalpy{}, state_flow{}, state_quality{},
      section_power{};
  Number generator_output = 0, gross_heat_rate = 0;

  explicit ReportTables(const document::ClassicTables& t) {
    for (std::size_t s = 0; s <= STATE_COUNT; ++s) {
      state_pressure[s] = static_cast<Number>(t.pressure[s]);
      state_temperature[s] = static_cast<Number>(t.temperature[s]);
      state_enthalpy[s] = static_cast<Number>(t.enthalpy[s]);
      state_flow[s] = static_cast<Number>(t.flow[s]);
      state_quality[s] = static_cast<Number>(t.quality[s]);
      section_power[s] = static_cast<Number>(t.section_power[s]);
    }
    generator_output = static_cast<Number>(t.generator_output);
    gross_heat_rate = static_cast<Number>(t.gross_heat_rate);
  }
};

}  // namespace

std::vector<std::string> results_report_lines(const document::BalanceDocument& balance,
                                              std::optional<int> pass) {
  const document::ClassicTables& tables = *balance.classic;
  if (balance.property_model == document::PropertyModel::fits) {
    return report_lines(ReportTables<float>(tables), pass);
  }
  return report_lines(ReportTables<double>(tables), pass);
}

std::vector<std::string> results_report_lines(const PlantModel& plant, std::optional<int> pass) {
  return report_lines(plant, pass);
}

std::vector<std::string> screen_width_rows(const std::vector<std::string>& lines) {
  std::vector<std::string> rows;
  const auto trimmed = [](std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  for (const std::string& line : lines) {
    if (line.empty()) rows.emplace_back();
    for (std::size_t start = 0; start < line.size(); start += SCREEN_COLS) {
      rows.push_back(trimmed(line.substr(start, SCREEN_COLS)));
    }
  }
  return rows;
}

}  // namespace heatbal
