/*
 * Calculates a plant file's balance, or searches for better heater pressures, and packs the
 * outcome into values that can render themselves as report, JSON, diagram or chart. Each balance
 * shares ownership of its plant, because the title and file name are fetched from it when a
 * rendering is asked for. During a search a recorder hears of each pass, stores the kept balance
 * and hands it to the caller's callback; the stored list moves into the result afterwards. Cycle
 * errors from both calculations pass through cycle_failure.
 */
#include "core_plant_balance.hpp"

#include <algorithm>

#include "app/diagram_file.hpp"
#include "app/plant_json.hpp"
#include "app/plant_search_chart.hpp"
#include "app/run_outcome.hpp"
#include "console/escaped_text.hpp"
#include "core_failure.hpp"
#include "core_pictures.hpp"
#include "core_text.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/plant/plant_optimizer.hpp"
#include "heatbal/plant_report.hpp"
#include "render/image_format.hpp"

namespace heatbal::python {

namespace {

// The cycle's error at the place of the key it names, as the command line reports it.
CoreFailure cycle_failure(const CorePlant& plant, const plant::PlantCycleError& error) {
  const plant_file::PlantFile& file = plant.plant_file();
  // Without a key there is no place in the file to look up, so the message is just the file's name
  // and the error's text, escaped here.
  return CoreFailure(
      FailureKind::cycle,
      error.key().empty()
          ? escape_control_characters(plant.file()) + ": " + escape_control_characters(error.what())
          : plant_file::plant_file_error_text(plant.file(),
                                              plant_file::place_of(file.places, error.key()),
                                              error.key(), error.what()));
}

// Keeps the order and adds each text once, even if `more` repeats it: {a} with {b, a, b} becomes
// {a, b}.
void add_new_warnings(std::vector<std::string>& warnings, const std::vector<std::string>& more) {
  for (const std::string& warning : more) {
    if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
      warnings.push_back(warning);
  }
}

// Each pass's kept balance, handed to the caller as the search ends the pass.
class PassRecorder : public plant::PlantOptimizerObserver {
 public:
  // Stores references only, so the starting balance and the callback must outlive the recorder.
  // The start's plant pointer must be set before the first pass, as on_pass copies it.
  PassRecorder(const CorePlantBalance& start, const PlantPassCallback& on_pass)
      : start_(start), on_pass_(on_pass) {}

  void on_pass(const plant::PlantOptimizerPass& pass) override {
    // Description and balance are copied out of the pass, so the record doesn't depend on the
    // search's own data. The optimizer stamp stays empty, as the search has no result yet.
    CorePlantBalance kept{start_.plant, pass.kept_balance->plant, pass.kept_balance->balance,
                          pass.number, std::nullopt};
    // Stored as a copy first, because the next line moves `kept` into the callback's argument.
    balances.push_back(kept);
    if (on_pass_) on_pass_(CorePlantPass{pass.number, pass.heat_rate, std::move(kept)});
  }

  std::vector<CorePlantBalance> balances;

 private:
  const CorePlantBalance& start_;
  const PlantPassCallback& on_pass_;
};

}  // namespace

std::vector<std::string> CorePlantBalance::report_lines() const {
  const std::string& title = plant->plant_file().plant.title;
  // Only the balances recorded during a search carry a pass number; its first and final balances
  // get the plain report.
  return pass ? plant_pass_report_lines(balance, title, *pass) : plant_report_lines(balance, title);
}

std::string CorePlantBalance::json_text() const {
  return plant_balance_json(balance, plant->file(), plant->plant_file().plant.title).dump(2) + '\n';
}

std::string CorePlantBalance::diagram(const std::string& format, const std::string& units) const {
  // Both checks stand outside the try, so what they throw keeps its own kind. The choice of units
  // below relies on them, as it draws everything but "si" in us units.
  picture_format("diagram", format);
  check_picture_units("diagram", units);
  // The format travels as the extension of a file name, such as "diagram.svg", while the picture
  // itself is returned as a string.
  try {
    // Drawn as --diagram draws it: the file's title in the title block, the date and version,
    // and after the optimizer the search's stamp.
    const DiagramRequest request{
        "diagram." + format, units == "si" ? diagram::Units::si : diagram::Units::us, std::nullopt};
    const diagram::DiagramNotes notes{plant->plant_file().plant.title, {}, {}, optimized};
    return DiagramFileWriter(request).draw(description, balance, plant->file(), notes);
  } catch (const std::runtime_error& error) {
    throw CoreFailure(FailureKind::run_time,
                      std::string("cannot draw the diagram: ") + error.what());
  }
}

// The plant must hold a plant file, since plant_file() dereferences its optional.
CorePlantBalance calculate_plant_file(std::shared_ptr<const CorePlant> plant) {
  const plant_file::PlantFile& file = plant->plant_file();
  CorePlantBalance result;
  try {
    CalculationContext context;
    result.balance = plant::calculate_plant(file.plant, context);
  } catch (const plant::PlantCycleError& error) {
    throw cycle_failure(*plant, error);
  }
  result.description = file.plant;
  // Moved only now because the handler above still needs `plant`. The move hands over the pointer,
  // not the plant, so `file` stays valid.
  result.plant = std::move(plant);
  return result;
}

std::vector<std::string> CorePlantOptimization::report_lines() const {
  return text_lines(optimized_report_text(run, first.plant->plant_file().plant.title));
}

std::string CorePlantOptimization::json_text() const {
  // The first balance goes in together with the search's result, so one document covers both.
  return plant_balance_json(run.first_balance, first.plant->file(),
                            first.plant->plant_file().plant.title, run.result)
             .dump(2) +
         '\n';
}

std::string CorePlantOptimization::search_chart(const std::string& format) const {
  picture_format("chart", format);
  ChartFiles files;
  files.search_chart = "chart." + format;
  try {
    // The record exists because optimize_plant_file asks for it when it starts the search.
    return plant_search_chart_bytes(files, *run.record, first.plant->file(),
                                    first.plant->plant_file().plant.units);
  } catch (const ChartFileError& error) {
    throw CoreFailure(FailureKind::run_time, error.what());
  }
}

CorePlantOptimization optimize_plant_file(std::shared_ptr<const CorePlant> plant,
                                          const PlantPassCallback& on_pass) {
  const plant_file::PlantFile& file = plant->plant_file();
  CorePlantOptimization result;
  // Plant and description are filled in before the search, since the recorder reads the plant
  // pointer at each pass. The first balance follows only after the search, which calculates it.
  result.first.plant = plant;
  result.first.description = file.plant;
  PassRecorder recorder(result.first, on_pass);
  try {
    // The search is recorded for its chart, as --search-chart records it.
    result.run = heatbal::optimize_plant_file(file.plant, file.plant.title, true, &recorder);
  } catch (const plant::PlantCycleError& error) {
    throw cycle_failure(*plant, error);
  }
  // Refers into result.run, which stays in place while the fields below are copied from it.
  const plant::PlantSearchBalance& kept = result.run.result.final_balance;
  result.first.balance = result.run.first_balance;
  // The stamp marks this balance as the optimizer's, so its diagram shows the search's outcome;
  // result.first has none.
  result.final = CorePlantBalance{plant, kept.plant, kept.balance, std::nullopt,
                                  plant_optimized_stamp(result.run, file.plant.units)};
  result.passes = result.run.result.passes;
  result.settled = result.run.result.settled;
  result.pass_heat_rate = result.run.result.pass_heat_rate;
  result.pass_balances = std::move(recorder.balances);
  result.warnings = result.first.balance.warnings;
  add_new_warnings(result.warnings, result.final.balance.warnings);
  return result;
}

}  // namespace heatbal::python
