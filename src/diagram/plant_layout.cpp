/*
 * Turns a plant and its solved balance into page coordinates: boxes, pipes, pumps, turbine
 * sections and label positions, with the label values already in US units. The planner first fixes
 * the x of each heater, casing end and the condenser, then places equipment, and after that routes
 * lines between those places. The steps share one growing layout, and later ones read what earlier
 * ones put there, so their order matters. Lines are drawn from the plant's arrangement, while
 * labels are looked up by stream name in the balance and left out when the balance has no such
 * stream. Pipes, label sites and site values refer to one another by position in their lists.
 */
#include "diagram/plant_layout.hpp"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "diagram/display_values.hpp"

namespace heatbal::diagram {

namespace {

using drawing::Box;
using drawing::Point;
using plant::DrainRoute;
using plant::HeaterType;
using plant::Stream;

// Rows of the page, top down.
constexpr double HOT_REHEAT_Y = 110;
constexpr double COLD_REHEAT_Y = 175;
constexpr double SHAFT_Y = 300;
// Must stay above the highest heater top, an open heater's column at 660 - 28 - 64 = 568, because
// an extraction line runs down from the casing through this point and carries one label on each
// side of it.
constexpr double EXTRACTION_SPLIT_Y = 470;  // the turbine's side of an extraction line above
constexpr double LEAKOFF_Y = 520;           // the first leak-off lane
// Lanes are counted over the leak-off streams found, not over heater numbers: the first lies at
// 520, the second at 536, the third at 552.
constexpr double LEAKOFF_LANE_STEP = 16;
constexpr double CONDENSER_TOP = 430;
constexpr double CONDENSER_BOTTOM = 570;
constexpr double FEEDWATER_Y = 660;     // through the heaters
// The rows from here to the blowdown liquid lie between the heater bottoms (at most 660 + 28 =
// 688) and the footer at 930. Each kind of line has a row of its own, so that horizontal runs of
// different kinds do not lie on top of each other.
constexpr double DRAIN_Y = 750;         // drains cascading to the next heater
constexpr double PUMPED_DRAIN_Y = 785;  // drains on their way to a drain pump
constexpr double CONDENSER_LANE_Y = 820;
constexpr double FLASH_Y = 862;
constexpr double BLOWDOWN_LIQUID_Y = 882;
constexpr double FOOTER_TOP = 930;
constexpr double FOOTER_HEIGHT = 150;

// Columns, left to right.
constexpr double BOILER_LEFT = 60;
constexpr double BOILER_RIGHT = 210;
constexpr double BOILER_TOP = 80;
constexpr double LEAKOFF_X = 250;
constexpr double VALVE_X = 330;
constexpr double TURBINE_INLET_X = 440;
// Puts heater 1 at 440 + 110 = 550 when it stands before the reheat or there is none.
constexpr double FIRST_HEATER_OFFSET = 110;  // from the casing's inlet to the first heater
constexpr double HEATER_PITCH = 250;
constexpr double CASING_GAP = 80;  // between the high-pressure and the IP/LP casing

constexpr double CLOSED_HALF_WIDTH = 50;
constexpr double CLOSED_HALF_HEIGHT = 25;
constexpr double OPEN_HALF_WIDTH = 60;
constexpr double OPEN_HALF_HEIGHT = 28;
constexpr double COLUMN_HALF_WIDTH = 22;
constexpr double COLUMN_HEIGHT = 64;
constexpr double PUMP_RADIUS = 12;
constexpr double CONDENSER_HALF_WIDTH = 95;
constexpr double GENERATOR_RADIUS = 42;
constexpr double SMALLEST_PAGE_WIDTH = 1400;

// Where lines meet a heater's bottom, relative to its centre.
constexpr double CASCADE_IN_DX = -30;
// These five offsets differ so that lines meeting the same heater's bottom stay apart. All lie
// within the closed heater's half width of 50; an offset beyond that would leave the line ending
// beside the shell.
constexpr double FLASH_IN_DX = -14;
constexpr double LIQUID_IN_DX = -2;
constexpr double PUMPED_OUT_DX = 10;
constexpr double DRAIN_OUT_DX = 30;

// The prefix followed by the number, as in "E3".
std::string numbered(std::string_view prefix, int number) {
  std::string text(prefix);
  text += std::to_string(number);
  return text;
}

// Builds one layout and is then spent. It keeps references to the plant and the balance, so both
// must outlive it. Heaters are numbered from 1 at the boiler's end of the train up to count_ next
// to the condenser.
class PlantPlanner {
 public:
  // The extra width is shared among the gaps between heaters: 100 more for 5 heaters makes the
  // pitch 250 + 100 / 4 = 275. A negative extra counts as zero, and the divisor is kept at 1 or
  // more for plants of one heater or none.
  PlantPlanner(const plant::PlantDescription& plant, const plant::PlantBalance& balance,
               double train_extra_width)
      : plant_(plant),
        balance_(balance),
        count_(static_cast<int>(plant.heaters.size())),
        pitch_(HEATER_PITCH + std::max(train_extra_width, 0.0) / std::max(count_ - 1, 1)),
        join_x_(plant.heaters.size() + 1, 0.0) {}

  // Columns come first because everything is placed from them. Steam lines and leak-offs read the
  // casings and heater shapes of place_equipment(), drains() needs the joining points that
  // feedwater_train() stores, and page() measures the placed generator and condenser. The layout
  // is moved out at the end, so call this once per planner.
  PlantLayout plan() {
    place_columns();
    place_equipment();
    steam_lines();
    turbine_sections();
    feedwater_train();
    drains();
    leak_off();
    blowdown();
    page();
    return std::move(layout_);
  }

 private:
  // Takes a number from 1 to count_; the plant's own list starts at 0, hence the shift. There is
  // no range check.
  const plant::Heater& heater(int number) const {
    return plant_.heaters[static_cast<std::size_t>(number - 1)];
  }
  std::string name(int number) const { return plant::heater_name(plant_, number); }
  const Stream* stream(const std::string& stream_name) const {
    return balance_.find_stream(stream_name);
  }
  bool open(int number) const { return heater(number).type == HeaterType::open; }

  double half_width(int number) const { return open(number) ? OPEN_HALF_WIDTH : CLOSED_HALF_WIDTH; }
  double bottom(int number) const {
    return FEEDWATER_Y + (open(number) ? OPEN_HALF_HEIGHT : CLOSED_HALF_HEIGHT);
  }
  // Unlike the plant's list, heater_x_ has an unused entry 0, so the heater number is the index
  // itself.
  double x(int number) const { return heater_x_[static_cast<std::size_t>(number)]; }

  // The heaters before the turbine's reheat point, and the x of the casings' ends.
  void place_columns() {
    // With no reheat, or a reheat that gives neither a heater nor a pressure, all heaters count as
    // standing before the split.
    split_ = count_;
    if (plant_.reheat) {
      if (plant_.reheat->after_heater) {
        // A named heater takes precedence over a pressure when the plant gives both.
        split_ = *plant_.reheat->after_heater;
      } else if (plant_.reheat->pressure) {
        // Counts the leading heaters whose pressure is strictly above the reheat pressure,
        // stopping at the first that is not. With pressures 60, 40, 20 and reheat at 40 the split
        // is 1: the heater at exactly 40 goes after the reheat.
        split_ = 0;
        while (split_ < count_ && heater(split_ + 1).pressure > *plant_.reheat->pressure) ++split_;
      }
    }
    // Keeps a heater number from the description that lies outside the train from indexing past
    // the heaters.
    split_ = std::clamp(split_, 0, count_);
    heater_x_.assign(static_cast<std::size_t>(count_ + 1), 0);
    for (int k = 1; k <= split_; ++k) {
      heater_x_[static_cast<std::size_t>(k)] =
          TURBINE_INLET_X + FIRST_HEATER_OFFSET + (k - 1) * pitch_;
    }
    // Stands in for the last heater's x in a plant without heaters, so that the turbine still has
    // a length: the condenser then comes at 550 + 200 = 750.
    double last = TURBINE_INLET_X + FIRST_HEATER_OFFSET;
    if (plant_.reheat) {
      const bool at_heater = plant_.reheat->after_heater.has_value() && split_ > 0;
      // The high-pressure casing ends 34 past the split heater when the reheat is taken at that
      // heater, and 80 past it when a pressure set the split. With the reheat after heater 2 at x
      // 800, the casing ends at 834, the next one starts at 914, and heater 3 stands at max(914 +
      // 90, 800 + 250) = 1050.
      high_outlet_x_ = split_ == 0 ? TURBINE_INLET_X + 140 : x(split_) + (at_heater ? 34 : 80);
      low_inlet_x_ = high_outlet_x_ + CASING_GAP;
      // The first heater after the reheat keeps a full pitch from the one before it.
      const double first_low = std::max(low_inlet_x_ + 90, split_ > 0 ? x(split_) + pitch_ : 0.0);
      for (int k = split_ + 1; k <= count_; ++k) {
        heater_x_[static_cast<std::size_t>(k)] = first_low + (k - split_ - 1) * pitch_;
      }
      last = std::max(first_low, count_ > split_ ? x(count_) : 0.0);
    }
    if (count_ > 0) last = std::max(last, x(count_));
    // The exhaust has to lie beyond the last extraction. With 5 heaters, no reheat and the plain
    // pitch, heater 5 is at 1550, the condenser at 1800 and the turbine's end at 1850, so the
    // exhaust line still starts under the casing.
    condenser_x_ = last + (count_ > 0 ? 250 : 200);
    turbine_end_x_ = condenser_x_ + 50;
  }

  void place_equipment() {
    CyclePlan& frame = layout_.frame;
    // Without a reheater the boiler starts a little above the main steam outlet.
    const double boiler_top = plant_.reheat ? BOILER_TOP : SHAFT_Y - 120;
    frame.boiler = {BOILER_LEFT, boiler_top, BOILER_RIGHT, FEEDWATER_Y + 50};
    if (plant_.reheat) {
      // Spans both reheat rows, from 90 to 193, so the cold line at 175 and the hot line at 110
      // both end on the reheater's side, which is also the boiler's right edge.
      frame.reheater = Box{BOILER_LEFT + 30, HOT_REHEAT_Y - 20, BOILER_RIGHT, COLD_REHEAT_Y + 18};
    }
    frame.valve = {VALVE_X, SHAFT_Y};
    if (plant_.reheat) {
      layout_.casings.push_back({TURBINE_INLET_X, high_outlet_x_, SHAFT_Y, 26, 44});
      layout_.casings.push_back({low_inlet_x_, turbine_end_x_, SHAFT_Y, 32, 64});
      layout_.casing_names = {"HP TURBINE", "IP/LP TURBINE"};
    } else {
      layout_.casings.push_back({TURBINE_INLET_X, turbine_end_x_, SHAFT_Y, 26, 64});
      layout_.casing_names = {"TURBINE"};
    }
    // One list of boundaries for each casing, in the same order. steam_lines() indexes into it, so
    // it must have its size before then.
    layout_.section_boundaries.resize(layout_.casings.size());
    frame.generator_center = {turbine_end_x_ + 110, SHAFT_Y};
    frame.generator_radius = GENERATOR_RADIUS;
    frame.condenser = {condenser_x_ - CONDENSER_HALF_WIDTH, CONDENSER_TOP,
                       condenser_x_ + CONDENSER_HALF_WIDTH, CONDENSER_BOTTOM};
    for (int k = 1; k <= count_; ++k) {
      const plant::Heater& h = heater(k);
      PlantHeaterShape shape;
      shape.number = k;
      shape.name = name(k);
      shape.open = open(k);
      shape.in_service = h.in_service;
      const double hw = half_width(k);
      const double hh = open(k) ? OPEN_HALF_HEIGHT : CLOSED_HALF_HEIGHT;
      shape.shell = {x(k) - hw, FEEDWATER_Y - hh, x(k) + hw, FEEDWATER_Y + hh};
      if (shape.open) {
        shape.column = Box{x(k) - COLUMN_HALF_WIDTH, shape.shell.top - COLUMN_HEIGHT,
                           x(k) + COLUMN_HALF_WIDTH, shape.shell.top};
      }
      // The balance may hold fewer heater results than the plant has heaters; the rest are still
      // drawn, with no TTD or DCA set.
      if (k <= static_cast<int>(balance_.heaters.size())) {
        const plant::HeaterResult& result = balance_.heaters[static_cast<std::size_t>(k - 1)];
        if (result.ttd)
          shape.ttd = us_value(Quantity::temperature_difference, *result.ttd, units());
        if (result.dca)
          shape.dca = us_value(Quantity::temperature_difference, *result.dca, units());
      }
      layout_.heaters.push_back(std::move(shape));
    }
  }

  plant::UnitSystem units() const { return balance_.units; }

  // An extraction line ends here: on top of the column for an open heater, on the shell for a
  // closed one. It reads the placed shapes, so it works only after place_equipment().
  double heater_top(int number) const {
    const PlantHeaterShape& shape = layout_.heaters[static_cast<std::size_t>(number - 1)];
    return shape.column ? shape.column->top : shape.shell.top;
  }

  // Returns the pipe's index, which label() takes; it stays valid because pipes are only ever
  // appended. Mind the flags: the parameters run casing, dashed, arrow, while the pipe itself is
  // filled in the order arrow, dashed, casing.
  std::size_t add_pipe(std::string key, Medium medium, std::vector<Point> route,
                       bool casing = false, bool dashed = false, bool arrow = true) {
    layout_.frame.pipes.push_back(
        {std::move(key), medium, std::move(route), arrow, dashed, casing});
    return layout_.frame.pipes.size() - 1;
  }

  // The values of the stream's label, in US units; the condenser's states show the pressure
  // as the condenser is read.
  std::vector<StateValueLine> values_of(const Stream& s, Medium medium, bool condenser) const {
    std::vector<StateValueLine> lines;
    lines.push_back({Quantity::flow, us_value(Quantity::flow, s.flow, units())});
    // The condenser flag changes only how the number is shown. The value is converted as an
    // ordinary pressure in both cases.
    lines.push_back({condenser ? Quantity::condenser_pressure : Quantity::pressure,
                     us_value(Quantity::pressure, s.pressure, units())});
    lines.push_back(
        {Quantity::temperature, us_value(Quantity::temperature, s.temperature, units())});
    lines.push_back({Quantity::enthalpy, us_value(Quantity::enthalpy, s.enthalpy, units())});
    // Quality is shown on steam lines only; a drain or water stream that has one is labelled
    // without it.
    if (s.quality && medium == Medium::steam) lines.push_back({Quantity::quality, *s.quality});
    return lines;
  }

  // A label for the stream on segment `segment` of `pipe`, when the balance has the stream.
  void label(const std::string& stream_name, std::string tag, std::size_t pipe, std::size_t segment,
             double preferred = 0.5, bool condenser = false, bool flow_only = false) {
    // A missing stream is normal, not an error: the pipe stays and goes without a label.
    const Stream* s = stream(stream_name);
    if (!s) return;
    const Medium medium = layout_.frame.pipes[pipe].medium;
    // A route of n points has n - 1 segments, numbered from 0, so a three-point extraction line
    // allows 0 and 1. A wrong number is a mistake in this planner, hence the logic_error.
    if (segment + 1 >= layout_.frame.pipes[pipe].route.size()) {
      throw std::logic_error("a label on a segment its pipe does not have: " + stream_name);
    }
    LabelSite site;
    site.tag = std::move(tag);
    site.pipe = pipe;
    site.segment = segment;
    site.preferred = preferred;
    // Each site pushed here must be matched by exactly one entry in site_values below, since the
    // two lists are paired by index.
    layout_.frame.sites.push_back(site);
    if (flow_only) {
      layout_.site_values.push_back({{Quantity::flow, us_value(Quantity::flow, s->flow, units())}});
    } else {
      layout_.site_values.push_back(values_of(*s, medium, condenser));
    }
  }

  double casing_bottom(double at_x) const {
    for (const TurbineCasing& casing : layout_.casings) {
      if (at_x >= casing.inlet_x && at_x <= casing.outlet_x) return casing.bottom_at(at_x);
    }
    return SHAFT_Y;
  }

  void steam_lines() {
    // Ends 9 short of the valve's centre, and the inlet pipe starts 9 after it, leaving room for
    // the symbol. This piece has no arrowhead; the one after the valve has.
    const std::size_t main =
        add_pipe("main_steam", Medium::steam, {{BOILER_RIGHT, SHAFT_Y}, {VALVE_X - 9, SHAFT_Y}},
                 false, false, false);
    label("main steam", "MS", main, 0, 0.62);
    const std::size_t inlet = add_pipe("turbine_inlet", Medium::steam,
                                       {{VALVE_X + 9, SHAFT_Y}, {TURBINE_INLET_X, SHAFT_Y}});
    label("turbine inlet", "TI", inlet, 0);
    for (int k = 1; k <= count_; ++k) {
      // A heater out of service keeps its shape on the page but gets no extraction line and no
      // boundary on the casing.
      if (!heater(k).in_service) continue;
      const std::size_t pipe = add_pipe(
          numbered("extraction.", k), Medium::steam,
          {{x(k), casing_bottom(x(k))}, {x(k), EXTRACTION_SPLIT_Y}, {x(k), heater_top(k)}});
      // Segment 0 is the turbine's side of the line and segment 1 the heater's side, so the
      // steam's state can be read at both ends.
      label(numbered("extraction ", k), numbered("E", k), pipe, 0);
      label(name(k) + " steam", numbered("S", k), pipe, 1);
      layout_.section_boundaries[casing_of(x(k))].push_back(x(k));
    }
    const TurbineCasing& last = layout_.casings.back();
    const std::size_t exhaust =
        add_pipe("exhaust", Medium::steam,
                 {{condenser_x_, last.bottom_at(condenser_x_)}, {condenser_x_, CONDENSER_TOP}});
    label("exhaust", "EX", exhaust, 0, 0.5, true);
    if (plant_.reheat) {
      // The cold line leaves 14 inside the high-pressure outlet and the hot line enters 14 inside
      // the next inlet, so both meet a casing rather than the gap. For casings ending at 834 and
      // starting at 914 that is 820 and 928.
      const double cold_x = high_outlet_x_ - 14;
      const std::size_t cold = add_pipe("cold_reheat", Medium::steam,
                                        {{cold_x, layout_.casings[0].top_at(cold_x)},
                                         {cold_x, COLD_REHEAT_Y},
                                         {BOILER_RIGHT, COLD_REHEAT_Y}});
      label("cold reheat", "CRH", cold, 1);
      const double hot_x = low_inlet_x_ + 14;
      const std::size_t hot = add_pipe("hot_reheat", Medium::steam,
                                       {{BOILER_RIGHT, HOT_REHEAT_Y},
                                        {hot_x, HOT_REHEAT_Y},
                                        {hot_x, layout_.casings[1].top_at(hot_x)}});
      label("hot reheat", "HRH", hot, 0, 0.4);
    }
  }

  std::size_t casing_of(double at_x) const {
    for (std::size_t i = 0; i < layout_.casings.size(); ++i) {
      if (at_x >= layout_.casings[i].inlet_x && at_x <= layout_.casings[i].outlet_x) return i;
    }
    // An x outside both casings counts as the last one, so the result is a usable index as long as
    // there is a casing.
    return layout_.casings.size() - 1;
  }

  // The x where the expansion named "A to B" ends: B's extraction point, the cold reheat
  // point or the exhaust.
  double point_x(std::string_view point) const {
    constexpr std::string_view EXTRACTION = "extraction ";
    if (point.substr(0, EXTRACTION.size()) == EXTRACTION) {
      // The text after the prefix must begin with a number, as std::stoi throws otherwise. A
      // number outside the train falls through to the turbine's end.
      const int k = std::stoi(std::string(point.substr(EXTRACTION.size())));
      if (k >= 1 && k <= count_) return x(k);
    }
    if (point == "cold reheat") return high_outlet_x_;
    return turbine_end_x_;
  }

  // Walks the expansions in the balance's order, which must follow the steam, and gives each the
  // stretch from the previous end to its own. The running start moves to the next casing's inlet
  // when an expansion begins at the hot reheat.
  void turbine_sections() {
    std::size_t casing = 0;
    double from = layout_.casings[0].inlet_x;
    const auto& expansions = balance_.expansions;
    for (std::size_t i = 0; i < expansions.size(); ++i) {
      const std::string& text = expansions[i].name;
      const std::size_t to_at = text.rfind(" to ");
      if (to_at == std::string::npos) continue;
      if (text.substr(0, to_at) == "hot reheat" && layout_.casings.size() > 1) {
        casing = 1;
        from = layout_.casings[1].inlet_x;
      }
      double to = point_x(std::string_view(text).substr(to_at + 4));
      // The last expansion in a casing is stretched to the casing's outlet. With the reheat after
      // heater 2 at x 800, the section that ends at that extraction is drawn on to 834, leaving no
      // unlabelled strip.
      const bool casing_ends = i + 1 == expansions.size() ||
                               (casing == 0 && expansions[i + 1].name.rfind("hot reheat", 0) == 0);
      if (casing_ends) to = layout_.casings[casing].outlet_x;
      to = std::min(to, layout_.casings[casing].outlet_x);
      // Expansions with no width on the page are dropped, but the number in the key is the
      // position in the balance's list, so keys can have gaps.
      if (to > from) {
        layout_.sections.push_back(
            {casing, from, to, expansions[i].generator_power, numbered("power.", i + 1), text});
      }
      from = to;
    }
  }

  // The feedwater's way back from the condenser through every heater to the boiler.
  void feedwater_train() {
    // The right side of the heater nearest the condenser, or the boiler itself in a plant without
    // heaters.
    const double first_target = count_ > 0 ? x(count_) + half_width(count_) : BOILER_RIGHT;
    if (plant_.pumps) {
      // The condensate pump on the line back to the train, left of the condenser's outlet.
      const double pump_x = condenser_x_ - 60;
      const std::size_t condensate = add_pipe("condensate", Medium::water,
                                              {{condenser_x_, CONDENSER_BOTTOM},
                                               {condenser_x_, FEEDWATER_Y},
                                               {pump_x + PUMP_RADIUS, FEEDWATER_Y}});
      label("condensate", "C", condensate, 0, 0.5, true);
      layout_.pumps.push_back({{pump_x, FEEDWATER_Y}, "condensate pump"});
      const std::size_t pumped =
          add_pipe("condensate_pump", Medium::water,
                   {{pump_x - PUMP_RADIUS, FEEDWATER_Y}, {first_target, FEEDWATER_Y}});
      label("feedwater leaving the condensate pump", "CP", pumped, 0);
    } else {
      const std::size_t condensate = add_pipe("condensate", Medium::water,
                                              {{condenser_x_, CONDENSER_BOTTOM},
                                               {condenser_x_, FEEDWATER_Y},
                                               {first_target, FEEDWATER_Y}});
      label("condensate", "C", condensate, 0, 0.5, true);
    }
    // Runs from the condenser's end to the boiler, against the heater numbers: heater k feeds the
    // right side of heater k - 1, and heater 1 feeds the boiler.
    for (int k = count_; k >= 1; --k) {
      const double left = x(k) - half_width(k);
      const double target = k > 1 ? x(k - 1) + half_width(k - 1) : BOILER_RIGHT;
      const std::string number = std::to_string(k);
      const std::string key = numbered("feedwater.", k);
      const plant::Heater& h = heater(k);
      if (h.type == HeaterType::open && plant_.pumps) {
        // The pump stands midway between the two shells. From an open heater at 800 to a closed
        // one at 550 the line runs from 740 to 600, so the pump is at 670 and its pipes stop at
        // 682 and resume at 658.
        const double pump_x = (left + target) / 2;
        const std::size_t leaving = add_pipe(
            key, Medium::water, {{left, FEEDWATER_Y}, {pump_x + PUMP_RADIUS, FEEDWATER_Y}});
        label("feedwater leaving " + name(k), numbered("F", k), leaving, 0);
        const std::string pump = feed_pump_name(k);
        layout_.pumps.push_back({{pump_x, FEEDWATER_Y}, pump});
        const std::size_t pumped =
            add_pipe(key + ".pumped", Medium::water,
                     {{pump_x - PUMP_RADIUS, FEEDWATER_Y}, {target, FEEDWATER_Y}});
        label("feedwater leaving the " + pump, numbered("P", k), pumped, 0);
      } else if (h.type == HeaterType::closed && h.drains == DrainRoute::pump_forward) {
        // The pumped drain joins midway to the next heater, splitting the line so that the flow
        // can be labelled before and after mixing. The point is kept in join_x_ for drains(),
        // which ends its pipe there.
        const double join_x = (left + target) / 2;
        const std::size_t leaving =
            add_pipe(key, Medium::water, {{left, FEEDWATER_Y}, {join_x, FEEDWATER_Y}});
        label("feedwater leaving " + name(k), numbered("F", k), leaving, 0);
        const std::size_t mixed =
            add_pipe(key + ".mixed", Medium::water, {{join_x, FEEDWATER_Y}, {target, FEEDWATER_Y}});
        label("feedwater leaving " + name(k) + " with its drain", numbered("M", k), mixed, 0);
        layout_.frame.junctions.push_back({join_x, FEEDWATER_Y});
        join_x_[static_cast<std::size_t>(k)] = join_x;
      } else {
        const std::size_t leaving =
            add_pipe(key, Medium::water, {{left, FEEDWATER_Y}, {target, FEEDWATER_Y}});
        label("feedwater leaving " + name(k), numbered("F", k), leaving, 0);
      }
    }
  }

  // The open heater nearest the boiler has the plain "feed pump"; others are named after their
  // heater. The result is also part of the stream name looked up for the label, so a change in
  // wording here would lose that label unless the balance uses the same words.
  std::string feed_pump_name(int number) const {
    for (int k = 1; k < number; ++k) {
      if (open(k)) return name(number) + " pump";
    }
    return "feed pump";
  }

  // The condenser's inlet for drains and blowdown liquid, right of it.
  Point condenser_side(double offset, double y) const {
    return {layout_.frame.condenser.right + offset, y};
  }

  void drains() {
    for (int k = 1; k <= count_; ++k) {
      const plant::Heater& h = heater(k);
      if (h.type == HeaterType::open) continue;
      const std::string number = std::to_string(k);
      const std::string drain = name(k) + " drain";
      const double out_x = x(k) + DRAIN_OUT_DX;
      if (h.drains == DrainRoute::pump_forward) {
        const double from_x = x(k) + PUMPED_OUT_DX;
        const double join_x = join_x_[static_cast<std::size_t>(k)];
        // Sets the pump between the outlet and the joining point, 10 to the left of the middle.
        // For a closed heater at 800 joining at 675 the outlet is at 810 and the pump at 732.5.
        const double pump_x = (from_x + join_x) / 2 - 10;
        const std::size_t pipe = add_pipe(
            numbered("drain.", k), Medium::drain,
            {{from_x, bottom(k)}, {from_x, PUMPED_DRAIN_Y}, {pump_x + PUMP_RADIUS, PUMPED_DRAIN_Y}},
            true);
        label(drain, numbered("D", k), pipe, 0);
        layout_.pumps.push_back({{pump_x, PUMPED_DRAIN_Y}, name(k) + " drain pump"});
        const std::size_t pumped = add_pipe(numbered("drain.", k) + ".pumped", Medium::drain,
                                            {{pump_x - PUMP_RADIUS, PUMPED_DRAIN_Y},
                                             {join_x, PUMPED_DRAIN_Y},
                                             {join_x, FEEDWATER_Y}},
                                            true);
        label(drain + " pumped forward", numbered("DP", k), pumped, 1);
        continue;
      }
      if (h.drains == DrainRoute::cascade && k < count_) {
        // Down to the drain row, across, and up into the next heater 30 left of its centre. The
        // label goes on segment 2, the rise into the receiving heater.
        const std::size_t pipe = add_pipe(numbered("drain.", k), Medium::drain,
                                          {{out_x, bottom(k)},
                                           {out_x, DRAIN_Y},
                                           {x(k + 1) + CASCADE_IN_DX, DRAIN_Y},
                                           {x(k + 1) + CASCADE_IN_DX, bottom(k + 1)}});
        label(drain, numbered("D", k), pipe, 2);
        continue;
      }
      // To the condenser: the lowest heater's cascade, or a drain the file sends there.
      const Point lane = condenser_side(25, CONDENSER_LANE_Y);
      const std::size_t pipe = add_pipe(numbered("drain.", k), Medium::drain,
                                        {{out_x, bottom(k)},
                                         {out_x, CONDENSER_LANE_Y},
                                         lane,
                                         {lane.x, 520},
                                         condenser_side(0, 520)});
      label(drain, numbered("D", k), pipe, 0);
    }
  }

  void leak_off() {
    int lane = 0;
    for (int k = 1; k <= count_; ++k) {
      // The stream's name depends on whether the heater is in service, so the lookup must use the
      // matching wording. A heater with no such stream takes up no lane.
      const bool lost = !heater(k).in_service;
      const std::string stream_name = (lost ? "leak-off lost at " : "leak-off to ") + name(k);
      if (!stream(stream_name)) continue;
      const double y = LEAKOFF_Y + lane * LEAKOFF_LANE_STEP;
      // Enters the shell's top 14 in from its right edge, which is 46 right of an open heater's
      // centre and so clear of its column, 22 wide on each side.
      const double in_x = x(k) + half_width(k) - 14;
      const double top = layout_.heaters[static_cast<std::size_t>(k - 1)].shell.top;
      const std::size_t pipe =
          add_pipe(numbered("leakoff.", k), Medium::steam,
                   {{LEAKOFF_X, SHAFT_Y}, {LEAKOFF_X, y}, {in_x, y}, {in_x, top}}, true, true);
      label(stream_name, numbered("L", k), pipe, 2, 0.5, false, true);
      // All leak-off lines start from the same point on the shaft line, so one junction mark, set
      // with the first of them, is enough.
      if (lane == 0) layout_.frame.junctions.push_back({LEAKOFF_X, SHAFT_Y});
      if (lost) layout_.lost_leakoff_ends.push_back({in_x, top});
      ++lane;
    }
  }

  Point heater_bottom_at(int number, double dx) const { return {x(number) + dx, bottom(number)}; }

  void blowdown() {
    const Stream* whole = stream("blowdown");
    // A plant with no blowdown stream, or one with zero flow, gets neither pipe nor flash tank.
    if (!whole || whole->flow == 0) return;
    const double down_x = BOILER_LEFT + 40;
    const Point boiler_bottom{down_x, layout_.frame.boiler.bottom};
    const int flash_to = plant_.boiler.flash_to_heater;
    const int liquid_to = plant_.boiler.liquid_to_heater;
    // Takes the liquid to the bottom of the heater named in the plant. A number outside 1 to
    // count_, such as 0, sends it to the condenser's side instead, 50 to the right and in at 545.
    const auto liquid_route = [&](Point from) {
      std::vector<Point> route{from};
      if (liquid_to >= 1 && liquid_to <= count_) {
        const Point in = heater_bottom_at(liquid_to, LIQUID_IN_DX);
        route.push_back({in.x, BLOWDOWN_LIQUID_Y});
        route.push_back(in);
      } else {
        const Point side = condenser_side(50, BLOWDOWN_LIQUID_Y);
        route.push_back(side);
        route.push_back({side.x, 545});
        route.push_back(condenser_side(0, 545));
      }
      return route;
    };
    // The tank is drawn only if the flash steam has a heater to go to and the balance has that
    // stream. Otherwise the blowdown runs unflashed as one pipe.
    if (flash_to >= 1 && flash_to <= count_ && stream("flash steam")) {
      const Box tank{300 - 16, FLASH_Y - 16, 300 + 16, BLOWDOWN_LIQUID_Y + 12};
      layout_.frame.flash_tank = tank;
      const std::size_t pipe = add_pipe(
          "blowdown", Medium::drain,
          {boiler_bottom, {down_x, BLOWDOWN_LIQUID_Y - 6}, {tank.left, BLOWDOWN_LIQUID_Y - 6}});
      label("blowdown", "BD", pipe, 0);
      const Point flash_in = heater_bottom_at(flash_to, FLASH_IN_DX);
      const std::size_t flash =
          add_pipe("flash_steam", Medium::steam,
                   {{tank.right, FLASH_Y}, {flash_in.x, FLASH_Y}, flash_in}, true);
      label("flash steam", "FS", flash, 0, 0.3);
      std::vector<Point> route = liquid_route({tank.right, BLOWDOWN_LIQUID_Y});
      const std::size_t liquid = add_pipe("blowdown_liquid", Medium::drain, route, true);
      label("blowdown liquid", "BL", liquid, 0, 0.4);
      return;
    }
    std::vector<Point> route = liquid_route({down_x, BLOWDOWN_LIQUID_Y});
    // Puts the boiler's outlet in front, making segment 0 the drop from the boiler and segment 1
    // the long horizontal run. The two labels below rely on that numbering.
    route.insert(route.begin(), boiler_bottom);
    const std::size_t pipe = add_pipe("blowdown", Medium::drain, route, true);
    label("blowdown", "BD", pipe, 0);
    label("blowdown liquid", "BL", pipe, 1, 0.3);
  }

  void page() {
    CyclePlan& frame = layout_.frame;
    // Whichever reaches further right sets the width: the generator with 80 to spare, or the
    // condenser with 140, which leaves room for the drain lanes beside it. With the condenser at
    // 1800 these give 2082 and 2035. Short plants get the smallest page width.
    const double right =
        std::max(frame.generator_center.x + GENERATOR_RADIUS + 80, frame.condenser.right + 140);
    const double width = std::max(right, SMALLEST_PAGE_WIDTH);
    frame.page = {0, 0, width, FOOTER_TOP + FOOTER_HEIGHT + 16};
    frame.footer = {16, FOOTER_TOP, width - 16, FOOTER_TOP + FOOTER_HEIGHT};
  }

  const plant::PlantDescription& plant_;
  const plant::PlantBalance& balance_;
  // Must stay declared before pitch_, whose initial value is computed from it; members are
  // initialised in order of declaration.
  int count_;
  double pitch_;  // between neighbouring heaters
  int split_ = 0;
  std::vector<double> heater_x_;
  double high_outlet_x_ = 0;
  double low_inlet_x_ = 0;
  double condenser_x_ = 0;
  double turbine_end_x_ = 0;
  // Indexed by heater number, and 0 for heaters without a pumped drain.
  std::vector<double> join_x_;  // per heater: where its pumped drain joins the feedwater
  PlantLayout layout_;
};

}  // namespace

// Relies on the display's conversion being a straight line, so that its values at 0 and 1 give
// offset and slope. For Fahrenheit to Celsius these are -17.78 and 0.5556, and 100 goes back to
// (100 + 17.78) / 0.5556 = 212. US values pass through unchanged.
double us_value(Quantity quantity, double value, plant::UnitSystem units) {
  if (units == plant::UnitSystem::us) return value;
  // SI to US: the inverse of the display's own conversion.
  const double offset = converted(quantity, 0, Units::si);
  const double factor = converted(quantity, 1, Units::si) - offset;
  return (value - offset) / factor;
}

// Uses a fresh planner for each call, so planning again with a larger extra width starts from
// nothing and shares no state with the earlier plan.
PlantLayout plan_plant(const plant::PlantDescription& plant, const plant::PlantBalance& balance,
                       double train_extra_width) {
  return PlantPlanner(plant, balance, train_extra_width).plan();
}

}  // namespace heatbal::diagram
