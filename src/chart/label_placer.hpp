#pragma once
// Placing labels where they meet nothing: each label takes the cheapest of its candidate boxes
// that stays inside the area and clear of every obstacle and label placed before it; a
// candidate costs what the caller says (its distance from where the label belongs, say) plus
// the weights of the lines it crosses.

#include <optional>
#include <span>
#include <vector>

#include "heatbal/drawing/geometry.hpp"

namespace heatbal::chart {

struct Candidate {
  drawing::Box box;
  double cost = 0;
};

class LabelPlacer {
 public:
  // Labels keep `gap` from obstacles and from each other, and stay inside `area`.
  LabelPlacer(const drawing::Box& area, double gap);

  // Something no label may cover: a marker, the legend, a label placed elsewhere.
  void add_obstacle(const drawing::Box& box);
  // A line that labels should rather not cross: a label's box that meets it costs `weight`.
  // Lines with the same `owner` (0 or more) are the parts of one curve.
  void add_line(std::span<const drawing::Point> points, double weight, int owner = -1);

  // The cheapest candidate clear of the obstacles, the area's edge and the labels placed so
  // far (the lines of `ignored_owner`, the label's own curve, cost nothing); it becomes an
  // obstacle. None when every candidate meets something.
  // `clearance` keeps the label that much further from obstacles than the usual gap;
  // `crossing_factor` scales what crossing lines costs this label.
  std::optional<drawing::Box> place(std::span<const Candidate> candidates, int ignored_owner = -1,
                                    double clearance = 0, double crossing_factor = 1);

  // When no candidate is free: the one inside the area that meets the fewest obstacles (the
  // cheapest among those), which then becomes an obstacle; the first candidate when none lies
  // inside the area.
  drawing::Box place_least_covering(std::span<const Candidate> candidates);

  // What a box costs in crossed lines.
  double crossing_cost(const drawing::Box& box, int ignored_owner = -1) const;
  // True when the box lies inside the area, clear of every obstacle by the gap and the
  // clearance.
  bool is_free(const drawing::Box& box, double clearance = 0) const;

 private:
  struct Line {
    std::vector<drawing::Point> points;
    drawing::Box bounds;
    double weight;
    int owner;
  };
  drawing::Box area_;
  double gap_;
  std::vector<drawing::Box> obstacles_;
  std::vector<Line> lines_;
};

}  // namespace heatbal::chart
