#pragma once
// The user's guide's table of the limits of the fits: the fits against IF97 along the
// saturation line and on a few isobars of superheated steam, computed by the program itself.

#include <string>

namespace heatbal {

//! Two markdown tables (US units, IF97 on the fits' zero; each entry fits - IF97): saturation
//! temperature and the saturated liquid and vapour enthalpies at pressures from 0.1 psia to
//! 3000 psia, and the superheated enthalpy on isobars from 14.696 to 3000 psia at 400 to
//! 1200 F ("-" at or below saturation). A blank line separates them.
std::string fits_limits_table_markdown();

}  // namespace heatbal
