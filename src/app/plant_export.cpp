/*
 * Builds the text of exported plant files: a table of comments by key, a heading and, for a screen
 * form, the whole file. The form's field values become a plant description, its text lines supply
 * the title, and both go with the comment table to the plant file writer. The heading for a plant
 * file's own export is separate, because that export is assembled by the caller.
 */
#include "app/plant_export.hpp"

#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant_fields.hpp"
#include "heatbal/plant_model.hpp"

namespace heatbal {

// Keys are dotted paths, and field() joins a field's number to its meaning, so field(7, "x") gives
// "field 7: x". One screen field may stand behind several keys: the boiler outlet temperature is
// also the source of reheat.temperature.
plant_file::KeyComments classic_plant_comments() {
  const auto field = [](int number, const std::string& meaning) {
    return "field " + std::to_string(number) + ": " + meaning;
  };
  const std::string classic = "the classic plant's constant";
  plant_file::KeyComments comments{
      {"title", "the screen file's first line without a field, or its name"},
      {"units", "the screen file's units: psia, F, lb/h, Btu/lb"},
      {"btu_per_kwh", classic},
      {"heater_temperature_limit", field(TEMPERATURE_LIMIT, "heater temperature limit")},
      {"boiler.temperature", field(BOILER_TEMPERATURE, "boiler outlet temperature")},
      {"boiler.pressure", field(BOILER_PRESSURE, "boiler outlet pressure")},
      {"boiler.flow", field(MAIN_STEAM_FLOW, "main steam flow")},
      {"boiler.blowdown", field(PlantField::BLOWDOWN, "boiler blowdown")},
      {"boiler.efficiency", field(BOILER_EFFICIENCY, "boiler efficiency")},
      {"boiler.drum_pressure_factor", classic},
      {"boiler.flash_to_heater", classic + ": the open heater"},
      {"boiler.liquid_to_heater", classic + ": the lowest heater"},
      {"throttle.pressure_drop", field(PRESSURE_DROP, "pressure drop to the turbine")},
      {"throttle.process", classic},
      {"turbine.efficiency", field(TURBINE_EFFICIENCY, "turbine efficiency")},
      {"turbine.expansion", classic},
      {"turbine.extraction_pressure_factor", classic},
      {"reheat.after_heater", field(REHEAT, "reheat; the classic plant reheats after heater 2")},
      {"reheat.pressure_ratio", classic},
      {"reheat.temperature", field(BOILER_TEMPERATURE, "the boiler outlet temperature")},
      {"condenser.pressure", field(CONDENSER_PRESSURE, "condenser pressure in inHg x 0.49115")},
      {"generator.efficiency", field(GENERATOR_EFFICIENCY, "generator efficiency")},
      {"generator.mechanical_loss", classic},
      {"generator.auxiliary_load", classic},
  };
  // Heaters count from 1: k = 2 fills "heater.2.pressure", "heater.2.leak_off" and so on. The
  // pressure field is named for two keys, since a pressure of 0 is also how the screen form takes
  // a heater out of service.
  for (int k = 1; k <= HEATER_COUNT; ++k) {
    const std::string heater = "heater." + std::to_string(k) + ".";
    const std::string name = "heater " + std::to_string(k);
    comments[heater + "pressure"] = field(heater_pressure_field(k), name + " pressure");
    comments[heater + "leak_off"] = field(heater_leakoff_field(k), name + " leak-off");
    comments[heater + "in_service"] =
        field(heater_pressure_field(k), "0 takes " + name + " out of service");
    comments[heater + "type"] = classic;
    comments[heater + "ttd"] = classic;
    comments[heater + "dca"] = classic;
    comments[heater + "drains"] = classic;
  }
  return comments;
}

namespace {

// The screen file's heading: its first line that holds no field and is not blank, trimmed; the
// file's name when there is none.
std::string screen_title(const ScreenForm& form, std::string_view screen_file) {
  // Lines are read from index 1 up to and including line_count. A colon marks a line as holding a
  // field, so a heading that itself contains a colon is passed over as well.
  for (int line = 1; line <= form.line_count; ++line) {
    const std::string& text = form.form_lines[static_cast<std::size_t>(line)];
    if (text.find(':') != std::string::npos) continue;
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    // The length is the last non-blank position plus one, less the first: in "  PLANT A " these
    // are 8 and 2, so 7 characters remain, "PLANT A".
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  }
  return std::string(screen_file);
}

}  // namespace

std::string plant_file_export_heading(std::string_view plant_file, bool with_settings) {
  return "The plant of " + std::string(plant_file) +
         (with_settings ? std::string(" with its --set values") : std::string()) +
         ", every value written out.";
}

std::string classic_plant_file_text(const ScreenForm& form, std::string_view screen_file) {
  // The description is made from the numeric field values alone, so the title has to be set
  // afterwards from the form's text.
  plant::PlantDescription plant = plant::classic_plant_description(form.field_value);
  plant.title = screen_title(form, screen_file);
  const std::string heading =
      "The classic four-heater plant of the screen file " + std::string(screen_file) +
      ",\nwith every constant of the classic cycle written out. Each comment names the screen\n"
      "field the value came from. heatbal --report on this file gives, to the last bit, what\n"
      "heatbal --report " +
      std::string(screen_file) + " --steam if97 gives.";
  return plant_file::plant_file_text(plant, classic_plant_comments(), heading);
}

}  // namespace heatbal
