#pragma once
// A console on a scripted keyboard that keeps the screen shown at every key wait, and a form
// loaded onto it from bytes written to a temporary screen file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "form/form_operations.hpp"
#include "heatbal/screen_form.hpp"
#include "support/scripted_keys.hpp"

namespace heatbal::form_test {

class WatchedKeys : public KeySource {
 public:
  ScriptedKeys script;
  std::vector<ScreenGrid> seen;  // the screen as it stood at every key request

  std::string next_key(const ScreenGrid& shown, bool wait) override {
    seen.push_back(shown);
    return script.next_key(shown, wait);
  }
  void short_pause(const ScreenGrid& shown) override { script.short_pause(shown); }
};

// A temporary file path unique to the running test.
inline std::string temp_path(std::string_view stem) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "_" + test->name() + "_";
  name += stem;
  for (char& ch : name) {
    if (ch == '/') ch = '_';
  }
  return ::testing::TempDir() + name;
}

inline std::string write_temp_file(std::string_view bytes, std::string_view stem = "form.scr") {
  const std::string path = temp_path(stem);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct FormScreen {
  WatchedKeys keys;
  Console console{keys};
  ScreenForm form;

  void load(std::string_view bytes) { load_screen_file(console, form, write_temp_file(bytes)); }

  // Runs the editor on the keys scripted so far, then Esc and the key that starts the
  // calculation.
  void edit() {
    keys.script.esc().type("k");
    edit_fields(console, form);
  }

  std::string row(int r) const { return console.screen().trimmed_row(r); }
  char at(int r, int c) const { return console.screen().at(r, c).ch; }
};

// A line whose colon stands in the given column: dots up to it, then the text after it.
inline std::string colon_at(int col, std::string_view after) {
  return std::string(static_cast<std::size_t>(col - 1), '.') + ":" + std::string(after);
}

}  // namespace heatbal::form_test
