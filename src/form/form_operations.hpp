#pragma once
// Loading the screen file, editing the fields on the screen, reading them back, and showing the
// form again with the current values.

#include <string>

#include "console/console.hpp"
#include "form/screen_form.hpp"

namespace heatbal {

// Opens the file, clears the screen, shows the file line by line and records every colon.
void load_screen_file(Console& console, ScreenForm& form, const std::string& file_name);

// The field editor: cursor keys move between fields, number characters overtype the screen,
// Esc reads every field back and one more key is awaited.
void edit_fields(Console& console, ScreenForm& form);

// Reads each field's value from the screen text right of its colon through column 79.
void read_back_fields(const Console& console, ScreenForm& form);

// Shows the form lines again and writes each field's current value after its colon.
void redisplay_form(Console& console, const ScreenForm& form);

}  // namespace heatbal
