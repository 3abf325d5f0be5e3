#pragma once
// The cycle of a heat balance on the temperature-entropy and the enthalpy-entropy (Mollier)
// chart, over the saturation dome, the isobars of the plant's pressures and, on the h-s chart,
// lines of constant quality, all from IAPWS-IF97.
//
// A fits balance's steam states stand at their computed pressure and enthalpy (put on IF97's
// zero of enthalpy), with the temperature and entropy IF97 gives there; its liquid states, which
// have no pressure in the model, on the saturated-liquid line at their temperature. An IF97
// balance's states stand at their own state. Given both, the chart draws both cycles in two
// colours with a legend. Each balance comes as its document, drawn in the colour of its
// property model.
//
//   heatbal::chart::CycleChartInput input{{heatbal::document::document_from_fits(plant)},
//   "hb.scr"}; heatbal::chart::Chart ts = heatbal::chart::temperature_entropy_chart(input);
//   drawing::Scene scene = heatbal::chart::layout_chart(ts, measurer);

#include <string>
#include <vector>

#include "heatbal/chart/chart.hpp"
#include "heatbal/document/balance_document.hpp"

namespace heatbal::chart {

// US customary: psia, F, Btu/lb, Btu/(lb R), Btu/kWh. SI: bar, degrees C, kJ/kg, kJ/(kg K),
// kJ/kWh.
enum class ChartUnits { us, si };

struct CycleChartInput {
  // The classic plant's balances drawn, in order: one, or the fits' and the IF97 one.
  std::vector<document::BalanceDocument> balances;
  std::string plant_name;  // for the title, e.g. the screen file's name
  ChartUnits units = ChartUnits::us;
};

// The whole cycle on the T-s chart: feedwater heating heater by heater on the liquid line,
// heating in the boiler, evaporation and superheat, each turbine section's expansion, reheat
// and the exhaust to the condenser; every state marked with its number. Throws
// std::invalid_argument when the input holds no balance.
Chart temperature_entropy_chart(const CycleChartInput& input);

// The expansion on the h-s chart, from the condenser's wet region to above the main steam,
// with the saturated vapour line and the lines of quality 0.85 to 0.95. Throws
// std::invalid_argument when the input holds no balance.
Chart enthalpy_entropy_chart(const CycleChartInput& input);

}  // namespace heatbal::chart
