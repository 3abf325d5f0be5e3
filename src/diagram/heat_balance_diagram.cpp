#include "diagram/heat_balance_diagram.hpp"

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_footer.hpp"
#include "diagram/diagram_style.hpp"
#include "diagram/equipment_drawing.hpp"
#include "diagram/free_space.hpp"
#include "diagram/state_labels.hpp"
#include "drawing/scene_geometry.hpp"

namespace heatbal::diagram {

namespace {

// Labels keep this far from the page's edges.
constexpr double PAGE_MARGIN = 16;

// On a sheet that prints the drawing smaller than this, text grown to stay legible needs the
// compact arrangement (letter and A4; A3 and tabloid hold the drawing's own).
constexpr double COMPACT_BELOW_SCALE = 0.7;

}  // namespace

drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer) {
  const CyclePlan plan = plan_cycle(input, options.compact);
  drawing::Scene scene;
  scene.width = plan.page.width();
  scene.height = plan.page.height();
  scene.background = style::PAPER;
  FreeSpace space(drawing::inflated(plan.page, -PAGE_MARGIN));
  DiagramCanvas canvas{scene,          space, measurer, options.units, options.smallest_text,
                       options.compact};

  // Pipes first, so that the equipment covers their ends and the labels come on top.
  draw_pipes(canvas, plan);
  draw_equipment(canvas, plan, input);
  const drawing::Box legend = draw_legend(canvas, plan);
  draw_title_block(canvas, plan, input, draw_optimized_stamp(canvas, plan, input, legend));
  write_turbine_powers(canvas, plan, input);
  write_flow_notes(canvas, plan);
  for (const LabelSite& site : plan.sites) {
    place_state_label(canvas, plan, site, state_value_lines(input, site.tag));
  }
  write_captions(canvas, plan);
  drawing::fit_page_to_content(scene, PAGE_MARGIN);
  return scene;
}

double smallest_text_size(const drawing::Scene& scene) {
  double smallest = 0;
  for (const drawing::Label& label : scene.labels) {
    if (smallest == 0 || label.font.size < smallest) smallest = label.font.size;
  }
  return smallest;
}

drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer,
                                           drawing::PaperSize paper) {
  // Larger text may grow the page, which shrinks it on the sheet: a few rounds settle it.
  constexpr int ROUNDS = 8;
  DiagramOptions sized = options;
  drawing::Scene scene = layout_heat_balance_diagram(input, sized, measurer);
  sized.compact = drawing::scale_on_sheet(scene.width, scene.height, paper) < COMPACT_BELOW_SCALE;
  for (int round = 0; round < ROUNDS; ++round) {
    scene = layout_heat_balance_diagram(input, sized, measurer);
    const double scale = drawing::scale_on_sheet(scene.width, scene.height, paper);
    const double needed = drawing::SMALLEST_PRINTED_TEXT / scale;
    if (smallest_text_size(scene) >= needed) break;
    // A little more than needed, so that the next round's growth does not undo it.
    sized.smallest_text = needed * 1.05;
  }
  drawing::put_on_sheet(scene, paper);
  return scene;
}

}  // namespace heatbal::diagram
