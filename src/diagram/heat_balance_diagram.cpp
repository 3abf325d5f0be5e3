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

}  // namespace

drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer) {
  const CyclePlan plan = plan_cycle(input);
  drawing::Scene scene;
  scene.width = plan.page.width();
  scene.height = plan.page.height();
  scene.background = style::PAPER;
  FreeSpace space(drawing::inflated(plan.page, -PAGE_MARGIN));
  DiagramCanvas canvas{scene, space, measurer, options.units};

  // Pipes first, so that the equipment covers their ends and the labels come on top.
  draw_pipes(canvas, plan);
  draw_equipment(canvas, plan, input);
  draw_legend(canvas, plan);
  draw_title_block(canvas, plan, input);
  write_turbine_powers(canvas, plan, input);
  for (const LabelSite& site : plan.sites) {
    place_state_label(canvas, plan, site, state_value_lines(input, site.tag));
  }
  write_captions(canvas, plan);
  drawing::fit_page_to_content(scene, PAGE_MARGIN);
  return scene;
}

}  // namespace heatbal::diagram
