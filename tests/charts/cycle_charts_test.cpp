// The T-s and h-s charts of real balances: the dome through IF97's saturation states up to the
// critical point, isobars rising in entropy, state markers inside the plot area and on their
// isobars, expansion lines ending at the balance's states, liquid states on the saturated-liquid
// line, and labels clear of each other and of every marker.

#include "heatbal/chart/cycle_charts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "charts/chart_plants.hpp"
#include "charts/chart_test_support.hpp"
#include "drawing/scene_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/if97/constants.hpp"
#include "heatbal/if97/saturation.hpp"
#include "heatbal/if97/us.hpp"
#include "heatbal/if97/us_units.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::chart_testing {
namespace {

using chart::ChartUnits;
namespace us = if97::us;

const chart::Curve& curve_with_key(const chart::Chart& chart, const std::string& key) {
  for (const chart::Curve& curve : chart.panels.front().curves) {
    if (curve.key == key) return curve;
  }
  throw std::out_of_range("no curve " + key);
}

const chart::Marker& marker_with_key(const chart::Chart& chart, const std::string& key) {
  for (const chart::Marker& marker : chart.panels.front().markers) {
    if (marker.key == key) return marker;
  }
  throw std::out_of_range("no marker " + key);
}

// The branch's entropy at temperature t, by linear interpolation between its points.
double entropy_at(const std::vector<chart::DataPoint>& branch, double t) {
  for (std::size_t i = 1; i < branch.size(); ++i) {
    const double low = std::min(branch[i - 1].y, branch[i].y);
    const double high = std::max(branch[i - 1].y, branch[i].y);
    if (t >= low && t <= high && high > low) {
      const double f = (t - branch[i - 1].y) / (branch[i].y - branch[i - 1].y);
      return branch[i - 1].x + f * (branch[i].x - branch[i - 1].x);
    }
  }
  return std::nan("");
}

TEST(TemperatureEntropyChart, TheDomeRunsThroughIf97SaturationStatesAndMeetsAtTheCriticalPoint) {
  const Balances balances = balances_of(sample_fields());
  const chart::Chart chart = chart::temperature_entropy_chart(input_of(balances, Models::if97));
  const std::vector<chart::DataPoint>& dome = curve_with_key(chart, "dome").points;
  const auto top =
      std::max_element(dome.begin(), dome.end(), [](auto a, auto b) { return a.y < b.y; });
  // The top is the critical point, 647.096 K and 22.064 MPa, once, between the branches.
  EXPECT_NEAR(if97::kelvin_from_fahrenheit(top->y), if97::CRITICAL_TEMPERATURE, 1e-9);
  EXPECT_NEAR(if97::mpa_from_psia(us::saturation_pressure(top->y - 1e-9)), if97::CRITICAL_PRESSURE,
              1e-6);
  const if97::Saturation critical = if97::saturation_at_temperature(if97::CRITICAL_TEMPERATURE);
  EXPECT_NEAR(top->x, if97::btu_per_lb_r_from_kj_per_kg_k(critical.sf), 1e-9);
  const std::vector<chart::DataPoint> liquid(dome.begin(), top + 1);
  const std::vector<chart::DataPoint> vapour(top, dome.end());
  // Both branches start at the triple point (IF97's saturated liquid there has s = 0).
  EXPECT_NEAR(liquid.front().x, 0, 1e-6);
  EXPECT_NEAR(if97::kelvin_from_fahrenheit(liquid.front().y), 273.16, 1e-9);
  EXPECT_NEAR(vapour.back().y, liquid.front().y, 1e-9);
  // Within drawing tolerance of IF97's saturated liquid and vapour at a table of temperatures.
  constexpr double TOLERANCE = 2e-3;  // Btu/(lb R), well under a point on the page
  for (const double t : {40.0, 100.0, 212.0, 300.0, 400.0, 500.0, 600.0, 650.0, 700.0, 705.0}) {
    const us::Saturation saturation = us::saturation_at_temperature(t);
    EXPECT_NEAR(entropy_at(liquid, t), saturation.sf, TOLERANCE) << t << " F";
    EXPECT_NEAR(entropy_at(vapour, t), saturation.sg, TOLERANCE) << t << " F";
  }
}

TEST(CycleCharts, EveryIsobarRisesInEntropy) {
  for (const PlantFields& fields : {sample_fields(), sample_with({{1, 1050}, {2, 3600}, {4, 0}}),
                                    heater_combination(0, false)}) {
    const Balances balances = balances_of(fields);
    for (const ChartUnits units : {ChartUnits::us, ChartUnits::si}) {
      const chart::CycleChartInput input = input_of(balances, Models::both, units);
      for (const chart::Chart& chart :
           {chart::temperature_entropy_chart(input), chart::enthalpy_entropy_chart(input)}) {
        int isobars = 0;
        for (const chart::Curve& curve : chart.panels.front().curves) {
          if (curve.layer != "steam.isobar") continue;
          ++isobars;
          ASSERT_GE(curve.points.size(), 20u) << curve.key;
          for (std::size_t i = 1; i < curve.points.size(); ++i) {
            EXPECT_GT(curve.points[i].x, curve.points[i - 1].x) << chart.title << " " << curve.key;
            EXPECT_GE(curve.points[i].y, curve.points[i - 1].y) << chart.title << " " << curve.key;
          }
        }
        EXPECT_GE(isobars, 2) << chart.title;
      }
    }
  }
}

// The sample plant and others on both charts, as drawn with the real fonts.
struct DrawnChart {
  std::string name;
  drawing::Scene scene;
};
std::vector<DrawnChart> drawn_charts() {
  struct Plant {
    const char* name;
    PlantFields fields;
  };
  const Plant plants[] = {
      {"sample", sample_fields()},
      {"no reheat", sample_with({{19, 0}})},
      {"no heaters", heater_combination(0, false)},
      {"heaters 1 and 4", heater_combination(0b1001, false)},
      {"optimized", sample_with({{11, 612}, {13, 273.8f}, {15, 55}, {17, 10.9f}})},
      {"supercritical", sample_with({{1, 1050}, {2, 3600}, {4, 0}})},
  };
  const render::PangoTextMeasurer measurer;
  std::vector<DrawnChart> charts;
  for (const Plant& plant : plants) {
    const Balances balances = balances_of(plant.fields);
    for (const Models models : {Models::fits, Models::if97, Models::both}) {
      for (const ChartUnits units : {ChartUnits::us, ChartUnits::si}) {
        const chart::CycleChartInput input = input_of(balances, models, units);
        const std::string name = std::string(plant.name) +
                                 (models == Models::fits   ? " fits"
                                  : models == Models::if97 ? " if97"
                                                           : " both") +
                                 (units == ChartUnits::si ? " si" : " us");
        charts.push_back({name + " T-s",
                          chart::layout_chart(chart::temperature_entropy_chart(input), measurer)});
        charts.push_back(
            {name + " h-s", chart::layout_chart(chart::enthalpy_entropy_chart(input), measurer)});
      }
    }
  }
  return charts;
}

TEST(CycleCharts, NoLabelOverlapsAnotherOrAMarkerOrLeavesThePlotArea) {
  for (const DrawnChart& drawn : drawn_charts()) {
    for (const std::string& problem : label_overlaps(drawn.scene, {"state"})) {
      ADD_FAILURE() << drawn.name << ": " << problem;
    }
  }
}

TEST(CycleCharts, StateMarkersLieInsideThePlotAreaAndOnTheirIsobars) {
  constexpr double DRAWING_TOLERANCE = 0.75;  // pt
  for (const DrawnChart& drawn : drawn_charts()) {
    const drawing::Box plot = plot_area(drawn.scene);
    const auto markers = shapes_in(drawn.scene, "state");
    ASSERT_FALSE(markers.empty()) << drawn.name;
    for (const drawing::Shape* marker : markers) {
      EXPECT_TRUE(drawing::contains(plot, drawing::shape_box(*marker)))
          << drawn.name << " " << marker->key;
      // States at the pressures the chart has isobars of: 17, the hot reheat, 21 to 25. On the
      // h-s chart a fits state stands at the report's enthalpy, which is not IF97's at its
      // pressure and temperature, so only the T-s chart puts it on its isobar.
      const std::string label = marker->key.substr(marker->key.find('.') + 1);
      const bool on_drawn_isobar =
          label == "17" || label == "HRH" || (label >= "21" && label <= "25" && label.size() == 2);
      if (!on_drawn_isobar) continue;
      const bool fits_on_hs =
          drawn.name.find("h-s") != std::string::npos && marker->key.rfind("fits.", 0) == 0;
      if (fits_on_hs) continue;
      std::vector<const drawing::Shape*> isobar;
      for (const drawing::Shape* shape : shapes_in(drawn.scene, "steam.isobar")) {
        if (shape->key == "isobar." + label) isobar.push_back(shape);
      }
      ASSERT_FALSE(isobar.empty()) << drawn.name << " " << label;
      EXPECT_LT(distance_to_lines(marker_center(*marker), isobar), DRAWING_TOLERANCE)
          << drawn.name << " " << marker->key;
    }
  }
}

TEST(CycleCharts, ExpansionLinesEndAtTheStatesTheBalanceHolds) {
  const Balances balances = balances_of(sample_fields());
  const double fits_zero = us::saturated_liquid_enthalpy(32);  // the fits' h = 0 on IF97's scale
  const chart::Chart hs = chart::enthalpy_entropy_chart(input_of(balances, Models::both));
  const chart::Chart ts = chart::temperature_entropy_chart(input_of(balances, Models::both));
  struct Line {
    std::string key;
    std::string from;
    std::string to;
  };
  const Line lines[] = {{"throttle", "17", "20"},
                        {"expansion.1", "20", "22"},
                        {"reheat", "22", "HRH"},
                        {"expansion.2", "HRH", "25"}};
  for (const char* model : {"fits", "if97"}) {
    for (const chart::Chart* chart : {&hs, &ts}) {
      for (const Line& line : lines) {
        const auto& points = curve_with_key(*chart, std::string(model) + "." + line.key).points;
        EXPECT_EQ(points.front(), marker_with_key(*chart, std::string(model) + "." + line.from).at)
            << model << " " << line.key;
        EXPECT_EQ(points.back(), marker_with_key(*chart, std::string(model) + "." + line.to).at)
            << model << " " << line.key;
      }
    }
    // The markers stand at the balance's enthalpies (h-s) and temperatures (T-s), as the report
    // shows them, with one entropy on both charts: an IF97 state's own, a fits steam state's
    // from IF97 at its pressure and temperature, the wet exhaust's at its pressure and enthalpy.
    const bool fits = std::string(model) == "fits";
    for (const int state : {17, 20, 21, 22, 23, 24, 25}) {
      const std::string key = std::string(model) + "." + std::to_string(state);
      const double h = fits ? balances.fits.state_enthalpy[state] + fits_zero
                            : balances.if97.state_enthalpy[state];
      const double t =
          fits ? balances.fits.state_temperature[state] : balances.if97.state_temperature[state];
      const double p =
          fits ? balances.fits.state_pressure[state] : balances.if97.state_pressure[state];
      EXPECT_NEAR(marker_with_key(hs, key).at.y, h, 1e-9) << key;
      EXPECT_NEAR(marker_with_key(ts, key).at.y, t, fits ? 0 : 1e-6) << key;
      const bool wet = state == 25;
      const double s = fits && !wet ? us::entropy_pt(p, t) : us::state_ph(p, h).entropy;
      EXPECT_NEAR(marker_with_key(hs, key).at.x, s, 1e-12) << key;
      EXPECT_EQ(marker_with_key(ts, key).at.x, marker_with_key(hs, key).at.x) << key;
    }
    // The hot reheat too, at the reheat temperature the report shows (1000 F on the sample).
    const std::string hot = std::string(model) + ".HRH";
    EXPECT_NEAR(marker_with_key(ts, hot).at.y,
                fits ? balances.fits.hot_reheat_temperature : balances.if97.hot_reheat_temperature,
                fits ? 0 : 1e-6);
  }
}

// A polyline shape's segments meet the box.
bool line_meets(const drawing::Shape& line, const drawing::Box& box) {
  const auto& points = std::get<drawing::Polyline>(line.geometry).points;
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (drawing::segment_meets_box(points[k - 1], points[k], box)) return true;
  }
  return false;
}

// The 183 and 164 psia isobars (12.6 and 11.3 bar) run a few points apart across the wet
// region: each label must still stand clear of every other isobar.
TEST(CycleCharts, NoIsobarLabelSitsOnAnotherIsobar) {
  for (const DrawnChart& drawn : drawn_charts()) {
    const auto isobars = shapes_in(drawn.scene, "steam.isobar");
    for (const drawing::Label* label : labels_in(drawn.scene, chart::layer::CURVE_LABEL)) {
      if (label->key.rfind("isobar.", 0) != 0) continue;
      for (const drawing::Shape* isobar : isobars) {
        if (isobar->key == label->key) continue;
        EXPECT_FALSE(line_meets(*isobar, drawing::covered_box(*label)))
            << drawn.name << ": '" << label->text << "' on " << isobar->key;
      }
    }
  }
}

// With both balances, every state's label stands in its model's colour, never a shared one,
// and near a marker of that model.
TEST(CycleCharts, EachModelsLabelsStandInItsColourBesideItsOwnPoints) {
  const render::PangoTextMeasurer measurer;
  const Balances balances = balances_of(sample_fields());
  const chart::CycleChartInput input = input_of(balances, Models::both);
  for (const chart::Chart& chart :
       {chart::temperature_entropy_chart(input), chart::enthalpy_entropy_chart(input)}) {
    const drawing::Scene scene = chart::layout_chart(chart, measurer);
    const auto labels = labels_in(scene, chart::layer::MARKER_LABEL);
    ASSERT_FALSE(labels.empty());
    for (const drawing::Label* label : labels) {
      const std::string model = label->key.substr(0, label->key.find('.'));
      const drawing::Color color =
          model == "fits" ? drawing::rgb(0xC62828) : drawing::rgb(0x1565C0);
      EXPECT_EQ(label->color, color) << chart.title << " '" << label->text << "'";
      const drawing::Point own = marker_center(*shape_with_key(scene, "state", label->key));
      const drawing::Box box = drawing::covered_box(*label);
      const double gap =
          std::max({box.left - own.x, own.x - box.right, box.top - own.y, own.y - box.bottom, 0.0});
      EXPECT_LT(gap, 45) << chart.title << " '" << label->text << "'";
    }
  }
}

// The hot reheat is HRH on the markers, the isobars and the notes; with reheat, state 22 is
// also the cold reheat, CRH.
TEST(CycleCharts, TheReheatStatesAreNamedHrhAndCrh) {
  const Balances balances = balances_of(sample_fields());
  const chart::Chart ts = chart::temperature_entropy_chart(input_of(balances, Models::fits));
  EXPECT_EQ(marker_with_key(ts, "fits.HRH").label, "HRH");
  EXPECT_EQ(marker_with_key(ts, "fits.22").label, "22 CRH");
  EXPECT_NO_THROW(curve_with_key(ts, "isobar.HRH"));
  const bool named = std::any_of(ts.notes.begin(), ts.notes.end(), [](const std::string& note) {
    return note.find("HRH: hot reheat") != std::string::npos &&
           note.find("CRH: cold reheat") != std::string::npos;
  });
  EXPECT_TRUE(named);
  const Balances no_reheat = balances_of(sample_with({{19, 0}}));
  const chart::Chart plain = chart::temperature_entropy_chart(input_of(no_reheat, Models::fits));
  EXPECT_EQ(marker_with_key(plain, "fits.22").label, "22");
}

// The h-s chart spans the expansion, and each quality line it draws runs to the plot's edge
// instead of ending inside it at the triple point.
TEST(EnthalpyEntropyChart, FollowsTheExpansionAndItsQualityLinesRunToTheEdge) {
  for (const DrawnChart& drawn : drawn_charts()) {
    if (drawn.name.find("h-s") == std::string::npos) continue;
    const drawing::Box plot = plot_area(drawn.scene);
    const auto qualities = shapes_in(drawn.scene, "steam.quality");
    EXPECT_FALSE(qualities.empty()) << drawn.name;
    for (const drawing::Shape* quality : qualities) {
      const auto& points = std::get<drawing::Polyline>(quality->geometry).points;
      for (const drawing::Point end : {points.front(), points.back()}) {
        const double to_edge = std::min(
            {end.x - plot.left, plot.right - end.x, end.y - plot.top, plot.bottom - end.y});
        EXPECT_LT(to_edge, 0.5) << drawn.name << " " << quality->key;
      }
    }
    // The lowest state lies in the lower part of the chart: no empty band below the expansion.
    double lowest = plot.top;
    for (const drawing::Shape* marker : shapes_in(drawn.scene, "state")) {
      lowest = std::max(lowest, marker_center(*marker).y);
    }
    EXPECT_GT(lowest, plot.bottom - 0.2 * plot.height()) << drawn.name;
  }
}

TEST(TemperatureEntropyChart, LiquidStatesStandOnTheSaturatedLiquidLineAtTheirTemperature) {
  const Balances balances = balances_of(sample_fields());
  const chart::Chart chart = chart::temperature_entropy_chart(input_of(balances, Models::fits));
  for (int state = 11; state <= 15; ++state) {
    const chart::Marker& marker = marker_with_key(chart, "fits." + std::to_string(state));
    const double t = balances.fits.state_temperature[state];
    EXPECT_DOUBLE_EQ(marker.at.y, t) << state;
    EXPECT_DOUBLE_EQ(marker.at.x, us::saturation_at_temperature(t).sf) << state;
  }
  // The drains leave 10 F above the feedwater entering their heater.
  EXPECT_DOUBLE_EQ(marker_with_key(chart, "fits.6").at.y, balances.fits.state_temperature[14] + 10);
  EXPECT_DOUBLE_EQ(marker_with_key(chart, "fits.8").at.y, balances.fits.state_temperature[11] + 10);
  EXPECT_NE(chart.notes.front().find("saturated-liquid line"), std::string::npos);
}

TEST(CycleCharts, TitleLegendAndNotesNameWhatIsDrawn) {
  const Balances balances = balances_of(sample_fields());
  const chart::Chart fits = chart::temperature_entropy_chart(input_of(balances, Models::fits));
  const chart::Chart if97 = chart::enthalpy_entropy_chart(input_of(balances, Models::if97));
  const chart::Chart both =
      chart::temperature_entropy_chart(input_of(balances, Models::both, ChartUnits::si));
  EXPECT_EQ(fits.title, "T-s chart: hb.scr");
  EXPECT_NE(fits.subtitle.find("fits"), std::string::npos);
  EXPECT_TRUE(fits.panels.front().legend.empty());
  EXPECT_EQ(if97.title, "h-s chart: hb.scr");
  for (const std::string& note : if97.notes) EXPECT_EQ(note.find("Fits"), std::string::npos);
  ASSERT_EQ(both.panels.front().legend.size(), 2u);
  EXPECT_EQ(both.panels.front().legend[0].text, "fits");
  EXPECT_EQ(both.panels.front().legend[1].text, "IAPWS-IF97");
  EXPECT_EQ(both.panels.front().x_axis.title, "Entropy s, kJ/(kg K)");
  EXPECT_EQ(both.panels.front().y_axis.title, "Temperature T, \u00b0C");
  EXPECT_THROW(chart::temperature_entropy_chart({}), std::invalid_argument);
}

}  // namespace
}  // namespace heatbal::chart_testing
