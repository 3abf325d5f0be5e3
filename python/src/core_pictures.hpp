#pragma once
// The pictures the Python package draws besides the diagram: the cycle charts of a balance, and
// the checks of what a caller asks for (a format, units, a chart's kind).

#include <string>

#include "cli/chart_files.hpp"
#include "core_balance.hpp"
#include "render/image_format.hpp"

namespace heatbal::python {

// svg, pdf or png. Throws CoreFailure (usage) naming `what` ("diagram", "chart") otherwise.
render::ImageFormat picture_format(const std::string& what, const std::string& format);

// "us" or "si". Throws CoreFailure (usage) naming `what` otherwise.
void check_picture_units(const std::string& what, const std::string& units);

// "ts" (temperature against entropy) or "hs" (enthalpy against entropy). Throws CoreFailure
// (usage) otherwise.
CycleChartKind chart_kind(const std::string& kind);

// The chart --ts-chart (kind "ts") or --hs-chart ("hs") writes for a screen file's balance:
// format svg, pdf or png, units us or si. Throws CoreFailure.
std::string balance_chart(const CoreBalance& balance, const std::string& kind,
                          const std::string& format, const std::string& units);

}  // namespace heatbal::python
