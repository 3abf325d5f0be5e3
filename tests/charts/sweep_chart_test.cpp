// The sweep chart of given results: one point per calculated case in both panels, a curve per
// value of the second field that breaks where a case failed, the lowest heat rate marked, the
// swept field in the chosen units.

#include "heatbal/chart/sweep_chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "drawing/scene_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal {
namespace {

using chart::SweepCase;
using chart::SweepChartInput;

SweepCase ok(double heat_rate, double output) {
  return {heat_rate, output, {}};
}
SweepCase failed() {
  return {std::nullopt, std::nullopt, "Illegal function call in module STEAM"};
}

// Heater 1 pressure over four values against heater 2 pressure over two, case 6 (x 3rd,
// second curve) failing, case 3 (x 2nd, first curve) the lowest.
SweepChartInput grid_input() {
  SweepChartInput input;
  input.x = {11, {200, 300, 400, 500}};
  input.curves = chart::SweptField{13, {100, 170}};
  input.cases = {ok(9400, 78000), ok(9390, 77000), ok(9300, 76000), ok(9380, 75000),
                 ok(9350, 74000), failed(),        ok(9340, 72000), ok(9360, 71000)};
  input.plant_name = "hb.scr";
  input.steam_model = "fits";
  return input;
}

std::vector<const chart::Marker*> case_markers(const chart::Panel& panel) {
  std::vector<const chart::Marker*> markers;
  for (const chart::Marker& marker : panel.markers) {
    if (marker.key.rfind("case.", 0) == 0) markers.push_back(&marker);
  }
  return markers;
}

const chart::Marker& best_marker(const chart::Panel& panel) {
  const auto best = std::find_if(panel.markers.begin(), panel.markers.end(),
                                 [](const chart::Marker& marker) { return marker.key == "best"; });
  EXPECT_NE(best, panel.markers.end());
  return *best;
}

TEST(SweepChart, HasAPointPerCalculatedCaseInBothPanelsAndLeavesTheFailedOneOut) {
  const chart::Chart chart = chart::sweep_chart(grid_input());
  ASSERT_EQ(chart.panels.size(), 2u);
  EXPECT_TRUE(chart.share_x);
  for (std::size_t p = 0; p < 2; ++p) {
    const auto markers = case_markers(chart.panels[p]);
    ASSERT_EQ(markers.size(), 7u) << "panel " << p;
    const bool has_failed = std::any_of(markers.begin(), markers.end(),
                                        [](const auto* marker) { return marker->key == "case.6"; });
    EXPECT_FALSE(has_failed);
  }
  // Case 3 is heater 1 at 300 psia on the first curve; case 8 heater 1 at 500 on the second.
  const auto rates = case_markers(chart.panels[0]);
  const auto at = [&](const std::string& key) {
    return (*std::find_if(rates.begin(), rates.end(),
                          [&](const auto* marker) { return marker->key == key; }))
        ->at;
  };
  EXPECT_EQ(at("case.3"), (chart::DataPoint{300, 9300}));
  EXPECT_EQ(at("case.8"), (chart::DataPoint{500, 9360}));
  EXPECT_EQ(case_markers(chart.panels[1]).front()->at, (chart::DataPoint{200, 78000}));
}

TEST(SweepChart, ACurvePerSecondFieldValueBreaksWhereACaseFailed) {
  const chart::Chart chart = chart::sweep_chart(grid_input());
  const chart::Panel& rates = chart.panels[0];
  std::vector<std::string> keys;
  for (const chart::Curve& curve : rates.curves) keys.push_back(curve.key);
  // The first curve whole; the second from 200 to 300 psia, then (after the gap at 400) only
  // the point at 500, which stands as its marker alone.
  EXPECT_EQ(keys, (std::vector<std::string>{"curve.0.0", "curve.1.0"}));
  EXPECT_EQ(rates.curves[0].points.size(), 4u);
  EXPECT_EQ(rates.curves[1].points, (std::vector<chart::DataPoint>{{200, 9390}, {300, 9380}}));
  // Each curve value in the legend, in its curve's colour, and the best case's entry.
  ASSERT_EQ(rates.legend.size(), 3u);
  EXPECT_EQ(rates.legend[0].text, "heater 2 pressure 100 psia");
  EXPECT_EQ(rates.legend[1].text, "heater 2 pressure 170 psia");
  EXPECT_EQ(rates.legend[1].line->color, rates.curves[1].stroke.color);
  EXPECT_NE(rates.curves[0].stroke.color, rates.curves[1].stroke.color);
  ASSERT_EQ(chart.notes.size(), 1u);
  EXPECT_NE(chart.notes[0].find("1 of 8 cases could not be calculated"), std::string::npos);
  EXPECT_NE(chart.notes[0].find("case 6: Illegal function call"), std::string::npos);
}

TEST(SweepChart, MarksTheLowestHeatRateInBothPanels) {
  SweepChartInput input = grid_input();
  // A tie with a later case: the first keeps the mark.
  input.cases[7] = ok(9300, 71000);
  ASSERT_EQ(chart::best_sweep_case(input.cases), std::optional<std::size_t>(2));
  const chart::Chart chart = chart::sweep_chart(input);
  EXPECT_EQ(best_marker(chart.panels[0]).at, (chart::DataPoint{300, 9300}));
  EXPECT_EQ(best_marker(chart.panels[0]).label, "lowest 9300.0 Btu/kWh");
  EXPECT_EQ(best_marker(chart.panels[1]).at, (chart::DataPoint{300, 76000}));
  EXPECT_NE(chart.subtitle.find("at 300 psia, heater 2 pressure 100 psia"), std::string::npos)
      << chart.subtitle;
}

TEST(SweepChart, ShowsTheSweptFieldAndHeatRateInSiUnits) {
  SweepChartInput input;
  input.x = {9, {1, 2}};  // condenser pressure, inches of mercury
  input.cases = {ok(9000, 70000), ok(9100, 69000)};
  input.units = chart::ChartUnits::si;
  const chart::Chart chart = chart::sweep_chart(input);
  const chart::Panel& rates = chart.panels[0];
  EXPECT_EQ(rates.x_axis.title, "Condenser pressure, kPa (field 9)");
  EXPECT_EQ(rates.y_axis.title, "Gross heat rate, kJ/kWh");
  EXPECT_NEAR(rates.curves[0].points[1].x, 2 * 3.386389, 1e-12);
  EXPECT_NEAR(rates.curves[0].points[1].y, 9100 * 1.05505585262, 1e-9);
  EXPECT_NEAR(*rates.x_axis.min, 3.386389, 1e-12);
  // One sweep: no curve legend, only the best case's entry.
  EXPECT_EQ(rates.legend.size(), 1u);
}

TEST(SweepChart, ManyCurvesNameTheFirstAndLastInTheLegend) {
  SweepChartInput input;
  input.x = {11, {200, 300}};
  input.curves = chart::SweptField{20, {}};
  for (int k = 0; k < 15; ++k) input.curves->values.push_back(400 + 10 * k);
  for (int k = 0; k < 30; ++k) input.cases.push_back(ok(9300 + k, 70000));
  const chart::Chart chart = chart::sweep_chart(input);
  const auto& legend = chart.panels[0].legend;
  ASSERT_EQ(legend.size(), 4u);
  EXPECT_EQ(legend[0].text, "heater temperature limit 400 F");
  EXPECT_EQ(legend[1].text, "... (13 more)");
  EXPECT_EQ(legend[2].text, "heater temperature limit 540 F");
  EXPECT_EQ(chart.panels[0].curves.size(), 15u);
}

TEST(SweepChart, RefusesASweepWithoutACalculatedCaseOrWithCasesMissing) {
  SweepChartInput none;
  none.x = {11, {200, 300}};
  none.cases = {failed(), failed()};
  EXPECT_THROW(chart::sweep_chart(none), std::invalid_argument);
  SweepChartInput short_of_cases = grid_input();
  short_of_cases.cases.pop_back();
  EXPECT_THROW(chart::sweep_chart(short_of_cases), std::invalid_argument);
}

TEST(SweepChart, LaysOutEveryPointOnThePageAndTheBestCaseLabelled) {
  const render::PangoTextMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(chart::sweep_chart(grid_input()), measurer);
  const auto points = std::count_if(scene.shapes.begin(), scene.shapes.end(),
                                    [](const auto& s) { return s.layer == "sweep.case"; });
  EXPECT_EQ(points, 14);  // seven calculated cases in each panel
  for (const drawing::Shape& shape : scene.shapes) {
    if (shape.layer != "sweep.case") continue;
    EXPECT_TRUE(drawing::inside_page(scene, drawing::shape_box(shape))) << shape.key;
  }
  const bool labelled = std::any_of(scene.labels.begin(), scene.labels.end(), [](const auto& l) {
    return l.text == "lowest 9300.0 Btu/kWh";
  });
  EXPECT_TRUE(labelled);
}

}  // namespace
}  // namespace heatbal
