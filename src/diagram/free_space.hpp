#pragma once
// What a label may not cover: equipment, arrowheads, pipes and the labels already placed, and
// the part of the page it must stay within.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "heatbal/drawing/geometry.hpp"

namespace heatbal::diagram {

class FreeSpace {
 public:
  // Labels keep at least this far from everything they must not meet.
  static constexpr double CLEARANCE = 1.5;

  explicit FreeSpace(drawing::Box usable_area) : usable_area_(usable_area) {}

  // A box nothing may cover (equipment, an arrowhead, a placed label).
  void block(const drawing::Box& box) { blocked_.push_back(box); }

  // A polygonal area nothing may cover (a turbine casing).
  void block_polygon(std::vector<drawing::Point> corners) {
    blocked_polygons_.push_back(std::move(corners));
  }

  // A pipe's route; `pipe` names it so that a state tag may sit on its own pipe.
  void add_pipe(std::size_t pipe, std::vector<drawing::Point> route);

  // True when the box keeps `clearance` from every blocked box and from every pipe but
  // `own_pipe`, and (when `within_area`) lies in the usable area.
  bool is_free(const drawing::Box& box, std::optional<std::size_t> own_pipe = std::nullopt,
               bool within_area = true, double clearance = CLEARANCE) const;

  // True when the box keeps `clearance` from every blocked box and polygon and lies in the
  // usable area, whatever pipes it crosses: the last resort of a tag with no room by its line.
  bool is_clear_of_blocks(const drawing::Box& box, double clearance = CLEARANCE) const;

  const drawing::Box& usable_area() const { return usable_area_; }

 private:
  struct PipeRoute {
    std::size_t pipe;
    std::vector<drawing::Point> route;
  };
  drawing::Box usable_area_;
  std::vector<drawing::Box> blocked_;
  std::vector<std::vector<drawing::Point>> blocked_polygons_;
  std::vector<PipeRoute> pipes_;
};

}  // namespace heatbal::diagram
