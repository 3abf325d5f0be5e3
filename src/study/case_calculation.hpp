#pragma once
// Calculating one case of a study: the function a study runs for every case, on the thread that
// owns the context.

#include <functional>
#include <span>

#include "heatbal/calculation_context.hpp"
#include "study/study_case.hpp"

namespace heatbal {

// Calculates a case from all its field values (entry k is field k). A failing calculation does
// not throw: its error report's first line is the result's error. A study runs whatever
// calculation its work names, so that each property model brings its own.
using CaseCalculation =
    std::function<CaseResult(std::span<const float> field_value, CalculationContext& context)>;

// The calculation of a case with the built-in property fits: the balance, and with `optimize`
// the optimizer's run from it (its final balance, passes and whether it settled).
CaseCalculation fits_case_calculation(bool optimize);

// The field values a case is calculated from: `base` with the plan's fields set to the case's
// values.
FieldValues case_field_values(const FieldValues& base, const StudyPlan& plan,
                              const StudyCase& study_case);

}  // namespace heatbal
