#include "report/results_report.hpp"

#include <cmath>
#include <string>
#include <vector>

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
float rounded_total(float value) {
  return static_cast<float>(std::floor(static_cast<double>(value) + 0.5));
}

void write_row(Console& console, const std::vector<PictureItem>& items) {
  console.write_text(format_picture_row(RESULTS_ROW_PICTURE, items), true);
}

// Boiler outlet and turbine inlet: quality 1 and heater pressure 0 as constants, no power.
void write_steam_row(Console& console, const PlantModel& plant, const char* label, int state) {
  write_row(console,
            {std::string(label), plant.state_pressure[state], plant.state_temperature[state],
             plant.state_enthalpy[state], 1, 0, plant.state_flow[state]});
}

// Extraction point k (state 20 + k) with heater k's pressure and flow; the exhaust (state 25)
// with the condenser's.
void write_section_row(Console& console, const PlantModel& plant, const SectionRow& row) {
  const int heater = row.state - 20;
  write_row(console, {std::string(row.label), plant.state_pressure[row.state],
                      plant.state_temperature[row.state], plant.state_enthalpy[row.state],
                      plant.state_quality[row.state], plant.state_pressure[heater],
                      plant.state_flow[heater], plant.section_power[row.state]});
}

}  // namespace

void show_results_report(Console& console, const PlantModel& plant,
                         const OptimizerState& optimizer) {
  console.clear_screen();
  console.write_text(REPORT_HEADING, true);
  console.write_text(REPORT_RULE, true);
  console.write_text("", true);

  write_steam_row(console, plant, "Blr out", 17);
  write_steam_row(console, plant, "Trb  in", 20);
  for (const SectionRow& row : SECTION_ROWS) write_section_row(console, plant, row);

  console.write_text(POWER_TOTAL_RULE, true);
  console.write_text(GENERATOR_OUTPUT_LABEL, false);
  console.write_number(rounded_total(plant.generator_output), true);
  console.write_text(GROSS_HEAT_RATE_LABEL, false);
  console.write_number(rounded_total(plant.gross_heat_rate), true);
  console.write_text(BEFORE_AUX_LOADS, true);
  console.write_text("", true);
  console.write_text("", true);

  if (plant.optimizer_active == 1) {
    console.write_text(PASS_LABEL, false);
    console.write_number(optimizer.optimizer_pass, true);
  }
}

}  // namespace heatbal
