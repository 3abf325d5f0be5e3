#pragma once
// Sheets of paper a scene may be printed on: their landscape sizes, and putting a scene on one
// so that it is as large as the sheet allows, centred, with a margin.

#include <optional>
#include <string_view>

#include "heatbal/drawing/scene.hpp"

namespace heatbal::drawing {

enum class PaperSize { letter, a4, a3, tabloid };

// The smallest text size, in points as printed, that a scene put on paper should hold.
inline constexpr double SMALLEST_PRINTED_TEXT = 7;

// The blank border kept around the drawing on the sheet, in points.
inline constexpr double SHEET_MARGIN = 18;

// "letter", "a4", "a3" or "tabloid"; none for any other name.
std::optional<PaperSize> paper_size_named(std::string_view name);

// The sheet in landscape, in points: letter 792 x 612, A4 841.9 x 595.3, A3 1190.6 x 841.9,
// tabloid 1224 x 792.
Sheet landscape_sheet(PaperSize paper);

// The part of the sheet a drawing may fill, within the margin, in points: a drawing laid out
// at this size prints at its own text sizes.
struct SheetArea {
  double width = 0;
  double height = 0;
};
SheetArea drawing_area(PaperSize paper);

// The scale at which a drawing of `width` x `height` points fills the sheet within its margin.
double scale_on_sheet(double width, double height, PaperSize paper);

// Puts the scene on the sheet: its drawing scaled to fill the sheet within the margin and
// centred. The scene's own items and page stay as they are; only the sheet is set.
void put_on_sheet(Scene& scene, PaperSize paper);

}  // namespace heatbal::drawing
