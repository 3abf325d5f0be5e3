/*
 * Builds the whole text in memory in one pass: plant_file_text walks the description and hands
 * each value to a TomlText, which forms the line, looks up its comment and appends it. Besides the
 * text, the writer remembers just the prefix of the table opened last, so a key belongs to
 * whichever table call came before it. The order of the calls is therefore the structure of the
 * file. Strings go through toml_string_literal and floats through toml_float_text.
 */
#include "plant_file/plant_file_writer.hpp"

#include <array>
#include <cstdio>

#include "console/utf8_text.hpp"
#include "plant_file/toml_number_text.hpp"

namespace heatbal::plant_file {

namespace {

using namespace plant;

// Comments start in this column, or two blanks after a longer line.
constexpr std::size_t COMMENT_COLUMN = 40;

class TomlText {
 public:
  explicit TomlText(const KeyComments& comments) : comments_(comments) {}

  // Text after the last line feed counts as a line even when it is empty: "a\n" gives "# a" and
  // then a bare "#". An empty heading writes nothing, not even the blank line that otherwise
  // follows.
  void heading(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      const std::string_view line = text.substr(start, end - start);
      out_ += line.empty() ? "#\n" : "# " + std::string(line) + "\n";
      start = end + 1;
    }
    if (!text.empty()) out_ += '\n';
  }

  // `header` is what the file shows, `prefix` what comments are looked up by. They differ for
  // heaters, where "[[heater]]" goes with a prefix such as "heater.2". The check avoids a second
  // blank line right after a heading.
  void table(const std::string& header, std::string prefix) {
    if (!out_.empty() && !out_.ends_with("\n\n")) out_ += '\n';
    out_ += header + '\n';
    prefix_ = std::move(prefix);
  }

  void number(const char* key, double value) { line(key, toml_float_text(value)); }
  // An absent value leaves its key out altogether, together with any comment given for it.
  void number(const char* key, const std::optional<double>& value) {
    if (value) number(key, *value);
  }
  void integer(const char* key, int value) { line(key, std::to_string(value)); }
  void text(const char* key, std::string_view value) { line(key, toml_string_literal(value)); }
  void flag(const char* key, bool value) { line(key, value ? "true" : "false"); }

  // Moves the text out of the object, so this must be the last call on it.
  std::string release() { return std::move(out_); }

 private:
  void line(const char* key, const std::string& value) {
    std::string text = std::string(key) + " = " + value;
    const std::string dotted = prefix_.empty() ? key : prefix_ + "." + key;
    if (const auto comment = comments_.find(dotted); comment != comments_.end()) {
      // "pressure = 1450.0" has 17 characters and is padded to 40 before the "#"; a line of 45 is
      // padded to 47. The comment is appended unescaped, so it must not contain a line break.
      text.resize(std::max(text.size() + 2, COMMENT_COLUMN), ' ');
      text += "# " + comment->second;
    }
    out_ += text + '\n';
  }

  // Held by reference: the map must outlive this object.
  const KeyComments& comments_;
  std::string out_;
  std::string prefix_;
};

const char* heater_type_name(HeaterType type) {
  return type == HeaterType::open ? "open" : "closed";
}

const char* drain_route_name(DrainRoute route) {
  switch (route) {
    case DrainRoute::cascade:
      return "cascade";
    case DrainRoute::pump_forward:
      return "pump_forward";
    case DrainRoute::condenser:
      return "condenser";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a route is added but not named above.
  return "cascade";
}

}  // namespace

std::string toml_string_literal(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    // Where char is signed, a byte from 0x80 up would be negative and be taken for a control
    // character below.
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x80) {
      const std::size_t length = utf8_sequence_length(text.substr(i));
      if (length == 0) {
        out += "\\uFFFD";
        // Skipping a single byte lets decoding resume at the next one, so each undecodable byte
        // gives its own replacement.
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20 || ch == 0x7f) {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\u%04X", ch);
      out += escaped.data();
    } else {
      out += static_cast<char>(ch);
    }
    ++i;
  }
  return out + "\"";
}

std::string plant_file_text(const PlantDescription& plant, const KeyComments& comments,
                            std::string_view heading) {
  TomlText toml(comments);
  toml.heading(heading);
  // These keys have to precede the first table header, since TOML assigns every key after a header
  // to that table.
  toml.text("title", plant.title);
  toml.text("units", plant.units == UnitSystem::us ? "us" : "si");
  if (plant.units == UnitSystem::us) toml.number("btu_per_kwh", plant.btu_per_kwh);
  toml.number("heater_temperature_limit", plant.heater_temperature_limit);

  toml.table("[boiler]", "boiler");
  toml.number("pressure", plant.boiler.pressure);
  toml.number("temperature", plant.boiler.temperature);
  toml.number("flow", plant.boiler.flow);
  toml.number("efficiency", plant.boiler.efficiency);
  toml.number("blowdown", plant.boiler.blowdown);
  toml.number("drum_pressure_factor", plant.boiler.drum_pressure_factor);
  toml.integer("flash_to_heater", plant.boiler.flash_to_heater);
  toml.integer("liquid_to_heater", plant.boiler.liquid_to_heater);

  toml.table("[throttle]", "throttle");
  toml.number("pressure_drop", plant.throttle.pressure_drop);
  toml.text("process",
            plant.throttle.process == ThrottleProcess::isothermal ? "isothermal" : "isenthalpic");

  toml.table("[turbine]", "turbine");
  toml.number("efficiency", plant.turbine.efficiency);
  toml.text("expansion", plant.turbine.expansion == ExpansionMode::section ? "section" : "line");
  toml.number("extraction_pressure_factor", plant.turbine.extraction_pressure_factor);
  toml.number("exhaust_efficiency", plant.turbine.exhaust_efficiency);

  if (plant.reheat) {
    const Reheat& reheat = *plant.reheat;
    toml.table("[reheat]", "reheat");
    if (reheat.after_heater) toml.integer("after_heater", *reheat.after_heater);
    toml.number("pressure", reheat.pressure);
    toml.number("pressure_ratio", reheat.pressure_ratio);
    toml.number("pressure_drop", reheat.pressure_drop);
    toml.number("temperature", reheat.temperature);
  }

  toml.table("[condenser]", "condenser");
  toml.number("pressure", plant.condenser.pressure);
  toml.number("pressure_inhg", plant.condenser.pressure_inhg);

  toml.table("[generator]", "generator");
  toml.number("efficiency", plant.generator.efficiency);
  toml.number("mechanical_loss", plant.generator.mechanical_loss);
  toml.number("auxiliary_load", plant.generator.auxiliary_load);

  if (plant.pumps) {
    toml.table("[pumps]", "pumps");
    toml.number("efficiency", plant.pumps->efficiency);
    toml.number("motor_efficiency", plant.pumps->motor_efficiency);
    toml.number("feed_pressure", plant.pumps->feed_pressure);
    toml.number("condensate_pressure", plant.pumps->condensate_pressure);
  }

  // Heaters out of service are written too: a heater's number is its position in the file, so
  // leaving one out would renumber those after it.
  for (std::size_t k = 0; k < plant.heaters.size(); ++k) {
    const Heater& heater = plant.heaters[k];
    toml.table("[[heater]]", "heater." + std::to_string(k + 1));
    if (!heater.name.empty()) toml.text("name", heater.name);
    toml.text("type", heater_type_name(heater.type));
    toml.flag("in_service", heater.in_service);
    toml.number("pressure", heater.pressure);
    if (heater.type == HeaterType::closed) {
      toml.number("ttd", heater.ttd);
      toml.number("dca", heater.dca);
      toml.text("drains", drain_route_name(heater.drains));
    }
    toml.number("leak_off", heater.leak_off);
    toml.number("extraction_pressure_factor", heater.extraction_pressure_factor);
    toml.number("efficiency", heater.efficiency);
  }
  return toml.release();
}

}  // namespace heatbal::plant_file
