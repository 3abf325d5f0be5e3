#pragma once
// One balance of the loaded plant with either property model, or the failure that stopped it:
// the calculations the comparison of the two models runs side by side.

#include <optional>

#include "cli/batch_outcome.hpp"
#include "heatbal/plant_model.hpp"
#include "heatbal/screen_form.hpp"
#include "if97_cycle/if97_balance.hpp"

namespace heatbal {

template <typename Balance>
struct ModelRun {
  std::optional<Balance> balance;
  std::optional<BatchFailure> failure;  // set when there is no balance
};

// The fits' balance, as the fits' batch run calculates it; a failure names its cause.
ModelRun<PlantModel> run_fits_balance(const ScreenForm& form);

// The IF97 balance; a failure is the IF97 cycle's message.
ModelRun<If97Balance> run_if97_balance(const ScreenForm& form);

}  // namespace heatbal
