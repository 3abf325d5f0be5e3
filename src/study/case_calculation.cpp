#include "study/case_calculation.hpp"

#include "checks/error_cause.hpp"
#include "heatbal/heat_balance.hpp"
#include "heatbal/optimizer.hpp"
#include "heatbal/run_time_error.hpp"
#include "if97_cycle/if97_optimizer.hpp"

namespace heatbal {

namespace {

// The report line with each run of blanks (the padding of the module's name) as one blank, and
// the cause in the plant's own terms where it is known: the message batch mode prints.
std::string error_text(const RunTimeError& error, const std::optional<ErrorCause>& cause) {
  std::string text;
  for (const char ch : error.report_line()) {
    if (ch == ' ' && !text.empty() && text.back() == ' ') continue;
    text += ch;
  }
  if (cause) text += ": " + cause->text;
  return text;
}

CaseResult calculate_with_fits(std::span<const float> field_value, bool optimize,
                               CalculationContext& context) {
  CaseResult result;
  PlantModel plant;
  try {
    plant = calculate_balance(field_value, context);
  } catch (const RunTimeError& first) {
    // Calculated again as batch mode calculates a single run, on a model and context of its
    // own: what the failure leaves in the model tells the cause.
    CalculationContext own_context;
    PlantModel partial;
    try {
      load_plant_inputs(field_value, partial);
      run_heat_balance(partial, own_context);
    } catch (const RunTimeError& error) {
      result.error = error_text(error, find_error_cause(field_value, partial, error.site()));
      return result;
    }
    result.error = error_text(first, std::nullopt);
    return result;
  }
  try {
    if (!optimize) {
      result.balance = plant;
      return result;
    }
    OptimizerResult search = optimize_extraction_pressures(plant, context);
    result.optimizer = OptimizerSummary{search.passes, search.settled};
    result.balance = std::move(search.final_balance);
  } catch (const RunTimeError& error) {
    result = CaseResult{};
    result.error = error_text(error, std::nullopt);
  }
  return result;
}

CaseResult calculate_with_if97(std::span<const float> field_value, bool optimize,
                               CalculationContext& context) {
  CaseResult result;
  try {
    If97Balance plant = run_heat_balance_if97(field_value, context);
    if (!optimize) {
      result.balance = std::make_shared<const If97Balance>(plant);
      return result;
    }
    If97OptimizerResult search = optimize_extraction_pressures(plant, context);
    result.optimizer = OptimizerSummary{search.passes, search.settled};
    result.balance = std::make_shared<const If97Balance>(std::move(search.final_balance));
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
