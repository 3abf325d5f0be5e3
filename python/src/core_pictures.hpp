#pragma once
// The pictures the Python package draws besides the diagram: the T-s and h-s charts of a
// balance, laid out and rendered by the chart library as --ts-chart and --hs-chart draw them;
// and the checks of what a caller asks for (a format, units, a chart's kind).

#include <string>

#include "core_balance.hpp"
#include "core_plant_balance.hpp"
#include "render/image_format.hpp"

namespace heatbal::python {

// svg, pdf or png. Throws CoreFailure (usage) naming `what` ("diagram", "chart") otherwise.
render::ImageFormat picture_format(const std::string& what, const std::string& format);

// "us" or "si". Throws CoreFailure (usage) naming `what` otherwise.
void check_picture_units(const std::string& what, const std::string& units);

// The chart --ts-chart (kind "ts": temperature against entropy) or --hs-chart ("hs": enthalpy
// against entropy) writes for the balance, without --page: format svg, pdf or png, units us or
// si. Throws CoreFailure (usage for an unknown kind, format or units).
std::string balance_chart(const CoreBalance& balance, const std::string& kind,
                          const std::string& format, const std::string& units);
std::string plant_balance_chart(const CorePlantBalance& balance, const std::string& kind,
                                const std::string& format, const std::string& units);

}  // namespace heatbal::python
