/*
 * Calculates the cases of a study over a plant file. The file's text is read once and parsed anew
 * for each case, with the case's key values added as settings. calculate_plant_case gives either
 * an outcome or an error text, and plant_case_calculation turns that into the study's result.
 * plant_key_problem tells whether a key can be varied, by parsing the file with a text in the
 * key's place and judging the message that comes back.
 */
#include "study/plant_case_calculation.hpp"

#include <fstream>
#include <sstream>

#include "checks/number_text.hpp"
#include "console/escaped_text.hpp"
#include "heatbal/plant/plant_balance.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant/plant_optimizer.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "study/plant_cases.hpp"

namespace heatbal {

namespace {

// A value no number key takes: it tells a number key ("expected a number, got a string")
// from any other.
constexpr const char* NOT_A_NUMBER = "not a number";

plant_file::PlantFile parsed(const PlantStudyFile& file,
                             const std::vector<plant_file::KeySetting>& more) {
  // A copy, so that the keys of one case never reach the next one through the shared file.
  std::vector<plant_file::KeySetting> settings = file.settings;
  settings.insert(settings.end(), more.begin(), more.end());
  return plant_file::parse_plant_file(*file.text, file.name, settings);
}

// The cycle's error at the place of the key it names, as the single run prints it.
std::string cycle_error_text(const PlantStudyFile& file, const plant_file::PlantFile& plant,
                             const plant::PlantCycleError& error) {
  // An error that names no key has no place in the file to look up, so its message is made of the
  // file's name and the text alone.
  if (error.key().empty()) {
    return escape_control_characters(file.name) + ": " + escape_control_characters(error.what());
  }
  return plant_file::plant_file_error_text(
      file.name, plant_file::place_of(plant.places, error.key()), error.key(), error.what());
}

}  // namespace

PlantStudyFile read_plant_study_file(const std::string& path,
                                     std::vector<plant_file::KeySetting> settings) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  if (!in || in.bad()) throw plant_file::PlantFileError(path, {}, "", "cannot read the file");
  // Copies of the result share one text through the pointer, however large the file is.
  return {std::make_shared<const std::string>(bytes.str()), path, std::move(settings)};
}

std::optional<std::string> plant_key_problem(const PlantStudyFile& file, const std::string& key) {
  // The file is parsed without the key first, so that an error it already has is reported as it is
  // and not blamed on the key.
  try {
    parsed(file, {});
  } catch (const plant_file::PlantFileError& error) {
    return error.what();
  }
  const std::optional<plant_file::KeySetting> probe =
      plant_file::parse_key_setting(key + "=" + NOT_A_NUMBER);
  if (!probe)
    return key + ": not a plant file's key (parts of letters, digits and _ joined by dots)";
  try {
    parsed(file, {*probe});
  } catch (const plant_file::PlantFileError& error) {
    // The answer rests on the wording of the reader's messages, so a change there must be made
    // here too. The ending for a string in a number's place means the key can be varied; another
    // 'expected' message means a key of some other kind; anything else is returned as the reader
    // gave it.
    const std::string message = error.what();
    if (message.ends_with(": expected a number, got a string")) return std::nullopt;
    if (message.find(": expected ") != std::string::npos) {
      return plant_file::plant_file_error_text(file.name, {}, key,
                                               "takes no number a study could vary");
    }
    return message;
  }
  // The key takes a string (title, a heater's type or drains): no number.
  return plant_file::plant_file_error_text(file.name, {}, key,
                                           "takes no number a study could vary");
}

plant_file::KeySetting case_key_setting(const std::string& key, double value) {
  // The result is dereferenced without a test: the key must be one that parse_key_setting accepts,
  // which plant_key_problem finds out beforehand. The shortest text of the number is used, as the
  // setting is parsed from text.
  return *plant_file::parse_key_setting(key + "=" + shortest_double_text(value));
}

std::variant<PlantCaseOutcome, std::string> calculate_plant_case(
    const PlantStudyFile& file, const std::vector<std::string>& keys, const StudyCase& study_case,
    bool optimize, CalculationContext& context) {
  std::vector<plant_file::KeySetting> settings;
  for (std::size_t k = 0; k < keys.size() && k < study_case.key_values.size(); ++k) {
    // A kept value adds no setting at all, so what the file and its own settings say stands. The
    // settings can therefore be fewer than the keys.
    if (keeps_file_value(study_case.key_values[k])) continue;
    settings.push_back(case_key_setting(keys[k], study_case.key_values[k]));
  }
  // Declared outside both try blocks because the second handler needs it: cycle_error_text looks
  // up the place of the failing key in the parsed plant.
  plant_file::PlantFile plant;
  try {
    plant = parsed(file, settings);
  } catch (const plant_file::PlantFileError& error) {
    return std::string(error.what());
  }
  try {
    if (!optimize) {
      // Without a search the first totals and the optimizer's summary are left empty.
      PlantCaseOutcome outcome{plant.plant, plant::calculate_plant(plant.plant, context), {}, {}};
      return outcome;
    }
    // As the single run searches: from the plant at its own pressures.
    plant::PlantSearchBalance search = plant::plant_search_start(plant.plant, context);
    // Taken before the optimizer runs, so that they are the totals at the plant's own pressures,
    // to set beside those of the final balance.
    const plant::Totals first_totals = search.balance.totals;
    plant::PlantOptimizerResult found = plant::optimize_heater_pressures(search, context);
    return PlantCaseOutcome{std::move(found.final_balance.plant),
                            std::move(found.final_balance.balance), first_totals,
                            OptimizerSummary{found.passes, found.settled}};
  } catch (const plant::PlantCycleError& error) {
    return cycle_error_text(file, plant, error);
  }
}

PlantCaseCalculation plant_case_calculation(PlantStudyFile file, std::vector<std::string> keys,
                                            bool optimize) {
  // The function outlives this call, so it owns the file and the keys. Both are const inside it,
  // as the lambda is not mutable, and a case cannot change them for another.
  return [file = std::move(file), keys = std::move(keys), optimize](const StudyCase& study_case,
                                                                    CalculationContext& context) {
    CaseResult result;
    auto outcome = calculate_plant_case(file, keys, study_case, optimize, context);
    if (auto* error = std::get_if<std::string>(&outcome)) {
      result.error = std::move(*error);
      return result;
    }
    // Only the balance and the optimizer's summary go into the study's result; the outcome's plant
    // and first totals are for callers of calculate_plant_case itself.
    PlantCaseOutcome& calculated = std::get<PlantCaseOutcome>(outcome);
    result.balance = std::make_shared<const plant::PlantBalance>(std::move(calculated.balance));
    result.optimizer = calculated.optimizer;
    return result;
  };
}

}  // namespace heatbal
