#include "diagram/cycle_plan.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "diagram/diagram_keys.hpp"

namespace heatbal::diagram {

namespace {

using drawing::Box;
using drawing::Point;

// The page and the levels of the main lines, in points from the top left.
constexpr double PAGE_WIDTH = 1400;
constexpr double PAGE_HEIGHT = 1070;
constexpr double HOT_REHEAT_Y = 75;
constexpr double COLD_REHEAT_Y = 118;
constexpr double CROSSOVER_Y = 125;
constexpr double SHAFT_Y = 240;
constexpr double LEAKOFF_HEADER_Y = 585;
constexpr double FEEDWATER_Y = 660;
constexpr double DRAIN_Y = 740;
constexpr double FLASH_STEAM_Y = 770;
constexpr double BLOWDOWN_LIQUID_Y = 830;
constexpr double FOOTER_TOP = 872;

constexpr Box BOILER{50, 50, 210, 740};
constexpr Box REHEATER{66, 58, 194, 136};
constexpr double VALVE_X = 320;
constexpr double LEAKOFF_TRUNK_X = 255;
constexpr double LEAKOFF_OUTLET_Y = 618;  // the end of leak-off that leaves the cycle
constexpr double BLOWDOWN_X = 130;

constexpr TurbineCasing FIRST_LINE{440, 640, SHAFT_Y, 30, 58};
constexpr TurbineCasing SECOND_LINE{760, 1200, SHAFT_Y, 40, 105};
constexpr double CASING_EXIT_X[2] = {635, 1180};  // where the steam leaves each line
constexpr double SECOND_LINE_ENTRY_X = 780;
constexpr Point GENERATOR_CENTER{1300, SHAFT_Y};
constexpr double GENERATOR_RADIUS = 40;

// Extraction point k's place on the turbine and the level its line runs at to heater k.
constexpr double EXTRACTION_X[HEATERS + 1] = {0, 520, 620, 860, 975};
constexpr double EXTRACTION_ROUTE_Y[HEATERS + 1] = {0, 440, 410, 440, 440};

// Heater shells: closed heaters 1, 2, 4; heater 3 is the open heater's storage tank with its
// deaerating column on top.
constexpr Box HEATER_SHELL[HEATERS + 1] = {
    {}, {290, 632, 400, 688}, {490, 632, 600, 688}, {690, 636, 830, 700}, {920, 632, 1030, 688}};
constexpr Box DEAERATOR_COLUMN{735, 604, 785, 636};
constexpr Box CONDENSER{1130, 570, 1330, 720};
constexpr Box FLASH_TANK{240, 790, 280, 850};

// Drain connections at the bottom of the heaters.
constexpr double DRAIN_OUTLET_X[HEATERS + 1] = {0, 375, 575, 0, 1005};
constexpr double HEATER_2_DRAIN_INLET_X = 515;
constexpr double OPEN_HEATER_DRAIN_INLET_X = 710;
constexpr double OPEN_HEATER_FLASH_INLET_X = 810;
constexpr double HEATER_4_BLOWDOWN_INLET_X = 950;
constexpr double CONDENSER_DRAIN_INLET_X = 1160;
constexpr double CONDENSER_BLOWDOWN_INLET_X = 1200;

// Where a leak-off branch enters heater k: on the flat top of a closed heater's shell.
constexpr double LEAKOFF_INLET_X[HEATERS + 1] = {0, 320, 520, 708, 950};

// The levels of the leak-off header over the feedwater line and of the lines below it. On a
// small sheet they stand further from the feedwater line, leaving room for the grown labels of
// the states between the heaters.
struct Levels {
  double leakoff_header_y = LEAKOFF_HEADER_Y;
  double drain_y = DRAIN_Y;
  double flash_steam_y = FLASH_STEAM_Y;
  double blowdown_liquid_y = BLOWDOWN_LIQUID_Y;
  double footer_top = FOOTER_TOP;
  Box flash_tank = FLASH_TANK;
  std::array<Box, HEATERS + 1> shells = std::to_array(HEATER_SHELL);
};

Levels levels_for(bool compact) {
  constexpr double HEADER_RAISED = 30;
  constexpr double DRAINS_LOWERED = 30;
  Levels levels;
  if (!compact) return levels;
  levels.leakoff_header_y -= HEADER_RAISED;
  levels.drain_y += DRAINS_LOWERED;
  levels.flash_steam_y += DRAINS_LOWERED;
  levels.blowdown_liquid_y += DRAINS_LOWERED;
  levels.footer_top += DRAINS_LOWERED;
  // Closed heaters taller, to hold their name, TTD and DCA in grown text.
  constexpr double SHELL_GROWN = 12;
  for (const int k : {1, 2, 4}) {
    levels.shells[k].top -= SHELL_GROWN;
    levels.shells[k].bottom += SHELL_GROWN;
  }
  levels.flash_tank = {FLASH_TANK.left, FLASH_TANK.top + DRAINS_LOWERED, FLASH_TANK.right,
                       FLASH_TANK.bottom + DRAINS_LOWERED};
  return levels;
}

double fraction_of(double from, double to, double at) {
  return (at - from) / (to - from);
}

class Planner {
 public:
  Planner(const DiagramInput& input, bool compact) : input_(input), levels_(levels_for(compact)) {}

  CyclePlan plan() {
    plan_.page = {0, 0, PAGE_WIDTH, PAGE_HEIGHT};
    plan_.boiler = BOILER;
    if (input_.reheat) plan_.reheater = REHEATER;
    plan_.valve = {VALVE_X, SHAFT_Y};
    plan_.turbine = {FIRST_LINE, SECOND_LINE};
    plan_.generator_center = GENERATOR_CENTER;
    plan_.generator_radius = GENERATOR_RADIUS;
    for (int k = 1; k <= HEATERS; ++k) {
      if (input_.heater_present[k]) plan_.heater[k] = levels_.shells[k];
    }
    if (has(3)) plan_.deaerator_column = DEAERATOR_COLUMN;
    plan_.condenser = CONDENSER;
    if (has(3)) plan_.flash_tank = levels_.flash_tank;
    plan_.footer = {BOILER.left, levels_.footer_top, CONDENSER.right + 40, PAGE_HEIGHT - 24};

    main_steam();
    leakoff();
    reheat_or_crossover();
    extractions();
    exhaust();
    feedwater();
    drains();
    blowdown();
    sections();
    return std::move(plan_);
  }

 private:
  bool has(int k) const { return input_.heater_present[k]; }

  std::size_t add_pipe(std::string key, Medium medium, std::vector<Point> route) {
    Pipe pipe;
    pipe.key = std::move(key);
    pipe.medium = medium;
    pipe.route = std::move(route);
    plan_.pipes.push_back(std::move(pipe));
    return plan_.pipes.size() - 1;
  }

  void add_site(int state, std::size_t pipe, std::size_t segment, double from, double to,
                double preferred, bool other_side_first = false) {
    add_site(std::to_string(state), pipe, segment, from, to, preferred, other_side_first);
  }

  void add_site(std::string tag, std::size_t pipe, std::size_t segment, double from, double to,
                double preferred, bool other_side_first = false) {
    if (std::isdigit(static_cast<unsigned char>(tag[0])) &&
        !input_.state[std::stoi(tag)].defined()) {
      return;
    }
    plan_.sites.push_back(
        {std::move(tag), true, {}, pipe, segment, from, to, preferred, other_side_first});
  }

  // The values of a flow that has no tag, beside its line.
  void add_flow_site(std::string name, std::size_t pipe, std::size_t segment, double preferred,
                     bool other_side_first = false) {
    plan_.sites.push_back(
        {std::move(name), false, {}, pipe, segment, 0, 1, preferred, other_side_first});
  }

  void main_steam() {
    const std::size_t boiler_outlet =
        add_pipe("main_steam", Medium::steam, {{BOILER.right, SHAFT_Y}, {VALVE_X - 9, SHAFT_Y}});
    add_site(17, boiler_outlet, 0, 0, 1, 0.3);
    const std::size_t turbine_inlet = add_pipe(
        "turbine_inlet", Medium::steam, {{VALVE_X + 9, SHAFT_Y}, {FIRST_LINE.inlet_x, SHAFT_Y}});
    add_site(20, turbine_inlet, 0, 0, 1, 0.45);
  }

  // The leak-off steam leaves the main steam line for a header over the heaters; the leak-off
  // of absent heaters, which no heater takes, leaves the cycle at the header's start.
  void leakoff() {
    if (!input_.state[18].defined() && !input_.state[19].defined()) return;
    int last = 0;
    for (int k = 1; k <= HEATERS; ++k) {
      if (input_.leakoff_flow[k]) last = k;
    }
    const Point trunk_end{LEAKOFF_TRUNK_X, levels_.leakoff_header_y};
    std::vector<Point> route = {{LEAKOFF_TRUNK_X, SHAFT_Y}, trunk_end};
    if (last == 0) {
      // No heater takes any: the leak-off steam (that of absent heaters) leaves the cycle.
      const std::size_t trunk = add_pipe("leakoff", Medium::steam, std::move(route));
      plan_.pipes[trunk].dashed = true;
      plan_.junctions.push_back({LEAKOFF_TRUNK_X, SHAFT_Y});
      plan_.leakoff_outlet = trunk_end;
      add_site(18, trunk, 0, 0, 0.5, 0.4);
      add_site(19, trunk, 0, 0.5, 1, 0.75);
      return;
    }
    const double header_end = LEAKOFF_INLET_X[last];
    route.push_back({header_end, levels_.leakoff_header_y});
    route.push_back({header_end, leakoff_inlet_y(last)});
    const std::size_t header = add_pipe("leakoff", Medium::steam, std::move(route));
    plan_.pipes[header].dashed = true;
    plan_.junctions.push_back({LEAKOFF_TRUNK_X, SHAFT_Y});
    add_site(18, header, 0, 0, 1, 0.5);
    const double between_branches = (LEAKOFF_INLET_X[1] + LEAKOFF_INLET_X[2]) / 2;
    add_site(19, header, 1, 0, 1,
             std::min(0.5, fraction_of(LEAKOFF_TRUNK_X, header_end, between_branches)));
    add_flow_site(keys::leakoff_branch(last), header, 2, 0.5);
    for (int k = 1; k < last; ++k) {
      if (!input_.leakoff_flow[k]) continue;
      const double x = LEAKOFF_INLET_X[k];
      const std::size_t branch = add_pipe(keys::leakoff_branch(k), Medium::steam,
                                          {{x, levels_.leakoff_header_y}, {x, leakoff_inlet_y(k)}});
      plan_.pipes[branch].dashed = true;
      plan_.junctions.push_back({x, levels_.leakoff_header_y});
      add_flow_site(keys::leakoff_branch(k), branch, 0, 0.5);
    }
    if (input_.leakoff_leaving_cycle) {
      const Point outlet{LEAKOFF_TRUNK_X, LEAKOFF_OUTLET_Y};
      const std::size_t pipe =
          add_pipe(std::string(keys::LEAKOFF_OUTLET), Medium::steam, {trunk_end, outlet});
      plan_.pipes[pipe].dashed = true;
      plan_.junctions.push_back(trunk_end);
      plan_.leakoff_outlet = outlet;
      add_flow_site(std::string(keys::LEAKOFF_OUTLET), pipe, 0, 0.5, true);
    }
  }

  double leakoff_inlet_y(int k) const { return levels_.shells[k].top; }

  // With reheat the first line's exhaust returns to the reheater and the hot reheat steam goes
  // to the second line; without, a crossover joins the two lines.
  void reheat_or_crossover() {
    const double exit_x = CASING_EXIT_X[0];
    const double entry_top = SECOND_LINE.top_at(SECOND_LINE_ENTRY_X);
    if (input_.reheat) {
      const std::size_t cold = add_pipe("cold_reheat", Medium::steam,
                                        {{exit_x, FIRST_LINE.top_at(exit_x)},
                                         {exit_x, COLD_REHEAT_Y},
                                         {BOILER.right, COLD_REHEAT_Y}});
      add_site(std::string(keys::COLD_REHEAT), cold, 0, 0, 1, 0.5);
      const std::size_t hot = add_pipe("hot_reheat", Medium::steam,
                                       {{BOILER.right, HOT_REHEAT_Y},
                                        {SECOND_LINE_ENTRY_X, HOT_REHEAT_Y},
                                        {SECOND_LINE_ENTRY_X, entry_top}});
      add_site(std::string(keys::HOT_REHEAT), hot, 1, 0, 1, 0.5);
    } else {
      const std::size_t crossover = add_pipe("crossover", Medium::steam,
                                             {{exit_x, FIRST_LINE.top_at(exit_x)},
                                              {exit_x, CROSSOVER_Y},
                                              {SECOND_LINE_ENTRY_X, CROSSOVER_Y},
                                              {SECOND_LINE_ENTRY_X, entry_top}});
      if (input_.second_line_flow) {
        add_site(std::string(keys::CROSSOVER), crossover, 1, 0, 1, 0.5);
      }
    }
  }

  static const TurbineCasing& casing_of(int k) { return k <= 2 ? FIRST_LINE : SECOND_LINE; }

  double heater_inlet_top(int k) const {
    return k == 3 ? DEAERATOR_COLUMN.top : levels_.shells[k].top;
  }

  void extractions() {
    for (int k = 1; k <= HEATERS; ++k) {
      if (!has(k)) continue;
      const double x = EXTRACTION_X[k];
      const double heater_x = levels_.shells[k].center().x;
      const Point start{x, casing_of(k).bottom_at(x)};
      std::vector<Point> route = {start};
      if (heater_x != x) {
        route.push_back({x, EXTRACTION_ROUTE_Y[k]});
        route.push_back({heater_x, EXTRACTION_ROUTE_Y[k]});
      }
      route.push_back({heater_x, heater_inlet_top(k)});
      const std::size_t last_segment = route.size() - 2;
      const std::size_t pipe =
          add_pipe("extraction." + std::to_string(k), Medium::steam, std::move(route));
      plan_.pipes[pipe].casing = true;  // the leak-off header passes under it
      if (last_segment == 0) {
        add_site(20 + k, pipe, 0, 0, 0.45, 0.15);
        add_site(k, pipe, 0, 0.5, 1, 0.6);
      } else {
        add_site(20 + k, pipe, 0, 0, 1, 0.4);
        add_site(k, pipe, last_segment, 0, 1, 0.35);
      }
    }
  }

  void exhaust() {
    const double x = CASING_EXIT_X[1];
    const std::size_t pipe =
        add_pipe("exhaust", Medium::steam, {{x, SECOND_LINE.bottom_at(x)}, {x, CONDENSER.top}});
    add_site(25, pipe, 0, 0, 0.5, 0.2, true);
    add_site(5, pipe, 0, 0.5, 1, 0.75);
  }

  // The feedwater runs from the condenser through the heaters to the boiler, one pipe between
  // each two pieces of equipment; state 11 + i is on the stretch after heater 5 - i's place.
  void feedwater() {
    // The places along the line from the condenser to the boiler: right and left ends.
    struct Place {
      double right;
      double left;
      bool present;
    };
    const Place places[] = {
        {CONDENSER.right, CONDENSER.left, true},
        {levels_.shells[4].right, levels_.shells[4].left, has(4)},
        {levels_.shells[3].right, levels_.shells[3].left, has(3)},
        {levels_.shells[2].right, levels_.shells[2].left, has(2)},
        {levels_.shells[1].right, levels_.shells[1].left, has(1)},
        {BOILER.right, BOILER.left, true},
    };
    std::size_t from = 0;
    for (std::size_t to = 1; to < std::size(places); ++to) {
      if (!places[to].present) continue;
      const double start_x = places[from].left;
      const double end_x = places[to].right;
      const Medium medium = Medium::water;
      const std::size_t pipe = add_pipe("feedwater." + std::to_string(to), medium,
                                        {{start_x, FEEDWATER_Y}, {end_x, FEEDWATER_Y}});
      // Each stretch between two places of this run holds the state leaving the first.
      for (std::size_t gap = from; gap < to; ++gap) {
        const double gap_start = fraction_of(start_x, end_x, places[gap].left);
        const double gap_end = fraction_of(start_x, end_x, places[gap + 1].right);
        const int state = 11 + static_cast<int>(gap);
        add_site(state, pipe, 0, gap_start, gap_end, (gap_start + gap_end) / 2,
                 state == 15 || state == 11);
      }
      from = to;
    }
  }

  // Where the drains of heaters 1 and 2 arrive: the open heater, or without it the feedwater
  // line at its place.
  Point drains_arrival() const {
    if (has(3)) return {OPEN_HEATER_DRAIN_INLET_X, levels_.shells[3].bottom};
    return {levels_.shells[3].center().x, FEEDWATER_Y};
  }

  void drains() {
    const Point arrival = drains_arrival();
    const auto to_arrival = [&](std::vector<Point> route) {
      route.push_back({arrival.x, levels_.drain_y});
      route.push_back(arrival);
      return route;
    };
    if (has(1)) {
      const double x = DRAIN_OUTLET_X[1];
      std::vector<Point> route = {{x, levels_.shells[1].bottom}, {x, levels_.drain_y}};
      if (has(2)) {
        route.push_back({HEATER_2_DRAIN_INLET_X, levels_.drain_y});
        route.push_back({HEATER_2_DRAIN_INLET_X, levels_.shells[2].bottom});
        const std::size_t pipe = add_pipe("drain.1", Medium::drain, std::move(route));
        add_site(6, pipe, 1, 0, 1, 0.5);
      } else {
        const std::size_t pipe = add_pipe("drain.1", Medium::drain, to_arrival(std::move(route)));
        add_site(6, pipe, 1, 0, 0.45, 0.2);
        add_site(9, pipe, 1, 0.55, 1, 0.8);
      }
    }
    if (has(2)) {
      const double x = DRAIN_OUTLET_X[2];
      const std::size_t pipe =
          add_pipe("drain.2", Medium::drain,
                   to_arrival({{x, levels_.shells[2].bottom}, {x, levels_.drain_y}}));
      add_site(7, pipe, 1, 0, 0.5, 0.25);
      add_site(9, pipe, 1, 0.5, 1, 0.75);
    }
    if ((has(1) || has(2)) && !has(3)) {
      plan_.junctions.push_back(arrival);
      plan_.drains_join_feedwater = arrival;
    }
    if (has(4)) {
      const double x = DRAIN_OUTLET_X[4];
      const std::size_t pipe = add_pipe("drain.4", Medium::drain,
                                        {{x, levels_.shells[4].bottom},
                                         {x, levels_.drain_y},
                                         {CONDENSER_DRAIN_INLET_X, levels_.drain_y},
                                         {CONDENSER_DRAIN_INLET_X, CONDENSER.bottom}});
      add_site(8, pipe, 1, 0, 1, 0.5);
    }
  }

  // The blowdown flashes in the flash tank: the steam to the open heater, the remaining liquid
  // to heater 4 (or the condenser). Without the open heater the whole blowdown goes there.
  void blowdown() {
    const Point liquid_destination =
        has(4) ? Point{HEATER_4_BLOWDOWN_INLET_X, levels_.shells[4].bottom}
               : Point{CONDENSER_BLOWDOWN_INLET_X, CONDENSER.bottom};
    const auto liquid_route = [&](Point start) {
      return std::vector<Point>{
          start, {liquid_destination.x, levels_.blowdown_liquid_y}, liquid_destination};
    };
    if (has(3)) {
      const double tank_y = levels_.flash_tank.center().y;
      const std::size_t pipe = add_pipe(
          "blowdown", Medium::drain,
          {{BLOWDOWN_X, BOILER.bottom}, {BLOWDOWN_X, tank_y}, {levels_.flash_tank.left, tank_y}});
      add_site(16, pipe, 0, 0, 1, 0.5);
      const double steam_x = levels_.flash_tank.center().x;
      const std::size_t flash = add_pipe("flash_steam", Medium::steam,
                                         {{steam_x, levels_.flash_tank.top},
                                          {steam_x, levels_.flash_steam_y},
                                          {OPEN_HEATER_FLASH_INLET_X, levels_.flash_steam_y},
                                          {OPEN_HEATER_FLASH_INLET_X, levels_.shells[3].bottom}});
      if (input_.flash_steam_flow) add_flow_site(std::string(keys::FLASH_STEAM), flash, 1, 0.55);
      const std::size_t liquid =
          add_pipe("blowdown_liquid", Medium::drain,
                   liquid_route({levels_.flash_tank.right, levels_.blowdown_liquid_y}));
      if (input_.blowdown_liquid_flow) {
        add_flow_site(std::string(keys::BLOWDOWN_LIQUID), liquid, 0, 0.5);
      }
    } else {
      std::vector<Point> route = {{BLOWDOWN_X, BOILER.bottom}};
      for (const Point& point : liquid_route({BLOWDOWN_X, levels_.blowdown_liquid_y})) {
        route.push_back(point);
      }
      const std::size_t pipe = add_pipe("blowdown", Medium::drain, std::move(route));
      add_site(16, pipe, 0, 0, 1, 0.5);
    }
  }

  // The sections of the turbine: each ends at an existing extraction point or the exhaust and
  // starts at the existing point before it. A section whose start lies on the first line and
  // whose end on the second (no point 2, no reheat) is written on the second line.
  void sections() {
    int previous_line = 0;
    double previous_x = FIRST_LINE.inlet_x;
    for (int point = 21; point <= 25; ++point) {
      if (point != 25 && !has(point - 20)) continue;
      const int line = point <= 22 ? 0 : 1;
      const double end_x = point == 22   ? FIRST_LINE.outlet_x
                           : point == 25 ? SECOND_LINE.outlet_x
                                         : EXTRACTION_X[point - 20];
      const double from_x = previous_line == line ? previous_x : SECOND_LINE.inlet_x;
      if (input_.state[point].section_power) plan_.sections.push_back({point, line, from_x, end_x});
      if (point != 22 && point != 25) plan_.section_boundaries[line].push_back(end_x);
      previous_line = line;
      previous_x = end_x;
      if (point == 22) {
        // The steam goes on through the reheater or the crossover to the second line.
        previous_line = 1;
        previous_x = SECOND_LINE.inlet_x;
      }
    }
  }

  const DiagramInput& input_;
  const Levels levels_;
  CyclePlan plan_;
};

}  // namespace

double TurbineCasing::half_height_at(double x) const {
  const double along = (x - inlet_x) / (outlet_x - inlet_x);
  return inlet_half_height + (outlet_half_height - inlet_half_height) * along;
}

CyclePlan plan_cycle(const DiagramInput& input, bool compact) {
  return Planner(input, compact).plan();
}

}  // namespace heatbal::diagram
