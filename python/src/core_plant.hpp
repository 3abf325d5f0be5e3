#pragma once
// A plant as the Python package holds it: the file it was loaded from and the file's bytes,
// a screen file's form or a plant file's description, with every setting applied in order. A
// plant never changes; a setting makes a new one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch_options.hpp"
#include "heatbal/screen_form.hpp"
#include "plant_file/key_setting.hpp"
#include "plant_file/plant_file_reader.hpp"

namespace heatbal::python {

class CorePlant {
 public:
  // Reads a screen file as the command line does, or a plant file (a name ending in .toml).
  // Throws CoreFailure.
  static CorePlant load(const std::string& file);
  // The plant of a file's bytes, read earlier from `file` (a plant sent to another process).
  // Throws CoreFailure.
  static CorePlant from_bytes(std::string file, std::string bytes);

  // A copy with field `field` of a screen file set as --set FIELD=TEXT sets it. Throws
  // CoreFailure: usage for a plant file, a field the form lacks or a text that is not a
  // number, a run-time error for a value beyond the single-precision range.
  CorePlant with_setting(int field, const std::string& text) const;
  // A copy with the dotted key of a plant file set as --set KEY=TEXT sets it. Throws
  // CoreFailure: usage for a screen file or a malformed key, plant_file for a key or value
  // the plant file does not take.
  CorePlant with_key_setting(const std::string& key, const std::string& text) const;

  bool is_plant_file() const { return plant_file_.has_value(); }
  const std::string& file() const { return file_; }
  const std::string& bytes() const { return bytes_; }
  // A screen file's form (empty for a plant file).
  const ScreenForm& form() const { return form_; }
  const std::vector<FieldSetting>& settings() const { return settings_; }
  // A plant file's description with its settings, and the settings.
  const plant_file::PlantFile& plant_file() const { return *plant_file_; }
  const std::vector<plant_file::KeySetting>& key_settings() const { return key_settings_; }

  // Field values 1 to field_count of a screen file.
  std::vector<float> field_values() const;
  // The plant as a plant file, as --export-plant writes it. Throws CoreFailure.
  std::string plant_file_text() const;

 private:
  std::string file_;
  std::string bytes_;
  ScreenForm form_;
  std::vector<FieldSetting> settings_;
  std::optional<plant_file::PlantFile> plant_file_;
  std::vector<plant_file::KeySetting> key_settings_;
};

}  // namespace heatbal::python
