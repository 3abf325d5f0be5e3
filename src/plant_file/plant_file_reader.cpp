// The plant file's keys, read table by table into the plant description, then the checks that
// span several keys (heater pressures falling, the condenser below the heaters, the reheat
// within the turbine).

#include "plant_file/plant_file_reader.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checks/number_text.hpp"

namespace heatbal::plant_file {

namespace {

using plant::PlantDescription;

// Inches of mercury to psia, as the classic plant converts; psi to bar, exactly.
constexpr double PSIA_PER_INCH_HG = 0.49115;
constexpr double BAR_PER_PSI = 0.068947572931683613;

// A value of the file as it was given.
std::string number_text(double value) {
  return shortest_double_text(value);
}

// A value computed from the file's (an extraction pressure, the condenser pressure from inches
// of mercury): ten significant digits, not the last bit's.
std::string derived_text(double value) {
  // 32 characters are enough: sign, ten digits, point and exponent come to about 17. The rounding
  // turns a product such as 0.30000000000000004 into 0.3.
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

SourcePlace place_of_region(const toml::source_region& region) {
  return {static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
}

// Worded to follow "got " in wrong_type's message. TOML's date, time and date-time types share the
// default.
std::string type_name(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    default:
      return "a date or time";
  }
}

// What a number must be.
enum class Range {
  any,
  positive,      // > 0
  non_negative,  // >= 0
  efficiency,    // (0, 1]
  share,         // [0, 1)
};

// Empty when the value fits, else the end of a message about the key. The value must be finite
// already, since Range::any passes whatever it is given; checked_number sees to that. The bounds
// differ at 1: an efficiency of 1 passes, a share of 1 does not.
std::optional<std::string> range_problem(Range range, double value) {
  switch (range) {
    case Range::any:
      return std::nullopt;
    case Range::positive:
      if (value > 0) return std::nullopt;
      return "must be above 0, got " + number_text(value);
    case Range::non_negative:
      if (value >= 0) return std::nullopt;
      return "must not be negative, got " + number_text(value);
    case Range::efficiency:
      if (value > 0 && value <= 1) return std::nullopt;
      return "must be in (0, 1], got " + number_text(value);
    case Range::share:
      if (value >= 0 && value < 1) return std::nullopt;
      return "must be in [0, 1), got " + number_text(value);
  }
  return std::nullopt;
}

// The file being read: its name for the messages, and the places of the keys found so far.
struct Reading {
  // Held by reference, so the string must outlive the Reading; the file_name argument of
  // parse_plant_file does.
  const std::string& file;
  // Grows as the TableReaders open tables and take keys, and is complete only when read_plant has
  // read every table. check_plant then looks places up in it, and parse_plant_file moves it into
  // the result.
  KeyPlaces places;

  [[noreturn]] void fail(SourcePlace place, const std::string& key,
                         const std::string& message) const {
    throw PlantFileError(file, place, key, message);
  }
  // For checks that run after reading, when only the dotted key is at hand: the place comes from
  // the noted ones, or from the enclosing table when the key was not given.
  [[noreturn]] void fail_at(const std::string& key, const std::string& message) const {
    fail(place_of(places, key), key, message);
  }
};

// One table of the file: its values by key, each read at most once, with its dotted prefix.
class TableReader {
 public:
  // Notes the table's own place, so that place_of can fall back to it for absent keys, then
  // refuses unknown keys before any value is read: a misspelt required key is reported as unknown
  // rather than as missing. emplace leaves an entry that optional_table has already noted.
  TableReader(Reading& reading, const toml::table& table, std::string prefix,
              std::initializer_list<std::string_view> known)
      : reading_(reading), table_(table), prefix_(std::move(prefix)) {
    reading_.places.emplace(prefix_.empty() ? std::string() : prefix_, table_place());
    reject_unknown_keys(known);
  }

  double number(std::string_view key, Range range) {
    const toml::node* node = take(key);
    // missing() throws, so node is not null below it.
    if (node == nullptr) missing(key);
    return checked_number(key, *node, range);
  }

  // An absent key is no error here, but a key that is present must still have the right type and
  // range.
  std::optional<double> optional_number(std::string_view key, Range range) {
    const toml::node* node = take(key);
    if (node == nullptr) return std::nullopt;
    return checked_number(key, *node, range);
  }

  // The fallback is returned as it is, without a range check.
  double number_or(std::string_view key, double fallback, Range range) {
    return optional_number(key, range).value_or(fallback);
  }

  // Both bounds are inclusive. Only a TOML integer will do: 3.0 is a floating-point value and is
  // refused.
  std::optional<int> optional_integer(std::string_view key, int lowest, int highest) {
    const toml::node* node = take(key);
    if (node == nullptr) return std::nullopt;
    const auto* integer = node->as_integer();
    if (integer == nullptr) wrong_type(key, *node, "an integer");
    // Compared at 64 bits before narrowing, so 4294967297 is reported as out of range instead of
    // wrapping to 1.
    const std::int64_t value = integer->get();
    if (value < lowest || value > highest) {
      fail(key, "must be " + std::to_string(lowest) + " to " + std::to_string(highest) + ", got " +
                    std::to_string(value));
    }
    return static_cast<int>(value);
  }

  std::optional<std::string> optional_text(std::string_view key) {
    const toml::node* node = take(key);
    if (node == nullptr) return std::nullopt;
    const auto* text = node->as_string();
    if (text == nullptr) wrong_type(key, *node, "a string");
    return text->get();
  }

  std::optional<bool> optional_flag(std::string_view key) {
    const toml::node* node = take(key);
    if (node == nullptr) return std::nullopt;
    const auto* flag = node->as_boolean();
    if (flag == nullptr) wrong_type(key, *node, "true or false");
    return flag->get();
  }

  // One of the named values; `fallback` when the key is absent.
  template <typename Value>
  Value choice(std::string_view key, Value fallback,
               std::initializer_list<std::pair<std::string_view, Value>> names) {
    const std::optional<std::string> text = optional_text(key);
    if (!text) return fallback;
    // Collects the names while they are tried and is used only when none matches: units = "metric"
    // gives: expected "us" or "si", got "metric". The comparison is exact, so "US" is refused too.
    std::string expected;
    for (const auto& [name, value] : names) {
      if (*text == name) return value;
      expected += (expected.empty() ? "\"" : " or \"") + std::string(name) + "\"";
    }
    fail(key, "expected " + expected + ", got \"" + *text + "\"");
  }

  // The sub-table at `key`, or null when absent.
  const toml::table* optional_table(std::string_view key) {
    // take() notes the table under its own name. The returned pointer leads into the parsed tree
    // and is valid only as long as that tree.
    const toml::node* node = take(key);
    if (node == nullptr) return nullptr;
    const auto* table = node->as_table();
    if (table == nullptr) wrong_type(key, *node, "a table");
    return table;
  }

  // Leaves no trace in the places, unlike take(), so has() and fail() can look at a key without
  // marking it as read.
  const toml::node* find(std::string_view key) const { return table_.get(key); }

  // The value at `key`, its place noted for later messages about it.
  const toml::node* take(std::string_view key) {
    const toml::node* node = find(key);
    // Only keys that are present get an entry. extraction_key relies on this to tell whether a
    // heater has a factor of its own.
    if (node != nullptr) reading_.places[dotted(key)] = place_of_region(node->source());
    return node;
  }
  bool has(std::string_view key) const { return find(key) != nullptr; }

  // With prefix "heater.2" and key "ttd" this gives "heater.2.ttd"; the root's empty prefix gives
  // the bare key without a leading dot.
  std::string dotted(std::string_view key) const {
    return prefix_.empty() ? std::string(key) : prefix_ + "." + std::string(key);
  }

  // Looks the key up in the table itself, not in the noted places, so it also works for a key not
  // taken yet, such as btu_per_kwh in an SI file. For an absent key the message points at the
  // table.
  [[noreturn]] void fail(std::string_view key, const std::string& message) const {
    const std::string name = dotted(key);
    const toml::node* node = find(key);
    reading_.fail(node != nullptr ? place_of_region(node->source()) : table_place(), name, message);
  }

 private:
  SourcePlace table_place() const {
    SourcePlace place = place_of_region(table_.source());
    // The root table of a parsed file starts at its first line.
    if (prefix_.empty() && place.line == 0) place = {1, 1};
    return place;
  }

  // toml++ iterates a table in the order of its keys' names, not of the file, so the whole table
  // is scanned and the unknown key with the lowest place is kept.
  void reject_unknown_keys(std::initializer_list<std::string_view> known) const {
    const toml::key* first_unknown = nullptr;
    for (const auto& [key, node] : table_) {
      if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
      // The first in the file: values set on the command line come after the file's.
      const auto order = [](const toml::key& k) {
        const auto& begin = k.source().begin;
        return begin.line == 0 ? std::pair{~0U, 0U} : std::pair{begin.line, begin.column};
      };
      if (first_unknown == nullptr || order(key) < order(*first_unknown)) first_unknown = &key;
    }
    if (first_unknown == nullptr) return;
    std::string known_list;
    for (const std::string_view name : known) {
      known_list += (known_list.empty() ? "" : ", ") + std::string(name);
    }
    // Points at the key itself, not at its value. For a stray key in the condenser table the text
    // reads: unknown key (condenser takes pressure, pressure_inhg).
    reading_.fail(place_of_region(first_unknown->source()), dotted(first_unknown->str()),
                  "unknown key (" + (prefix_.empty() ? std::string("the file's keys") : prefix_) +
                      " takes " + known_list + ")");
  }

  [[noreturn]] void missing(std::string_view key) const {
    reading_.fail(table_place(), dotted(key), "missing required key");
  }

  [[noreturn]] void wrong_type(std::string_view key, const toml::node& node,
                               const std::string& expected) const {
    fail(key, "expected " + expected + ", got " + type_name(node));
  }

  // An integer counts as a number, so flow = 100 reads like flow = 100.0. For other types
  // wrong_type throws, and value is never used unset.
  double checked_number(std::string_view key, const toml::node& node, Range range) {
    double value = 0;
    if (const auto* floating = node.as_floating_point()) {
      value = floating->get();
    } else if (const auto* integer = node.as_integer()) {
      value = static_cast<double>(integer->get());
    } else {
      wrong_type(key, node, "a number");
    }
    // TOML has inf and nan as number literals. They must stop here, because Range::positive would
    // accept inf and Range::any would accept both.
    if (!std::isfinite(value)) fail(key, "must be a finite number");
    if (const auto problem = range_problem(range, value)) fail(key, *problem);
    return value;
  }

  // Shared by the readers of all tables of one file, so their places gather in one map.
  Reading& reading_;
  // A reference into the parsed tree, so the table must outlive the reader; a temporary table
  // would not do.
  const toml::table& table_;
  std::string prefix_;
};

// --set: the value text as TOML would read it (an integer, a number, true or false), else a
// string.
toml::node_view<toml::node> set_value(toml::table& table, const std::string& key,
                                      const std::string& text) {
  // Integers are tried first so that "3" stays an integer, which optional_integer requires. The
  // whole text must be used up: "1.5" stops at the point and goes on to the number branch, and
  // "3abc" ends up as a string.
  std::int64_t integer = 0;
  const char* end = text.data() + text.size();
  if (auto [ptr, ec] = std::from_chars(text.data(), end, integer);
      ec == std::errc{} && ptr == end) {
    table.insert_or_assign(key, integer);
  } else if (double number = 0; std::from_chars(text.data(), end, number).ptr == end &&
                                !text.empty() &&
                                text.find_first_not_of("+-.0123456789eE") == std::string::npos) {
    // The character test in the condition is there because from_chars also reads "inf" and "nan";
    // with it they are stored as strings.
    table.insert_or_assign(key, number);
  } else if (text == "true" || text == "false") {
    table.insert_or_assign(key, text == "true");
  } else {
    table.insert_or_assign(key, text);
  }
  return table[key];
}

// Walks the path down to the table that holds the last part and puts the value there, replacing
// the file's. "heater" needs a branch of its own because it is an array, whose second part is a
// number counted from 1. Failures pass an empty place, so the message takes the --set form.
void apply_setting(toml::table& root, const KeySetting& setting, const Reading& reading) {
  const std::string name = setting.key();
  toml::table* table = &root;
  std::size_t part = 0;
  if (setting.path.size() >= 2 && setting.path[0] == "heater") {
    toml::array* heaters = root["heater"].as_array();
    // Zero when the file has no heater array, so that every heater number is refused below and
    // heaters is dereferenced only when it is not null.
    const std::size_t count = heaters == nullptr ? 0 : heaters->size();
    std::size_t number = 0;
    const std::string& digits = setting.path[1];
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // With 4 heaters, heater.4.ttd reaches index 3, while heater.0.ttd, heater.5.ttd, heater.x.ttd
    // and a bare heater.2 all fail here.
    if (ec != std::errc{} || ptr != digits.data() + digits.size() || number < 1 || number > count ||
        setting.path.size() < 3) {
      reading.fail({}, name,
                   "heater.K.key names heater K, 1 to " + std::to_string(count) +
                       " in file order, and one of its keys");
    }
    table = (*heaters)[number - 1].as_table();
    if (table == nullptr) reading.fail({}, name, "heater " + digits + " is not a table");
    part = 2;
  }
  // Stops before the last part, which names the value. For heater.3.ttd, part is already 2 and the
  // loop does not run. For throttle.pressure_drop a missing [throttle] is created; a misspelt
  // table is created as well and then refused by the unknown-key check in read_plant.
  for (; part + 1 < setting.path.size(); ++part) {
    const std::string& key = setting.path[part];
    if (!table->contains(key)) table->insert(key, toml::table{});
    table = (*table)[key].as_table();
    if (table == nullptr) reading.fail({}, name, key + " is not a table");
  }
  // back() needs a non-empty path; parse_key_setting never returns an empty one.
  set_value(*table, setting.path.back(), setting.value_text);
}

// Optional keys fall back to the values the Boiler object already holds, so its defaults are set
// in one place, with the type.
void read_boiler(TableReader& t, plant::Boiler& boiler, int heater_count) {
  boiler.pressure = t.number("pressure", Range::positive);
  boiler.temperature = t.number("temperature", Range::any);
  boiler.flow = t.number("flow", Range::positive);
  boiler.efficiency = t.number_or("efficiency", boiler.efficiency, Range::efficiency);
  boiler.blowdown = t.number_or("blowdown", boiler.blowdown, Range::share);
  boiler.drum_pressure_factor =
      t.number_or("drum_pressure_factor", boiler.drum_pressure_factor, Range::positive);
  // Heaters are numbered from 1, so 0 names none, whether written or left out. A plant without
  // heaters accepts only 0.
  boiler.flash_to_heater = t.optional_integer("flash_to_heater", 0, heater_count).value_or(0);
  boiler.liquid_to_heater = t.optional_integer("liquid_to_heater", 0, heater_count).value_or(0);
}

// The order matters: type and in_service are read first because they decide which range the
// pressure must meet and which of the later keys are required or refused.
void read_heater(TableReader& t, plant::Heater& heater) {
  heater.name = t.optional_text("name").value_or("");
  heater.type =
      t.choice("type", plant::HeaterType::closed,
               {{"closed", plant::HeaterType::closed}, {"open", plant::HeaterType::open}});
  heater.in_service = t.optional_flag("in_service").value_or(true);
  // An out-of-service heater (the classic plant's absent one) may keep the pressure 0.
  heater.pressure = t.number("pressure", heater.in_service ? Range::positive : Range::non_negative);
  if (heater.type == plant::HeaterType::open) {
    // The keys are refused rather than ignored, and the message points at the first one found in
    // this order.
    for (const char* key : {"ttd", "dca", "drains"}) {
      if (t.has(key)) t.fail(key, "an open heater takes no ttd, dca or drains");
    }
  } else {
    // Required only for a heater in service; one out of service may leave it out, but a value
    // given is still checked.
    heater.ttd =
        heater.in_service ? t.number("ttd", Range::any) : t.optional_number("ttd", Range::any);
    heater.dca = t.optional_number("dca", Range::any);
    heater.drains = t.choice("drains", plant::DrainRoute::cascade,
                             {{"cascade", plant::DrainRoute::cascade},
                              {"pump_forward", plant::DrainRoute::pump_forward},
                              {"condenser", plant::DrainRoute::condenser}});
  }
  heater.leak_off = t.number_or("leak_off", 0, Range::share);
  // Left empty when absent instead of taking the turbine's factor, which is not read yet;
  // extraction_pressure makes that choice later.
  heater.extraction_pressure_factor =
      t.optional_number("extraction_pressure_factor", Range::positive);
  heater.efficiency = t.optional_number("efficiency", Range::efficiency);
}

// Exactly one of after_heater and pressure must be given, and at most one of pressure_ratio and
// pressure_drop. check_plant dereferences these optionals on the strength of that.
void read_reheat(TableReader& t, plant::Reheat& reheat, int heater_count) {
  // With no heaters the range would be 1 to 0. Raising the upper bound to 1 lets after_heater = 1
  // through to the next check, which names the real trouble.
  reheat.after_heater = t.optional_integer("after_heater", 1, std::max(heater_count, 1));
  if (reheat.after_heater && heater_count == 0) {
    t.fail("after_heater", "the plant has no heaters; give the cold reheat's pressure instead");
  }
  reheat.pressure = t.optional_number("pressure", Range::positive);
  if (reheat.after_heater && reheat.pressure) {
    t.fail("pressure", "give after_heater or pressure, not both");
  }
  if (!reheat.after_heater && !reheat.pressure) {
    t.fail("after_heater", "missing required key (after_heater or pressure)");
  }
  // The range (0, 1] keeps the hot reheat pressure from exceeding the cold one, as the
  // non-negative drop does on the next line.
  reheat.pressure_ratio = t.optional_number("pressure_ratio", Range::efficiency);
  reheat.pressure_drop = t.optional_number("pressure_drop", Range::non_negative);
  if (reheat.pressure_ratio && reheat.pressure_drop) {
    t.fail("pressure_drop", "give pressure_ratio or pressure_drop, not both");
  }
  reheat.temperature = t.optional_number("temperature", Range::any);
}

// The pressure of the condenser in the file's pressure unit.
double condenser_pressure(const PlantDescription& plant) {
  // Needs one of the two pressures to be set, which read_plant enforces before check_plant runs.
  // For 1.5 inches of mercury the result is 0.736725 psia, or about 0.0508 bar in an SI file.
  if (plant.condenser.pressure) return *plant.condenser.pressure;
  const double psia = *plant.condenser.pressure_inhg * PSIA_PER_INCH_HG;
  return plant.units == plant::UnitSystem::us ? psia : psia * BAR_PER_PSI;
}

// A heater's own factor replaces the turbine's and is not multiplied with it: at pressure 100 and
// a turbine factor of 1.05 the result is 105, with an own factor of 1.1 it is 110.
double extraction_pressure(const PlantDescription& plant, const plant::Heater& heater) {
  return heater.pressure *
         heater.extraction_pressure_factor.value_or(plant.turbine.extraction_pressure_factor);
}

// Turns the zero-based index into the file's numbering: index 2 and "ttd" give "heater.3.ttd", the
// same form as the prefixes in read_plant, so the place is found.
std::string heater_key(std::size_t index, const char* key) {
  return "heater." + std::to_string(index + 1) + "." + key;
}

// The key that sets a heater's extraction pressure: its own factor where it has one.
std::string extraction_key(const Reading& reading, std::size_t index) {
  const std::string own = heater_key(index, "extraction_pressure_factor");
  return reading.places.contains(own) ? own : heater_key(index, "pressure");
}

// The checks that span keys, in the order of the plant from the boiler down.
void check_plant(const PlantDescription& plant, const Reading& reading) {
  const std::string unit = plant.units == plant::UnitSystem::us ? " psia" : " bar";
  // The upper limit for the pressures below: the highest extraction, the condenser and a cold
  // reheat given as a pressure are each compared with it.
  const double inlet_pressure = plant.boiler.pressure - plant.throttle.pressure_drop;
  if (inlet_pressure <= 0) {
    reading.fail_at("throttle.pressure_drop", "leaves no pressure at the turbine inlet (boiler " +
                                                  derived_text(plant.boiler.pressure) + unit + ")");
  }
  std::optional<std::size_t> above;  // the in-service heater above
  for (std::size_t k = 0; k < plant.heaters.size(); ++k) {
    const plant::Heater& heater = plant.heaters[k];
    // A heater out of service is skipped without moving `above`, so its neighbours on either side
    // are compared with each other and its pressure of 0 does not break the order.
    if (!heater.in_service) continue;
    const double extraction = extraction_pressure(plant, heater);
    // Only the first heater in service is held against the inlet; the rest lie below it because
    // extraction pressures must fall from heater to heater.
    if (!above && extraction >= inlet_pressure) {
      reading.fail_at(extraction_key(reading, k), "the extraction pressure " +
                                                      derived_text(extraction) + unit +
                                                      " is not below the turbine inlet pressure " +
                                                      derived_text(inlet_pressure) + unit);
    }
    if (above) {
      const plant::Heater& upper = plant.heaters[*above];
      if (heater.pressure >= upper.pressure) {
        reading.fail_at(
            heater_key(k, "pressure"),
            "heater pressures must fall from heater 1 down: " + derived_text(heater.pressure) +
                unit + " is not below heater " + std::to_string(*above + 1) + "'s " +
                derived_text(upper.pressure) + unit);
      }
      const double upper_extraction = extraction_pressure(plant, upper);
      // Falling shell pressures do not ensure falling extractions when factors differ: 100 with
      // factor 1 is above 95, but 95 with factor 1.1 extracts at 104.5. Equal pressures fail both
      // checks.
      if (extraction >= upper_extraction) {
        reading.fail_at(
            extraction_key(reading, k),
            "extraction pressures must fall from heater 1 down: " + derived_text(extraction) +
                unit + " is not below heater " + std::to_string(*above + 1) + "'s " +
                derived_text(upper_extraction) + unit);
      }
    }
    above = k;
  }
  const double condenser = condenser_pressure(plant);
  const std::string condenser_key =
      plant.condenser.pressure ? "condenser.pressure" : "condenser.pressure_inhg";
  // After the loop `above` is the lowest heater in service, or empty when there is none.
  if (above && condenser >= plant.heaters[*above].pressure) {
    reading.fail_at(condenser_key, "the condenser pressure " + derived_text(condenser) + unit +
                                       " is not below the lowest heater's shell pressure " +
                                       derived_text(plant.heaters[*above].pressure) + unit +
                                       " (heater " + std::to_string(*above + 1) + ")");
  }
  // With no heater in service this is the only upper limit on the condenser pressure.
  if (condenser >= inlet_pressure) {
    reading.fail_at(condenser_key, "the condenser pressure " + derived_text(condenser) + unit +
                                       " is not below the turbine inlet pressure");
  }
  if (!plant.reheat) return;
  const plant::Reheat& reheat = *plant.reheat;
  double cold = 0;
  std::string cold_key;
  if (reheat.after_heater) {
    // read_reheat has limited after_heater to 1 up to the heater count, so the index is within the
    // list.
    const auto index = static_cast<std::size_t>(*reheat.after_heater - 1);
    cold_key = "reheat.after_heater";
    if (!plant.heaters[index].in_service) {
      reading.fail_at(cold_key, "heater " + std::to_string(index + 1) +
                                    " is out of service: it has no extraction to reheat from");
    }
    // Needs no range check of its own: the heater loop has put it below the inlet, and since the
    // hot pressure is never above the cold one, the check of the hot pressure covers the condenser
    // side.
    cold = extraction_pressure(plant, plant.heaters[index]);
  } else {
    cold = *reheat.pressure;
    cold_key = "reheat.pressure";
    if (cold >= inlet_pressure || cold <= condenser) {
      reading.fail_at(cold_key, "the cold reheat pressure " + derived_text(cold) + unit +
                                    " is outside the turbine's range (" + derived_text(condenser) +
                                    " to " + derived_text(inlet_pressure) + unit + ")");
    }
  }
  // At a cold pressure of 600, a ratio of 0.9 gives 540 and a drop of 50 gives 550; with neither,
  // hot equals cold.
  const double hot = reheat.pressure_ratio  ? cold * *reheat.pressure_ratio
                     : reheat.pressure_drop ? cold - *reheat.pressure_drop
                                            : cold;
  // A drop larger than the cold pressure makes hot negative and is caught here too. When neither
  // key was given, the message names pressure_ratio and place_of falls back to the [reheat] table.
  if (hot <= condenser) {
    reading.fail_at(reheat.pressure_drop ? "reheat.pressure_drop" : "reheat.pressure_ratio",
                    "the hot reheat pressure " + derived_text(hot) + unit +
                        " is not above the condenser pressure " + derived_text(condenser) + unit);
  }
  for (std::size_t k = 0; k < plant.heaters.size(); ++k) {
    if (!plant.heaters[k].in_service) continue;
    const double extraction = extraction_pressure(plant, plant.heaters[k]);
    // Both bounds are exclusive, since the heater named by after_heater extracts at exactly the
    // cold pressure and must pass. Between 540 and 600, an extraction at 570 is refused. Without a
    // pressure loss the interval is empty.
    if (extraction > hot && extraction < cold) {
      reading.fail_at(extraction_key(reading, k),
                      "the extraction pressure " + derived_text(extraction) + unit +
                          " lies between the hot and the cold reheat pressure (" +
                          derived_text(hot) + " to " + derived_text(cold) + unit + ")");
    }
  }
}

// Reads in dependency order: the units before the key they rule out, the heaters before the tables
// that refer to them, and the checks across tables last. The first problem throws, so one error is
// reported at a time.
PlantDescription read_plant(toml::table& root, Reading& reading) {
  PlantDescription plant;
  TableReader top(reading, root, "",
                  {"title", "units", "btu_per_kwh", "heater_temperature_limit", "boiler",
                   "throttle", "turbine", "reheat", "condenser", "generator", "pumps", "heater"});
  plant.title = top.optional_text("title").value_or("");
  plant.units = top.choice("units", plant::UnitSystem::us,
                           {{"us", plant::UnitSystem::us}, {"si", plant::UnitSystem::si}});
  if (plant.units == plant::UnitSystem::si && top.has("btu_per_kwh")) {
    top.fail("btu_per_kwh", "an SI file has no Btu: its powers are kJ/s");
  }
  plant.btu_per_kwh = top.number_or("btu_per_kwh", plant.btu_per_kwh, Range::positive);
  plant.heater_temperature_limit = top.optional_number("heater_temperature_limit", Range::any);

  // The heaters first: other tables name them by number.
  if (const toml::node* node = top.find("heater")) {
    const toml::array* heaters = node->as_array();
    // Each element is dereferenced as a table in the loop below, so an array holding anything else
    // must be refused first.
    if (heaters == nullptr || !heaters->is_array_of_tables()) {
      top.fail("heater", "expected an array of tables ([[heater]]), got " + type_name(*node));
    }
    if (heaters->size() > static_cast<std::size_t>(MAX_PLANT_HEATERS)) {
      top.fail("heater", "a plant has at most " + std::to_string(MAX_PLANT_HEATERS) +
                             " heaters, the file has " + std::to_string(heaters->size()));
    }
    for (std::size_t k = 0; k < heaters->size(); ++k) {
      // The number in the prefix is the heater's position in the file, the same one that --set and
      // after_heater use.
      TableReader t(reading, *(*heaters)[k].as_table(), "heater." + std::to_string(k + 1),
                    {"name", "type", "pressure", "ttd", "dca", "drains", "leak_off",
                     "extraction_pressure_factor", "efficiency", "in_service"});
      read_heater(t, plant.heaters.emplace_back());
    }
  }
  const int heater_count = static_cast<int>(plant.heaters.size());

  // An absent table reads as an empty one, so its keys take their fallbacks. This suits only
  // tables without required keys, such as throttle and generator.
  const auto table_or_empty = [&](const char* key) -> const toml::table& {
    // Static because a TableReader keeps a reference to its table for as long as it lives.
    static const toml::table empty;
    const toml::table* table = top.optional_table(key);
    return table != nullptr ? *table : empty;
  };
  const toml::table* boiler_table = top.optional_table("boiler");
  if (boiler_table == nullptr) reading.fail({1, 1}, "boiler", "missing required table [boiler]");
  TableReader boiler(reading, *boiler_table, "boiler",
                     {"pressure", "temperature", "flow", "efficiency", "blowdown",
                      "drum_pressure_factor", "flash_to_heater", "liquid_to_heater"});
  read_boiler(boiler, plant.boiler, heater_count);

  TableReader throttle(reading, table_or_empty("throttle"), "throttle",
                       {"pressure_drop", "process"});
  plant.throttle.pressure_drop = throttle.number_or("pressure_drop", 0, Range::non_negative);
  plant.throttle.process = throttle.choice("process", plant::ThrottleProcess::isenthalpic,
                                           {{"isenthalpic", plant::ThrottleProcess::isenthalpic},
                                            {"isothermal", plant::ThrottleProcess::isothermal}});

  const toml::table* turbine_table = top.optional_table("turbine");
  if (turbine_table == nullptr) {
    reading.fail({1, 1}, "turbine", "missing required table [turbine]");
  }
  TableReader turbine(
      reading, *turbine_table, "turbine",
      {"efficiency", "expansion", "extraction_pressure_factor", "exhaust_efficiency"});
  plant.turbine.efficiency = turbine.number("efficiency", Range::efficiency);
  plant.turbine.expansion = turbine.choice(
      "expansion", plant::ExpansionMode::line,
      {{"line", plant::ExpansionMode::line}, {"section", plant::ExpansionMode::section}});
  // With the default of 1, a heater without its own factor extracts at its shell pressure.
  plant.turbine.extraction_pressure_factor =
      turbine.number_or("extraction_pressure_factor", 1, Range::positive);
  plant.turbine.exhaust_efficiency =
      turbine.optional_number("exhaust_efficiency", Range::efficiency);

  // Without the table plant.reheat stays empty, and check_plant returns before its reheat checks.
  // An empty [reheat] still fails, as read_reheat wants a pressure or a heater.
  if (const toml::table* reheat_table = top.optional_table("reheat")) {
    TableReader reheat(
        reading, *reheat_table, "reheat",
        {"after_heater", "pressure", "pressure_ratio", "pressure_drop", "temperature"});
    read_reheat(reheat, plant.reheat.emplace(), heater_count);
  }

  const toml::table* condenser_table = top.optional_table("condenser");
  if (condenser_table == nullptr) {
    reading.fail({1, 1}, "condenser", "missing required table [condenser]");
  }
  TableReader condenser(reading, *condenser_table, "condenser", {"pressure", "pressure_inhg"});
  plant.condenser.pressure = condenser.optional_number("pressure", Range::positive);
  plant.condenser.pressure_inhg = condenser.optional_number("pressure_inhg", Range::positive);
  // This check and the next leave exactly one of the two set, which condenser_pressure relies on
  // when it dereferences pressure_inhg.
  if (plant.condenser.pressure && plant.condenser.pressure_inhg) {
    condenser.fail("pressure_inhg", "give pressure or pressure_inhg, not both");
  }
  if (!plant.condenser.pressure && !plant.condenser.pressure_inhg) {
    condenser.fail("pressure", "missing required key (pressure or pressure_inhg)");
  }

  TableReader generator(reading, table_or_empty("generator"), "generator",
                        {"efficiency", "mechanical_loss", "auxiliary_load"});
  plant.generator.efficiency = generator.number_or("efficiency", 1, Range::efficiency);
  plant.generator.mechanical_loss = generator.number_or("mechanical_loss", 0, Range::non_negative);
  plant.generator.auxiliary_load = generator.number_or("auxiliary_load", 0, Range::non_negative);

  // The table as a whole is optional, but once it is there its efficiency is required.
  if (const toml::table* pumps_table = top.optional_table("pumps")) {
    TableReader pumps(reading, *pumps_table, "pumps",
                      {"efficiency", "motor_efficiency", "feed_pressure", "condensate_pressure"});
    plant::Pumps& p = plant.pumps.emplace();
    p.efficiency = pumps.number("efficiency", Range::efficiency);
    p.motor_efficiency = pumps.number_or("motor_efficiency", 1, Range::efficiency);
    p.feed_pressure = pumps.optional_number("feed_pressure", Range::positive);
    p.condensate_pressure = pumps.optional_number("condensate_pressure", Range::positive);
  }
  // Must come last: it needs the turbine's factor for the extraction pressures and the noted
  // places for its messages.
  check_plant(plant, reading);
  return plant;
}

}  // namespace

// Tries the key, then shortens it part by part: "heater.3.ttd", "heater.3", "heater". An absent
// key thus gets the place of the nearest noted table, and the start of the file if there is none.
SourcePlace place_of(const KeyPlaces& places, const std::string& key) {
  for (std::string name = key;;) {
    if (const auto found = places.find(name); found != places.end()) return found->second;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) break;
    name.resize(dot);
  }
  return {1, 1};
}

// Parses the text, lays the settings over the tree, reads the plant from it and returns the plant
// with the places of its keys. Any failure leaves as a PlantFileError.
PlantFile parse_plant_file(std::string_view text, const std::string& file_name,
                           const std::vector<KeySetting>& settings) {
  Reading reading{file_name, {}};
  toml::table root;
  try {
    root = toml::parse(text, file_name);
  } catch (const toml::parse_error& error) {
    // The key is empty because a syntax error belongs to a position, not to a key.
    reading.fail(place_of_region(error.source()), "",
                 "not a TOML file: " + std::string(error.description()));
  }
  // Applied before anything is read, so a value from --set passes the same type, range and plant
  // checks as one in the file. When a key is set twice, the later setting wins.
  for (const KeySetting& setting : settings) apply_setting(root, setting, reading);
  PlantFile result;
  result.plant = read_plant(root, reading);
  result.places = std::move(reading.places);
  return result;
}

PlantFile read_plant_file(const std::string& path, const std::vector<KeySetting>& settings) {
  // Binary mode hands the parser the bytes as they are, without line-end translation.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  // Only the input stream is tested. An empty file sets the fail bit on bytes, not on in, so it is
  // no read error and goes on to the parser as empty text.
  if (!in || in.bad()) throw PlantFileError(path, {}, "", "cannot read the file");
  return parse_plant_file(bytes.str(), path, settings);
}

}  // namespace heatbal::plant_file
