#include "core_pictures.hpp"

#include <variant>

#include "core_failure.hpp"

namespace heatbal::python {

render::ImageFormat picture_format(const std::string& what, const std::string& format) {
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

CycleChartKind chart_kind(const std::string& kind) {
  if (kind == "ts") return CycleChartKind::temperature_entropy;
  if (kind == "hs") return CycleChartKind::enthalpy_entropy;
  throw CoreFailure(FailureKind::usage, "a chart is \"ts\" or \"hs\", not '" + kind + "'");
}

std::string balance_chart(const CoreBalance& balance, const std::string& kind,
                          const std::string& format, const std::string& units) {
  const CycleChartKind which = chart_kind(kind);
  const render::ImageFormat image = picture_format("chart", format);
  check_picture_units("chart", units);
  const PlantModel* fits = std::get_if<PlantModel>(&balance.balance);
  const If97Balance* if97 = std::get_if<If97Balance>(&balance.balance);
  try {
    return cycle_chart_image(which, fits, if97, balance.plant->file(),
                             units == "si" ? chart::ChartUnits::si : chart::ChartUnits::us, image);
  } catch (const std::exception& error) {
    throw CoreFailure(FailureKind::run_time, std::string("cannot draw the chart: ") + error.what());
  }
}

}  // namespace heatbal::python
