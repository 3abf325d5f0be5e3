/*
 * Keeps the loaded screen file in memory and writes it with the form's current values to another
 * file. keep_loaded_file has to run before save, which needs both the bytes and the values they
 * read as. save_after_read_back turns a failed save into a message and a key wait instead of
 * ending the dialogue.
 */
#include "driver/read_back_save.hpp"

#include "files/output_path.hpp"
#include "form/screen_file_writer.hpp"

namespace heatbal {

void ReadBackSave::keep_loaded_file(std::string bytes, std::string file_name) {
  // Done before the bytes are moved away; if it throws, the previously kept file stays in place.
  loaded_form_ = form_as_written(bytes);
  loaded_bytes_ = std::move(bytes);
  loaded_name_ = std::move(file_name);
}

std::optional<std::string> ReadBackSave::save(const ScreenForm& form) const {
  if (!loaded_bytes_) return "no screen file has been loaded";
  // The file named at the title screen is known only now: a save never replaces it.
  if (!loaded_name_.empty() && FileIdentity(out_file_) == FileIdentity(loaded_name_)) {
    return "it is the screen file the form was loaded from";
  }
  return save_screen_file(out_file_, *loaded_bytes_, loaded_form_, form.field_value);
}

bool save_after_read_back(Console& console, const ReadBackSave& save, const ScreenForm& form) {
  const std::optional<std::string> problem = save.save(form);
  if (!problem) return true;
  console.clear_screen();
  console.write_text("Not saved: " + save.out_file() + ": " + *problem, true);
  console.write_text("", true);
  console.write_text(CLOSING_CONTINUE, false);
  console.pause_and_flush_keys();
  console.wait_key();
  console.write_text("", true);
  return false;
}

}  // namespace heatbal
