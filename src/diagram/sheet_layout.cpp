#include "diagram/sheet_layout.hpp"

#include <algorithm>

#include "diagram/heat_balance_diagram.hpp"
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

Sized grown_until_legible(const LayoutWithOptions& layout, DiagramOptions options,
                          drawing::PaperSize paper) {
  constexpr int ROUNDS = 8;
  // An arrangement whose page grows faster than its text (a table that wraps under a
  // footer) runs away; it is given up once it needs this many times the text of its start.
  constexpr double RUNAWAY = 3;
  Sized sized;
  double first_needed = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    sized.scene = layout(options);
    sized.scale = drawing::scale_on_sheet(sized.scene.width, sized.scene.height, paper);
    const double needed = drawing::SMALLEST_PRINTED_TEXT / sized.scale;
    sized.legible = smallest_text_size(sized.scene) >= needed;
    if (sized.legible) {
      sized.clear = labels_clear(sized.scene);
      break;
    }
    if (round == 0) first_needed = needed;
    if (needed > RUNAWAY * first_needed) break;
    // The table under the footer may take the width the sheet gives a page of this height.
    if (!options.table_beside_drawing) {
      const drawing::Sheet sheet = drawing::landscape_sheet(paper);
      options.table_width = std::max(
          options.table_width, sized.scene.height * (sheet.width - 2 * drawing::SHEET_MARGIN) /
                                       (sheet.height - 2 * drawing::SHEET_MARGIN) -
                                   2 * PAGE_MARGIN);
    }
    // A little more than needed, so that the next round's growth does not undo it.
    options.smallest_text = needed * 1.05;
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
  drawing::put_on_sheet(best.scene, paper);
  return std::move(best.scene);
}

}  // namespace heatbal::diagram
