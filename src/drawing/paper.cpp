/*
 * Turns a paper size into a landscape sheet in points and works out how a scene lies on it. The
 * usable area and the scale both take the margin off twice per direction, once for each side.
 * Putting a scene on a sheet needs the scale first, because the centring offset is computed from
 * the scaled size.
 */
#include "drawing/paper.hpp"

#include <algorithm>

namespace heatbal::drawing {

namespace {

constexpr double POINTS_PER_MM = 72 / 25.4;

}  // namespace

std::optional<PaperSize> paper_size_named(std::string_view name) {
  if (name == "letter") return PaperSize::letter;
  if (name == "a4") return PaperSize::a4;
  if (name == "a3") return PaperSize::a3;
  if (name == "tabloid") return PaperSize::tabloid;
  return std::nullopt;
}

Sheet landscape_sheet(PaperSize paper) {
  Sheet sheet;
  switch (paper) {
    case PaperSize::letter:
      sheet.width = 11 * 72;
      sheet.height = 8.5 * 72;
      break;
    case PaperSize::a4:
      sheet.width = 297 * POINTS_PER_MM;
      sheet.height = 210 * POINTS_PER_MM;
      break;
    case PaperSize::a3:
      sheet.width = 420 * POINTS_PER_MM;
      sheet.height = 297 * POINTS_PER_MM;
      break;
    case PaperSize::tabloid:
      sheet.width = 17 * 72;
      sheet.height = 11 * 72;
      break;
  }
  return sheet;
}

SheetArea drawing_area(PaperSize paper) {
  const Sheet sheet = landscape_sheet(paper);
  return {sheet.width - 2 * SHEET_MARGIN, sheet.height - 2 * SHEET_MARGIN};
}

double scale_on_sheet(double width, double height, PaperSize paper) {
  const Sheet sheet = landscape_sheet(paper);
  // An empty drawing keeps scale 1 instead of dividing by zero.
  if (width <= 0 || height <= 0) return 1;
  // The tighter direction decides: 1400 x 990 on letter gives min(756 / 1400, 576 / 990) = 0.54,
  // so the width fills the sheet and the height has room to spare.
  return std::min((sheet.width - 2 * SHEET_MARGIN) / width,
                  (sheet.height - 2 * SHEET_MARGIN) / height);
}

void put_on_sheet(Scene& scene, PaperSize paper) {
  Sheet sheet = landscape_sheet(paper);
  sheet.scale = scale_on_sheet(scene.width, scene.height, paper);
  sheet.offset = {(sheet.width - scene.width * sheet.scale) / 2,
                  (sheet.height - scene.height * sheet.scale) / 2};
  scene.sheet = sheet;
}

}  // namespace heatbal::drawing
