#pragma once
// The layer names and keys of the heat balance diagram's items, by which tests and later
// passes find what an item shows.

#include <string>
#include <string_view>

#include "diagram/display_values.hpp"

namespace heatbal::diagram::layer {

// Shapes.
inline constexpr std::string_view EQUIPMENT = "equipment";
inline constexpr std::string_view EQUIPMENT_DETAIL = "equipment.detail";
inline constexpr std::string_view STEAM_PIPE = "pipe.steam";
inline constexpr std::string_view WATER_PIPE = "pipe.water";
inline constexpr std::string_view DRAIN_PIPE = "pipe.drain";
inline constexpr std::string_view PIPE_CASING = "pipe.casing";
inline constexpr std::string_view JUNCTION = "pipe.junction";
inline constexpr std::string_view FRAME = "frame";
inline constexpr std::string_view LEGEND_SAMPLE = "legend.sample";
inline constexpr std::string_view TABLE_RULE = "table.rule";
// The short line from a pipe to its tag set beside it.
inline constexpr std::string_view STATE_LEADER = "leader";

// Labels.
inline constexpr std::string_view STATE_TAG = "state.tag";
inline constexpr std::string_view STATE_SYMBOL = "state.symbol";
inline constexpr std::string_view STATE_VALUE = "state.value";
inline constexpr std::string_view EQUIPMENT_NAME = "equipment.name";
inline constexpr std::string_view SECTION_POWER = "section.power";
inline constexpr std::string_view CAPTION = "caption";
inline constexpr std::string_view TITLE = "title";
inline constexpr std::string_view RESULT = "result";
inline constexpr std::string_view LEGEND = "legend";
// The state and heater tables of a small sheet: the title and column heads, the tags of the
// rows and the values in them (keyed as the values of a label block).
inline constexpr std::string_view TABLE_HEADING = "table.heading";
inline constexpr std::string_view TABLE_TAG = "table.tag";
inline constexpr std::string_view TABLE_VALUE = "table.value";

}  // namespace heatbal::diagram::layer

namespace heatbal::diagram::keys {

// The tags of the states that have no state number: the hot and cold reheat and the
// crossover between the turbine's two lines.
inline constexpr std::string_view HOT_REHEAT = "HRH";
inline constexpr std::string_view COLD_REHEAT = "CRH";
inline constexpr std::string_view CROSSOVER = "XO";

// The names of the flows written beside lines without a tag: the leak-off to heater k, the
// leak-off leaving the cycle, the flash steam and the blowdown liquid.
inline std::string leakoff_branch(int k) {
  return "leakoff." + std::to_string(k);
}
inline constexpr std::string_view LEAKOFF_OUTLET = "leakoff.outlet";
// The note that says the leak-off steam no heater takes leaves the cycle.
inline constexpr std::string_view LEAKOFF_NOTE = "leakoff_outlet";
inline constexpr std::string_view FLASH_STEAM = "flash_steam";
inline constexpr std::string_view BLOWDOWN_LIQUID = "blowdown_liquid";

// The keys of a closed heater's TTD and DCA.
inline std::string terminal_difference(int k) {
  return "heater." + std::to_string(k) + ".ttd";
}
inline std::string drain_approach(int k) {
  return "heater." + std::to_string(k) + ".dca";
}

// The key of a state's tag: its number, or HRH.
inline std::string state(int number) {
  return std::to_string(number);
}

// One word per quantity, for keys.
inline std::string_view quantity_word(Quantity quantity) {
  switch (quantity) {
    case Quantity::flow:
      return "flow";
    case Quantity::pressure:
    case Quantity::condenser_pressure:
      return "pressure";
    case Quantity::temperature:
      return "temperature";
    case Quantity::enthalpy:
      return "enthalpy";
    case Quantity::quality:
      return "quality";
    case Quantity::power:
      return "power";
    case Quantity::heat_rate:
      return "heat_rate";
    case Quantity::heat_input:
      return "heat_input";
    case Quantity::fraction:
      return "fraction";
    case Quantity::temperature_difference:
      return "temperature_difference";
  }
  return "";
}

// The key of one value of a state's block, e.g. "21.pressure"; its symbol's key adds
// ".symbol".
inline std::string value(std::string_view state_tag, Quantity quantity) {
  return std::string(state_tag) + "." + std::string(quantity_word(quantity));
}

// Keys of the section power of point 21..25 and of the plant results.
inline std::string section_power(int point) {
  return "power." + std::to_string(point);
}
inline constexpr std::string_view GENERATOR_OUTPUT = "generator_output";
inline constexpr std::string_view GROSS_HEAT_RATE = "gross_heat_rate";
inline constexpr std::string_view CYCLE_HEAT_RATE = "turbine_cycle_heat_rate";
inline constexpr std::string_view NET_OUTPUT = "net_output";
inline constexpr std::string_view TITLE = "title";
inline constexpr std::string_view OPTIMIZED = "optimized";
inline constexpr std::string_view BOILER_HEAT_INPUT = "boiler_heat_input";
inline constexpr std::string_view REHEAT_HEAT_INPUT = "reheat_heat_input";
inline constexpr std::string_view FLASH_FRACTION = "flash_fraction";
inline constexpr std::string_view PLANT_NAME = "plant_name";
inline constexpr std::string_view PROPERTY_MODEL = "property_model";
inline constexpr std::string_view UNITS = "units";
inline constexpr std::string_view STATE_TABLE = "state_table";
inline constexpr std::string_view HEATER_TABLE = "heater_table";

// The key of a table's column head, e.g. "state_table.flow"; its unit's key adds ".unit".
inline std::string table_heading(std::string_view table, std::string_view column) {
  return std::string(table) + "." + std::string(column);
}

}  // namespace heatbal::diagram::keys
