#include "app/compare_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "heatbal/document/state_catalogue.hpp"

namespace heatbal {

namespace {

constexpr std::size_t SCREEN_WIDTH = 80;
constexpr int LABEL_WIDTH = 19;   // "25 Exhaust" and its padding
constexpr int COLUMN_WIDTH = 10;  // every number column of the state tables
constexpr int TOTAL_LABEL_WIDTH = 26;
constexpr int TOTAL_COLUMN_WIDTH = 12;

constexpr const char* TITLE =
    "Steam properties: fits and IAPWS-IF97 (fits-IF97: how far the fits are off)";

enum class Quantity { pressure, temperature, enthalpy, flow, quality };

struct QuantityColumn {
  Quantity quantity;
  const char* heading;  // over the quantity's three columns
  int decimals;         // as the results report shows the quantity
};

// Whether the quantity's table holds a value at the state (the state catalogue's entries).
bool has_value(Quantity quantity, int state) {
  const document::CatalogueEntry* entry = document::catalogue_entry(state);
  if (!entry) return false;
  switch (quantity) {
    case Quantity::pressure:
      return entry->values.pressure;
    case Quantity::temperature:
      return entry->values.temperature;
    case Quantity::enthalpy:
      return entry->values.enthalpy;
    case Quantity::flow:
      return entry->values.flow;
    case Quantity::quality:
      break;
  }
  return entry->values.section;
}

// Heater k's shell state and its extraction point belong to the heater: an absent heater
// defines neither.
bool belongs_to_absent_heater(const document::ClassicTables& balance, int state) {
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    if (!balance.has_heater(k) && (state == State::heater(k) || state == State::extraction(k))) {
      return true;
    }
  }
  return false;
}

// Without a drum (IF97 at or above the critical pressure) the blowdown has no enthalpy.
bool blowdown_enthalpy_absent(const document::ClassicTables& balance, Quantity quantity) {
  return quantity == Quantity::enthalpy && !balance.blowdown_return_enthalpy;
}

// The balance's value of the quantity at the state, if it defines one.
std::optional<double> value_of(const document::ClassicTables& balance, Quantity quantity,
                               int state) {
  if (!has_value(quantity, state) || belongs_to_absent_heater(balance, state)) {
    return std::nullopt;
  }
  if (state == State::Blowdown && blowdown_enthalpy_absent(balance, quantity)) return std::nullopt;
  const auto s = static_cast<std::size_t>(state);
  switch (quantity) {
    case Quantity::pressure:
      return balance.pressure[s];
    case Quantity::temperature:
      return balance.temperature[s];
    case Quantity::enthalpy:
      return balance.enthalpy[s];
    case Quantity::flow:
      return balance.flow[s];
    case Quantity::quality:
      break;
  }
  return balance.quality[s];
}

// The values a side has for the quantity at the state; nothing when the side failed.
std::optional<double> side_value(const ComparedSide& side, Quantity quantity, int state) {
  if (side.balance == nullptr) return std::nullopt;
  return value_of(*side.balance->classic, quantity, state);
}

// Fixed decimals, right-aligned in `width`; a value that rounds to zero has no minus sign.
std::string number_text(double value, int decimals, int width) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  if (shown.front() == '-' && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  if (shown.size() < static_cast<std::size_t>(width)) {
    shown.insert(0, static_cast<std::size_t>(width) - shown.size(), ' ');
  }
  return shown;
}

std::string blank(int width) {
  return std::string(static_cast<std::size_t>(width), ' ');
}

std::string right_aligned(const std::string& text, int width) {
  if (text.size() >= static_cast<std::size_t>(width)) return text;
  return blank(width - static_cast<int>(text.size())) + text;
}

std::string left_aligned(const std::string& text, int width) {
  if (text.size() >= static_cast<std::size_t>(width)) return text;
  return text + blank(width - static_cast<int>(text.size()));
}

std::string centered(const std::string& text, int width) {
  if (text.size() >= static_cast<std::size_t>(width)) return text;
  const int left = (width - static_cast<int>(text.size())) / 2;
  return left_aligned(blank(left) + text, width);
}

std::string without_trailing_blanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// fits, IF97 and fits - IF97 of one quantity: empty where a side has no value, the
// difference only where both have one.
std::string triple(std::optional<double> fits, std::optional<double> if97, int decimals,
                   int width) {
  std::string cells = fits ? number_text(*fits, decimals, width) : blank(width);
  cells += if97 ? number_text(*if97, decimals, width) : blank(width);
  cells += fits && if97 ? number_text(*fits - *if97, decimals, width) : blank(width);
  return cells;
}

std::string column_titles(int width) {
  return right_aligned("fits", width) + right_aligned("IF97", width) +
         right_aligned("fits-IF97", width);
}

// A state is in a table when the sides with a balance (both, or the one that calculated)
// define one of the table's quantities there.
template <std::size_t N>
bool state_in_table(const ComparedSide& fits, const ComparedSide& if97,
                    const std::array<QuantityColumn, N>& columns, int state) {
  for (const QuantityColumn& column : columns) {
    const std::optional<double> f = side_value(fits, column.quantity, state);
    const std::optional<double> i = side_value(if97, column.quantity, state);
    const bool fits_ok = fits.balance == nullptr || f.has_value();
    const bool if97_ok = if97.balance == nullptr || i.has_value();
    if (fits_ok && if97_ok && (f || i)) return true;
  }
  return false;
}

template <std::size_t N>
void append_state_table(std::vector<std::string>& lines, const ComparedSide& fits,
                        const ComparedSide& if97, const std::array<QuantityColumn, N>& columns) {
  std::string headings = blank(LABEL_WIDTH);
  std::string titles = left_aligned("STATE", LABEL_WIDTH);
  for (const QuantityColumn& column : columns) {
    headings += centered(column.heading, 3 * COLUMN_WIDTH);
    titles += column_titles(COLUMN_WIDTH);
  }
  lines.emplace_back();
  lines.push_back(without_trailing_blanks(headings));
  lines.push_back(titles);
  for (int state = 1; state <= STATE_COUNT; ++state) {
    if (!state_in_table(fits, if97, columns, state)) continue;
    char label[LABEL_WIDTH + 8];
    const std::string_view name = document::catalogue_entry(state)->label;
    std::snprintf(label, sizeof label, "%2d %.*s", state, static_cast<int>(name.size()),
                  name.data());
    std::string row = left_aligned(label, LABEL_WIDTH);
    for (const QuantityColumn& column : columns) {
      const std::optional<double> f = side_value(fits, column.quantity, state);
      const std::optional<double> i = side_value(if97, column.quantity, state);
      // Both sides calculated: a value only one of them defines is not compared.
      const bool both = fits.balance != nullptr && if97.balance != nullptr;
      if (both && !(f && i)) {
        row += blank(3 * COLUMN_WIDTH);
      } else {
        row += triple(f, i, column.decimals, COLUMN_WIDTH);
      }
    }
    lines.push_back(without_trailing_blanks(row));
  }
}

// A plant total of both sides: the values, the difference and the difference in per cent of
// the IF97 value.
struct Total {
  const char* label;
  std::optional<double> fits;
  std::optional<double> if97;
  int decimals;
};

std::optional<double> total_of(const ComparedSide& side, double document::ClassicTables::*member) {
  if (side.balance == nullptr) return std::nullopt;
  return (*side.balance->classic).*member;
}

void append_totals(std::vector<std::string>& lines, const ComparedSide& fits,
                   const ComparedSide& if97) {
  using document::ClassicTables;
  const Total totals[] = {
      {"Generator output, kW", total_of(fits, &ClassicTables::generator_output),
       total_of(if97, &ClassicTables::generator_output), 0},
      {"Gross heat rate, Btu/kWh", total_of(fits, &ClassicTables::gross_heat_rate),
       total_of(if97, &ClassicTables::gross_heat_rate), 1},
      {"Boiler heat input, Btu/h", total_of(fits, &ClassicTables::boiler_heat_input),
       total_of(if97, &ClassicTables::boiler_heat_input), 0},
  };
  lines.emplace_back();
  lines.push_back(blank(TOTAL_LABEL_WIDTH) + column_titles(TOTAL_COLUMN_WIDTH) +
                  right_aligned("per cent", TOTAL_COLUMN_WIDTH));
  for (const Total& total : totals) {
    std::string row = left_aligned(total.label, TOTAL_LABEL_WIDTH) +
                      triple(total.fits, total.if97, total.decimals, TOTAL_COLUMN_WIDTH);
    if (total.fits && total.if97 && *total.if97 != 0) {
      row += number_text(100 * (*total.fits - *total.if97) / *total.if97, 2, TOTAL_COLUMN_WIDTH);
    }
    lines.push_back(without_trailing_blanks(row));
  }
}

// The text broken at blanks into lines of at most 80 columns, the later ones indented.
void append_wrapped(std::vector<std::string>& lines, const std::string& text) {
  constexpr std::string_view INDENT = "  ";
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > SCREEN_WIDTH) {
      lines.push_back(line);
      line = std::string(INDENT);
    } else if (!line.empty() && line != INDENT) {
      line += ' ';
    }
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> compare_table_lines(const ComparedSide& fits, const ComparedSide& if97) {
  std::vector<std::string> lines{TITLE};
  if (fits.balance == nullptr) append_wrapped(lines, "fits failed: " + fits.error);
  if (if97.balance == nullptr) append_wrapped(lines, "IAPWS-IF97 failed: " + if97.error);

  append_state_table(lines, fits, if97,
                     std::array<QuantityColumn, 2>{{{Quantity::pressure, "PRESSURE, psia", 1},
                                                    {Quantity::temperature, "TEMPERATURE, F", 1}}});
  append_state_table(lines, fits, if97,
                     std::array<QuantityColumn, 2>{{{Quantity::enthalpy, "ENTHALPY, Btu/lb", 1},
                                                    {Quantity::flow, "FLOW, lb/h", 0}}});
  append_state_table(lines, fits, if97,
                     std::array<QuantityColumn, 1>{{{Quantity::quality, "QUALITY", 3}}});
  append_totals(lines, fits, if97);
  return lines;
}

}  // namespace heatbal
