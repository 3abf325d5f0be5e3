// The sweep chart of given results: one point per calculated case in both panels, a curve per
// value of the second field that breaks where a case failed, the lowest heat rate marked, the
// swept field in the chosen units.

#include "heatbal/chart/sweep_chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "charts/chart_test_support.hpp"
#include "drawing/scene_geometry.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal {
namespace {

using chart_testing::label_overlaps;
using chart_testing::marker_center;
using chart_testing::plot_area;
using chart_testing::shapes_in;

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
  // The axis reaches a little beyond the first value, so that its marker stays whole.
  EXPECT_LT(*rates.x_axis.min, 3.386389);
  EXPECT_GT(*rates.x_axis.min, 3.386389 - 0.02 * 3.386389);
  // One sweep: no curve legend, only the best case's entry.
  EXPECT_EQ(rates.legend.size(), 1u);
}

// Heater 1 pressure over `steps` values on `curves` curves of the heater temperature limit, the
// heat rate lowest at `best_step` on the last curve.
SweepChartInput many_curves(std::size_t steps, std::size_t curves, std::size_t best_step) {
  SweepChartInput input;
  input.x = {11, {}};
  for (std::size_t i = 0; i < steps; ++i) input.x.values.push_back(200 + 10.0 * i);
  input.curves = chart::SweptField{20, {}};
  for (std::size_t k = 0; k < curves; ++k) input.curves->values.push_back(400 + 10.0 * k);
  for (std::size_t i = 0; i < steps; ++i) {
    for (std::size_t k = 0; k < curves; ++k) {
      const double off = static_cast<double>(i) - static_cast<double>(best_step);
      input.cases.push_back(
          ok(9300 + 0.05 * off * off + 20.0 * (curves - 1 - k), 70000 - 10.0 * i));
    }
  }
  return input;
}

TEST(SweepChart, MoreThanEightCurvesGetAColourScaleInsteadOfALegendEntryEach) {
  for (const std::size_t count : {8u, 9u, 15u}) {
    const chart::Chart chart = chart::sweep_chart(many_curves(2, count, 0));
    const auto& legend = chart.panels[0].legend;
    EXPECT_EQ(chart.panels[0].curves.size(), count);
    if (count <= 8) {
      ASSERT_EQ(legend.size(), count + 1);
      EXPECT_EQ(legend[0].text, "heater temperature limit 400 F");
      EXPECT_FALSE(legend[0].scale);
      continue;
    }
    ASSERT_EQ(legend.size(), 2u) << count;
    ASSERT_TRUE(legend[0].scale);
    const chart::ColorScale& scale = *legend[0].scale;
    EXPECT_EQ(legend[0].text, "heater temperature limit, " + std::to_string(count) + " curves");
    EXPECT_EQ(scale.low, "400 F");
    EXPECT_EQ(scale.high, std::to_string(400 + 10 * (count - 1)) + " F");
    // One colour per curve, each the colour of its curve, from the low end up.
    ASSERT_EQ(scale.colors.size(), count);
    for (std::size_t k = 0; k < count; ++k) {
      EXPECT_EQ(scale.colors[k], chart.panels[0].curves[k].stroke.color) << k;
    }
    EXPECT_EQ(legend[1].text, "lowest heat rate");
  }
  // Values swept downwards: the scale still runs from the lowest value up.
  SweepChartInput down = many_curves(2, 12, 0);
  std::reverse(down.curves->values.begin(), down.curves->values.end());
  const chart::Chart chart = chart::sweep_chart(down);
  const chart::ColorScale& scale = *chart.panels[0].legend[0].scale;
  EXPECT_EQ(scale.low, "400 F");
  EXPECT_EQ(scale.colors.front(), chart.panels[0].curves.back().stroke.color);
}

TEST(SweepChart, ABestCaseAtTheEdgeOfTheSweptRangeIsFlagged) {
  struct Case {
    const char* name;
    std::size_t steps;
    std::size_t best_step;
    std::size_t curves;
    bool flagged;
  };
  // The best case is always on the last curve; with one curve that is no edge of a range.
  const Case cases[] = {
      {"inside, one curve", 9, 4, 1, false},
      {"first value", 9, 0, 1, true},
      {"last value", 9, 8, 1, true},
      {"inside, last curve of three", 9, 4, 3, true},
  };
  for (const Case& c : cases) {
    SweepChartInput input = many_curves(c.steps, c.curves, c.best_step);
    if (c.curves == 1) input.curves.reset();
    const chart::Chart chart = chart::sweep_chart(input);
    const std::string& label = best_marker(chart.panels[0]).label;
    EXPECT_EQ(label.find("at the edge of the range") != std::string::npos, c.flagged)
        << c.name << ": " << label;
    const bool noted = std::any_of(chart.notes.begin(), chart.notes.end(), [](const auto& note) {
      return note.find("edge of the swept range") != std::string::npos;
    });
    EXPECT_EQ(noted, c.flagged) << c.name;
  }
}

// The best case at either end of the sweep on a crowded 20-curve chart: its marker whole inside
// the frame, its labels joined to it (not to a neighbouring curve) by any leader drawn.
TEST(SweepChart, TheBestMarkerStaysWholeAndItsLabelsLeadToIt) {
  const render::PangoTextMeasurer measurer;
  for (const std::size_t best_step : {0u, 12u, 25u}) {
    const drawing::Scene scene =
        chart::layout_chart(chart::sweep_chart(many_curves(26, 20, best_step)), measurer);
    for (const drawing::Shape* best : shapes_in(scene, "sweep.best")) {
      const drawing::Box box = drawing::shape_box(*best);
      const bool inside_a_plot = drawing::contains(plot_area(scene, 0), box) ||
                                 drawing::contains(plot_area(scene, 1), box);
      EXPECT_TRUE(inside_a_plot) << best_step;
      const drawing::Point center = marker_center(*best);
      for (const drawing::Shape* leader : shapes_in(scene, chart::layer::LEADER)) {
        const drawing::Point start = std::get<drawing::Polyline>(leader->geometry).points.front();
        const bool same_panel =
            (start.y < plot_area(scene, 0).bottom) == (center.y < plot_area(scene, 0).bottom);
        if (!same_panel) continue;
        EXPECT_LT(std::hypot(start.x - center.x, start.y - center.y), 10) << best_step;
      }
    }
    for (const std::string& problem : label_overlaps(scene, {"sweep.case", "sweep.best"})) {
      ADD_FAILURE() << best_step << ": " << problem;
    }
  }
}

// Cases closer than their points can be told apart: lines alone, thinned to what the page
// shows, and the chart of 200,000 cases small.
TEST(SweepChart, ADenseSweepIsDrawnAsLinesKeepingTheirExtremes) {
  SweepChartInput input = many_curves(200'000, 1, 150'000);
  input.curves.reset();
  // A spike the thinning must keep, and a case alone between two failures.
  input.cases[70'000].heat_rate = 9900;
  input.cases[120'000] = failed();
  input.cases[120'002] = failed();
  const chart::Chart chart = chart::sweep_chart(input);
  const chart::Panel& rates = chart.panels[0];
  EXPECT_TRUE(case_markers(rates).empty());
  std::size_t points = 0;
  bool spike = false;
  for (const chart::Curve& curve : rates.curves) {
    points += curve.points.size();
    for (const chart::DataPoint& point : curve.points) {
      spike = spike || (point.x == 200 + 10.0 * 70'000 && point.y == 9900);
    }
  }
  EXPECT_LT(points, 20'000u);
  EXPECT_TRUE(spike);
  // Two stretches around the lone case, which keeps its point.
  EXPECT_EQ(rates.curves.size(), 2u);
  const auto alone = std::count_if(rates.markers.begin(), rates.markers.end(),
                                   [](const auto& m) { return m.layer == "sweep.case"; });
  EXPECT_EQ(alone, 1);
  EXPECT_EQ(best_marker(rates).at.x, 200 + 10.0 * 150'000);
  const bool noted = std::any_of(chart.notes.begin(), chart.notes.end(), [](const auto& note) {
    return note.find("drawn as lines") != std::string::npos;
  });
  EXPECT_TRUE(noted);
  // A sweep that fits keeps a point per case and every case on its line.
  const chart::Chart sparse = chart::sweep_chart(many_curves(51, 1, 20));
  EXPECT_EQ(case_markers(sparse.panels[0]).size(), 51u);
  EXPECT_EQ(sparse.panels[0].curves[0].points.size(), 51u);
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
