#include "study/case_calculation.hpp"

#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/run_time_error.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal {

namespace {

CaseResult calculate_with_fits(std::span<const float> field_value, bool optimize,
                               CalculationContext& context) {
  CaseResult result;
  try {
    PlantModel plant = calculate_balance(field_value, context);
    if (!optimize) {
      result.balance =
          std::make_shared<const document::BalanceDocument>(document::document_from_fits(plant));
      return result;
    }
    OptimizerResult search = optimize_extraction_pressures(plant, context);
    result.optimizer = OptimizerSummary{search.passes, search.settled};
    result.balance = std::make_shared<const document::BalanceDocument>(
        document::document_from_fits(search.final_balance));
  } catch (const RunTimeError& error) {
    result = CaseResult{};
    result.error = error.report_line();
  }
  return result;
}

CaseResult calculate_with_if97(std::span<const float> field_value, bool optimize,
                               CalculationContext& context) {
  CaseResult result;
  try {
    If97Balance plant = run_heat_balance_if97(field_value, context);
    if (!optimize) {
      result.balance =
          std::make_shared<const document::BalanceDocument>(document::document_from_if97(plant));
      return result;
    }
    If97OptimizerResult search = optimize_extraction_pressures(plant, context);
    result.optimizer = OptimizerSummary{search.passes, search.settled};
    result.balance = std::make_shared<const document::BalanceDocument>(
        document::document_from_if97(search.final_balance));
  } catch (const If97CycleError& error) {
    result = CaseResult{};
    result.error = error.what();
  }
  return result;
}

}  // namespace

CaseCalculation fits_case_calculation(bool optimize) {
  return [optimize](std::span<const float> field_value, CalculationContext& context) {
    return calculate_with_fits(field_value, optimize, context);
  };
}

CaseCalculation if97_case_calculation(bool optimize) {
  return [optimize](std::span<const float> field_value, CalculationContext& context) {
    return calculate_with_if97(field_value, optimize, context);
  };
}

FieldValues case_field_values(const FieldValues& base, const StudyPlan& plan,
                              const StudyCase& study_case) {
  FieldValues values = base;
  for (std::size_t k = 0; k < plan.fields.size() && k < study_case.values.size(); ++k) {
    values[plan.fields[k]] = study_case.values[k];
  }
  return values;
}

}  // namespace heatbal
