#pragma once
// Saving the form after every read-back: the interactive program writes the screen file it
// loaded, with the values last read back, to another file. Only the numbers that differ from
// what the loaded file reads are rewritten (form/screen_file_writer.hpp); the file is written
// whole or not at all.
//
//   ReadBackSave save("plant-2.scr");
//   program.read_back_save = &save;  // before run_dialogue(program)

#include <optional>
#include <string>

#include "console/console.hpp"
#include "heatbal/screen_form.hpp"

namespace heatbal {

class ReadBackSave {
 public:
  explicit ReadBackSave(std::string out_file) : out_file_(std::move(out_file)) {}

  const std::string& out_file() const { return out_file_; }

  // Keeps the screen file just loaded: its bytes and the values its texts read as, and its name
  // when given. Throws RunTimeError for a file the form cannot hold.
  void keep_loaded_file(std::string bytes, std::string file_name = {});

  // Writes the loaded file with the form's values to the save file. Returns why nothing was
  // written: a field whose value cannot be written ("field 11: ..."), the system's reason, that
  // the save file is the loaded file itself, or that no file has been loaded.
  std::optional<std::string> save(const ScreenForm& form) const;

 private:
  std::string out_file_;
  std::optional<std::string> loaded_bytes_;
  std::string loaded_name_;
  ScreenForm loaded_form_;
};

inline constexpr const char* CLOSING_CONTINUE = "Hit any key to continue";

// Saves the form's values and returns true; when nothing could be written, clears the screen,
// shows why ("Not saved: OUT: field 11: ...") and waits for a key, so that the dialogue goes
// on, and returns false.
bool save_after_read_back(Console& console, const ReadBackSave& save, const ScreenForm& form);

}  // namespace heatbal
