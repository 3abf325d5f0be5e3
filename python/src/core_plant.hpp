#pragma once
// A plant as the Python package holds it: the file it was loaded from, the file's bytes and
// the form they give, with every field setting applied in order. A plant never changes; a
// setting makes a new one.

#include <string>
#include <utility>
#include <vector>

#include "cli/batch_options.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal::python {

class CorePlant {
 public:
  // Reads the screen file as the command line does. Throws CoreFailure.
  static CorePlant load(const std::string& file);
  // The plant of a screen file's bytes, read earlier from `file` (a plant sent to another
  // process). Throws CoreFailure.
  static CorePlant from_bytes(std::string file, std::string bytes);

  // A copy with field `field` set as --set FIELD=TEXT sets it. Throws CoreFailure (usage) for
  // a field the form lacks or a text that is not a number, and a run-time error for a value
  // beyond the single-precision range.
  CorePlant with_setting(int field, const std::string& text) const;

  const std::string& file() const { return file_; }
  const std::string& bytes() const { return bytes_; }
  const ScreenForm& form() const { return form_; }
  const std::vector<FieldSetting>& settings() const { return settings_; }

  // Field values 1 to field_count.
  std::vector<float> field_values() const;

 private:
  std::string file_;
  std::string bytes_;
  ScreenForm form_;
  std::vector<FieldSetting> settings_;
};

}  // namespace heatbal::python
