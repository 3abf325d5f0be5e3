#pragma once
// One calculation of a plant, with the fits or with IAPWS-IF97 properties, and the optimizer's
// search from it: the balances the Python package shows, with the program's own report, JSON
// document and diagram of each.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/plausibility_rules.hpp"
#include "core_plant.hpp"
#include "diagram/diagram_input.hpp"
#include "document/classic_balance.hpp"
#include "heatbal/document/balance_document.hpp"
#include "heatbal/steam_model.hpp"

namespace heatbal::python {

using Warnings = std::vector<PlausibilityWarning>;

// A calculated balance of a plant.
struct CoreBalance {
  std::shared_ptr<const CorePlant> plant;
  SteamModel model = SteamModel::fits;
  document::BalanceDocument balance;
  Warnings warnings;
  std::optional<int> pass;  // the optimizer pass whose kept balance this is

  // The report page as --report prints it (the screen's rows without trailing blanks).
  std::vector<std::string> report_lines() const;
  // The --json document of the plant with this balance.
  std::string json_text() const;
  // The diagram: svg, pdf or png; units us or si. Throws CoreFailure.
  std::string diagram(const std::string& format, const std::string& units) const;
  // The balance's values, each present or absent, in the plant model's units.
  diagram::DiagramInput values() const;
  // The entropy [Btu/(lb R)] of each state (1..25) the cycle charts place; NaN elsewhere.
  std::vector<double> state_entropy() const;
};

// The end of one optimizer pass, as the callback receives it.
struct CorePass {
  int number = 0;
  double heat_rate = 0;
  CoreBalance balance;
};

using PassCallback = std::function<void(const CorePass&)>;

struct CoreOptimization {
  CoreBalance first;
  CoreBalance final;
  int passes = 0;
  bool settled = false;
  std::vector<double> pass_heat_rate;
  std::vector<CoreBalance> pass_balances;  // the kept balance of each pass
  document::OptimizedBalance result;

  // The pages --optimize --report prints, as lines (a form feed line before each page).
  std::vector<std::string> report_lines() const;
  // The --optimize --json document.
  std::string json_text() const;
};

// The plant's balance. Throws CoreFailure. Runs without the Python interpreter's lock.
CoreBalance calculate(std::shared_ptr<const CorePlant> plant, SteamModel model);

// The balance and the optimizer's search from it; `on_pass` (if set) is called after each
// pass on the calculating thread. Throws CoreFailure, and whatever `on_pass` throws.
CoreOptimization optimize(std::shared_ptr<const CorePlant> plant, SteamModel model,
                          const PassCallback& on_pass);

}  // namespace heatbal::python
