/*
 * Draws the T-s and h-s charts of a classic balance or of a plant file's balance and returns the
 * image's bytes. Both entry points check the request, prepare the chart's input and pass a
 * function that builds the chart to one shared routine, which lays it out and renders it. A bad
 * request is a usage failure, while trouble in drawing is a run-time failure.
 */
#include "core_pictures.hpp"

#include <filesystem>

#include "core_failure.hpp"
#include "heatbal/chart/chart_layout.hpp"
#include "heatbal/chart/cycle_charts.hpp"
#include "heatbal/chart/plant_cycle_charts.hpp"
#include "render/pango_text_measurer.hpp"
#include "render/scene_renderer.hpp"

namespace heatbal::python {

namespace {

enum class ChartKind { temperature_entropy, enthalpy_entropy };

ChartKind chart_kind(const std::string& kind) {
  if (kind == "ts") return ChartKind::temperature_entropy;
  if (kind == "hs") return ChartKind::enthalpy_entropy;
  throw CoreFailure(FailureKind::usage, "a chart is \"ts\" or \"hs\", not '" + kind + "'");
}

chart::ChartUnits chart_units(const std::string& units) {
  // Throws for anything but "us" and "si", so the choice below can take whatever is not "si" as
  // "us".
  check_picture_units("chart", units);
  return units == "si" ? chart::ChartUnits::si : chart::ChartUnits::us;
}

// The chart's file bytes, laid out and rendered as the command line's chart files are. `make`
// builds the chart once the request has been checked.
template <typename MakeChart>
std::string chart_image(const std::string& format, MakeChart make) {
  // Checked outside the try block, so that an unknown format stays a usage failure and is not
  // caught and reported as a drawing error.
  const render::ImageFormat image = picture_format("chart", format);
  try {
    const render::PangoTextMeasurer measurer;
    // The chart is built inside the try block, so a failure in make() is also reported as "cannot
    // draw the chart". The same measurer serves layout and rendering, which keeps the text sizes
    // of the two in agreement.
    const drawing::Scene scene = chart::layout_chart(make(), measurer);
    return render::render_image(scene, image, measurer);
  } catch (const std::exception& error) {
    throw CoreFailure(FailureKind::run_time, std::string("cannot draw the chart: ") + error.what());
  }
}

std::string plant_name(const std::string& file) {
  return std::filesystem::path(file).filename().string();
}

}  // namespace

render::ImageFormat picture_format(const std::string& what, const std::string& format) {
  // Only the ending of this made-up name carries the request: "pdf" is looked up as "picture.pdf".
  const std::optional<render::ImageFormat> image = render::image_format_for("picture." + format);
  if (!image) {
    throw CoreFailure(FailureKind::usage,
                      "a " + what + " is drawn as svg, pdf or png, not '" + format + "'");
  }
  return *image;
}

void check_picture_units(const std::string& what, const std::string& units) {
  if (units != "us" && units != "si") {
    throw CoreFailure(FailureKind::usage,
                      "a " + what + "'s units are us or si, not '" + units + "'");
  }
}

std::string balance_chart(const CoreBalance& balance, const std::string& kind,
                          const std::string& format, const std::string& units) {
  // The kind is checked first, then the units, then the format; a request wrong in all three is
  // refused for its kind.
  const ChartKind which = chart_kind(kind);
  // The chart of the one balance, of its property model, named after the screen file.
  const chart::CycleChartInput input{
      {balance.balance}, plant_name(balance.plant->file()), chart_units(units)};
  // Capturing by reference is enough because chart_image calls the function before it returns,
  // while `input` still exists.
  return chart_image(format, [&] {
    return which == ChartKind::temperature_entropy ? chart::temperature_entropy_chart(input)
                                                   : chart::enthalpy_entropy_chart(input);
  });
}

std::string plant_balance_chart(const CorePlantBalance& balance, const std::string& kind,
                                const std::string& format, const std::string& units) {
  const ChartKind which = chart_kind(kind);
  // The input holds a pointer to the caller's balance, which must stay alive until the chart is
  // built; that happens within this call.
  const chart::PlantChartInput input{&balance.balance, plant_name(balance.plant->file()),
                                     chart_units(units)};
  return chart_image(format, [&] {
    return which == ChartKind::temperature_entropy ? chart::plant_temperature_entropy_chart(input)
                                                   : chart::plant_enthalpy_entropy_chart(input);
  });
}

}  // namespace heatbal::python
