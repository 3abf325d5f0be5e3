// The chart layout on small charts with a fixed-pitch measurer: clipping to the plot area,
// markers outside the range, labels clear of each other and of markers, shared labels of
// coincident markers, the legend's corner, stacked panels, logarithmic axes and bad charts.

#include "heatbal/chart/chart_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "charts/chart_test_support.hpp"
#include "drawing/scene_geometry.hpp"

namespace heatbal::chart_testing {
namespace {

using chart::Chart;
using chart::Curve;
using chart::DataPoint;
using chart::Marker;
using chart::Panel;
using drawing::Box;

// Both axes have given limits, so the layout has no range to choose and a data value maps to a
// known fraction of the plot area: x = 5 is halfway across. Tests that need an open range replace
// an axis.
Panel unit_panel() {
  Panel panel;
  panel.x_axis = {"x", chart::AxisScale::linear, 0, 10};
  panel.y_axis = {"y", chart::AxisScale::linear, 0, 10};
  return panel;
}

// Takes the panel by value, so a test can lay out a panel, change its own copy and lay it out
// again.
Chart one_panel(Panel panel) {
  Chart chart;
  chart.width = 600;
  chart.height = 400;
  chart.title = "title";
  chart.panels.push_back(std::move(panel));
  return chart;
}

// The layer "data" and the key are what the tests use to find the drawn polylines again in the
// scene.
Curve curve_through(std::vector<DataPoint> points, std::string key) {
  Curve curve;
  curve.points = std::move(points);
  curve.stroke = drawing::Stroke{drawing::rgb(0x333333), 1, {}};
  curve.layer = "data";
  curve.key = std::move(key);
  return curve;
}

// An empty label gives a marker without any text. Callers that later look up a single marker must
// give it a key of its own.
Marker marker_at(DataPoint at, std::string label, std::string key) {
  Marker marker;
  marker.at = at;
  marker.label = std::move(label);
  marker.layer = "point";
  marker.key = std::move(key);
  return marker;
}

// Counts the edges as inside, with a small tolerance because points cut at an edge are computed
// and may miss it by a rounding error.
bool inside(const Box& box, drawing::Point point) {
  constexpr double TOLERANCE = 1e-9;
  return point.x >= box.left - TOLERANCE && point.x <= box.right + TOLERANCE &&
         point.y >= box.top - TOLERANCE && point.y <= box.bottom + TOLERANCE;
}

TEST(ChartLayout, CurvesAreClippedToThePlotArea) {
  Panel panel = unit_panel();
  // Enters at x = 0 on the level y = 5, turns at (5, 5) and leaves through the top right corner
  // (10, 10).
  panel.curves.push_back(curve_through({{-5, 5}, {5, 5}, {15, 15}}, "crossing"));
  // Its y values span the whole plot height but x stays below 0, so a check of the vertical range
  // alone would wrongly draw it.
  panel.curves.push_back(curve_through({{-5, -5}, {-1, 20}}, "outside"));
  // The point before the gap has no neighbour to join and gives no line; the two points after it
  // give one.
  panel.curves.push_back(curve_through({{2, 2}, {std::nan(""), 3}, {4, 4}, {5, 6}}, "broken"));
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  const Box plot = plot_area(scene);

  std::vector<const drawing::Shape*> crossing;
  for (const drawing::Shape* shape : shapes_in(scene, "data")) {
    for (const drawing::Point& point : std::get<drawing::Polyline>(shape->geometry).points) {
      EXPECT_TRUE(inside(plot, point)) << shape->key << " " << point.x << "," << point.y;
    }
    EXPECT_NE(shape->key, "outside");
    if (shape->key == "crossing") crossing.push_back(shape);
  }
  // Both visible segments meet inside the plot, so they must stay one polyline; this also guards
  // the index used next.
  ASSERT_EQ(crossing.size(), 1u);
  const auto& points = std::get<drawing::Polyline>(crossing[0]->geometry).points;
  EXPECT_DOUBLE_EQ(points.front().x, plot.left);                 // entering at the left edge
  EXPECT_NEAR(points.back().y, plot.top, 1e-9);                  // leaving at the top edge
  EXPECT_NEAR(points[1].x, (plot.left + plot.right) / 2, 1e-9);  // the corner at x = 5 kept
  // The point that is no number breaks its curve; the single segment left after it stays.
  int broken = 0;
  // Each comparison adds 0 or 1, so this counts the pieces drawn for the key.
  for (const drawing::Shape* shape : shapes_in(scene, "data")) broken += shape->key == "broken";
  EXPECT_EQ(broken, 1);
}

TEST(ChartLayout, MarkersOutsideTheRangeAreLeftOutAndTopEdgeMarkersStayInside) {
  Panel panel = unit_panel();
  panel.markers.push_back(marker_at({5, 5}, "in", "in"));
  panel.markers.push_back(marker_at({11, 5}, "right", "right"));
  panel.markers.push_back(marker_at({5, -1}, "below", "below"));
  Marker edge = marker_at({3, 0}, "", "edge");
  // The flag overrides the marker's height: its y of 0 would otherwise put it on the bottom edge.
  edge.on_top_edge = true;
  panel.markers.push_back(edge);
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  const Box plot = plot_area(scene);
  const auto markers = shapes_in(scene, "point");
  // Stops here unless both survivors are present, since the next lines index them. They are
  // expected in the order they were added.
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->key, "in");
  EXPECT_EQ(markers[1]->key, "edge");
  const Box edge_box = drawing::shape_box(*markers[1]);
  // The whole symbol must fit, not just its centre, so it has to hang slightly below the edge; the
  // next check keeps that shift under 3 units.
  EXPECT_TRUE(drawing::contains(plot, edge_box));
  EXPECT_LT(edge_box.top - plot.top, 3);
  // Only "in" gives a label: the left-out markers take theirs with them, and the edge marker has
  // no text.
  ASSERT_EQ(labels_in(scene, chart::layer::MARKER_LABEL).size(), 1u);
}

// Crowded charts: every label finds a place clear of the others, the markers and the edges.
TEST(ChartLayout, LabelsMeetNoOtherLabelNoMarkerAndStayInThePlotArea) {
  struct Fixture {
    const char* name;
    std::vector<DataPoint> points;
  };
  std::vector<DataPoint> grid;
  for (int i = 0; i < 5; ++i) {
    // Twenty points, x from 3 to 6.2 and y from 3 to 6.3, so that the inner markers have
    // neighbours on all sides.
    for (int j = 0; j < 4; ++j) grid.push_back({3 + i * 0.8, 3 + j * 1.1});
  }
  std::vector<DataPoint> diagonal;
  // Twenty-one points from (0, 0) to (10, 10), so the first and last labels have to turn inward to
  // stay in the plot.
  for (int i = 0; i <= 20; ++i) diagonal.push_back({i * 0.5, i * 0.5});
  const Fixture fixtures[] = {
      {"grid", grid},
      {"diagonal line through the corners", diagonal},
      {"corners", {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0.2, 9.8}, {9.8, 0.3}}},
  };
  const FixedPitchMeasurer measurer;
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    Panel panel = unit_panel();
    // Joining the points adds a line, with a label of its own, that competes for the same room.
    panel.curves.push_back(curve_through(fixture.points, "line"));
    panel.curves.back().label = chart::CurveLabel{"the line", std::nullopt, {}};
    for (std::size_t i = 0; i < fixture.points.size(); ++i) {
      // The key built by appending, which GCC 12 reads without a false overlap warning.
      std::string key = "m";
      key.append(std::to_string(i));
      // Numbering from 1 gives each marker a different text, so a missing or merged label shows in
      // the count below.
      panel.markers.push_back(marker_at(fixture.points[i], std::to_string(i + 1), key));
    }
    panel.legend.push_back({"points", std::nullopt, chart::MarkerStyle{}, std::nullopt});
    const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
    // Without this count, a layout that simply dropped the labels it could not place would pass
    // the overlap check.
    EXPECT_EQ(labels_in(scene, chart::layer::MARKER_LABEL).size(), fixture.points.size());
    for (const std::string& problem : label_overlaps(scene, {"point"})) ADD_FAILURE() << problem;
  }
}

TEST(ChartLayout, CoincidentMarkersShareOneLabelWithEachTextOnce) {
  Panel panel = unit_panel();
  panel.markers.push_back(marker_at({5, 5}, "17", "a.17"));
  // An offset of 0.01 is a thousandth of the axis, under one unit on a page 600 wide, so the first
  // three markers count as one spot. Markers with differing keys still share a label.
  panel.markers.push_back(marker_at({5.01, 5}, "20", "a.20"));
  panel.markers.push_back(marker_at({5, 5.01}, "17", "b.17"));
  panel.markers.push_back(marker_at({8, 2}, "21", "a.21"));
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  std::vector<std::string> texts;
  for (const drawing::Label* label : labels_in(scene, chart::layer::MARKER_LABEL)) {
    texts.push_back(label->text);
  }
  // Texts are joined in the order of their markers, and the second "17" is not repeated. The
  // marker at (8, 2) is far enough away to keep a label of its own.
  EXPECT_EQ(texts, (std::vector<std::string>{"17, 20", "21"}));
  // Only the labels are merged; each of the four markers is still drawn.
  EXPECT_EQ(shapes_in(scene, "point").size(), 4u);
}

// A label's box and the polylines of the shapes: does any segment meet it?
bool meets_any(const Box& box, const std::vector<const drawing::Shape*>& lines) {
  for (const drawing::Shape* line : lines) {
    const auto& points = std::get<drawing::Polyline>(line->geometry).points;
    // Starts at 1 because a segment joins a point to the one before it; a polyline of a single
    // point has none and meets nothing.
    for (std::size_t k = 1; k < points.size(); ++k) {
      if (drawing::segment_meets_box(points[k - 1], points[k], box)) return true;
    }
  }
  return false;
}

// A labelled marker in a dense row of unlabelled ones (a sweep's best case on its curve), and
// one of another series at the same spot: neither shares a label with anything else, and each
// label stands near its own marker, its leader (if any) starting there.
TEST(ChartLayout, LabelsGroupOnlyLabelledMarkersOfOneSeries) {
  Panel panel = unit_panel();
  // Puts 201 markers 0.05 apart, so the one for i = 180 lies at x = 9, right under "best".
  for (int i = 0; i <= 200; ++i) panel.markers.push_back(marker_at({i * 0.05, 5}, "", "row"));
  Marker best = marker_at({9, 5}, "best", "best");
  best.label_color = drawing::rgb(0x112233);
  panel.markers.push_back(best);
  Marker other = marker_at({9.02, 5}, "other", "other");
  // The two labels differ in colour as well as text, so one shared label could not show both.
  other.label_color = drawing::rgb(0xAA0000);
  panel.markers.push_back(other);
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  const auto labels = labels_in(scene, chart::layer::MARKER_LABEL);
  ASSERT_EQ(labels.size(), 2u);
  // Both labels are measured from this centre, since "other" lies only 0.02 away on the axis,
  // little more than one unit of the page.
  const drawing::Point best_center = marker_center(*shape_with_key(scene, "point", "best"));
  for (const drawing::Label* label : labels) {
    EXPECT_TRUE(label->text == "best" || label->text == "other") << label->text;
    const Box box = drawing::covered_box(*label);
    // At most one horizontal and one vertical difference is positive, and the 0.0 covers a centre
    // inside the box. For a box 20 to the right and 30 above, the gap is 30, the larger of the two
    // and not the diagonal.
    const double gap = std::max({box.left - best_center.x, best_center.x - box.right,
                                 box.top - best_center.y, best_center.y - box.bottom, 0.0});
    EXPECT_LT(gap, 80) << label->text;
  }
  // Passes when no leader was drawn; one that exists must start within 8 units of the marker, not
  // at some unlabelled marker further along the row.
  for (const drawing::Shape* leader : shapes_in(scene, chart::layer::LEADER)) {
    const drawing::Point start = std::get<drawing::Polyline>(leader->geometry).points.front();
    EXPECT_LT(std::hypot(start.x - best_center.x, start.y - best_center.y), 8) << leader->key;
  }
}

// Rules close together with a marker label crowding the first: every rule's label on the top
// edge, and no rule runs through any label.
TEST(ChartLayout, RuleLabelsStandOnTheTopEdgeAndNoRuleCrossesALabel) {
  Panel panel = unit_panel();
  // The first two rules stand 0.4 apart, too close for labels such as "pass 10" and "pass 14" to
  // sit side by side without care.
  for (const double x : {1.0, 1.4, 6.0}) {
    panel.rules.push_back({x, drawing::Stroke{drawing::rgb(0x999999), 0.8, {3, 3}},
                           "pass " + std::to_string(static_cast<int>(x * 10))});
  }
  // This long text starts out between the plot's left edge and the first rule, near the top,
  // exactly where that rule's label wants to be.
  panel.markers.push_back(marker_at({0.8, 9.6}, "start 9351.1 Btu/kWh", "start"));
  // Sits just left of the rule at 6.0, so a label placed to its right would be crossed by that
  // rule.
  panel.markers.push_back(marker_at({5.9, 5}, "kept 9289.6", "kept"));
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  const Box plot = plot_area(scene);
  const auto rule_labels = labels_in(scene, chart::layer::RULE_LABEL);
  ASSERT_EQ(rule_labels.size(), 3u);
  for (const drawing::Label* label : rule_labels) {
    // The upper quarter is allowed rather than one fixed row, so that neighbouring labels may
    // stand at different heights.
    EXPECT_LT(drawing::covered_box(*label).top - plot.top, plot.height() / 4) << label->text;
  }
  const auto rules = shapes_in(scene, chart::layer::RULE);
  for (const drawing::Label* label : plot_labels(scene)) {
    EXPECT_FALSE(meets_any(drawing::covered_box(*label), rules)) << label->text;
  }
  for (const std::string& problem : label_overlaps(scene, {"point"})) ADD_FAILURE() << problem;
}

// Two curves closer than a label is high, each labelled: each label steps beside its own curve
// rather than sit across the other.
TEST(ChartLayout, ACurveLabelStepsAsideFromACloseNeighbour) {
  Panel panel = unit_panel();
  panel.curves.push_back(curve_through({{0, 5}, {10, 5}}, "upper"));
  // Both labels ask for x = 5, and the curves are 0.15 apart on an axis of 10, under 6 units on a
  // page 400 high.
  panel.curves.back().label = chart::CurveLabel{"upper", DataPoint{5, 5}, {}};
  panel.curves.push_back(curve_through({{0, 4.85}, {10, 4.85}}, "lower"));
  panel.curves.back().label = chart::CurveLabel{"lower", DataPoint{5, 4.85}, {}};
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  const auto labels = labels_in(scene, chart::layer::CURVE_LABEL);
  ASSERT_EQ(labels.size(), 2u);
  for (const drawing::Label* label : labels) {
    const std::string other = label->key == "upper" ? "lower" : "upper";
    // A label carries the key of its curve, which is how the opposite curve is found. Only that
    // one is tested; the distance to its own curve is not.
    EXPECT_FALSE(meets_any(drawing::covered_box(*label), {shape_with_key(scene, "data", other)}))
        << label->key;
  }
}

// Data filling every corner: with the vertical range open, the layout makes room above the
// data, so that the legend covers none of them; with the range given, it keeps the range.
TEST(ChartLayout, ALegendWithNoFreeCornerGetsRoomAboveTheData) {
  Panel panel;
  panel.x_axis = {"x", chart::AxisScale::linear, 0, 10};
  // Limits are left unset here, which is what allows the layout to extend the axis above the data.
  panel.y_axis.title = "y";
  for (int i = 0; i <= 40; ++i) {
    // Rows along the bottom, middle and top, 41 markers each, leave no corner free; together they
    // are the 123 counted below.
    for (const double y : {0.0, 5.0, 10.0}) {
      panel.markers.push_back(marker_at({i * 0.25, y}, "", "m"));
    }
  }
  for (int k = 0; k < 4; ++k) {
    panel.legend.push_back(
        {"entry " + std::to_string(k), std::nullopt, chart::MarkerStyle{}, std::nullopt});
  }
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  // Making room must not push any marker out of the range, where it would be left out.
  EXPECT_EQ(shapes_in(scene, "point").size(), 123u);
  for (const std::string& problem : label_overlaps(scene, {"point"})) ADD_FAILURE() << problem;
  // Changes only this test's panel, since the first chart was built from a copy. Fixing the upper
  // limit takes away the freedom to add room.
  panel.y_axis.max = 10;
  const drawing::Scene kept = chart::layout_chart(one_panel(panel), measurer);
  const Box plot = plot_area(kept);
  // Page y grows downward, so the highest marker has the smallest y. Starting at the bottom makes
  // the final check fail if no marker is drawn.
  double highest = plot.bottom;
  for (const drawing::Shape* marker : shapes_in(kept, "point")) {
    highest = std::min(highest, marker_center(*marker).y);
  }
  // Data at y = 10 must touch the top edge, which shows that no headroom was added despite the
  // legend.
  EXPECT_NEAR(highest, plot.top, 1e-9);
}

TEST(ChartLayout, TheLegendTakesTheCornerTheDataLeaveFree) {
  Panel panel = unit_panel();
  // Data crowd the top left; the legend goes to the next corner in order, the top right.
  for (int i = 0; i < 6; ++i)
    panel.markers.push_back(marker_at({0.5 + i * 0.4, 9.5 - i * 0.3}, "", ""));
  panel.curves.push_back(curve_through({{0, 7}, {4, 10}}, "line"));
  panel.legend.push_back({"points", std::nullopt, chart::MarkerStyle{}, std::nullopt});
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(one_panel(panel), measurer);
  const Box plot = plot_area(scene);
  const auto legend = labels_in(scene, chart::layer::LEGEND);
  ASSERT_EQ(legend.size(), 1u);
  // The box's left side lies right of the middle and its bottom side above it, so the whole entry
  // is in the top right quarter.
  EXPECT_GT(legend[0]->box.left, (plot.left + plot.right) / 2);
  EXPECT_LT(legend[0]->box.bottom, (plot.top + plot.bottom) / 2);
}

TEST(ChartLayout, StackedPanelsShareTheHorizontalAxisAndOnlyTheLowestLabelsIt) {
  Chart chart = one_panel(unit_panel());
  chart.share_x = true;
  chart.panels[0].x_axis = {"top x", chart::AxisScale::linear, std::nullopt, std::nullopt};
  chart.panels[0].markers.push_back(marker_at({0, 5}, "", ""));
  // The upper data run to 37 and the lower only to 10, so panels that chose their x ranges
  // separately would not agree.
  chart.panels[0].markers.push_back(marker_at({37, 5}, "", ""));
  Panel lower = unit_panel();
  lower.x_axis = {"trial", chart::AxisScale::linear, std::nullopt, std::nullopt};
  lower.y_axis = {"pressure", chart::AxisScale::logarithmic, std::nullopt, std::nullopt};
  lower.markers.push_back(marker_at({0, 1}, "", "decade.0"));
  lower.markers.push_back(marker_at({5, 10}, "", "decade.1"));
  lower.markers.push_back(marker_at({10, 100}, "", "decade.2"));
  chart.panels.push_back(lower);
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(chart, measurer);
  const Box top = plot_area(scene, 0);
  const Box bottom = plot_area(scene, 1);
  // Exact equality: the plot areas must line up although the two vertical axes have different
  // titles and scales.
  EXPECT_EQ(top.left, bottom.left);
  EXPECT_EQ(top.right, bottom.right);
  EXPECT_LT(top.bottom, bottom.top);
  for (const drawing::Label* label : labels_in(scene, chart::layer::TICK_LABEL)) {
    // Only tick labels of the horizontal axis are tested; none may stand between the panels.
    if (label->key == "x") {
      EXPECT_GT(label->box.top, bottom.bottom);
    }
  }
  const auto titles = labels_in(scene, chart::layer::AXIS_TITLE);
  // The upper panel's "top x" must not appear as a second horizontal title.
  EXPECT_EQ(std::count_if(titles.begin(), titles.end(),
                          [](const drawing::Label* label) { return label->key == "x"; }),
            1);
  // The decades of the logarithmic axis lie evenly apart.
  const double y0 = marker_center(*shape_with_key(scene, "point", "decade.0")).y;
  const double y1 = marker_center(*shape_with_key(scene, "point", "decade.1")).y;
  const double y2 = marker_center(*shape_with_key(scene, "point", "decade.2")).y;
  EXPECT_NEAR(y0 - y1, y1 - y2, 1e-9);
  // Three markers on one spot would pass the evenness check too, so the decades must also be truly
  // apart. The difference is positive because the value 1 lies lower on the page, at a larger y.
  EXPECT_GT(y0 - y1, 1);
}

TEST(ChartLayout, NotesWrapToThePageWidth) {
  Chart chart = one_panel(unit_panel());
  std::string text(60, 'a');
  // Two words of 60 letters and a short one, 127 characters in all, are too long for one line and
  // have to fill exactly two.
  text.append(" ").append(60, 'b').append(" short");
  chart.notes.push_back(text);
  const FixedPitchMeasurer measurer;
  const drawing::Scene scene = chart::layout_chart(chart, measurer);
  const auto notes = labels_in(scene, chart::layer::NOTE);
  ASSERT_EQ(notes.size(), 2u);
  // Notes may use the page beyond the plot area, so the limit is the chart's width and not the
  // plot's right edge.
  for (const drawing::Label* note : notes) EXPECT_LE(note->box.right, chart.width);
  EXPECT_GT(notes[1]->box.top, notes[0]->box.top);
  EXPECT_GT(notes[0]->box.top, plot_area(scene).bottom);
}

TEST(ChartLayout, RefusesAChartWithoutPanelsOrALogarithmicAxisReachingZero) {
  const FixedPitchMeasurer measurer;
  EXPECT_THROW(chart::layout_chart(Chart{}, measurer), std::invalid_argument);
  Panel panel = unit_panel();
  panel.y_axis = {"p", chart::AxisScale::logarithmic, std::nullopt, std::nullopt};
  // With the range open the data set the lower limit, and 0 has no logarithm. The layout has to
  // throw rather than quietly drop the marker.
  panel.markers.push_back(marker_at({1, 0}, "", ""));
  EXPECT_THROW(chart::layout_chart(one_panel(panel), measurer), std::invalid_argument);
}

}  // namespace
}  // namespace heatbal::chart_testing
