#pragma once
// The columns a study adds on request (--columns): any stream's pressure, temperature,
// enthalpy and flow, any heater's extraction flow, terminal temperature difference and drain
// cooler approach, any turbine section's power, and the plant's totals. Each is named
//
//   stream.NAME.QUANTITY    stream.extraction_3.pressure, stream.feedwater.flow
//   heater.K.QUANTITY       heater.1.extraction_flow, heater.4.ttd, heater.2.dca
//   section.K.power         section.1.power (the section ending at extraction point 1) to
//                           section.5.power (the one ending at the exhaust)
//   total.NAME              total.boiler_heat_input, total.reheat_heat_input, ...
//
// and has one unit (US customary, as the report's).

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "study/case_balance.hpp"

namespace heatbal {

struct StudyColumn {
  enum class Kind { stream, heater, section, total };
  enum class Quantity {
    pressure,
    temperature,
    enthalpy,
    flow,
    extraction_flow,
    ttd,
    dca,
    power,
    generator_output,
    gross_heat_rate,
    boiler_heat_input,
    reheat_heat_input,
    hot_reheat_pressure,
    hot_reheat_temperature,
    hot_reheat_enthalpy,
    flash_fraction,
  };
  std::string name;
  std::string unit;  // empty for a fraction
  Kind kind = Kind::total;
  int index = 0;  // the state, heater (1 to 4) or section (1 to 5) number
  Quantity quantity = Quantity::generator_output;
};

// The column of that name, or what is wrong with the name.
std::variant<StudyColumn, std::string> parse_study_column(std::string_view name);

// Every name --columns takes, in the order of the documentation.
std::vector<std::string> study_column_catalogue();

// A column's value in the precision of its balance: single for the fits, double for IF97.
using StudyColumnValue = std::variant<float, double>;

// The column's value in a case's balance of the fits or of IF97; nothing where the plant has
// none (an absent heater's TTD, the open heater's TTD and DCA) and in a plant file's balance,
// whose columns are its own.
std::optional<StudyColumnValue> study_column_value(const StudyColumn& column,
                                                   const CaseBalance& balance);

}  // namespace heatbal
