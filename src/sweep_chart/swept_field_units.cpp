/*
 * Turns a swept value into axis titles, names and value texts. A field number is first sorted into
 * a kind of quantity, and both the conversion and the unit label switch on that kind, so the two
 * must change together. The overloads for a SweptField choose by its key: with an empty key they
 * pass the field number on to the functions above them, otherwise they use the key and its own
 * unit and leave the value unconverted.
 */
#include "sweep_chart/swept_field_units.hpp"

#include <cmath>
#include <cstdio>

#include "checks/plant_field_names.hpp"
#include "cycle_charts/chart_units.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/unit_factors.hpp"

namespace heatbal::chart {

namespace {

constexpr double KPA_PER_INCH_OF_MERCURY = 3.386389;

// A pressure drop converts like a pressure but is kept apart for its label, which is a plain
// difference in psi.
enum class Quantity { temperature, pressure, pressure_drop, flow, condenser_pressure, other };

// A field number not listed here falls to other: its value is shown unconverted in both unit
// systems.
Quantity quantity_of(int field) {
  switch (field) {
    case 1:
    case 20:
      return Quantity::temperature;
    case 2:
    case 11:
    case 13:
    case 15:
    case 17:
      return Quantity::pressure;
    case 5:
      return Quantity::pressure_drop;
    case 3:
      return Quantity::flow;
    case 9:
      return Quantity::condenser_pressure;
    default:
      return Quantity::other;
  }
}

bool si(ChartUnits units) {
  return units == ChartUnits::si;
}

}  // namespace

double shown_field_value(int field, double value, ChartUnits units) {
  switch (quantity_of(field)) {
    case Quantity::temperature:
      return shown_temperature(value, units);
    case Quantity::pressure:
    case Quantity::pressure_drop:
      return shown_pressure(value, units);
    case Quantity::flow:
      // Pounds per hour to kilograms per second: 480000 lb/h becomes about 60.5 kg/s.
      return si(units) ? value * unit_factors::KG_PER_LB / unit_factors::SECONDS_PER_HOUR : value;
    case Quantity::condenser_pressure:
      // For example, 1.5 inHg becomes about 5.08 kPa.
      return si(units) ? value * KPA_PER_INCH_OF_MERCURY : value;
    case Quantity::other:
      return value;
  }
  return value;
}

std::string field_unit(int field, ChartUnits units) {
  switch (quantity_of(field)) {
    case Quantity::temperature:
      return temperature_unit(units);
    case Quantity::pressure:
      return pressure_unit(units);
    case Quantity::pressure_drop:
      return si(units) ? "bar" : "psi";
    case Quantity::flow:
      return si(units) ? "kg/s" : "lb/h";
    case Quantity::condenser_pressure:
      return si(units) ? "kPa" : "inHg";
    case Quantity::other:
      return field <= PLANT_FIELD_COUNT ? plant_field_name(field).unit : "";
  }
  return {};
}

std::string field_name(int field) {
  if (field < 1 || field > PLANT_FIELD_COUNT) return "field " + std::to_string(field);
  return plant_field_name(field).name;
}

std::string field_axis_title(int field, ChartUnits units) {
  std::string title = field_name(field);
  if (!title.empty()) title.front() = static_cast<char>(std::toupper(title.front()));
  const std::string unit = field_unit(field, units);
  if (!unit.empty()) title += ", " + unit;
  // The number is added for plant fields only; beyond them the name is already "Field 33" and
  // would repeat it.
  if (field >= 1 && field <= PLANT_FIELD_COUNT) title += " (field " + std::to_string(field) + ")";
  return title;
}

std::string field_value_text(int field, double value, ChartUnits units) {
  const double shown = shown_field_value(field, value, units);
  char text[48];
  // Whole numbers from 1000 on in full, smaller ones to four significant digits.
  if (std::fabs(shown) >= 1000) {
    // The four-digit format below would turn 480000 into 4.8e+05. The test is on the converted
    // value, so the chosen units can change the format.
    std::snprintf(text, sizeof text, "%.0f", shown);
  } else {
    std::snprintf(text, sizeof text, "%.4g", shown);
  }
  const std::string unit = field_unit(field, units);
  return unit.empty() ? std::string(text) : std::string(text) + " " + unit;
}

// A non-empty key takes precedence: the field number is then not consulted.
double shown_field_value(const SweptField& swept, double value, ChartUnits units) {
  return swept.key.empty() ? shown_field_value(swept.field, value, units) : value;
}

std::string field_axis_title(const SweptField& swept, ChartUnits units) {
  if (swept.key.empty()) return field_axis_title(swept.field, units);
  return swept.unit.empty() ? swept.key : swept.key + ", " + swept.unit;
}

std::string field_name(const SweptField& swept) {
  return swept.key.empty() ? field_name(swept.field) : swept.key;
}

std::string field_value_text(const SweptField& swept, double value, ChartUnits units) {
  if (swept.key.empty()) return field_value_text(swept.field, value, units);
  char text[48];
  // Same rounding as for a numbered field, but applied to the value as it stands, since a key's
  // value has no conversion.
  if (std::fabs(value) >= 1000) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.4g", value);
  }
  return swept.unit.empty() ? std::string(text) : std::string(text) + " " + swept.unit;
}

}  // namespace heatbal::chart
