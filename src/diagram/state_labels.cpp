/*
 * Turns the values known at one point of the cycle into a small label, a tag on its pipe with a
 * block of symbol and value lines beside it, and finds a free place for it. The text is measured
 * first, since the search works on finished box sizes; candidate places along the pipe's segments
 * are then tested against the canvas's occupied space, and the chosen one is drawn. Drawing also
 * marks space as taken, so labels placed earlier narrow the choice for later ones and the order of
 * calls affects the result. A label is drawn even where no free place is found. Which values
 * belong to a tag is worked out separately from the diagram's input.
 */
#include "diagram/state_labels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_style.hpp"

namespace heatbal::diagram {

namespace {

using drawing::Box;
using drawing::HorizontalAnchor;
using drawing::Label;
using drawing::Point;
using drawing::VerticalAnchor;

// Used both for the box tested against the occupied space and for the frame that is drawn, so the
// two agree.
constexpr double TAG_PADDING = 1.6;
constexpr double BLOCK_GAP = 2.5;     // between tag and block
constexpr double COLUMN_GAP = 3;      // between a value's symbol and the value
constexpr double LINE_SPACING = 0.5;  // between the lines of a block
// In page units; candidate_fractions divides it by the segment's length, so places lie equally far
// apart on long and short segments.
constexpr double STEP = 3;            // between candidate places along a segment
constexpr double END_MARGIN = 5;      // keeps a tag off the ends of its segment
constexpr double TAG_CLEARANCE = 4;   // keeps a tag clear of other pipes and junctions
constexpr double BLOCK_CLEARANCE = 2.5;

// The measured texts of one state's label.
struct StateLabelText {
  std::string tag;    // the label's key
  std::string shown;  // the tag's text
  bool tagged = true;
  drawing::TextExtent tag_extent;
  struct Line {
    Quantity quantity;
    std::string symbol;
    std::string value;
    drawing::TextExtent symbol_extent;
    drawing::TextExtent value_extent;
  };
  // Empty for a tag alone. SitePlacer then skips the block's test and may fall back on leaders and
  // on crossing other lines.
  std::vector<Line> lines;
  double symbol_width = 0;
  double line_height = 0;
  double block_width = 0;
  // Counts the spacing under the last line too: three lines of text 7 high make a line height of
  // 7.5 and a block 22.5 high.
  double block_height = 0;
};

// Sizes are taken over all lines: the widest symbol and the widest value set the two columns, and
// the tallest text sets one pitch for every line. With no values the height is 0 and the width
// just the column gap, so callers test for empty lines rather than for an empty block.
StateLabelText measure_text(const DiagramCanvas& canvas, const LabelSite& site,
                            const std::vector<StateValueLine>& values) {
  StateLabelText text;
  text.tag = site.tag;
  text.shown = site.shown_tag.empty() ? site.tag : site.shown_tag;
  text.tagged = site.tagged;
  // An untagged block sits beside its line as if a small tag marked the place.
  text.tag_extent =
      text.tagged ? canvas.measure(text.shown, style::tag_font()) : drawing::TextExtent{2, 2, 2};
  double value_width = 0;
  for (const StateValueLine& value : values) {
    StateLabelText::Line line;
    line.quantity = value.quantity;
    line.symbol = std::string(quantity_symbol(value.quantity));
    line.value = display_text(value.quantity, value.value, canvas.units);
    // The condenser pressure is in other units than the legend's pressure: it says which.
    if (value.quantity == Quantity::condenser_pressure) {
      line.value.append(" ").append(unit_name(value.quantity, canvas.units));
    }
    line.symbol_extent = canvas.measure(line.symbol, style::symbol_font());
    line.value_extent = canvas.measure(line.value, style::value_font());
    text.symbol_width = std::max(text.symbol_width, line.symbol_extent.width);
    value_width = std::max(value_width, line.value_extent.width);
    text.line_height =
        std::max({text.line_height, line.symbol_extent.height, line.value_extent.height});
    text.lines.push_back(std::move(line));
  }
  // Added once, after the loop; inside it the spacing would pile up with each value.
  text.line_height += LINE_SPACING;
  text.block_width = text.symbol_width + COLUMN_GAP + value_width;
  text.block_height = text.line_height * static_cast<double>(text.lines.size());
  return text;
}

// A candidate place: the tag's centre and the block's box.
struct Placement {
  Point tag_center;
  Box tag_box;  // covered box, with the frame
  Box block;
  // A tag set beside its line (no room on it) is joined to it by a leader from here.
  std::optional<std::pair<Point, Point>> leader;
};

Box tag_box_at(const StateLabelText& text, Point center) {
  const double half_width = text.tag_extent.width / 2 + TAG_PADDING;
  const double half_height = text.tag_extent.height / 2 + TAG_PADDING;
  return {center.x - half_width, center.y - half_height, center.x + half_width,
          center.y + half_height};
}

// The longer direction decides, so a slanted segment is handled as the nearer of the two; an exact
// diagonal or a segment of no length counts as horizontal.
bool is_vertical(Point a, Point b) {
  return std::fabs(b.x - a.x) < std::fabs(b.y - a.y);
}

// The block beside the tag: right or left of a vertical line, above or below a horizontal one.
Placement placement_at(const StateLabelText& text, Point center, bool vertical, bool second_side) {
  Placement placement{center, tag_box_at(text, center), {}, std::nullopt};
  const Box& tag = placement.tag_box;
  const double width = text.block_width;
  const double height = text.block_height;
  // The block is centred on the tag along the line and set off across it. An untagged site's 2 by
  // 2 mark has a half-width of 1 + 1.6 = 2.6, so beside a vertical line its block starts 2.6 + 2.5
  // = 5.1 from the line.
  if (vertical) {
    const double top = center.y - height / 2;
    const double left = second_side ? tag.left - BLOCK_GAP - width : tag.right + BLOCK_GAP;
    placement.block = {left, top, left + width, top + height};
  } else {
    const double left = center.x - width / 2;
    const double top = second_side ? tag.bottom + BLOCK_GAP : tag.top - BLOCK_GAP - height;
    placement.block = {left, top, left + width, top + height};
  }
  return placement;
}

// The fractions along a segment to try, nearest the preferred one first.
std::vector<double> candidate_fractions(double length, double from, double to, double preferred,
                                        double tag_reach) {
  std::vector<double> fractions;
  if (length <= 0) return fractions;
  // The tag must fit whole between the ends, with the margin to spare. A tag reaching 11.6 either
  // way needs 16.6 at each end, so a segment shorter than 33.2 offers no place.
  const double lowest = std::max(from, (tag_reach + END_MARGIN) / length);
  const double highest = std::min(to, 1 - (tag_reach + END_MARGIN) / length);
  // Must come before the clamp below, which is undefined when its lower bound exceeds its upper
  // one.
  if (lowest > highest) return fractions;
  const double step = STEP / length;
  const double start = std::clamp(preferred, lowest, highest);
  fractions.push_back(start);
  // Goes on while either side has room, since a start near one end uses up that side first. On a
  // length of 100 with bounds 0.15 and 0.85 and a start of 0.8 the order is 0.8, 0.83, 0.77, then
  // only downwards: 0.74, 0.71 and so on.
  for (double offset = step; start - offset >= lowest || start + offset <= highest;
       offset += step) {
    if (start + offset <= highest) fractions.push_back(start + offset);
    if (start - offset >= lowest) fractions.push_back(start - offset);
  }
  return fractions;
}

// Only searches: it reserves and draws nothing, so a place it returns holds until the next label
// is emitted. It keeps references, so the text and the site must outlive it.
class SitePlacer {
 public:
  SitePlacer(const DiagramCanvas& canvas, const CyclePlan& plan, const LabelSite& site,
             const StateLabelText& text)
      : canvas_(canvas), plan_(plan), site_(site), text_(text) {}

  // Goes from the strictest demands to the loosest and returns the first place that meets them.
  // The site's own segment and range come before the pipe's other segments, and every place within
  // the page, leaders included for a tag alone, comes before one that may leave it. Empty means
  // that the caller has to use preferred().
  std::optional<Placement> find() const {
    const Pipe& pipe = plan_.pipes[site_.pipe];
    for (const bool within_page : {true, false}) {
      if (auto found = on_segment(site_.segment, site_.from, site_.to, site_.preferred,
                                  site_.other_side_first, within_page)) {
        return found;
      }
      // Other segments have no range or preference of their own, so they are tried over their full
      // length from the middle outwards. Writing the test as segment + 1 keeps an empty route from
      // wrapping the unsigned count.
      for (std::size_t segment = 0; segment + 1 < pipe.route.size(); ++segment) {
        if (segment == site_.segment) continue;
        if (auto found = on_segment(segment, 0, 1, 0.5, false, within_page)) return found;
      }
      // A tag alone (its values in a table) may stand beside its line, joined by a leader.
      if (!text_.lines.empty() || !within_page) continue;
      if (auto found = beside_segment(site_.segment, site_.from, site_.to, site_.preferred)) {
        return found;
      }
      for (std::size_t segment = 0; segment + 1 < pipe.route.size(); ++segment) {
        if (segment == site_.segment) continue;
        if (auto found = beside_segment(segment, 0, 1, 0.5)) return found;
      }
    }
    // In a crowded heater train a tag alone may at last stand over another line (its frame
    // masks the line under it) rather than on another label.
    if (text_.lines.empty()) {
      // Unlike the passes above, this one takes the segments in route order; the site's own
      // segment keeps its range and preferred point but is not tried first.
      for (std::size_t segment = 0; segment + 1 < pipe.route.size(); ++segment) {
        const bool own = segment == site_.segment;
        if (auto found = across_lines(segment, own ? site_.from : 0, own ? site_.to : 1,
                                      own ? site_.preferred : 0.5)) {
          return found;
        }
      }
      for (std::size_t segment = 0; segment + 1 < pipe.route.size(); ++segment) {
        const bool own = segment == site_.segment;
        if (auto found = beside_segment(segment, own ? site_.from : 0, own ? site_.to : 1,
                                        own ? site_.preferred : 0.5, true)) {
          return found;
        }
      }
    }
    return std::nullopt;
  }

  // The place used when find() comes back empty: the site's wished point and side, with no test
  // against the occupied space and no clamping to the segment's ends.
  Placement preferred() const {
    const auto [a, b] = ends(site_.segment);
    const double t = site_.preferred;
    return placement_at(text_, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, is_vertical(a, b),
                        site_.other_side_first);
  }

 private:
  // The segment must have a point after it in the route; neither index is checked here.
  std::pair<Point, Point> ends(std::size_t segment) const {
    const auto& route = plan_.pipes[site_.pipe].route;
    return {route[segment], route[segment + 1]};
  }

  std::optional<Placement> on_segment(std::size_t segment, double from, double to,
                                      double preferred_fraction, bool other_side_first,
                                      bool within_page) const {
    const auto [a, b] = ends(segment);
    const bool vertical = is_vertical(a, b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Half the tag's size along the line, which is its height on a vertical segment and its width
    // on a horizontal one.
    const double tag_reach =
        (vertical ? text_.tag_extent.height : text_.tag_extent.width) / 2 + TAG_PADDING;
    for (const double t : candidate_fractions(length, from, to, preferred_fraction, tag_reach)) {
      const Point center{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      // Both sides are tried at one point before moving along, so staying near the preferred point
      // counts for more than the preferred side.
      for (const bool second_side : {other_side_first, !other_side_first}) {
        const Placement placement = placement_at(text_, center, vertical, second_side);
        // The site's own pipe is passed for the tag, which is meant to sit on it, but not for the
        // block, which has to keep off that line as well.
        if (canvas_.space.is_free(placement.tag_box, site_.pipe, within_page, TAG_CLEARANCE) &&
            (text_.lines.empty() ||
             canvas_.space.is_free(placement.block, std::nullopt, within_page, BLOCK_CLEARANCE))) {
          return placement;
        }
      }
    }
    return std::nullopt;
  }

  // The tag on the segment where it meets no equipment and no other label, whatever lines it
  // crosses.
  std::optional<Placement> across_lines(std::size_t segment, double from, double to,
                                        double preferred_fraction) const {
    const auto [a, b] = ends(segment);
    const bool vertical = is_vertical(a, b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double tag_reach =
        (vertical ? text_.tag_extent.height : text_.tag_extent.width) / 2 + TAG_PADDING;
    for (const double t : candidate_fractions(length, from, to, preferred_fraction, tag_reach)) {
      const Point center{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      // The block stays empty here, which is enough because this search is used only for a tag
      // without values.
      const Placement placement{center, tag_box_at(text_, center), {}, std::nullopt};
      if (canvas_.space.is_clear_of_blocks(placement.tag_box)) return placement;
    }
    return std::nullopt;
  }

  // The tag off the segment, across the line from a point of it, nearest first.
  // With `across_lines` the tag and its leader may cross other lines, not labels or equipment.
  std::optional<Placement> beside_segment(std::size_t segment, double from, double to,
                                          double preferred_fraction,
                                          bool across_lines = false) const {
    constexpr double LEADER_STEP = 3;
    constexpr double LEADER_REACH = 7;  // the farthest a tag stands, in tag heights
    const auto [a, b] = ends(segment);
    const bool vertical = is_vertical(a, b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double half_width = text_.tag_extent.width / 2 + TAG_PADDING;
    const double half_height = text_.tag_extent.height / 2 + TAG_PADDING;
    // Measured from the line to the tag's near edge. For a text 8 high the half height is 5.6 and
    // the reach 78.4, so the gaps run 6, 9, 12 up to 78.
    const double reach = LEADER_REACH * 2 * half_height;
    // A reach of 0 is passed because the tag stands off the line; only the leader's foot has to
    // keep the end margin. All gaps are tried at one point before the next, so a long leader near
    // the preferred point beats a short one farther along.
    for (const double t : candidate_fractions(length, from, to, preferred_fraction, 0)) {
      const Point on_line{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      // Starts beyond the clearance, because the tag's own line is not exempt in the test below
      // and would otherwise rule out the nearest place.
      for (double gap = TAG_CLEARANCE + 2; gap <= reach; gap += LEADER_STEP) {
        for (const double side : {-1.0, 1.0}) {
          const double offset = gap + (vertical ? half_width : half_height);
          const Point center = vertical ? Point{on_line.x + side * offset, on_line.y}
                                        : Point{on_line.x, on_line.y + side * offset};
          Placement placement{center, tag_box_at(text_, center), {}, std::nullopt};
          if (across_lines
                  ? !canvas_.space.is_clear_of_blocks(placement.tag_box, TAG_CLEARANCE)
                  : !canvas_.space.is_free(placement.tag_box, std::nullopt, true, TAG_CLEARANCE)) {
            continue;
          }
          // The leader from the line to the tag's edge, clear of all but its own line.
          const Point edge = vertical ? Point{center.x - side * half_width, center.y}
                                      : Point{center.x, center.y - side * half_height};
          const Point start = vertical ? Point{on_line.x + side * 2, on_line.y}
                                       : Point{on_line.x, on_line.y + side * 2};
          const Point end =
              vertical ? Point{edge.x - side * 1.5, edge.y} : Point{edge.x, edge.y - side * 1.5};
          // The test runs from 2 off the line to 1.5 short of the tag. With the line at x = 0, a
          // gap of 6 and the tag on the right, that is 2 to 4.5. On the other side start and end
          // swap order, hence the min and max.
          const Box path{std::min(start.x, end.x), std::min(start.y, end.y),
                         std::max(start.x, end.x), std::max(start.y, end.y)};
          if (across_lines ? !canvas_.space.is_clear_of_blocks(path, 0)
                           : !canvas_.space.is_free(path, site_.pipe, true, 0)) {
            continue;
          }
          // The drawn leader starts on the line itself, not at the tested start 2 away from it.
          placement.leader = std::pair{on_line, end};
          return placement;
        }
      }
    }
    return std::nullopt;
  }

  const DiagramCanvas& canvas_;
  const CyclePlan& plan_;
  const LabelSite& site_;
  const StateLabelText& text_;
};

void emit(DiagramCanvas& canvas, const StateLabelText& text, const Placement& placement,
          drawing::Color color) {
  if (placement.leader) {
    const auto& [from, to] = *placement.leader;
    canvas.add_shape(drawing::Polyline{{from, to}}, drawing::Stroke{color, 0.8, {}}, std::nullopt,
                     layer::STATE_LEADER, text.tag);
    // Later labels keep off it as off a pipe.
    canvas.space.add_pipe(std::numeric_limits<std::size_t>::max(), {from, to});
  }
  if (text.tagged) {
    Label tag =
        canvas.label(text.shown, style::tag_font(), placement.tag_center, HorizontalAnchor::center,
                     VerticalAnchor::middle, color, layer::STATE_TAG, text.tag);
    tag.frame =
        drawing::LabelFrame{TAG_PADDING, 2.5, style::PAPER, drawing::Stroke{color, 0.9, {}}};
    canvas.add_label(std::move(tag));
  } else {
    // Nothing is drawn for an untagged site, so the small place its mark would take is reserved
    // directly.
    canvas.space.block(placement.tag_box);
  }
  double top = placement.block.top;
  // Symbols hang from the block's left edge and values from its right edge, which lines up both
  // columns without a width for each line.
  for (const StateLabelText::Line& line : text.lines) {
    const std::string key = keys::value(text.tag, line.quantity);
    canvas.add_label(canvas.label(line.symbol, style::symbol_font(), {placement.block.left, top},
                                  HorizontalAnchor::left, VerticalAnchor::top, style::MUTED_TEXT,
                                  layer::STATE_SYMBOL, key + ".symbol"));
    canvas.add_label(canvas.label(line.value, style::value_font(), {placement.block.right, top},
                                  HorizontalAnchor::right, VerticalAnchor::top, style::TEXT,
                                  layer::STATE_VALUE, key));
    top += text.line_height;
  }
}

// A missing value leaves its line out altogether, while a value of zero is still shown.
void add_value(std::vector<StateValueLine>& lines, Quantity quantity,
               const std::optional<double>& value) {
  if (value) lines.push_back({quantity, *value});
}

// The state the steam leaving the turbine's first line is in: that of its last extraction
// point, or of the turbine inlet when the line has none.
const StateValues& first_line_exit(const DiagramInput& input) {
  // The later point is asked first, and having a pressure is what counts as being present.
  for (const int point : {22, 21}) {
    if (input.state[point].pressure) return input.state[point];
  }
  return input.state[20];
}

// The order here is the order of the lines in the label. The condenser flag changes only the
// quantity the pressure is shown as, and so its symbol and units.
void add_state_values(std::vector<StateValueLine>& lines, const StateValues& state,
                      const std::optional<double>& flow, bool condenser) {
  add_value(lines, Quantity::flow, flow);
  add_value(lines, condenser ? Quantity::condenser_pressure : Quantity::pressure, state.pressure);
  add_value(lines, Quantity::temperature, state.temperature);
  add_value(lines, Quantity::enthalpy, state.enthalpy);
  add_value(lines, Quantity::quality, state.quality);
}

}  // namespace

// The named tags have to be dealt with before the conversion to a number at the end. The result
// may be empty when none of the tag's values are known.
std::vector<StateValueLine> state_value_lines(const DiagramInput& input, std::string_view tag) {
  std::vector<StateValueLine> lines;
  if (tag == keys::HOT_REHEAT) {
    add_value(lines, Quantity::flow, input.second_line_flow);
    add_value(lines, Quantity::pressure, input.hot_reheat_pressure);
    add_value(lines, Quantity::temperature, input.hot_reheat_temperature);
    add_value(lines, Quantity::enthalpy, input.hot_reheat_enthalpy);
    return lines;
  }
  if (tag == keys::COLD_REHEAT || tag == keys::CROSSOVER) {
    // A copy, so that dropping the quality leaves the input as it was. The flow shown is the
    // second line's, not the one stored with the extraction point.
    StateValues exit = first_line_exit(input);
    exit.quality.reset();  // shown at the extraction point itself
    add_state_values(lines, exit, input.second_line_flow, false);
    return lines;
  }
  if (tag == keys::LEAKOFF_OUTLET) {
    add_value(lines, Quantity::flow, input.leakoff_leaving_cycle);
    return lines;
  }
  if (tag == keys::FLASH_STEAM) {
    add_value(lines, Quantity::flow, input.flash_steam_flow);
    return lines;
  }
  if (tag == keys::BLOWDOWN_LIQUID) {
    add_value(lines, Quantity::flow, input.blowdown_liquid_flow);
    return lines;
  }
  for (int k = 1; k <= HEATERS; ++k) {
    if (tag == keys::leakoff_branch(k)) {
      add_value(lines, Quantity::flow, input.leakoff_flow[k]);
      return lines;
    }
  }
  // Every tag left must start with a number that indexes input.state; std::stoi throws on other
  // text. Tag "5" reads state[5] and shows its pressure as a condenser pressure.
  const int number = std::stoi(std::string(tag));
  const StateValues& state = input.state[number];
  add_state_values(lines, state, state.flow, number == 5 || number == 25);
  return lines;
}

drawing::Color medium_color(Medium medium) {
  switch (medium) {
    case Medium::steam:
      return style::STEAM;
    case Medium::water:
      return style::WATER;
    case Medium::drain:
      return style::DRAIN;
  }
  return style::TEXT;
}

// Returns false when no free place was found; the label is then drawn at its preferred place all
// the same and may cover other things.
bool place_state_label(DiagramCanvas& canvas, const CyclePlan& plan, const LabelSite& site,
                       const std::vector<StateValueLine>& lines) {
  const StateLabelText text = measure_text(canvas, site, lines);
  const SitePlacer placer(canvas, plan, site, text);
  const std::optional<Placement> found = placer.find();
  emit(canvas, text, found ? *found : placer.preferred(),
       medium_color(plan.pipes[site.pipe].medium));
  return found.has_value();
}

}  // namespace heatbal::diagram
