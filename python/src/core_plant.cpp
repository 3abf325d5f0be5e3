/*
 * Turns a file's bytes into a plant and derives changed copies from it. load fetches the bytes and
 * hands them to from_bytes, which picks a parser by the file's name and fills either plant_file_
 * or form_; is_plant_file() then tells the other methods which of the two is in use. Each setter
 * refuses the wrong kind of plant, copies the plant and alters only the copy. Reader errors caught
 * on the way leave as CoreFailure, whose kind tells the caller what went wrong.
 */
#include "core_plant.hpp"

#include <fstream>
#include <sstream>

#include "app/plant_export.hpp"
#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "core_failure.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "plant_file/plant_file_writer.hpp"

namespace heatbal::python {

namespace {

// Serves both from_bytes and with_key_setting, so a fault in the text and a refused setting reach
// the caller as the same kind, in the reader's own words.
plant_file::PlantFile parsed_plant_file(const std::string& bytes, const std::string& file,
                                        const std::vector<plant_file::KeySetting>& settings) {
  try {
    return plant_file::parse_plant_file(bytes, file, settings);
  } catch (const plant_file::PlantFileError& error) {
    throw CoreFailure(FailureKind::plant_file, error.what());
  }
}

}  // namespace

CorePlant CorePlant::load(const std::string& file) {
  std::string bytes;
  if (is_plant_file_name(file)) {
    // As the plant file reader reads its file.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the fail bit of `text`, not of `in`, so an empty file passes
    // the check below and is left to the parser to judge.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
      throw CoreFailure(FailureKind::plant_file,
                        plant_file::PlantFileError(file, {}, "", "cannot read the file").what());
    }
    bytes = std::move(text).str();
  } else {
    try {
      bytes = read_screen_file_bytes(file);
    } catch (const RunTimeError& error) {
      throw run_time_failure(error, std::nullopt);
    }
  }
  return from_bytes(file, std::move(bytes));
}

// Works from the bytes alone; the name chooses the parser and appears in messages. No settings are
// applied, so a plant rebuilt from file() and bytes() needs its settings again.
CorePlant CorePlant::from_bytes(std::string file, std::string bytes) {
  CorePlant plant;
  plant.file_ = std::move(file);
  plant.bytes_ = std::move(bytes);
  if (is_plant_file_name(plant.file_)) {
    plant.plant_file_ = parsed_plant_file(plant.bytes_, plant.file_, {});
    return plant;
  }
  try {
    plant.form_ = read_screen_form(plant.bytes_);
  } catch (const FieldValueOverflow& overflow) {
    // Handlers are tried in order, so the overflow, which knows its field, comes ahead of the
    // general error, which is passed on without a cause.
    throw run_time_failure(overflow, ErrorCause{field_label(overflow.field()) +
                                                    " is beyond the single-precision range",
                                                overflow.field(), 0});
  } catch (const RunTimeError& error) {
    throw run_time_failure(error, std::nullopt);
  }
  return plant;
}

CorePlant CorePlant::with_setting(int field, const std::string& text) const {
  if (is_plant_file()) {
    throw CoreFailure(FailureKind::usage, file_ +
                                              " is a plant file: its settings name keys "
                                              "(heater.3.ttd, boiler.temperature), not field " +
                                              std::to_string(field));
  }
  // Joined again as FIELD=TEXT so that the option's own parser judges it: field 3 and text 450
  // become "3=450".
  const std::optional<FieldSetting> setting =
      parse_field_setting(std::to_string(field) + "=" + text);
  if (!setting) {
    throw CoreFailure(FailureKind::usage, "field " + std::to_string(field) + " cannot be set to '" +
                                              text + "': a field number from 1 to " +
                                              std::to_string(MAX_FIELDS) + " takes a number");
  }
  // A number the parser accepts can still lie past this form's field_count, such as field 19 of a
  // form with 18.
  if (first_setting_outside_form(form_, {*setting})) {
    throw CoreFailure(FailureKind::usage, "field " + std::to_string(field) + " is not a field of " +
                                              file_ + " (it has fields 1 to " +
                                              std::to_string(form_.field_count) + ")");
  }
  CorePlant changed = *this;
  try {
    // Only the new setting is applied, as the copied form already holds the earlier ones. If this
    // throws, just the copy is lost.
    apply_field_settings(changed.form_, {*setting});
  } catch (const FieldValueOverflow& overflow) {
    throw run_time_failure(overflow, ErrorCause{"the setting of " + field_label(overflow.field()) +
                                                    " is beyond the single-precision range",
                                                overflow.field(), 0});
  }
  changed.settings_.push_back(*setting);
  return changed;
}

CorePlant CorePlant::with_key_setting(const std::string& key, const std::string& text) const {
  if (!is_plant_file()) {
    throw CoreFailure(FailureKind::usage, file_ +
                                              " is a screen file: its fields are set by number "
                                              "(1 to 20), not by a key such as '" +
                                              key + "'");
  }
  const std::optional<plant_file::KeySetting> setting =
      plant_file::parse_key_setting(key + "=" + text);
  // The key is compared because joining can move the split: key "a=b" with text "1" gives "a=b=1",
  // which can also be read as key "a" with value "b=1".
  if (!setting || setting->key() != key) {
    throw CoreFailure(FailureKind::usage, "'" + key + "=" + text +
                                              "' is no setting of a plant file: a dotted key "
                                              "(heater.3.ttd) and a value");
  }
  CorePlant changed = *this;
  changed.key_settings_.push_back(*setting);
  // Unlike a form, the description is parsed afresh from the loaded bytes with the whole list of
  // settings, so the new one must be in the list first.
  changed.plant_file_ = parsed_plant_file(changed.bytes_, changed.file_, changed.key_settings_);
  return changed;
}

std::vector<float> CorePlant::field_values() const {
  // Fields count from 1, so element 0 is skipped: a field_count of 3 yields elements 1, 2 and 3.
  return {form_.field_value.begin() + 1, form_.field_value.begin() + 1 + form_.field_count};
}

std::string CorePlant::plant_file_text() const {
  if (is_plant_file()) {
    return plant_file::plant_file_text(plant_file_->plant, {},
                                       plant_file_export_heading(file_, !key_settings_.empty()));
  }
  try {
    return classic_plant_file_text(form_, file_);
  } catch (const plant::PlantCycleError& error) {
    throw CoreFailure(FailureKind::cycle, file_ + ": cannot export the plant: " + error.what());
  }
}

}  // namespace heatbal::python
