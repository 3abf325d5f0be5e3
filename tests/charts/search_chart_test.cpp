// The search chart of a recorded optimizer run: one point per trial balance, the kept line
// ending at the final heat rate, pass rules, the heater pressures pass by pass, and a trial that
// could not be calculated marked on its own.

#include "heatbal/chart/search_chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "charts/chart_plants.hpp"
#include "charts/chart_test_support.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/document/pass_documents.hpp"
#include "if97_cycle/if97_balance.hpp"
#include "if97_cycle/if97_optimizer.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::chart_testing {
namespace {

// Collects the markers whose key starts with "trial."; rfind with position 0 matches only at the
// very start. The panel's order is kept, and callers rely on it to pair marker i with trial i of
// the record. The pointers lead into the panel, so the chart must stay alive.
std::vector<const chart::Marker*> trial_markers(const chart::Panel& panel) {
  std::vector<const chart::Marker*> trials;
  for (const chart::Marker& marker : panel.markers) {
    if (marker.key.rfind("trial.", 0) == 0) trials.push_back(&marker);
  }
  return trials;
}

TEST(SearchChart, HasOnePointPerTrialBalanceAndItsKeptLineEndsAtTheFinalHeatRate) {
  for (const PlantFields& fields :
       {sample_fields(), sample_with({{20, 450}}), heater_combination(0b0101, false)}) {
    const RecordedSearch search = recorded_search(fields);
    // Without at least one trial the loops below would have nothing to compare and would pass
    // emptily.
    ASSERT_GT(search.result.trial_balances, 0);
    EXPECT_EQ(search.record.trials.size(), std::size_t(search.result.trial_balances));
    EXPECT_EQ(search.record.passes.size(), std::size_t(search.result.passes));
    const chart::Chart chart = chart::search_chart(search.record, "hb.scr");
    ASSERT_EQ(chart.panels.size(), 2u);
    const chart::Panel& rates = chart.panels[0];
    const auto trials = trial_markers(rates);
    EXPECT_EQ(trials.size(), std::size_t(search.result.trial_balances));
    for (std::size_t i = 0; i < trials.size(); ++i) {
      // Trials are numbered from 1 along the x axis, so the marker at index 0 stands at x = 1.
      EXPECT_EQ(trials[i]->at.x, double(i + 1));
      // The record holds floats and the chart doubles. Narrowing back to float undoes the
      // widening, which makes exact equality a fair test. Dereferencing the heat rate assumes that
      // each trial of these plants could be calculated.
      EXPECT_EQ(float(trials[i]->at.y), *search.record.trials[i].heat_rate);
    }
    // The kept line has to be the panel's first curve; the key check guards that before its points
    // are read.
    const chart::Curve& kept = rates.curves.front();
    ASSERT_EQ(kept.key, "kept");
    EXPECT_EQ(float(kept.points.front().y), search.record.start_heat_rate);
    EXPECT_EQ(float(kept.points.back().y), search.result.final_balance.gross_heat_rate);
    const auto kept_trials = std::count_if(search.record.trials.begin(), search.record.trials.end(),
                                           [](const chart::SearchTrial& t) { return t.improved; });
    // One point for the start plus one per improving trial: three improvements give four points.
    EXPECT_EQ(kept.points.size(), std::size_t(kept_trials) + 1);
    // A rule at the start of every pass; the pressures at the start and at each pass's end.
    EXPECT_EQ(rates.rules.size(), search.record.passes.size());
    const chart::Panel& pressures = chart.panels[1];
    for (const chart::Curve& heater : pressures.curves) {
      EXPECT_EQ(heater.points.size(), search.record.passes.size() + 1) << heater.key;
      // The heater number is the last character of the curve's key, so '3' gives 3. This reads one
      // digit only, and the number indexes state_pressure directly.
      const int k = heater.key.back() - '0';
      EXPECT_EQ(float(heater.points.back().y), search.result.final_balance.state_pressure[k]);
    }
  }
}

// The recorder is built from the plant's document before the optimizer runs, so that it holds the
// starting state. PassDocuments keeps its address and hands it each trial in document form, so the
// recorder must outlive the search.
TEST(SearchChart, AnIf97SearchIsRecordedTrialByTrialAsTheFitsOneIs) {
  If97Balance plant = run_heat_balance_if97(sample_fields());
  chart::SearchRecorder recorder(document::document_of(plant));
  document::PassDocuments<If97Balance> passes({&recorder});
  const If97OptimizerResult result = optimize_extraction_pressures(plant, &passes);
  const chart::SearchRecord& record = recorder.record();
  ASSERT_GT(result.trial_balances, 0);
  EXPECT_EQ(record.trials.size(), std::size_t(result.trial_balances));
  EXPECT_EQ(record.passes.size(), std::size_t(result.passes));
  const chart::Chart chart = chart::search_chart(record, "hb.scr");
  EXPECT_EQ(trial_markers(chart.panels[0]).size(), std::size_t(result.trial_balances));
  const chart::Curve& kept = chart.panels[0].curves.front();
  // Both sides are narrowed, so the comparison is made at the float precision of the record.
  EXPECT_EQ(float(kept.points.back().y), float(result.final_balance.gross_heat_rate));
}

// Uses a record written by hand, so the failed trial doesn't depend on finding a plant whose
// search produces one.
TEST(SearchChart, ATrialThatCouldNotBeCalculatedIsACrossOnTheTopEdge) {
  chart::SearchRecord record;
  record.start_heat_rate = 9351;
  record.start_pressure = {0, 380, 0, 0, 0};
  // The pressure goes up by a tenth each time: 380 to 418, then 418 to 459.8, where no heat rate
  // results. The last trial's 9346 is above the 9345.5 already reached, so it isn't an
  // improvement.
  record.trials = {
      {1, 1, 418, 9345.5f, true}, {1, 1, 459.8f, std::nullopt, false}, {1, 1, 418, 9346, false}};
  record.passes = {{1, 3, 9345.5f, {0, 418, 0, 0, 0}}};
  const chart::Chart chart = chart::search_chart(record, "hb.scr");
  const auto trials = trial_markers(chart.panels[0]);
  ASSERT_EQ(trials.size(), 3u);
  // With no heat rate there is no height to plot, so the marker is pinned to the edge.
  EXPECT_TRUE(trials[1]->on_top_edge);
  EXPECT_EQ(trials[1]->style.shape, chart::MarkerShape::cross);
  EXPECT_FALSE(trials[0]->on_top_edge);
  const auto& legend = chart.panels[0].legend;
  EXPECT_TRUE(std::any_of(legend.begin(), legend.end(), [](const auto& entry) {
    return entry.text == "could not be calculated";
  }));
  // Just the start at 9351 and the one improvement at 9345.5; neither the failed trial nor the
  // rejected one adds a point.
  EXPECT_EQ(chart.panels[0].curves.front().points.size(), 2u);
}

TEST(SearchChart, LabelsMeetNoOtherLabelNoPointAndStayInThePlotAreas) {
  const render::PangoTextMeasurer measurer;
  for (const PlantFields& fields :
       {sample_fields(), sample_with({{20, 450}}), sample_with({{19, 0}}),
        sample_with({{11, 612}, {13, 273.8f}, {15, 55}, {17, 10.9f}})}) {
    // The search runs once per plant and its record is drawn in both unit systems, whose label
    // texts differ in length.
    const RecordedSearch search = recorded_search(fields);
    for (const chart::ChartUnits units : {chart::ChartUnits::us, chart::ChartUnits::si}) {
      const drawing::Scene scene =
          chart::layout_chart(chart::search_chart(search.record, "hb.scr", units), measurer);
      for (const std::string& problem : label_overlaps(scene, {"search.trial", "search.heater"})) {
        ADD_FAILURE() << problem;
      }
      // Every pass label at the top of the heat rate panel, and no pass rule through a label.
      const drawing::Box rates = plot_area(scene, 0);
      const auto pass_labels = labels_in(scene, chart::layer::RULE_LABEL);
      EXPECT_EQ(pass_labels.size(), search.record.passes.size());
      for (const drawing::Label* label : pass_labels) {
        // Page coordinates grow downwards, so this is the distance of the label's top below the
        // panel's top edge.
        EXPECT_LT(drawing::covered_box(*label).top - rates.top, 30) << label->text;
      }
      // Each rule is tested as the straight segment between its first and last point, against the
      // plot labels of the whole scene and not just those of its own panel.
      for (const drawing::Shape* rule : shapes_in(scene, chart::layer::RULE)) {
        const auto& ends = std::get<drawing::Polyline>(rule->geometry).points;
        for (const drawing::Label* label : plot_labels(scene)) {
          EXPECT_FALSE(
              drawing::segment_meets_box(ends.front(), ends.back(), drawing::covered_box(*label)))
              << label->text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace heatbal::chart_testing
