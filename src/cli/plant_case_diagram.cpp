/*
 * Draws the diagram of a plant file's case, and adds the before-and-after stamp only when the
 * outcome holds the totals of a first balance.
 */
#include "cli/plant_case_diagram.hpp"

#include "heatbal/unit_factors.hpp"

namespace heatbal {

std::string plant_case_diagram(const DiagramFileWriter& writer, const PlantCaseOutcome& outcome,
                               const std::string& plant_file, const std::string& title) {
  diagram::DiagramNotes notes{title, {}, {}, std::nullopt};
  if (outcome.first_totals) {
    // The stamp's heat rates are in Btu/kWh whatever the plant's units.
    const double to_btu =
        outcome.plant.units == plant::UnitSystem::si ? 1 / unit_factors::KJ_PER_BTU : 1;
    // In si, 8440 kJ/kWh over about 1.055 kJ per Btu gives about 8000 Btu/kWh. Only the heat rates
    // are converted; the generator outputs pass unchanged.
    const plant::Totals& first = *outcome.first_totals;
    const plant::Totals& final = outcome.balance.totals;
    notes.optimized =
        diagram::OptimizedStamp{first.gross_heat_rate * to_btu, final.gross_heat_rate * to_btu,
                                first.generator_output, final.generator_output};
  }
  return writer.draw(outcome.plant, outcome.balance, plant_file, std::move(notes));
}

}  // namespace heatbal
