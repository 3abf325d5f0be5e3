// The whole interactive program on a screen model, driven by arbitrary key sequences. Byte 0
// chooses the screen file (bits 0-1: the sample plant, the sample plant on 24 lines, a form of
// five fields) and how it is named (bit 2: on the command line, else typed at the file prompt);
// every later byte is one key: 0xF0 to 0xF5 are Up, Down, Left, Right, Home and End, any other
// byte the ordinary key of that character.
//
// The dialogue ends with status 0 or 1, or waits for a key after the last one; no run-time
// error and no other exception escapes it, and at every key wait the cursor is on the screen.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.hpp"
#include "driver/dialogue.hpp"
#include "driver/program.hpp"
#include "fuzz_checks.hpp"
#include "support/scripted_keys.hpp"

namespace {

using heatbal::fuzz::require;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sample plant as shipped, the same plant two lines lower (its last fields on rows 23 and
// 24, under the editor's messages), and a form too short for a plant.
std::array<std::string, 3> screen_files() {
  const std::string sample = read_file(HEATBAL_SOURCE_DIR "/hb.scr");
  require(!sample.empty(), "the sample plant hb.scr cannot be read");
  return {sample, "24 LINES\r\n\r\n" + sample,
          "SHORT FORM\r\nA: 1000\r\nB: 1450\r\nC: 480000\r\nD: .01\r\nE: 60\r\n"};
}

// The screen files, written once into this process's own scratch files.
const std::array<std::string, 3>& scratch_files() {
  static const std::array<std::string, 3> paths = [] {
    std::array<std::string, 3> written;
    const std::array<std::string, 3> contents = screen_files();
    for (std::size_t k = 0; k < contents.size(); ++k) {
      written[k] =
          (std::filesystem::temp_directory_path() /
           ("heatbal_fuzz_dialogue_" + std::to_string(getpid()) + "_" + std::to_string(k) + ".scr"))
              .string();
      std::ofstream(written[k], std::ios::binary) << contents[k];
    }
    return written;
  }();
  return paths;
}

// The scripted keys, with the screen checked at every wait.
class CheckedKeys : public heatbal::KeySource {
 public:
  heatbal::ScriptedKeys script;

  std::string next_key(const heatbal::ScreenGrid& shown, bool wait) override {
    require(heatbal::fuzz::cursor_on_grid(shown), "cursor off the grid at a key wait");
    return script.next_key(shown, wait);
  }
  void short_pause(const heatbal::ScreenGrid& shown) override { script.short_pause(shown); }
};

std::string key_of_byte(std::uint8_t byte) {
  static constexpr std::array<char, 6> EXTENDED = {heatbal::EXT_UP,   heatbal::EXT_DOWN,
                                                   heatbal::EXT_LEFT, heatbal::EXT_RIGHT,
                                                   heatbal::EXT_HOME, heatbal::EXT_END};
  if (byte >= 0xF0 && byte < 0xF0 + EXTENDED.size()) {
    return heatbal::extended_key(EXTENDED[byte - 0xF0]);
  }
  return heatbal::ordinary_key(static_cast<char>(byte));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& file = scratch_files()[(data[0] & 3) % 3];
  const bool named_on_command_line = (data[0] & 4) != 0;

  CheckedKeys keys;
  heatbal::DialogueOptions options;
  if (named_on_command_line) {
    options.screen_file = file;
  } else {
    keys.script.type(file + "\r");
  }
  for (std::size_t i = 1; i < size; ++i) keys.script.key(key_of_byte(data[i]));

  heatbal::Console console(keys);
  heatbal::Program program(console);
  try {
    const int status = heatbal::run_dialogue(program, options);
    require(status == 0 || status == 1, "the dialogue ended with a status it does not give");
  } catch (const heatbal::ScriptExhausted&) {
    // The program waits for a key after the last one: a run cut short, not a fault.
  } catch (const heatbal::RunTimeError& error) {
    heatbal::fuzz::finding("a run-time error escaped the dialogue: " + error.report_line());
  }
  return 0;
}
