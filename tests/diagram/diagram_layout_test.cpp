// The heat balance diagram's layout on a table of plants: every state the balance defines is on
// the drawing with its number and rounded values, nothing else is, and no label collides with
// another label, a piece of equipment, a pipe, an arrowhead or the page's edge.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "diagram/diagram_footer.hpp"
#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_plants.hpp"
#include "diagram/display_values.hpp"
#include "diagram/heat_balance_diagram.hpp"
#include "drawing/scene_geometry.hpp"
#include "render/file_writer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::diagram {
namespace {

using diagram_testing::balanced_input;
using diagram_testing::heater_combination;
using diagram_testing::optimized_input;
using diagram_testing::sample_fields;
using diagram_testing::sample_with;
using drawing::Box;
using drawing::Label;
using drawing::Point;
using drawing::Scene;
using drawing::Shape;

struct LayoutCase {
  std::string name;
  DiagramInput input;
  Units units = Units::us;
  // A sheet to lay it out for: larger text, so that none prints under 7 pt.
  std::optional<drawing::PaperSize> paper = std::nullopt;
};

void PrintTo(const LayoutCase& layout_case, std::ostream* os) {
  *os << layout_case.name;
}

// Every present value of the input replaced by `value` (quality by `quality`): the longest
// numbers a label may have to hold.
DiagramInput with_every_value(DiagramInput input, double value, double quality) {
  for (StateValues& state : input.state) {
    for (auto member : {&StateValues::pressure, &StateValues::temperature, &StateValues::enthalpy,
                        &StateValues::flow, &StateValues::section_power}) {
      if (state.*member) state.*member = value;
    }
    if (state.quality) state.quality = quality;
  }
  for (auto* scalar : {&input.generator_output, &input.gross_heat_rate, &input.boiler_heat_input,
                       &input.reheat_heat_input, &input.hot_reheat_pressure,
                       &input.hot_reheat_temperature, &input.hot_reheat_enthalpy}) {
    if (*scalar) *scalar = value;
  }
  return input;
}

// The input with the form's title, a date, the program's version and an optimizer's stamp.
DiagramInput stamped(DiagramInput input) {
  input.notes = {"SAMPLE PLANT  -  REHEAT UNIT WITH FOUR FEEDWATER HEATERS", "2026-12-26", "1.0.0",
                 OptimizedStamp{9351.13, *input.gross_heat_rate, 74876.4, *input.generator_output}};
  return input;
}

std::vector<LayoutCase> layout_cases() {
  std::vector<LayoutCase> cases = {
      {"sample", balanced_input(sample_fields()), Units::us},
      {"sample_si", balanced_input(sample_fields()), Units::si},
      {"optimized_pressures",
       balanced_input(sample_with({{11, 612}, {13, 273.8f}, {15, 55}, {17, 10.9f}})), Units::us},
      {"after_the_optimizer", optimized_input(sample_fields()), Units::us},
      {"after_the_optimizer_si", optimized_input(sample_fields()), Units::si},
      // With the title block's notes and the optimizer's stamp.
      {"stamped", stamped(optimized_input(sample_fields())), Units::us},
      {"stamped_si", stamped(optimized_input(sample_fields())), Units::si},
      // On the larger sheets, with text grown to print at 7 pt.
      {"stamped_a3", stamped(optimized_input(sample_fields())), Units::us, drawing::PaperSize::a3},
      {"sample_si_a3", balanced_input(sample_fields()), Units::si, drawing::PaperSize::a3},
      {"stamped_tabloid", stamped(optimized_input(sample_fields())), Units::us,
       drawing::PaperSize::tabloid},
      {"no_open_heater_tabloid", balanced_input(sample_with({{15, 0}})), Units::us,
       drawing::PaperSize::tabloid},
      {"no_reheat_a3", balanced_input(heater_combination(0b1111, false)), Units::us,
       drawing::PaperSize::a3},
      {"heaters_1_and_4_absent_tabloid", balanced_input(heater_combination(0b0110, true)),
       Units::si, drawing::PaperSize::tabloid},
      {"heaters_none_a3", balanced_input(heater_combination(0, false)), Units::us,
       drawing::PaperSize::a3},
      // On letter and A4 the values stand in a table, the drawing keeping the tags.
      {"sample_letter", balanced_input(sample_fields()), Units::us, drawing::PaperSize::letter},
      {"sample_si_a4", balanced_input(sample_fields()), Units::si, drawing::PaperSize::a4},
      {"stamped_letter", stamped(optimized_input(sample_fields())), Units::us,
       drawing::PaperSize::letter},
      {"stamped_si_a4", stamped(optimized_input(sample_fields())), Units::si,
       drawing::PaperSize::a4},
      {"no_reheat_a4", balanced_input(heater_combination(0b1111, false)), Units::us,
       drawing::PaperSize::a4},
      {"no_open_heater_letter", balanced_input(sample_with({{15, 0}})), Units::si,
       drawing::PaperSize::letter},
      {"heaters_1_and_4_absent_letter", balanced_input(heater_combination(0b0110, true)), Units::us,
       drawing::PaperSize::letter},
      {"heaters_none_a4", balanced_input(heater_combination(0, false)), Units::us,
       drawing::PaperSize::a4},
      {"leakoff_of_an_absent_heater_a4",
       balanced_input(sample_with({{11, 0}, {14, 0}, {16, 0}, {18, 0}})), Units::us,
       drawing::PaperSize::a4},
      // The far ends of the fields: a large plant with the most blowdown and leak-off the
      // plausibility rules allow, and a small one.
      {"large_plant",
       balanced_input(sample_with({{1, 1100},
                                   {2, 3500},
                                   {3, 9.99e7f},
                                   {4, 0.1f},
                                   {5, 875},
                                   {12, .05f},
                                   {14, .05f},
                                   {16, .05f},
                                   {18, .05f}})),
       Units::us},
      {"small_plant",
       balanced_input(sample_with({{1, 600},
                                   {2, 200},
                                   {3, 1000},
                                   {5, 0},
                                   {9, 5},
                                   {11, 150},
                                   {13, 100},
                                   {15, 30},
                                   {17, 5}})),
       Units::si},
      {"huge_flow", balanced_input(sample_with({{3, 1e8f}})), Units::us},
      {"huge_flow_si", balanced_input(sample_with({{3, 1e8f}})), Units::si},
      {"tiny_flow", balanced_input(sample_with({{3, 1}})), Units::us},
      {"tiny_condenser_pressure", balanced_input(sample_with({{9, 0.2f}})), Units::us},
      {"no_leakoff", balanced_input(sample_with({{12, 0}, {14, 0}, {16, 0}, {18, 0}})), Units::us},
      // Heater 1 is absent; only it had leak-off steam, which no heater takes.
      {"leakoff_of_an_absent_heater",
       balanced_input(sample_with({{11, 0}, {14, 0}, {16, 0}, {18, 0}})), Units::us},
      {"long_name", balanced_input(sample_fields(), "plants/a rather long screen file name.scr"),
       Units::us},
      {"nine_digit_values", with_every_value(balanced_input(sample_fields()), -987654321, -0.123),
       Units::us},
      // On letter their table leaves the drawing small: the heaters' values and the section
      // powers with no room by the casings go to tables, names too wide for their shapes
      // stand beside them.
      {"nine_digit_values_letter",
       with_every_value(balanced_input(sample_fields()), -987654321, -0.123), Units::us,
       drawing::PaperSize::letter},
      {"exponent_values", with_every_value(balanced_input(sample_fields()), -1.23456e15, 1),
       Units::si},
  };
  // Every set of heaters that calculates, with and without reheat (reheat needs heater 2).
  for (unsigned heaters = 0; heaters < 16; ++heaters) {
    for (const bool reheat : {false, true}) {
      if (reheat && (heaters & 0b0010) == 0) continue;
      std::string name = "heaters";
      for (int k = 1; k <= 4; ++k) {
        if (heaters & (1u << (k - 1))) name.append("_").append(std::to_string(k));
      }
      if (heaters == 0) name += "_none";
      name += reheat ? "_reheat" : "_no_reheat";
      cases.push_back({name, balanced_input(heater_combination(heaters, reheat)), Units::us});
    }
  }
  return cases;
}

const render::PangoTextMeasurer& measurer() {
  static const render::PangoTextMeasurer shared;
  return shared;
}

class DiagramLayout : public ::testing::TestWithParam<LayoutCase> {
 protected:
  void SetUp() override {
    scene_ = GetParam().paper
                 ? layout_heat_balance_diagram(GetParam().input, {GetParam().units}, measurer(),
                                               *GetParam().paper)
                 : layout_heat_balance_diagram(GetParam().input, {GetParam().units}, measurer());
    for (const Label& label : scene_.labels) {
      if (!label.key.empty()) labels_by_key_.emplace(label.key, &label);
    }
    // HEATBAL_DIAGRAM_RENDERINGS=DIR writes each sheet into DIR, to look at.
    const char* folder = std::getenv("HEATBAL_DIAGRAM_RENDERINGS");
    if (folder != nullptr && GetParam().paper) {
      render::write_file_atomically(
          (std::filesystem::path(folder) / (GetParam().name + ".png")).string(),
          render::render_png(scene_));
    }
  }

  const Label* label(const std::string& key) const {
    const auto found = labels_by_key_.find(key);
    return found == labels_by_key_.end() ? nullptr : found->second;
  }

  const DiagramInput& input() const { return GetParam().input; }
  Units units() const { return GetParam().units; }

  Scene scene_;
  std::multimap<std::string, const Label*> labels_by_key_;
};

INSTANTIATE_TEST_SUITE_P(Plants, DiagramLayout, ::testing::ValuesIn(layout_cases()),
                         [](const auto& test_info) { return test_info.param.name; });

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The tags of the states the input defines, with the values each block must show: states 5
// and 25 give the condenser pressure (inHg or kPa), the cold reheat or the crossover carries
// the steam of the first line's last point.
std::map<std::string, std::vector<std::pair<Quantity, double>>> expected_blocks(
    const DiagramInput& input) {
  std::map<std::string, std::vector<std::pair<Quantity, double>>> blocks;
  const auto block_of = [](const StateValues& values, std::optional<double> flow, bool condenser) {
    std::vector<std::pair<Quantity, double>> block;
    if (flow) block.push_back({Quantity::flow, *flow});
    if (values.pressure) {
      block.push_back(
          {condenser ? Quantity::condenser_pressure : Quantity::pressure, *values.pressure});
    }
    if (values.temperature) block.push_back({Quantity::temperature, *values.temperature});
    if (values.enthalpy) block.push_back({Quantity::enthalpy, *values.enthalpy});
    if (values.quality) block.push_back({Quantity::quality, *values.quality});
    return block;
  };
  for (int state = 1; state <= LAST_STATE; ++state) {
    const StateValues& values = input.state[state];
    auto block = block_of(values, values.flow, state == 5 || state == 25);
    if (!block.empty() || values.section_power) blocks[std::to_string(state)] = block;
  }
  StateValues first_line_exit = input.state[20];
  for (const int point : {21, 22}) {
    if (input.state[point].pressure) first_line_exit = input.state[point];
  }
  first_line_exit.quality.reset();
  if (input.reheat) {
    blocks["HRH"] = {{Quantity::flow, *input.second_line_flow},
                     {Quantity::pressure, *input.hot_reheat_pressure},
                     {Quantity::temperature, *input.hot_reheat_temperature},
                     {Quantity::enthalpy, *input.hot_reheat_enthalpy}};
    blocks["CRH"] = block_of(first_line_exit, input.second_line_flow, false);
  } else {
    blocks["XO"] = block_of(first_line_exit, input.second_line_flow, false);
  }
  return blocks;
}

TEST_P(DiagramLayout, EveryDefinedStateShowsItsNumberAndRoundedValues) {
  const auto blocks = expected_blocks(input());
  for (const auto& [tag, values] : blocks) {
    const Label* tag_label = label(tag);
    ASSERT_NE(tag_label, nullptr) << "state " << tag;
    EXPECT_EQ(tag_label->text, tag);
    EXPECT_EQ(tag_label->layer, layer::STATE_TAG);
    for (const auto& [quantity, value] : values) {
      const std::string key = keys::value(tag, quantity);
      ASSERT_EQ(labels_by_key_.count(key), 1u) << key;
      std::string shown = display_text(quantity, value, units());
      if (quantity == Quantity::condenser_pressure) {
        shown.append(" ").append(unit_name(quantity, units()));
      }
      EXPECT_EQ(label(key)->text, shown) << key;
      if (label(key)->layer == layer::TABLE_VALUE) {
        // In the state table: under the head of its column, which names the quantity.
        const Label* head = nullptr;
        for (const auto& [head_key, candidate] : labels_by_key_) {
          if (head_key == keys::table_heading(keys::STATE_TABLE, keys::quantity_word(quantity)) &&
              std::abs(candidate->box.right - label(key)->box.right) < 1e-6) {
            head = candidate;
          }
        }
        ASSERT_NE(head, nullptr) << key;
        EXPECT_EQ(head->text, quantity_symbol(quantity)) << key;
        EXPECT_LT(head->box.bottom, label(key)->box.top) << key;
        continue;
      }
      ASSERT_NE(label(key + ".symbol"), nullptr) << key;
      EXPECT_EQ(label(key + ".symbol")->text, quantity_symbol(quantity)) << key;
    }
    // Nothing else is in the block: a missing value is left out, never shown as 0.
    std::size_t shown = 0;
    for (const Label& other : scene_.labels) {
      if ((other.layer == layer::STATE_VALUE || other.layer == layer::TABLE_VALUE) &&
          starts_with(other.key, tag + ".")) {
        ++shown;
      }
    }
    EXPECT_EQ(shown, values.size()) << "state " << tag;
  }
}

TEST_P(DiagramLayout, StatesTheBalanceLacksAreNotDrawn) {
  const auto blocks = expected_blocks(input());
  for (const Label& shown : scene_.labels) {
    // The flows a small sheet tags for its table (leak-off, flash steam, blowdown liquid) are
    // keyed by their flow's name.
    const bool tagged_flow = starts_with(shown.key, "leakoff.") || shown.key == keys::FLASH_STEAM ||
                             shown.key == keys::BLOWDOWN_LIQUID;
    if (shown.layer == layer::STATE_TAG && !tagged_flow) {
      EXPECT_TRUE(blocks.contains(shown.key)) << "state " << shown.text << " drawn";
    }
  }
  for (int k = 1; k <= HEATERS; ++k) {
    if (input().heater_present[k]) continue;
    EXPECT_EQ(label(std::to_string(k)), nullptr) << "heater " << k;
    EXPECT_EQ(label(std::to_string(20 + k)), nullptr) << "extraction " << k;
    EXPECT_EQ(label(keys::section_power(20 + k)), nullptr) << "section " << k;
    for (const Shape& shape : scene_.shapes) {
      EXPECT_NE(shape.key, "heater." + std::to_string(k));
      EXPECT_NE(shape.key, "extraction." + std::to_string(k));
    }
  }
  if (!input().reheat) {
    EXPECT_EQ(label("HRH"), nullptr);
    for (const Shape& shape : scene_.shapes) {
      EXPECT_NE(shape.key, "reheater");
      EXPECT_NE(shape.key, "hot_reheat");
      EXPECT_NE(shape.key, "cold_reheat");
    }
  }
}

TEST_P(DiagramLayout, TheLeakoffLineGoesToTheHeatersThatTakeItOrSaysItLeavesTheCycle) {
  const Shape* header = nullptr;
  for (const Shape& shape : scene_.shapes) {
    if (shape.key == "leakoff" && shape.layer == layer::STEAM_PIPE) header = &shape;
  }
  if (!input().state[18].defined()) {
    EXPECT_EQ(header, nullptr) << "a leak-off line without leak-off steam";
    EXPECT_EQ(label("leakoff_outlet"), nullptr);
    return;
  }
  ASSERT_NE(header, nullptr);
  const auto& line = std::get<drawing::Polyline>(header->geometry);
  EXPECT_EQ(line.arrows, drawing::ArrowEnds::end);
  bool any_heater = false;
  for (int k = 1; k <= HEATERS; ++k) {
    any_heater = any_heater || input().leakoff_flow[k];
    // Each branch to a heater carries that heater's leak-off.
    if (input().leakoff_flow[k]) {
      const Label* branch = label(keys::value(keys::leakoff_branch(k), Quantity::flow));
      ASSERT_NE(branch, nullptr) << "leak-off to heater " << k;
      EXPECT_EQ(branch->text, display_text(Quantity::flow, *input().leakoff_flow[k], units()));
    }
  }
  // What no heater takes leaves the cycle, and says so; beside a header to heaters, with its
  // flow.
  const bool leaves = !any_heater || input().leakoff_leaving_cycle.has_value();
  EXPECT_EQ(label("leakoff_outlet") != nullptr, leaves);
  if (any_heater && leaves) {
    const Label* outlet = label(keys::value(keys::LEAKOFF_OUTLET, Quantity::flow));
    ASSERT_NE(outlet, nullptr);
    EXPECT_EQ(outlet->text, display_text(Quantity::flow, *input().leakoff_leaving_cycle, units()));
  }
}

TEST_P(DiagramLayout, ShowsThePlantsResultsPowersModelAndUnits) {
  const auto expect_result = [&](std::string_view key, Quantity quantity,
                                 const std::optional<double>& value) {
    const Label* shown = label(std::string(key));
    if (!value) {
      EXPECT_EQ(shown, nullptr) << key;
      return;
    }
    ASSERT_NE(shown, nullptr) << key;
    EXPECT_EQ(shown->text, display_text(quantity, *value, units()) + " " +
                               std::string(unit_name(quantity, units())));
  };
  expect_result(keys::GENERATOR_OUTPUT, Quantity::power, input().generator_output);
  expect_result(keys::GROSS_HEAT_RATE, Quantity::heat_rate, input().gross_heat_rate);
  // The heat inputs with thousands separators and no more digits than a float carries.
  for (const auto& [key, value] : {std::pair{keys::BOILER_HEAT_INPUT, input().boiler_heat_input},
                                   std::pair{keys::REHEAT_HEAT_INPUT, input().reheat_heat_input}}) {
    const Label* shown = label(std::string(key));
    ASSERT_EQ(shown != nullptr, value.has_value()) << key;
    if (value) {
      EXPECT_EQ(shown->text, heat_input_text(*value, input(), units())) << key;
    }
  }
  // The turbine cycle heat rate: the heat the steam takes over the generator output.
  const double fuel = *input().boiler_heat_input + input().reheat_heat_input.value_or(0);
  expect_result(keys::CYCLE_HEAT_RATE, Quantity::heat_rate,
                fuel * *input().boiler_efficiency / *input().generator_output);
  // Each section's power by its casing, or in the table of sections (the unit in its head).
  for (int point = 21; point <= 25; ++point) {
    const std::optional<double>& power = input().state[point].section_power;
    const Label* shown = label(keys::section_power(point));
    if (power && shown != nullptr && shown->layer == layer::TABLE_VALUE) {
      EXPECT_EQ(shown->text, display_text(Quantity::power, *power, units()));
    } else {
      expect_result(keys::section_power(point), Quantity::power, power);
    }
  }
  ASSERT_NE(label(std::string(keys::PLANT_NAME)), nullptr);
  EXPECT_NE(label(std::string(keys::PLANT_NAME))->text.find(input().plant_name), std::string::npos);
  ASSERT_NE(label(std::string(keys::PROPERTY_MODEL)), nullptr);
  EXPECT_NE(label(std::string(keys::PROPERTY_MODEL))->text.find(input().property_model),
            std::string::npos);
  ASSERT_NE(label(std::string(keys::UNITS)), nullptr);
  EXPECT_NE(label(std::string(keys::UNITS))->text.find(units() == Units::si ? "SI" : "US"),
            std::string::npos);
}

TEST_P(DiagramLayout, NoTwoLabelsOverlap) {
  const auto& labels = scene_.labels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(drawing::intersects(covered_box(labels[i]), covered_box(labels[j])))
          << labels[i].key << " \"" << labels[i].text << "\" and " << labels[j].key << " \""
          << labels[j].text << "\"";
    }
  }
}

bool is_pipe(const Shape& shape) {
  return starts_with(shape.layer, "pipe.") && shape.layer != layer::PIPE_CASING &&
         shape.layer != layer::JUNCTION;
}

// A shape a label may be written inside: equipment bodies, the frames of the legend and the
// title block, and the reheater's box in the boiler.
bool is_container(const Shape& shape) {
  return shape.layer == layer::EQUIPMENT || shape.layer == layer::FRAME ||
         (shape.layer == layer::EQUIPMENT_DETAIL &&
          std::holds_alternative<drawing::Rectangle>(shape.geometry));
}

// True when the box lies wholly inside the shape's outline.
bool within(const Box& box, const Shape& shape) {
  const Point corners[] = {
      {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  if (const auto* rectangle = std::get_if<drawing::Rectangle>(&shape.geometry)) {
    return drawing::contains(rectangle->box, box);
  }
  if (const auto* ellipse = std::get_if<drawing::Ellipse>(&shape.geometry)) {
    for (const Point& corner : corners) {
      const double u = (corner.x - ellipse->center.x) / ellipse->radius_x;
      const double v = (corner.y - ellipse->center.y) / ellipse->radius_y;
      if (u * u + v * v >= 1) return false;
    }
    return true;
  }
  if (const auto* polygon = std::get_if<drawing::Polygon>(&shape.geometry)) {
    const auto& points = polygon->points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (drawing::segment_meets_box(points[i], points[(i + 1) % points.size()], box)) {
        return false;
      }
    }
    return drawing::box_meets_polygon(box, points);
  }
  return false;
}

TEST_P(DiagramLayout, LabelsMeetNoEquipmentPipeOrArrowhead) {
  for (const Label& shown : scene_.labels) {
    const Box box = covered_box(shown);
    const bool writes_inside = shown.layer == layer::EQUIPMENT_NAME ||
                               shown.layer == layer::SECTION_POWER || shown.layer == layer::TITLE ||
                               shown.layer == layer::RESULT || shown.layer == layer::LEGEND ||
                               starts_with(shown.layer, "table.");
    int pipes_met = 0;
    for (const Shape& shape : scene_.shapes) {
      if (shape.layer == layer::PIPE_CASING || !drawing::box_meets_shape(box, shape)) continue;
      if (is_container(shape) && writes_inside && within(box, shape)) continue;
      if (is_pipe(shape) && shown.layer == layer::STATE_TAG) {
        // A tag sits on its own pipe, away from the arrowheads.
        ++pipes_met;
        const auto& line = std::get<drawing::Polyline>(shape.geometry);
        for (const auto& head : drawing::arrowheads(line)) {
          const Point corners[] = {head.tip, head.base_left, head.base_right};
          EXPECT_FALSE(drawing::box_meets_polygon(box, corners))
              << "tag " << shown.text << " on the arrowhead of " << shape.key;
        }
        continue;
      }
      ADD_FAILURE() << shown.layer << " " << shown.key << " \"" << shown.text << "\" meets "
                    << shape.layer << " " << shape.key;
    }
    EXPECT_LE(pipes_met, 1) << "tag " << shown.text << " on more than one pipe";
  }
}

TEST_P(DiagramLayout, EverythingStaysOnThePage) {
  for (const Label& shown : scene_.labels) {
    EXPECT_TRUE(drawing::inside_page(scene_, covered_box(shown))) << shown.key;
  }
  for (const Shape& shape : scene_.shapes) {
    EXPECT_TRUE(drawing::inside_page(scene_, drawing::shape_box(shape))) << shape.key;
  }
  EXPECT_GT(scene_.width, scene_.height);  // landscape
}

}  // namespace
}  // namespace heatbal::diagram

namespace heatbal::diagram {
namespace {

TEST(DiagramStamp, GivesTheHeatRateAndOutputBeforeAndAfterWithTheTitleAbove) {
  const render::PangoTextMeasurer measurer;
  DiagramInput input = diagram_testing::balanced_input(diagram_testing::sample_fields());
  input.notes = {"SAMPLE PLANT", "2026-12-26", "1.0.0",
                 OptimizedStamp{9400.4, 9351.2, 74000.2, 74876.4}};
  const Scene scene = layout_heat_balance_diagram(input, {}, measurer);
  std::map<std::string, const Label*> labels;
  for (const Label& label : scene.labels) labels.emplace(label.key, &label);
  const auto text = [&](const std::string& key) {
    const auto found = labels.find(key);
    return found == labels.end() ? std::string("(none)") : found->second->text;
  };
  EXPECT_EQ(text("optimized"), "OPTIMIZED");
  EXPECT_EQ(text("optimized.heat_rate"), "9400 \u2192 9351 Btu/kWh");
  EXPECT_EQ(text("optimized.output"), "74000 \u2192 74876 kW");
  EXPECT_EQ(text("title"), "SAMPLE PLANT");
  EXPECT_EQ(text("plant_name"), "Heat balance of hb.scr, 2026-12-26, heatbal 1.0.0");
  ASSERT_NE(labels.find("title"), labels.end());
  EXPECT_LT(labels["title"]->box.bottom, labels["plant_name"]->box.top);
  // Without a stamp there is none.
  input.notes.optimized.reset();
  for (const Label& label : layout_heat_balance_diagram(input, {}, measurer).labels) {
    EXPECT_EQ(label.key.rfind("optimized", 0), std::string::npos) << label.key;
  }
}

}  // namespace
}  // namespace heatbal::diagram
