// The diagram of a plant file's balance: for the example plants, the sample screen file's plant
// exported, and a generated table of plants (1 to 10 heaters, every drain routing, reheat on
// and off, pumps on and off), no two labels overlap, every label lies on the page, and every
// line and heater carries its values.

#include "diagram/plant_diagram.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "diagram/diagram_keys.hpp"
#include "diagram/plant_layout.hpp"
#include "drawing/paper.hpp"
#include "drawing/scene_geometry.hpp"
#include "heatbal/plant/plant_cycle.hpp"
#include "heatbal/screen_form.hpp"
#include "plant_file/plant_file_reader.hpp"
#include "render/file_writer.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::diagram {
namespace {

using plant::DrainRoute;
using plant::HeaterType;
using plant::PlantDescription;

const render::PangoTextMeasurer& measurer() {
  static const render::PangoTextMeasurer shared;
  return shared;
}

std::string source_path(const std::string& relative) {
  return std::string(HEATBAL_SOURCE_DIR) + "/" + relative;
}

struct PlantCase {
  std::string name;
  PlantDescription plant;
};

const char* route_name(DrainRoute route) {
  switch (route) {
    case DrainRoute::cascade:
      return "cascade";
    case DrainRoute::pump_forward:
      return "pumped";
    case DrainRoute::condenser:
      return "to-condenser";
  }
  return "";
}

// A drum unit of `count` heaters, their pressures spread evenly in log pressure between a
// third of the throttle pressure and 5 psia; the heater at 40 % of the train is open (from 3
// heaters on) and takes the blowdown's flash steam, the others drain as `route` says (the
// highest pumped forward one time in two otherwise, so routings mix). Leak-off to heater 1.
PlantDescription generated_plant(int count, DrainRoute route, bool reheat, bool pumps,
                                 bool mixed_routes) {
  PlantDescription p;
  p.title = "Generated plant";
  p.boiler.pressure = 2400;
  p.boiler.temperature = 1000;
  p.boiler.flow = 1.5e6;
  p.boiler.efficiency = 0.88;
  p.boiler.blowdown = 0.01;
  p.throttle.pressure_drop = 80;
  p.turbine.efficiency = 0.87;
  p.condenser.pressure_inhg = 2;
  p.generator.efficiency = 0.985;
  p.generator.auxiliary_load = pumps ? 5000 : 0;
  const int open_heater = count >= 3 ? 1 + (count * 2) / 5 : 0;
  for (int k = 1; k <= count; ++k) {
    plant::Heater h;
    const double top = 800, bottom = 5;
    const double share = count == 1 ? 0.5 : static_cast<double>(k - 1) / (count - 1);
    h.pressure = top * std::pow(bottom / top, share);
    if (k == open_heater) {
      h.type = HeaterType::open;
    } else {
      h.ttd = 5;
      h.dca = 10;
      h.drains = route;
      if (mixed_routes && k == count) h.drains = DrainRoute::condenser;
      if (mixed_routes && k == 2) h.drains = DrainRoute::pump_forward;
    }
    p.heaters.push_back(h);
  }
  if (count >= 1) p.heaters.front().leak_off = 0.001;
  if (open_heater > 0) p.boiler.flash_to_heater = open_heater;
  if (open_heater > 0 && open_heater < count) p.boiler.liquid_to_heater = open_heater + 1;
  if (reheat) {
    plant::Reheat r;
    if (count >= 2) {
      r.after_heater = 1;
    } else {
      r.pressure = 500;
    }
    r.pressure_ratio = 0.92;
    p.reheat = r;
  }
  if (pumps) {
    plant::Pumps pump;
    pump.efficiency = 0.83;
    p.pumps = pump;
  }
  return p;
}

std::string whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<PlantCase> plant_cases() {
  std::vector<PlantCase> cases;
  for (const auto& entry : std::filesystem::directory_iterator(source_path("examples"))) {
    if (entry.path().extension() != ".toml") continue;
    cases.push_back({entry.path().filename().string(),
                     plant_file::read_plant_file(entry.path().string()).plant});
  }
  // Every plant file (a toml block) of README and docs/.
  std::vector<std::string> documents{source_path("README.md")};
  for (const auto& entry : std::filesystem::directory_iterator(source_path("docs"))) {
    if (entry.path().extension() == ".md") documents.push_back(entry.path().string());
  }
  for (const std::string& document : documents) {
    const std::string text = whole_file(document);
    const std::string open = "```toml\n";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
      at += open.size();
      const std::size_t end = text.find("```", at);
      const std::string name = std::filesystem::path(document).filename().string() + " plant";
      cases.push_back({name, plant_file::parse_plant_file(text.substr(at, end - at), name).plant});
      at = end;
    }
  }
  {
    const ScreenForm form = read_screen_form(whole_file(source_path("hb.scr")));
    cases.push_back({"hb.scr exported",
                     plant::classic_plant_description(std::span<const float>(form.field_value))});
    // Heaters 1 and 4 out of service, their leak-off lost; without reheat.
    auto fields = form.field_value;
    fields[11] = 0;
    fields[17] = 0;
    fields[19] = 0;
    cases.push_back({"hb.scr exported, heaters 1 and 4 out of service",
                     plant::classic_plant_description(std::span<const float>(fields))});
  }
  const DrainRoute routes[] = {DrainRoute::cascade, DrainRoute::pump_forward,
                               DrainRoute::condenser};
  // Every heater count with every routing; reheat and pumps alternate so that each count meets
  // both, and the mixed routings come on top.
  for (int count = 1; count <= 10; ++count) {
    for (int r = 0; r < 3; ++r) {
      const bool reheat = (count + r) % 2 == 0;
      const bool pumps = routes[r] == DrainRoute::pump_forward || (count + r) % 3 != 0;
      cases.push_back({std::to_string(count) + " heaters, " + route_name(routes[r]) +
                           (reheat ? ", reheat" : ", no reheat") + (pumps ? ", pumps" : ""),
                       generated_plant(count, routes[r], reheat, pumps, false)});
    }
    cases.push_back({std::to_string(count) + " heaters, mixed drains",
                     generated_plant(count, DrainRoute::cascade, count % 2 == 1, true, true)});
  }
  // No heater at all.
  cases.push_back({"no heaters", generated_plant(0, DrainRoute::cascade, true, true, false)});
  return cases;
}

class PlantDiagram : public ::testing::TestWithParam<PlantCase> {
 protected:
  void SetUp() override {
    CalculationContext context;
    balance_ = plant::calculate_plant(GetParam().plant, context);
    const DiagramInput summary =
        plant_diagram_summary(GetParam().plant, balance_, "plant.toml", {});
    // The diagram in the plant's own units.
    units_ = balance_.units == plant::UnitSystem::si ? Units::si : Units::us;
    scene_ = layout_plant_diagram(GetParam().plant, balance_, summary, {units_, 0}, measurer());
  }

  const drawing::Label* label(const std::string& key) const {
    for (const drawing::Label& l : scene_.labels) {
      if (l.key == key) return &l;
    }
    return nullptr;
  }

  plant::PlantBalance balance_;
  Units units_ = Units::us;
  drawing::Scene scene_;
};

TEST_P(PlantDiagram, NoTwoLabelsOverlapAndEveryLabelIsOnThePage) {
  const auto& labels = scene_.labels;
  const drawing::Box page{0, 0, scene_.width, scene_.height};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_TRUE(drawing::contains(page, drawing::covered_box(labels[i])))
        << labels[i].key << " \"" << labels[i].text << "\"";
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(
          drawing::intersects(drawing::covered_box(labels[i]), drawing::covered_box(labels[j])))
          << labels[i].key << " \"" << labels[i].text << "\" and " << labels[j].key << " \""
          << labels[j].text << "\"";
    }
  }
}

// A state's tag and block never lie on a heater, the boiler, the condenser, a pump or the
// generator (whose names are written inside them).
TEST_P(PlantDiagram, NoStateLabelCoversEquipment) {
  for (const drawing::Shape& shape : scene_.shapes) {
    if (shape.layer != layer::EQUIPMENT) continue;
    drawing::Box body;
    if (const auto* rectangle = std::get_if<drawing::Rectangle>(&shape.geometry)) {
      body = rectangle->box;
    } else if (const auto* ellipse = std::get_if<drawing::Ellipse>(&shape.geometry)) {
      body = {ellipse->center.x - ellipse->radius_x, ellipse->center.y - ellipse->radius_y,
              ellipse->center.x + ellipse->radius_x, ellipse->center.y + ellipse->radius_y};
    } else {
      continue;
    }
    for (const drawing::Label& l : scene_.labels) {
      if (l.layer.rfind("state.", 0) != 0) continue;
      EXPECT_FALSE(drawing::intersects(drawing::covered_box(l), body))
          << l.key << " \"" << l.text << "\" on " << shape.key;
    }
  }
}

TEST_P(PlantDiagram, EveryLineCarriesItsFlowAndEveryClosedHeaterItsDifferences) {
  const PlantDescription& plant = GetParam().plant;
  std::vector<std::string> tags = {"MS", "TI", "EX", "C"};
  if (plant.reheat) {
    tags.push_back("CRH");
    tags.push_back("HRH");
  }
  if (plant.pumps) tags.push_back("CP");
  for (std::size_t i = 0; i < plant.heaters.size(); ++i) {
    const std::string k = std::to_string(i + 1);
    const plant::Heater& h = plant.heaters[i];
    tags.push_back("F" + k);
    if (h.in_service) {
      tags.push_back("E" + k);
      tags.push_back("S" + k);
    }
    if (h.type == HeaterType::open && plant.pumps) tags.push_back("P" + k);
    if (h.type == HeaterType::closed) {
      tags.push_back("D" + k);
      if (h.drains == DrainRoute::pump_forward) {
        tags.push_back("DP" + k);
        tags.push_back("M" + k);
      }
      if (h.in_service) {
        EXPECT_NE(label(keys::terminal_difference(static_cast<int>(i + 1))), nullptr) << k;
        EXPECT_NE(label(keys::drain_approach(static_cast<int>(i + 1))), nullptr) << k;
      }
    }
  }
  for (const std::string& tag : tags) {
    EXPECT_NE(label(keys::value(tag, Quantity::flow)), nullptr) << tag;
    EXPECT_NE(label(keys::value(tag, Quantity::enthalpy)), nullptr) << tag;
  }
}

// The values written are the balance's, in the plant's own units, rounded as the diagram
// rounds: an SI plant's values come back to the figures the balance holds.
TEST_P(PlantDiagram, TheLabelsShowTheBalancesValues) {
  const plant::Stream* main = balance_.find_stream("main steam");
  ASSERT_NE(main, nullptr);
  const drawing::Label* flow = label(keys::value("MS", Quantity::flow));
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->text, rounded_text(main->flow, display_decimals(Quantity::flow, units_)));
  const drawing::Label* temperature = label(keys::value("MS", Quantity::temperature));
  ASSERT_NE(temperature, nullptr);
  EXPECT_EQ(temperature->text,
            rounded_text(main->temperature, display_decimals(Quantity::temperature, units_)));
  const plant::Stream* exhaust = balance_.find_stream("exhaust");
  ASSERT_NE(exhaust, nullptr);
  const drawing::Label* pressure = label(keys::value("EX", Quantity::pressure));
  ASSERT_NE(pressure, nullptr);
  // The condenser is read in inches of mercury (US) or kPa (SI).
  const double condenser =
      units_ == Units::us ? exhaust->pressure / PSIA_PER_INCH_OF_MERCURY : exhaust->pressure * 100;
  EXPECT_EQ(pressure->text,
            rounded_text(condenser, display_decimals(Quantity::condenser_pressure, units_)) + " " +
                std::string(unit_name(Quantity::condenser_pressure, units_)));
}

std::string test_name(const std::string& text) {
  std::string name;
  for (const char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantDiagram, ::testing::ValuesIn(plant_cases()),
                         [](const ::testing::TestParamInfo<PlantCase>& param) {
                           return test_name(param.param.name) + "_" + std::to_string(param.index);
                         });

// The same plants on letter and A4: text large enough to print at 7 pt, the values in tables
// where the drawing's own labels would crowd it, and still no label meets another, lies off
// the page or covers equipment, and every value and heater difference is on the sheet.
struct SheetCase {
  PlantCase plant;
  drawing::PaperSize paper;
};

void PrintTo(const SheetCase& sheet_case, std::ostream* os) {
  *os << sheet_case.plant.name << " on sheet " << static_cast<int>(sheet_case.paper);
}

std::vector<SheetCase> sheet_cases() {
  std::vector<SheetCase> cases;
  for (const PlantCase& plant : plant_cases()) {
    for (const drawing::PaperSize paper : {drawing::PaperSize::letter, drawing::PaperSize::a4}) {
      cases.push_back({plant, paper});
    }
  }
  return cases;
}

class PlantDiagramOnSheet : public ::testing::TestWithParam<SheetCase> {
 protected:
  void SetUp() override {
    CalculationContext context;
    balance_ = plant::calculate_plant(GetParam().plant.plant, context);
    const DiagramInput summary =
        plant_diagram_summary(GetParam().plant.plant, balance_, "plant.toml", {});
    units_ = balance_.units == plant::UnitSystem::si ? Units::si : Units::us;
    scene_ = layout_plant_diagram(GetParam().plant.plant, balance_, summary, {units_}, measurer(),
                                  GetParam().paper);
    // HEATBAL_DIAGRAM_RENDERINGS=DIR writes each sheet into DIR, to look at.
    if (const char* folder = std::getenv("HEATBAL_DIAGRAM_RENDERINGS")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      render::write_file_atomically(
          (std::filesystem::path(folder) / (name.substr(name.find('/') + 1) + ".png")).string(),
          render::render_png(scene_));
    }
  }

  plant::PlantBalance balance_;
  Units units_ = Units::us;
  drawing::Scene scene_;
};

TEST_P(PlantDiagramOnSheet, PrintsLegiblyWithNoLabelOnAnotherOffThePageOrOnEquipment) {
  ASSERT_TRUE(scene_.sheet);
  const auto& labels = scene_.labels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    EXPECT_GE(labels[i].font.size * scene_.sheet->scale, drawing::SMALLEST_PRINTED_TEXT - 1e-9)
        << labels[i].key;
    EXPECT_TRUE(drawing::inside_page(scene_, drawing::covered_box(labels[i]))) << labels[i].key;
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      EXPECT_FALSE(
          drawing::intersects(drawing::covered_box(labels[i]), drawing::covered_box(labels[j])))
          << labels[i].key << " \"" << labels[i].text << "\" and " << labels[j].key << " \""
          << labels[j].text << "\"";
    }
  }
  // The drawing is no thumbnail above its tables: its equipment spans two fifths of the sheet
  // or more.
  double left = scene_.width;
  double right = 0;
  for (const drawing::Shape& shape : scene_.shapes) {
    if (shape.layer != layer::EQUIPMENT) continue;
    left = std::min(left, drawing::shape_box(shape).left);
    right = std::max(right, drawing::shape_box(shape).right);
  }
  EXPECT_GE((right - left) * scene_.sheet->scale,
            0.4 * drawing::drawing_area(GetParam().paper).width);
  for (const drawing::Shape& shape : scene_.shapes) {
    if (shape.layer != layer::EQUIPMENT) continue;
    const drawing::Box body = drawing::shape_box(shape);
    for (const drawing::Label& l : labels) {
      if (l.layer.rfind("state.", 0) != 0 && l.layer.rfind("table.", 0) != 0) continue;
      EXPECT_FALSE(drawing::intersects(drawing::covered_box(l), body))
          << l.key << " \"" << l.text << "\" on " << shape.key;
    }
  }
}

// Every stream's flow and enthalpy, and every closed heater's TTD and DCA in service, is on
// the sheet once, in the drawing or in a table.
TEST_P(PlantDiagramOnSheet, KeepsEveryValueOnTheSheet) {
  const PlantDescription& plant = GetParam().plant.plant;
  std::map<std::string, int> shown;
  for (const drawing::Label& l : scene_.labels) ++shown[l.key];
  std::vector<std::string> keys_wanted = {keys::value("MS", Quantity::flow),
                                          keys::value("EX", Quantity::enthalpy)};
  for (std::size_t i = 0; i < plant.heaters.size(); ++i) {
    const int k = static_cast<int>(i + 1);
    keys_wanted.push_back(keys::value("F" + std::to_string(k), Quantity::flow));
    keys_wanted.push_back(keys::value("F" + std::to_string(k), Quantity::enthalpy));
    const plant::Heater& h = plant.heaters[i];
    if (h.type == HeaterType::closed && h.in_service) {
      keys_wanted.push_back(keys::value("D" + std::to_string(k), Quantity::flow));
      keys_wanted.push_back(keys::terminal_difference(k));
      keys_wanted.push_back(keys::drain_approach(k));
    }
  }
  // Each turbine section's power, in its casing or in the table of sections.
  for (const PlantSection& section : plan_plant(plant, balance_).sections) {
    keys_wanted.push_back(section.key);
  }
  for (const std::string& key : keys_wanted) EXPECT_EQ(shown[key], 1) << key;
}

std::string sheet_test_name(const ::testing::TestParamInfo<SheetCase>& param) {
  return test_name(param.param.plant.name) +
         (param.param.paper == drawing::PaperSize::letter ? "_letter_" : "_a4_") +
         std::to_string(param.index);
}

INSTANTIATE_TEST_SUITE_P(Plants, PlantDiagramOnSheet, ::testing::ValuesIn(sheet_cases()),
                         sheet_test_name);

}  // namespace
}  // namespace heatbal::diagram
