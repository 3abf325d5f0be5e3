#pragma once
// --steam fits|if97|compare: the property model the batch mode calculates with, or both side by
// side.

#include <optional>
#include <string>
#include <string_view>

#include "heatbal/app/run_request.hpp"

namespace heatbal {

// fits: the program's own fits (the default); if97: IAPWS-IF97, the report, JSON and optimizer
// from the IF97 balance; compare: both balances of the plant side by side.
using SteamChoice = app::SteamModelChoice;

// The choice a --steam value names: "fits", "if97" or "compare"; nothing for any other text.
std::optional<SteamChoice> parse_steam_choice(std::string_view text);

// The option's help text and the validator's description of its values.
inline constexpr const char* STEAM_OPTION_HELP =
    "Steam properties: fits (the default), if97 or compare (both side by side)";
inline constexpr const char* STEAM_OPTION_VALUES = "fits|if97|compare";

// The usage error of an option that cannot go with --steam compare: the comparison shows two
// balances of the plant as given, so a search, a drawing or a study of one of them has no
// place in it.
std::string steam_compare_conflict_message(std::string_view option_name);

}  // namespace heatbal
