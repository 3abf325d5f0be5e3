// The plant balance as text: fixed columns with a unit line under each heading, numbers with
// the places that show their kind (pressures to a thousandth of a psi, temperatures and
// enthalpies to a hundredth, flows in whole lb/h or to 1e-4 kg/s).

#include "heatbal/plant_report.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "console/escaped_text.hpp"

namespace heatbal {

namespace {

using namespace plant;

// Decimal places of each kind of value, by unit system.
struct Places {
  // The brace lists in places_for fill these fields by position, so a field added or moved here
  // needs the same change in both lists.
  int pressure;
  int temperature;
  int enthalpy;
  int entropy;
  int flow;
  int power;
  int heat_flow;
  int heat_rate;
};

// Any system other than US gets the second list. A flow of 12345.6 reads "12346" in US units,
// while 12.34567 reads "12.3457" in the other list, which keeps four places for flows.
constexpr Places places_for(UnitSystem units) {
  if (units == UnitSystem::us) return {3, 2, 2, 5, 0, 1, 0, 1};
  return {4, 2, 2, 5, 4, 1, 1, 1};
}

// Works on the printed text, not the value, because the sign can only be judged after rounding.
std::string fixed(double value, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  // "-0.00" says nothing a reader can use: a value that rounds to zero is shown as zero.
  std::string shown = text;
  // With two places, -0.004 prints as "-0.00", holds nothing but sign, zeros and point, and loses
  // its sign; -0.006 prints as "-0.01" and keeps it. A negative infinity or NaN contains letters,
  // so it passes unchanged.
  if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

// An absent value becomes a dash, which keeps it apart from a real zero and still fills its
// column.
std::string optional_fixed(const std::optional<double>& value, int places) {
  return value ? fixed(*value, places) : "-";
}

// Text that fills or exceeds its column is not cut but gets one leading blank, so neighbouring
// numbers never run together. "123456" in a width of 6 takes 7 characters and pushes the rest of
// its line one place to the right.
std::string right(const std::string& text, std::size_t width) {
  return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

// Longer text is returned whole, so a caller that needs a strict width has to deal with long text
// itself, as Table::append_to does.
std::string left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string trimmed(std::string line) {
  // For a line of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// A table: a name column as wide as its longest name (within the page), then right-aligned
// columns of fixed widths.
class Table {
 public:
  // The three lists run in parallel, one entry per column. The first width is not read, since
  // append_to works out the name column from the rows; callers pass 0 there.
  Table(std::vector<std::string> headings, std::vector<std::string> units,
        std::vector<std::size_t> widths)
      : headings_(std::move(headings)), units_(std::move(units)), widths_(std::move(widths)) {}

  // Nothing is checked here: a row needs its name in cell 0 and no more cells than there are
  // widths, because append_to indexes the widths by cell number. Rows are only collected, as the
  // name column can't be sized until all of them are known.
  void row(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }

  // A name too long for its column stands on a line of its own, its values on the next.
  void append_to(std::vector<std::string>& lines) const {
    // The sum of the fixed columns has to stay below PLANT_REPORT_WIDTH: the subtraction below is
    // unsigned and would wrap to a huge number, leaving the name column without its cap.
    std::size_t others = 0;
    for (std::size_t i = 1; i < widths_.size(); ++i) others += widths_[i];
    std::size_t name_width = headings_[0].size();
    for (const auto& cells : rows_) name_width = std::max(name_width, cells[0].size());
    // A blank after the names keeps them off the first column.
    name_width = std::min(name_width + 1, PLANT_REPORT_WIDTH - others);
    // Headings, units and values all go through this one layout, which keeps them aligned.
    const auto line_of = [&](const std::vector<std::string>& cells) {
      std::string line = left(cells[0], name_width);
      for (std::size_t i = 1; i < cells.size(); ++i) line += right(cells[i], widths_[i]);
      return trimmed(line);
    };
    lines.push_back(line_of(headings_));
    lines.push_back(line_of(units_));
    for (const auto& cells : rows_) {
      // Strictly less, so at least one blank follows the name. If the longest name has 10
      // characters, the column is 11 wide and the name fits; a name of 20 in a column capped at 20
      // gets its own line.
      if (cells[0].size() < name_width) {
        lines.push_back(line_of(cells));
        continue;
      }
      lines.push_back(cells[0].substr(0, PLANT_REPORT_WIDTH));
      std::vector<std::string> values = cells;
      // The emptied name is padded to the full name width, so the values still stand under their
      // headings.
      values[0].clear();
      lines.push_back(line_of(values));
    }
  }

 private:
  std::vector<std::string> headings_;
  std::vector<std::string> units_;
  std::vector<std::size_t> widths_;
  std::vector<std::vector<std::string>> rows_;
};

void stream_table(const PlantBalance& balance, std::vector<std::string>& lines) {
  const UnitNames unit = unit_names(balance.units);
  const Places places = places_for(balance.units);
  Table table(
      {"Stream", "State", "Pressure", "Temperature", "Enthalpy", "Entropy", "Quality", "Flow"},
      {"", "", unit.pressure, unit.temperature, unit.enthalpy, unit.entropy, "", unit.flow},
      {0, 6, 10, 12, 10, 11, 8, 12});
  for (const Stream& stream : balance.streams) {
    // Names are escaped before they enter the table, so the column is measured on the text that is
    // printed.
    table.row(
        {escape_control_characters(stream.name), stream.state ? std::to_string(*stream.state) : "-",
         fixed(stream.pressure, places.pressure), fixed(stream.temperature, places.temperature),
         fixed(stream.enthalpy, places.enthalpy), fixed(stream.entropy, places.entropy),
         optional_fixed(stream.quality, 4), fixed(stream.flow, places.flow)});
  }
  table.append_to(lines);
}

void heater_table(const PlantBalance& balance, std::vector<std::string>& lines) {
  const UnitNames unit = unit_names(balance.units);
  const Places places = places_for(balance.units);
  // TTD and DCA are temperature differences, so their unit is chosen here instead of being taken
  // from unit.temperature.
  const std::string difference = balance.units == UnitSystem::us ? "F" : "K";
  Table table({"Heater", "Type", "Shell", "Extraction", "Extraction", "Water in", "Water out",
               "Drain", "TTD", "DCA"},
              {"", "", unit.pressure, unit.pressure, unit.flow, unit.temperature, unit.temperature,
               unit.temperature, difference, difference},
              {0, 7, 10, 11, 11, 9, 10, 8, 7, 7});
  for (const HeaterResult& heater : balance.heaters) {
    // A heater out of service keeps its row, with a dash in each value column, and its result
    // fields are not read.
    if (!heater.in_service) {
      table.row(
          {escape_control_characters(heater.name), "off", "-", "-", "-", "-", "-", "-", "-", "-"});
      continue;
    }
    table.row({escape_control_characters(heater.name),
               heater.type == HeaterType::open ? "open" : "closed",
               fixed(heater.shell_pressure, places.pressure),
               fixed(heater.extraction_pressure, places.pressure),
               fixed(heater.extraction_flow, places.flow),
               fixed(heater.feedwater_in_temperature, places.temperature),
               fixed(heater.feedwater_out_temperature, places.temperature),
               optional_fixed(heater.drain_temperature, places.temperature),
               optional_fixed(heater.ttd, 2), optional_fixed(heater.dca, 2)});
  }
  table.append_to(lines);
}

void expansion_table(const PlantBalance& balance, std::vector<std::string>& lines) {
  const UnitNames unit = unit_names(balance.units);
  const Places places = places_for(balance.units);
  Table table({"Expansion", "Enthalpy drop", "Flow", "Power"},
              {"", unit.enthalpy, unit.flow, unit.power}, {0, 15, 12, 12});
  for (const Expansion& expansion : balance.expansions) {
    table.row({escape_control_characters(expansion.name),
               fixed(expansion.enthalpy_drop, places.enthalpy), fixed(expansion.flow, places.flow),
               fixed(expansion.power, places.power)});
  }
  table.append_to(lines);
}

void pump_table(const PlantBalance& balance, std::vector<std::string>& lines) {
  const UnitNames unit = unit_names(balance.units);
  const Places places = places_for(balance.units);
  Table table({"Pump", "Flow", "Inlet", "Outlet", "Enthalpy rise", "Shaft power", "Power"},
              {"", unit.flow, unit.pressure, unit.pressure, unit.enthalpy, unit.power, unit.power},
              {0, 12, 10, 10, 14, 12, 10});
  for (const PumpResult& pump : balance.pumps) {
    // The enthalpy rise has three places in either unit system, one more than enthalpies get
    // elsewhere.
    table.row({escape_control_characters(pump.name), fixed(pump.flow, places.flow),
               fixed(pump.inlet_pressure, places.pressure),
               fixed(pump.outlet_pressure, places.pressure), fixed(pump.enthalpy_rise, 3),
               fixed(pump.shaft_power, places.power), fixed(pump.power, places.power)});
  }
  table.append_to(lines);
}

void totals(const PlantBalance& balance, std::vector<std::string>& lines) {
  const UnitNames unit = unit_names(balance.units);
  const Places places = places_for(balance.units);
  const Totals& t = balance.totals;
  struct Total {
    const char* name;
    double value;
    int places;
    std::string unit;
  };
  // Rows print in this order. The efficiency is held as a fraction and scaled here, so 0.3512
  // prints as 35.120 %.
  const Total rows[] = {
      {"Turbine power (shaft)", t.turbine_power, places.power, unit.power},
      {"Generator output", t.generator_output, places.power, unit.power},
      {"Pump power (electrical)", t.pump_power, places.power, unit.power},
      {"Pump shaft power", t.pump_shaft_power, places.power, unit.power},
      {"Auxiliary load", t.auxiliary_load, places.power, unit.power},
      {"Net output", t.net_output, places.power, unit.power},
      {"Cycle heat input", t.cycle_heat_input, places.heat_flow, unit.heat_flow},
      {"Boiler heat input (fuel)", t.boiler_heat_input, places.heat_flow, unit.heat_flow},
      {"Reheat heat input (fuel)", t.reheat_heat_input, places.heat_flow, unit.heat_flow},
      {"Condenser duty", t.condenser_duty, places.heat_flow, unit.heat_flow},
      {"Gross heat rate", t.gross_heat_rate, places.heat_rate, unit.heat_rate},
      {"Turbine cycle heat rate", t.turbine_cycle_heat_rate, places.heat_rate, unit.heat_rate},
      {"Net heat rate", t.net_heat_rate, places.heat_rate, unit.heat_rate},
      {"Thermal efficiency", t.thermal_efficiency * 100, 3, "%"},
  };
  for (const Total& row : rows) {
    // The longest label has 24 characters, so 28 leaves a gap; a longer label would shift its
    // value and unit out of line.
    lines.push_back(left(row.name, 28) + right(fixed(row.value, row.places), 18) + " " + row.unit);
  }
}

}  // namespace

std::vector<std::string> plant_report_lines(const PlantBalance& balance, std::string_view title) {
  std::vector<std::string> lines;
  // Trimming matters for an empty title, which would otherwise leave two blanks at the end of the
  // line.
  lines.push_back(trimmed("PLANT BALANCE  " + escape_control_characters(title)));
  lines.push_back(std::string("Steam properties: IAPWS-IF97    Units: ") +
                  (balance.units == UnitSystem::us ? "US" : "SI"));
  lines.emplace_back();
  stream_table(balance, lines);
  lines.emplace_back();
  // Each optional table brings its own blank line after it, so an empty list leaves neither a bare
  // heading nor a double gap. The stream table has no such test and prints its headings even
  // without streams.
  if (!balance.heaters.empty()) {
    heater_table(balance, lines);
    lines.emplace_back();
  }
  if (!balance.expansions.empty()) {
    expansion_table(balance, lines);
    lines.emplace_back();
  }
  if (!balance.pumps.empty()) {
    pump_table(balance, lines);
    lines.emplace_back();
  }
  totals(balance, lines);
  return lines;
}

std::vector<std::string> plant_pass_report_lines(const PlantBalance& balance,
                                                 std::string_view title, int pass) {
  // The pass number goes after the complete report, so the lines before it are the same as in a
  // report without a pass.
  std::vector<std::string> lines = plant_report_lines(balance, title);
  lines.emplace_back("");
  lines.push_back("Pass #" + std::to_string(pass));
  return lines;
}

}  // namespace heatbal
