#include "core_plant.hpp"

#include "checks/error_cause.hpp"
#include "checks/plant_field_names.hpp"
#include "core_failure.hpp"
#include "form/form_operations.hpp"
#include "form/screen_file.hpp"

namespace heatbal::python {

CorePlant CorePlant::load(const std::string& file) {
  std::string bytes;
  try {
    bytes = read_screen_file_bytes(file);
  } catch (const RunTimeError& error) {
    throw run_time_failure(error, std::nullopt);
  }
  return from_bytes(file, std::move(bytes));
}

CorePlant CorePlant::from_bytes(std::string file, std::string bytes) {
  CorePlant plant;
  plant.file_ = std::move(file);
  plant.bytes_ = std::move(bytes);
  try {
    plant.form_ = read_screen_form(plant.bytes_);
  } catch (const FieldValueOverflow& overflow) {
    throw run_time_failure(overflow, ErrorCause{field_label(overflow.field()) +
                                                    " is beyond the single-precision range",
                                                overflow.field(), 0});
  } catch (const RunTimeError& error) {
    throw run_time_failure(error, std::nullopt);
  }
  return plant;
}

CorePlant CorePlant::with_setting(int field, const std::string& text) const {
  const std::optional<FieldSetting> setting =
      parse_field_setting(std::to_string(field) + "=" + text);
  if (!setting) {
    throw CoreFailure(FailureKind::usage, "field " + std::to_string(field) + " cannot be set to '" +
                                              text + "': a field number from 1 to " +
                                              std::to_string(MAX_FIELDS) + " takes a number");
  }
  if (first_setting_outside_form(form_, {*setting})) {
    throw CoreFailure(FailureKind::usage, "field " + std::to_string(field) + " is not a field of " +
                                              file_ + " (it has fields 1 to " +
                                              std::to_string(form_.field_count) + ")");
  }
  CorePlant changed = *this;
  try {
    apply_field_settings(changed.form_, {*setting});
  } catch (const FieldValueOverflow& overflow) {
    throw run_time_failure(overflow, ErrorCause{"the setting of " + field_label(overflow.field()) +
                                                    " is beyond the single-precision range",
                                                overflow.field(), 0});
  }
  changed.settings_.push_back(*setting);
  return changed;
}

std::vector<float> CorePlant::field_values() const {
  return {form_.field_value.begin() + 1, form_.field_value.begin() + 1 + form_.field_count};
}

}  // namespace heatbal::python
