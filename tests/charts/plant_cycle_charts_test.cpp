// The T-s and h-s charts of plant files: every state of the balance marked where the balance
// puts it, the lines of the cycle through them (pumps, heaters, boiler, throttle, each turbine
// line, reheat, condenser), isobars at the plant's pressures, and no label over another.

#include "heatbal/chart/plant_cycle_charts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "charts/chart_test_support.hpp"
#include "heatbal/calculation_context.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "render/pango_text_measurer.hpp"

namespace heatbal::chart_testing {
namespace {

using chart::ChartUnits;

// One row of the table that most tests here loop over. The name serves only traces and failure
// messages, and the two label lists are read only by the marker test; the other tests use just the
// file and its settings.
struct PlantCase {
  std::string name;
  std::string file;                              // under examples/
  std::vector<plant_file::KeySetting> settings;  // over the file's values
  std::vector<std::string> labels;               // T-s markers that must be there
  std::vector<std::string> absent;               // and must not
};

// Joins the two parts into the text form the parser takes, such as heater.3.in_service=false. The
// parsed result is dereferenced at once, so key and value must form a setting that parses.
plant_file::KeySetting setting(const std::string& key, const std::string& value) {
  return *plant_file::parse_key_setting(key + "=" + value);
}

// Builds the path from the source directory, so the result doesn't depend on where the test is
// started. Each call makes its own calculation context. The balance comes back by value, and
// callers keep it in a named variable because the chart input takes its address.
plant::PlantBalance balance_of(const PlantCase& plant_case) {
  const plant_file::PlantFile file = plant_file::read_plant_file(
      std::string(HEATBAL_SOURCE_DIR) + "/examples/" + plant_case.file, plant_case.settings);
  CalculationContext context;
  return plant::calculate_plant(file.plant, context);
}

// The seven-heater plant as its file has it must stay first: the line and isobar tests take
// front() and expect its labels and pressures. A heater fed from the cold reheat shares one marker
// with it, so "E2 CRH" is required there while a bare "CRH" must be absent.
std::vector<PlantCase> plant_cases() {
  return {
      {"seven heaters",
       "seven-heaters.toml",
       {},
       {"MS", "TI", "E1", "E2 CRH", "HRH", "E3", "E4", "E5",  "E6", "E7",
        "EX", "C",  "CP", "FP",     "F1",  "F2", "F3", "F4",  "F5", "F6",
        "M6", "F7", "D1", "D2",     "D3",  "D5", "D6", "DP6", "D7"},
       {"CRH"}},
      {"seven heaters, heater 3 out of service",
       "seven-heaters.toml",
       {setting("heater.3.in_service", "false")},
       {"MS", "E2 CRH", "HRH", "E4", "F2", "F4"},
       {"E3"}},
      {"ideal reheat (SI)",
       "ideal-reheat-regenerative.toml",
       {},
       {"MS", "TI", "E1 CRH", "HRH", "E2", "EX", "C", "CP", "FP", "F1", "F2", "D1"},
       {}},
  };
}

// Compares whole labels, so "E2" does not find "E2 CRH". Only the first panel is searched. The
// pointer leads into the chart, which must outlive it; nullptr is a normal answer that the tests
// use to prove a label absent.
const chart::Marker* marker_labelled(const chart::Chart& chart, const std::string& label) {
  for (const chart::Marker& marker : chart.panels.front().markers) {
    if (marker.label == label) return &marker;
  }
  return nullptr;
}

// Works like marker_labelled, but on the curve's key, which stays apart from any text shown on the
// chart.
const chart::Curve* curve_with_key(const chart::Chart& chart, const std::string& key) {
  for (const chart::Curve& curve : chart.panels.front().curves) {
    if (curve.key == key) return &curve;
  }
  return nullptr;
}

TEST(PlantCycleCharts, MarkEveryStateOfTheBalanceAndNoneOfAnAbsentHeater) {
  for (const PlantCase& plant_case : plant_cases()) {
    SCOPED_TRACE(plant_case.name);
    const plant::PlantBalance balance = balance_of(plant_case);
    const chart::Chart ts = chart::plant_temperature_entropy_chart({&balance, "p.toml"});
    for (const std::string& label : plant_case.labels) {
      EXPECT_NE(marker_labelled(ts, label), nullptr) << label;
    }
    for (const std::string& label : plant_case.absent) {
      EXPECT_EQ(marker_labelled(ts, label), nullptr) << label;
    }
  }
}

// In the plant's own units the markers stand at the balance's entropy and temperature
// (enthalpy on the h-s chart) of their stream.
TEST(PlantCycleCharts, StatesStandWhereTheBalanceHasThem) {
  // These streams must exist by exactly these names in each plant case, since the loop below stops
  // the test at the first one it can't find.
  const struct {
    std::string label;
    std::string stream;
  } expected[] = {{"MS", "main steam"},
                  {"HRH", "hot reheat"},
                  {"EX", "exhaust"},
                  {"C", "condensate"},
                  {"FP", "feedwater leaving the feed pump"}};
  for (const PlantCase& plant_case : plant_cases()) {
    SCOPED_TRACE(plant_case.name);
    const plant::PlantBalance balance = balance_of(plant_case);
    // Drawing in the balance's own units lets marker and stream be compared directly, with no
    // conversion in between to add error.
    const ChartUnits units =
        balance.units == plant::UnitSystem::si ? ChartUnits::si : ChartUnits::us;
    const chart::Chart ts = chart::plant_temperature_entropy_chart({&balance, "p.toml", units});
    const chart::Chart hs = chart::plant_enthalpy_entropy_chart({&balance, "p.toml", units});
    for (const auto& [label, name] : expected) {
      const plant::Stream* stream = balance.find_stream(name);
      ASSERT_NE(stream, nullptr) << name;
      const chart::Marker* on_ts = marker_labelled(ts, label);
      ASSERT_NE(on_ts, nullptr) << label;
      EXPECT_NEAR(on_ts->at.x, stream->entropy, 1e-9 * std::abs(stream->entropy)) << label;
      // The tolerance is relative, and the added 1e-12 keeps it above zero should a temperature be
      // 0, where the relative part vanishes.
      EXPECT_NEAR(on_ts->at.y, stream->temperature, 1e-9 * std::abs(stream->temperature) + 1e-12)
          << label;
      const chart::Marker* on_hs = marker_labelled(hs, label);
      // The h-s chart carries no marker for these two liquid states, so absence is the expected
      // result, and the continue keeps the null pointer away from the enthalpy check below.
      if (label == "C" || label == "FP") {
        EXPECT_EQ(on_hs, nullptr) << label << " belongs to the water side";
        continue;
      }
      ASSERT_NE(on_hs, nullptr) << label;
      EXPECT_NEAR(on_hs->at.y, stream->enthalpy, 1e-9 * std::abs(stream->enthalpy)) << label;
    }
  }
}

TEST(PlantCycleCharts, LinesJoinTheStatesInTheOrderOfTheCycle) {
  const plant::PlantBalance balance = balance_of(plant_cases().front());
  const chart::Chart ts = chart::plant_temperature_entropy_chart({&balance, "p.toml"});
  // Returns the first and last point of a curve. A missing key throws with the key in the message,
  // so the test fails with a readable reason instead of following a null pointer.
  const auto ends = [&](const std::string& key) {
    const chart::Curve* curve = curve_with_key(ts, key);
    if (curve == nullptr) throw std::out_of_range("no curve " + key);
    return std::pair{curve->points.front(), curve->points.back()};
  };
  // Follows the pointer unchecked, so use it only with labels that the marker test already
  // requires for this same plant.
  const auto at = [&](const std::string& label) { return marker_labelled(ts, label)->at; };
  // Each line begins at the state where the one before it ends: MS, TI, E2 CRH, HRH, EX, C, F1 and
  // back to MS. Together the seven lines close the cycle.
  const std::pair<std::string, std::pair<std::string, std::string>> lines[] = {
      {"plant.throttle", {"MS", "TI"}},    {"plant.expansion.HP", {"TI", "E2 CRH"}},
      {"plant.reheat", {"E2 CRH", "HRH"}}, {"plant.expansion.IP-LP", {"HRH", "EX"}},
      {"plant.condenser", {"EX", "C"}},    {"plant.feedwater", {"C", "F1"}},
      {"plant.boiler", {"F1", "MS"}},
  };
  for (const auto& [key, from_to] : lines) {
    const auto [first, last] = ends(key);
    // The comparison is exact on purpose: a line has to end on the very coordinates of its marker,
    // not merely close to them.
    EXPECT_EQ(first, at(from_to.first)) << key;
    EXPECT_EQ(last, at(from_to.second)) << key;
  }
  // The feedwater rises in temperature all the way: pumps and heaters, never back down.
  const chart::Curve& feedwater = *curve_with_key(ts, "plant.feedwater");
  // Starts at the second point because each is compared with the one before it. Equal temperatures
  // pass, and the 1e-9 absorbs rounding.
  for (std::size_t i = 1; i < feedwater.points.size(); ++i) {
    EXPECT_GE(feedwater.points[i].y, feedwater.points[i - 1].y - 1e-9) << "point " << i;
  }
}

// A plain regenerative plant: no reheat, no pumps (the liquid saturated at its temperature).
constexpr const char* NO_REHEAT_PLANT = R"(
units = "si"
[boiler]
pressure = 100.0
temperature = 500.0
flow = 1.0
[turbine]
efficiency = 0.85
[condenser]
pressure = 0.1
[[heater]]
pressure = 10.0
ttd = 2.0
[[heater]]
pressure = 1.0
ttd = 2.0
)";

// The plant is parsed from the text above, so no example file is involved. With no reheat to split
// the expansion, one curve keyed "turbine" runs from TI to EX in place of the HP and IP-LP pair.
TEST(PlantCycleCharts, WithoutReheatOneTurbineLineAndNoReheatLabels) {
  const plant_file::PlantFile file = plant_file::parse_plant_file(NO_REHEAT_PLANT, "plain.toml");
  CalculationContext context;
  const plant::PlantBalance balance = plant::calculate_plant(file.plant, context);
  const chart::Chart ts =
      chart::plant_temperature_entropy_chart({&balance, "plain.toml", ChartUnits::si});
  const chart::Curve* turbine = curve_with_key(ts, "plant.expansion.turbine");
  ASSERT_NE(turbine, nullptr);
  EXPECT_EQ(turbine->points.front(), marker_labelled(ts, "TI")->at);
  EXPECT_EQ(turbine->points.back(), marker_labelled(ts, "EX")->at);
  EXPECT_EQ(curve_with_key(ts, "plant.reheat"), nullptr);
  EXPECT_EQ(curve_with_key(ts, "isobar.hot-reheat"), nullptr);
  for (const char* label : {"HRH", "CRH", "E1 CRH", "CP", "FP"}) {
    EXPECT_EQ(marker_labelled(ts, label), nullptr) << label;
  }
  for (const char* label : {"E1", "E2", "F1", "F2", "D1", "D2", "C"}) {
    EXPECT_NE(marker_labelled(ts, label), nullptr) << label;
  }
  // Without pumps no isobar stands at a liquid's pressure: main steam, two extractions, exhaust.
  int isobars = 0;
  for (const chart::Curve& curve : ts.panels.front().curves)
    isobars += curve.layer == "steam.isobar";
  // The four match the pressures set in the text: 100, 10, 1 and 0.1.
  EXPECT_EQ(isobars, 4);
}

TEST(PlantCycleCharts, IsobarsAtThePlantsPressuresEachOnce) {
  const plant::PlantBalance balance = balance_of(plant_cases().front());
  const chart::Chart ts = chart::plant_temperature_entropy_chart({&balance, "p.toml"});
  std::vector<std::string> texts;
  for (const chart::Curve& curve : ts.panels.front().curves) {
    if (curve.layer != "steam.isobar") continue;
    // Has to stop the test here, because the lines below dereference the label.
    ASSERT_TRUE(curve.label.has_value());
    // Compares with the labels collected so far, so two isobars count as duplicates when their
    // printed texts agree, even if the pressures differ beyond the digits shown.
    for (const std::string& text : texts) EXPECT_NE(text, curve.label->text);
    texts.push_back(curve.label->text);
  }
  // These must be present, but further isobars are allowed; the count is not checked.
  for (const char* text :
       {"2500 psia", "541 psia", "945 psia", "7.35 psia", "0.982 psia", "2900 psia", "180 psia"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  }
}

TEST(PlantCycleCharts, NoLabelOverlapsAnotherOrAMarkerOrLeavesThePlotArea) {
  const render::PangoTextMeasurer measurer;
  for (const PlantCase& plant_case : plant_cases()) {
    // Calculated once per plant, since the units chosen below change only the chart. Three plants,
    // two unit systems and two chart kinds give twelve layouts.
    const plant::PlantBalance balance = balance_of(plant_case);
    for (const ChartUnits units : {ChartUnits::us, ChartUnits::si}) {
      const chart::PlantChartInput input{&balance, "plant.toml", units};
      const std::pair<std::string, chart::Chart> charts[] = {
          {"T-s", chart::plant_temperature_entropy_chart(input)},
          {"h-s", chart::plant_enthalpy_entropy_chart(input)}};
      for (const auto& [kind, chart] : charts) {
        const drawing::Scene scene = chart::layout_chart(chart, measurer);
        // Each problem becomes its own non-fatal failure naming plant, units and chart kind, so
        // one run lists every collision.
        for (const std::string& problem : label_overlaps(scene, {"state"})) {
          ADD_FAILURE() << plant_case.name << (units == ChartUnits::si ? " si " : " us ") << kind
                        << ": " << problem;
        }
      }
    }
  }
}

TEST(PlantCycleCharts, WithoutABalanceIsAnInvalidArgument) {
  EXPECT_THROW(chart::plant_temperature_entropy_chart({}), std::invalid_argument);
  EXPECT_THROW(chart::plant_enthalpy_entropy_chart({}), std::invalid_argument);
}

}  // namespace
}  // namespace heatbal::chart_testing
