#pragma once
// The calculation context: working storage that a caller owns and hands to every calculation.
//
// A context belongs to one thread at a time; calculations on different contexts share nothing,
// so any number of them may run at once. Reusing a context across calculations never changes a
// result: whatever it keeps is keyed on the exact inputs of what it keeps.

namespace heatbal {

struct CalculationContext {};

}  // namespace heatbal
