#pragma once
// How the tests show a property evaluation: by its name ("fast", "extended"), not as a byte
// dump. Every test file that prints one (a test parameter, an EXPECT_EQ on it) includes this
// header, so that every file uses the same printer.

#include <ostream>

#include "heatbal/calculation_context.hpp"

namespace heatbal {

inline void PrintTo(PropertyEvaluation evaluation, std::ostream* os) {
  *os << (evaluation == PropertyEvaluation::fast ? "fast" : "extended");
}

}  // namespace heatbal
