/*
 * Keeps the obstacles of a page and answers whether a box may stand among them. Both tests grow
 * the box by the clearance and look for contact with blocked boxes and polygons, and is_free
 * refuses pipes as well. An answer covers just what has been entered so far, so obstacles go in
 * before the labels that must avoid them.
 */
#include "diagram/free_space.hpp"

#include <algorithm>
#include <utility>

namespace heatbal::diagram {

void FreeSpace::add_pipe(std::size_t pipe, std::vector<drawing::Point> route) {
  pipes_.push_back({pipe, std::move(route)});
}

bool FreeSpace::is_free(const drawing::Box& box, std::optional<std::size_t> own_pipe,
                        bool within_area, double clearance) const {
  if (within_area && !drawing::contains(usable_area_, box)) return false;
  // A caller can ask for more than CLEARANCE but not for less: 3 gives 3, 0.5 still gives 1.5.
  const drawing::Box guarded = drawing::inflated(box, std::max(clearance, CLEARANCE));
  for (const drawing::Box& blocked : blocked_) {
    if (drawing::intersects(guarded, blocked)) return false;
  }
  for (const auto& polygon : blocked_polygons_) {
    if (drawing::box_meets_polygon(guarded, polygon)) return false;
  }
  for (const PipeRoute& pipe : pipes_) {
    if (own_pipe && pipe.pipe == *own_pipe) continue;
    for (std::size_t i = 1; i < pipe.route.size(); ++i) {
      if (drawing::segment_meets_box(pipe.route[i - 1], pipe.route[i], guarded)) return false;
    }
  }
  return true;
}

bool FreeSpace::is_clear_of_blocks(const drawing::Box& box, double clearance) const {
  if (!drawing::contains(usable_area_, box)) return false;
  const drawing::Box guarded = drawing::inflated(box, std::max(clearance, CLEARANCE));
  for (const drawing::Box& blocked : blocked_) {
    if (drawing::intersects(guarded, blocked)) return false;
  }
  for (const auto& polygon : blocked_polygons_) {
    if (drawing::box_meets_polygon(guarded, polygon)) return false;
  }
  return true;
}

}  // namespace heatbal::diagram
