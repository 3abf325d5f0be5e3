/*
 * Matches a --steam value exactly, so "IF97" or an empty text gives nothing, and passes the
 * conflict message on from the app layer.
 */
#include "cli/steam_option.hpp"

#include "heatbal/app/run_request.hpp"

namespace heatbal {

std::optional<SteamChoice> parse_steam_choice(std::string_view text) {
  if (text == "fits") return SteamChoice::fits;
  if (text == "if97") return SteamChoice::if97;
  if (text == "compare") return SteamChoice::compare;
  return std::nullopt;
}

std::string steam_compare_conflict_message(std::string_view option_name) {
  return app::steam_compare_conflict(option_name);
}

}  // namespace heatbal
