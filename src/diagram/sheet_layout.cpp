#include "diagram/sheet_layout.hpp"

#include <algorithm>

#include "drawing/scene_geometry.hpp"
#include "drawing/text_measurer.hpp"
#include "heatbal/drawing/geometry.hpp"

namespace heatbal::diagram {

namespace {

// The page's margin around the footer's width.
constexpr double PAGE_MARGIN = 50;

struct Sized {
  drawing::Scene scene;
  double scale = 0;
  bool legible = false;  // no text prints under the smallest printed size
  bool clear = false;    // no two labels meet
};

bool labels_clear(const drawing::Scene& scene) {
  const auto& labels = scene.labels;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const drawing::Box box = drawing::covered_box(labels[i]);
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      if (drawing::intersects(box, drawing::covered_box(labels[j]))) return false;
    }
  }
  return true;
}

// The better of two arrangements: legible first, then with no labels meeting, then the one
// that prints the drawing larger.
bool better(const Sized& a, const Sized& b) {
  if (a.legible != b.legible) return a.legible;
  if (a.clear != b.clear) return a.clear;
  return a.scale > b.scale;
}

// How the text grows round by round. Fitted to the sheet: the tables under the footer arranged
// for the sheet's area, the heater train spread over the sheet's width and the growth read ahead
// from the last two rounds. Plain: the tables as wide as the sheet's shape at the last page's
// height, the train at its own spacing, and each round's text what the last one needed.
enum class Growth { fitted, plain };

Sized grown_until_legible(const LayoutWithOptions& layout, DiagramOptions options,
                          drawing::PaperSize paper, Growth growth = Growth::fitted) {
  const bool fitted = growth == Growth::fitted;
  const drawing::SheetArea area = drawing::drawing_area(paper);
  if (fitted && !options.table_beside_drawing) {
    options.sheet_width = area.width;
    options.sheet_height = area.height;
  }
  constexpr int ROUNDS = 8;
  // An arrangement whose page grows faster than its text (a table that wraps under a
  // footer) runs away; it is given up once it needs this many times the text of its start.
  constexpr double RUNAWAY = 3;
  // A little more text than needed, so that the next round's growth does not undo it.
  constexpr double MARGIN = 1.05;
  Sized sized;
  double first_needed = 0;
  double last_size = 0;
  double last_needed = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    sized.scene = layout(options);
    sized.scale = drawing::scale_on_sheet(sized.scene.width, sized.scene.height, paper);
    const double needed = drawing::SMALLEST_PRINTED_TEXT / sized.scale;
    const double size = drawing::smallest_text_size(sized.scene);
    sized.legible = size >= needed;
    if (sized.legible) {
      sized.clear = labels_clear(sized.scene);
      break;
    }
    if (round == 0) first_needed = needed;
    if (needed > RUNAWAY * first_needed) break;
    // The table under the footer may take the width the sheet gives a page of this height,
    // and a heater train spreads out over it (or closes up where the page is the wider).
    if (!options.table_beside_drawing) {
      const double sheet_width = sized.scene.height * area.width / area.height;
      options.table_width = std::max(options.table_width, sheet_width - 2 * PAGE_MARGIN);
      if (fitted) {
        options.train_extra_width =
            std::max(options.train_extra_width + sheet_width - sized.scene.width, 0.0);
      }
    }
    // The text the page needs grows more slowly than the text itself where tables fill the
    // page; from the last two rounds the size at which they meet is read off the straight line
    // through them, so that a slow approach takes a round or two rather than many. A line
    // nearly as steep as the text's own says little: the step stays within a third more.
    double next = needed;
    if (fitted && round > 1 && size > last_size) {
      const double slope = (needed - last_needed) / (size - last_size);
      if (slope > 0 && slope < 1) {
        next = std::clamp((needed - slope * size) / (1 - slope), needed, needed * 4 / 3);
      }
    }
    last_size = size;
    last_needed = needed;
    options.smallest_text = std::min(next, RUNAWAY * first_needed) * MARGIN;
  }
  return sized;
}

}  // namespace

drawing::Scene laid_out_for_sheet(const LayoutWithOptions& layout, const DiagramOptions& options,
                                  drawing::PaperSize paper) {
  Sized best = grown_until_legible(layout, options, paper);
  if (options.state_table) {
    DiagramOptions beside = options;
    beside.table_beside_drawing = !options.table_beside_drawing;
    Sized other = grown_until_legible(layout, beside, paper);
    if (better(other, best)) best = std::move(other);
  }
  // Where neither prints legibly with no labels meeting, the plain growth may.
  if (!best.legible || !best.clear) {
    Sized plain = grown_until_legible(layout, options, paper, Growth::plain);
    if (better(plain, best)) best = std::move(plain);
  }
  drawing::put_on_sheet(best.scene, paper);
  return std::move(best.scene);
}

}  // namespace heatbal::diagram
