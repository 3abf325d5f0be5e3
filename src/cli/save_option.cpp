/*
 * Saves a run's screen file with its settings applied; an empty result tells the caller to carry
 * on, and a number is the exit status.
 */
#include "cli/save_option.hpp"

#include <ostream>

#include "form/screen_file.hpp"
#include "form/screen_file_writer.hpp"
#include "heatbal/run_time_error.hpp"

namespace heatbal {

std::optional<int> save_run_values(const BatchOptions& options, std::ostream& err) {
  if (!options.study.save_file) return std::nullopt;
  const std::string& out_file = *options.study.save_file;
  std::string bytes;
  ScreenForm as_read;
  ScreenForm with_settings;
  try {
    bytes = read_screen_file_bytes(options.report_file, ScreenFileExtent::whole_file);
    as_read = read_screen_form(bytes);
    // A setting outside the form ends the save without a message or a file, as does a RunTimeError
    // below.
    if (first_setting_outside_form(as_read, options.settings)) return std::nullopt;
    // as_read stays unchanged, so the writer gets the values from before and after the settings.
    with_settings = as_read;
    apply_field_settings(with_settings, options.settings);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  if (const auto problem = save_screen_file(out_file, bytes, as_read, with_settings.field_value)) {
    err << "heatbal: " << out_file << ": " << *problem << '\n';
    return EXIT_RUN_TIME_ERROR;
  }
  return std::nullopt;
}

}  // namespace heatbal
