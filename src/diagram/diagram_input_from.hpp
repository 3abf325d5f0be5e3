#pragma once
// The diagram's input taken from a calculated plant model.

#include <string>

#include "diagram/diagram_input.hpp"
#include "heatbal/document/balance_document.hpp"

namespace heatbal::diagram {

// Marks present exactly the table entries the state catalogue gives a classic plant's states
// (pressure 1-5, 17, 20-25; temperature 11-15, 17, 20-25; enthalpy 1-4, 6-9, 11-17, 19-25;
// flow 1-5, 15-18, 20; quality and section power 21-25), less those of absent heaters: a
// heater whose pressure is 0 has no state k, no extraction point 20 + k and no drain line (6,
// 7, 8; 9 when neither heater 1 nor 2 exists). Without leak-off steam (flow 18 is 0) there are
// no states 18 and 19. The hot reheat state and the reheat heat input are present with reheat
// only, the flash fraction with the open heater only, a heater's leak-off when it exists and is
// not 0. State 16's enthalpy is absent where the balance has none (no drum above the critical
// pressure). The drawing names the document's property model ("fits", "IAPWS-IF97"); an IF97
// document's values are shown to 15 significant digits.
DiagramInput diagram_input_from(const document::BalanceDocument& balance, std::string plant_name);

}  // namespace heatbal::diagram
