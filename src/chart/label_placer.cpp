/*
 * Chooses boxes for labels from candidates offered by the caller. Obstacles rule a candidate out
 * in place(), while lines only add to its cost; place_least_covering() merely counts the obstacles
 * met and ignores lines. Both record the chosen box as an obstacle, so the order of calls matters:
 * obstacles and lines must be added before the labels that should avoid them, and earlier labels
 * get the better spots.
 */
#include "chart/label_placer.hpp"

#include <limits>

namespace heatbal::chart {

using drawing::Box;
using drawing::Point;

LabelPlacer::LabelPlacer(const Box& area, double gap) : area_(area), gap_(gap) {}

void LabelPlacer::add_obstacle(const Box& box) {
  obstacles_.push_back(box);
}

void LabelPlacer::add_line(std::span<const Point> points, double weight, int owner) {
  lines_.push_back({{points.begin(), points.end()}, drawing::bounding_box(points), weight, owner});
}

bool LabelPlacer::is_free(const Box& box, double clearance) const {
  if (!drawing::contains(area_, box)) return false;
  // The area test uses the bare box, so the gap and clearance apply to obstacles but not to the
  // area's edge.
  const Box kept_clear = drawing::inflated(box, gap_ + clearance);
  for (const Box& obstacle : obstacles_) {
    if (drawing::intersects(kept_clear, obstacle)) return false;
  }
  return true;
}

double LabelPlacer::crossing_cost(const Box& box, int ignored_owner) const {
  double cost = 0;
  for (const Line& line : lines_) {
    // A negative ignored_owner matches no line, so lines added with the default owner of -1 still
    // count.
    if ((ignored_owner >= 0 && line.owner == ignored_owner) || line.weight == 0) continue;
    // A quick test that spares walking the points of distant lines. The margin of 1 gives the flat
    // bounds of a level or upright line some thickness.
    if (!drawing::intersects(drawing::inflated(line.bounds, 1), box)) continue;
    for (std::size_t k = 1; k < line.points.size(); ++k) {
      if (drawing::segment_meets_box(line.points[k - 1], line.points[k], box)) {
        cost += line.weight;
        // A line costs its weight once, however many of its segments meet the box.
        break;
      }
    }
  }
  return cost;
}

std::optional<Box> LabelPlacer::place(std::span<const Candidate> candidates, int ignored_owner,
                                      double clearance, double crossing_factor) {
  std::optional<Box> best;
  double best_cost = std::numeric_limits<double>::infinity();
  for (const Candidate& candidate : candidates) {
    // Crossings can only add to the cost while weights and factor are not negative, so a candidate
    // already as dear as the best is skipped before the slower tests. On a tie the earlier
    // candidate stays.
    if (candidate.cost >= best_cost || !is_free(candidate.box, clearance)) continue;
    const double cost =
        candidate.cost + crossing_factor * crossing_cost(candidate.box, ignored_owner);
    if (cost < best_cost) {
      best_cost = cost;
      best = candidate.box;
    }
  }
  if (best) obstacles_.push_back(*best);
  return best;
}

}  // namespace heatbal::chart

namespace heatbal::chart {

Box LabelPlacer::place_least_covering(std::span<const Candidate> candidates) {
  std::optional<Box> best;
  std::size_t fewest = std::numeric_limits<std::size_t>::max();
  double best_cost = std::numeric_limits<double>::infinity();
  for (const Candidate& candidate : candidates) {
    if (!drawing::contains(area_, candidate.box)) continue;
    const Box kept_clear = drawing::inflated(candidate.box, gap_);
    std::size_t met = 0;
    // Each intersection test adds 0 or 1 to the count.
    for (const Box& obstacle : obstacles_) met += drawing::intersects(kept_clear, obstacle);
    if (met < fewest || (met == fewest && candidate.cost < best_cost)) {
      fewest = met;
      best_cost = candidate.cost;
      best = candidate.box;
    }
  }
  // front() needs at least one candidate, so callers must not pass an empty span.
  const Box chosen = best ? *best : candidates.front().box;
  obstacles_.push_back(chosen);
  return chosen;
}

}  // namespace heatbal::chart
