#pragma once
// Calculating one case of a plant file's study: the file's text with the run's --set settings
// and the case's key values over it, read and calculated exactly as the single run
// `--report FILE.toml --set KEY=VALUE` is, so that each row is that run's result.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_description.hpp"
#include "plant_file/key_setting.hpp"
#include "study/study_case.hpp"

namespace heatbal {

// A plant file as a study reads it: its bytes once, its name for the messages, and the
// settings every case starts from.
struct PlantStudyFile {
  std::shared_ptr<const std::string> text;
  std::string name;
  std::vector<plant_file::KeySetting> settings;
};

// The file at `path`; throws plant_file::PlantFileError when it cannot be read.
PlantStudyFile read_plant_study_file(const std::string& path,
                                     std::vector<plant_file::KeySetting> settings);

// What keeps `key` from being a study's column, if anything: the file (with its settings) is
// not a plant, the key is not one of the plant's, or its value is not a number (a string, a
// whole number such as a heater's number, a boolean). The message is the plant file's own
// ("FILE: --set KEY: unknown key (...)") or says it takes no number.
std::optional<std::string> plant_key_problem(const PlantStudyFile& file, const std::string& key);

// The setting a case makes: KEY=VALUE with the value as its shortest text.
plant_file::KeySetting case_key_setting(const std::string& key, double value);

// A case calculated as its single run calculates it: the case's plant and its balance; with the
// optimizer the plant at the kept heater pressures and its balance, the plant's own balance's
// totals, where the search started, and the search's passes.
struct PlantCaseOutcome {
  plant::PlantDescription plant;
  plant::PlantBalance balance;
  std::optional<plant::Totals> first_totals;  // with the optimizer
  std::optional<OptimizerSummary> optimizer;  // with the optimizer
};

// The case of `study_case`'s values of `keys` over the file, or the message the single run
// prints after "heatbal: " when it cannot be calculated.
std::variant<PlantCaseOutcome, std::string> calculate_plant_case(
    const PlantStudyFile& file, const std::vector<std::string>& keys, const StudyCase& study_case,
    bool optimize, CalculationContext& context);

// Calculates a case from its key values (with `optimize`, runs the plant optimizer from its
// balance; the result is the final balance). A failure does not throw: the message the single
// run prints after "heatbal: " is the result's error.
using PlantCaseCalculation =
    std::function<CaseResult(const StudyCase& study_case, CalculationContext& context)>;

PlantCaseCalculation plant_case_calculation(PlantStudyFile file, std::vector<std::string> keys,
                                            bool optimize = false);

}  // namespace heatbal
