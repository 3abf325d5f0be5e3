#pragma once
// The classic plant's balance with one property model, in documents: the first balance of the
// loaded form, and the optimizer's search from it. The fits' PlantModel and the IF97 balance
// are the calculation's own working types; every front-end reads what they give as documents,
// converted here, once, where each balance is made.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "checks/error_cause.hpp"
#include "checks/plausibility_rules.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "heatbal/run_time_error.hpp"
#include "heatbal/screen_form.hpp"
#include "heatbal/steam_model.hpp"

namespace heatbal {

using Warnings = std::vector<PlausibilityWarning>;

}  // namespace heatbal

namespace heatbal::document {

// Why a calculation failed: its message and, for the fits, what it knew of the cause.
struct CalculationFailure {
  std::string message;  // after "heatbal: FILE: "
  std::optional<ErrorCause> cause;

  // The message with its cause, as standard error shows it after "heatbal: FILE: ".
  std::string line() const { return cause ? message + ": " + cause->text : message; }
};

// What the optimizer's search gives, besides its passes.
struct OptimizedBalance {
  int passes = 0;
  std::vector<double> pass_heat_rate;  // element 0 is pass 1; a fits search's floats widened
  bool settled = true;
  BalanceDocument final_balance;
  Warnings warnings;  // the plausibility rules over the final balance
};

class ClassicBalance {
 public:
  // Calculates the form's plant with the model. A fits failure names its cause, as far as the
  // calculation came; an IF97 failure is the IF97 cycle's message.
  ClassicBalance(SteamModel model, const ScreenForm& form);
  ~ClassicBalance();
  ClassicBalance(ClassicBalance&&) noexcept;
  ClassicBalance& operator=(ClassicBalance&&) noexcept;

  SteamModel model() const { return model_; }
  // The first balance, or the failure that stopped it.
  const std::optional<BalanceDocument>& first() const { return first_; }
  const std::optional<CalculationFailure>& failure() const { return failure_; }
  // The plausibility rules over the first balance (none after a failure).
  const Warnings& warnings() const { return warnings_; }
  // The fits' run-time error of the last failure (of the first balance or of the search), with
  // its module and address; none for an IF97 failure.
  const std::optional<RunTimeError>& run_time_error() const { return run_time_error_; }

  // The search from the first balance (which there must be), telling the listeners (a null one
  // is skipped) of every trial and pass. A fits search goes on in the context of the first
  // balance. The failure that stopped the search otherwise.
  std::variant<OptimizedBalance, CalculationFailure> optimize(
      const std::vector<PassObserver*>& listeners);

 private:
  struct Working;
  SteamModel model_;
  std::unique_ptr<Working> working_;
  std::optional<BalanceDocument> first_;
  std::optional<CalculationFailure> failure_;
  Warnings warnings_;
  std::optional<RunTimeError> run_time_error_;
};

}  // namespace heatbal::document
