/*
 * Prepares the --save file by applying the run's settings to the screen file's values; the bytes
 * are only queued in the outputs.
 */
#include "app/save_option.hpp"

#include <variant>

#include "form/screen_file.hpp"
#include "form/screen_file_writer.hpp"

namespace heatbal {

std::optional<std::string> add_saved_values(const app::BatchRequest& options,
                                            app::OutputFiles& outputs) {
  if (!options.save_file) return std::nullopt;
  // The whole file is read because the same bytes are also the base of the rewrite.
  const std::string bytes =
      read_screen_file_bytes(options.report_file, ScreenFileExtent::whole_file);
  const ScreenForm as_read = read_screen_form(bytes);
  // A copy, as the rewrite needs the values before and after the settings.
  ScreenForm with_settings = as_read;
  apply_field_settings(with_settings, options.settings);
  const ScreenFileRewrite rewrite = rewrite_screen_file(bytes, as_read, with_settings.field_value);
  if (const auto* error = std::get_if<ScreenFileWriteError>(&rewrite)) return error->message();
  outputs.add("--save", *options.save_file, std::get<std::string>(rewrite));
  return std::nullopt;
}

}  // namespace heatbal
