#include "diagram/heat_balance_diagram.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "diagram/cycle_plan.hpp"
#include "diagram/diagram_canvas.hpp"
#include "diagram/diagram_footer.hpp"
#include "diagram/diagram_keys.hpp"
#include "diagram/diagram_style.hpp"
#include "diagram/equipment_drawing.hpp"
#include "diagram/free_space.hpp"
#include "diagram/sheet_layout.hpp"
#include "diagram/state_labels.hpp"
#include "diagram/value_tables.hpp"
#include "drawing/scene_geometry.hpp"

namespace heatbal::diagram {

namespace {

// Labels keep this far from the page's edges.
constexpr double PAGE_MARGIN = 16;

// On a sheet that prints the drawing smaller than this, text grown to stay legible needs the
// compact arrangement (letter and A4; A3 and tabloid hold the drawing's own).
constexpr double COMPACT_BELOW_SCALE = 0.7;

// The tag of a flow drawn untagged at the drawing's own size: L1 to L4 the leak-off to a
// heater, L the leak-off leaving the cycle, FS the flash steam, BL the blowdown liquid.
std::string short_tag(const std::string& name) {
  if (name == keys::LEAKOFF_OUTLET) return "L";
  if (name == keys::FLASH_STEAM) return "FS";
  if (name == keys::BLOWDOWN_LIQUID) return "BL";
  for (int k = 1; k <= HEATERS; ++k) {
    if (name != keys::leakoff_branch(k)) continue;
    std::string tag = "L";
    tag += std::to_string(k);
    return tag;
  }
  return name;
}

// The heaters drawn, for the table of heaters: the open heater 3 as a deaerator, the closed
// ones with their TTD and DCA.
std::vector<HeaterTableRow> heater_rows(const CyclePlan& plan, const DiagramInput& input) {
  std::vector<HeaterTableRow> rows;
  for (int k = 1; k <= HEATERS; ++k) {
    if (!plan.heater[k]) continue;
    HeaterTableRow row{k, "heater " + std::to_string(k), "", "", std::nullopt, std::nullopt};
    if (k == 3) {
      row.note = "open (deaerator)";
      row.note_key = "heater.3.type";
    } else {
      row.ttd = input.heater[k].terminal_difference;
      row.dca = input.heater[k].drain_approach;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The turbine's sections whose power found no room on the drawing, named by the points they
// run between: the turbine inlet, an extraction (the high-pressure exhaust is extraction 2),
// the hot reheat or the crossover, the exhaust.
std::vector<SectionTableRow> section_rows(const DiagramInput& input,
                                          const std::vector<int>& without_room) {
  std::vector<SectionTableRow> rows;
  std::string start = "turbine inlet";
  int number = 0;
  for (int point = 21; point <= 25; ++point) {
    if (point != 25 && !input.heater_present[static_cast<std::size_t>(point - 20)]) continue;
    const std::string end = point == 25 ? "exhaust" : "extraction " + std::to_string(point - 20);
    if (input.state[point].section_power) {
      ++number;
      if (std::find(without_room.begin(), without_room.end(), point) != without_room.end()) {
        rows.push_back({std::to_string(number), start + " to " + end,
                        *input.state[point].section_power, keys::section_power(point)});
      }
    }
    start = point == 22 ? (input.reheat ? "hot reheat" : "crossover") : end;
  }
  return rows;
}

}  // namespace

drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer) {
  const CyclePlan plan = plan_cycle(input, options.compact);
  drawing::Scene scene;
  scene.width = plan.page.width();
  scene.height = plan.page.height();
  scene.background = style::PAPER;
  FreeSpace space(drawing::inflated(plan.page, -PAGE_MARGIN));
  DiagramCanvas canvas = canvas_for(scene, space, measurer, options);

  // Pipes first, so that the equipment covers their ends and the labels come on top.
  draw_pipes(canvas, plan);
  // On a small sheet the heaters' values go to a table where the shells cannot hold them.
  const bool heaters_in_table = options.state_table && !heater_text_fits(canvas, plan, input);
  draw_equipment(canvas, plan, input, heaters_in_table);
  const drawing::Box legend = draw_legend(canvas, plan);
  const drawing::Box stamp = draw_optimized_stamp(canvas, plan, input, legend);
  const drawing::Box title = draw_title_block(canvas, plan, input, stamp);
  std::vector<LabelSite> sites = plan.sites;
  TurbinePowers powers = place_turbine_powers(canvas, plan, input, options.state_table);
  if (options.state_table) {
    // Every state's values in the table, the flows of untagged lines under a short tag.
    std::vector<StateTableRow> rows;
    for (LabelSite& site : sites) {
      if (!site.tagged) {
        site.tagged = true;
        site.shown_tag = short_tag(site.tag);
      }
      rows.push_back({site.shown_tag.empty() ? site.tag : site.shown_tag, site.tag,
                      medium_color(plan.pipes[site.pipe].medium),
                      state_value_lines(input, site.tag)});
    }
    draw_value_tables(
        canvas, plan,
        options.table_beside_drawing ? TablePlace::beside_drawing : TablePlace::under_footer,
        plan.boiler.top, std::max({legend.bottom, stamp.bottom, title.bottom}), std::move(rows),
        heaters_in_table ? heater_rows(plan, input) : std::vector<HeaterTableRow>{},
        section_rows(input, powers.without_room));
  }
  write_turbine_powers(canvas, plan, input, std::move(powers));
  write_flow_notes(canvas, plan);
  for (const LabelSite& site : sites) {
    place_state_label(
        canvas, plan, site,
        options.state_table ? std::vector<StateValueLine>{} : state_value_lines(input, site.tag));
  }
  write_captions(canvas, plan);
  drawing::fit_page_to_content(scene, PAGE_MARGIN);
  return scene;
}

drawing::Scene layout_heat_balance_diagram(const DiagramInput& input, const DiagramOptions& options,
                                           const drawing::TextMeasurer& measurer,
                                           drawing::PaperSize paper) {
  const auto layout = [&](const DiagramOptions& sized) {
    return layout_heat_balance_diagram(input, sized, measurer);
  };
  DiagramOptions sized = options;
  const drawing::Scene own = layout(sized);
  sized.compact = drawing::scale_on_sheet(own.width, own.height, paper) < COMPACT_BELOW_SCALE;
  // There the states' values go to a table, the drawing keeping their tags.
  sized.state_table = sized.compact;
  return laid_out_for_sheet(layout, sized, paper);
}

}  // namespace heatbal::diagram
