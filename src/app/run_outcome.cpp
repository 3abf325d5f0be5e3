/*
 * Shared pieces of a run's result: screen text from report lines, the common JSON members, and the
 * merging of warnings.
 */
#include "app/run_outcome.hpp"

#include <algorithm>

#include "app/batch_json.hpp"
#include "heatbal/results_report.hpp"
#include "heatbal/version.hpp"

namespace heatbal {

std::string screen_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& row : screen_width_rows(lines)) {
    text += row;
    text += '\n';
  }
  return text;
}

// The balance is taken by value and moved into the object, so a caller can hand over a large one
// without a copy.
JsonValue::Object balance_document(const app::BatchRequest& options, const ScreenForm& form,
                                   SteamModel model, JsonValue balance, const Warnings& warnings) {
  return JsonValue::Object{
      {"version", VERSION},
      {"file", options.report_file},
      {"steam_model", std::string(steam_model_name(model))},
      {"fields", fields_json(form)},
      {"balance", std::move(balance)},
      {"warnings", warnings_json(warnings)},
  };
}

void add_new_warnings(Warnings& warnings, const Warnings& more) {
  // Warnings count as equal when their texts match. Since the list grows during the loop, repeats
  // within more are dropped too: A held, then A, B, B gives A, B.
  for (const PlausibilityWarning& warning : more) {
    const bool known = std::any_of(warnings.begin(), warnings.end(),
                                   [&](const auto& held) { return held.text == warning.text; });
    if (!known) warnings.push_back(warning);
  }
}

}  // namespace heatbal
