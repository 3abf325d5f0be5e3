#pragma once
// The property model a balance is computed with.
//
// The fits are the program's own curve fits, in single precision with extended evaluation
// (heat_balance.hpp: PlantModel); IAPWS-IF97 is the industry standard for water and steam, in
// double precision (if97_cycle/if97_balance.hpp: If97Balance). The cycle is the same for both,
// step by step; the two balances differ only by their properties. The optimizer, the report
// and the JSON document take either balance.

#include <string_view>

namespace heatbal {

enum class SteamModel { fits, if97 };

// The name the outputs give the model: "fits" or "IAPWS-IF97".
constexpr std::string_view steam_model_name(SteamModel model) {
  return model == SteamModel::fits ? "fits" : "IAPWS-IF97";
}

}  // namespace heatbal
