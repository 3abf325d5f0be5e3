#pragma once
// The side-by-side table of the fits' balance and the IF97 balance of one plant, as text lines
// of at most 80 columns.
//
// Three tables of the states both balances define (pressure and temperature; enthalpy and
// flow; the quality of the expansion's exits), each quantity with its fits value, its IF97
// value and their difference fits - IF97 (how far the fits are from IF97); then the generator
// output, the gross heat rate and the boiler heat input, each with the difference in its unit
// and in per cent of the IF97 value. When one model failed, its error stands above the tables
// and its columns are empty; the other model's values are all there.

#include <string>
#include <string_view>
#include <vector>

#include "heatbal/document/balance_document.hpp"

namespace heatbal {

// One side of the comparison: the classic plant's document, or (null) the error line of the
// model that failed.
struct ComparedSide {
  const document::BalanceDocument* balance = nullptr;
  std::string error;
};

// The lines of the comparison, the fits' side first; at least one side has a balance.
std::vector<std::string> compare_table_lines(const ComparedSide& fits, const ComparedSide& if97);

}  // namespace heatbal
