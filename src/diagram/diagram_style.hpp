#pragma once
// The look of the heat balance diagram: one colour per medium, line widths and fonts.

#include "heatbal/drawing/scene.hpp"

namespace heatbal::diagram::style {

using drawing::Color;
using drawing::rgb;

inline constexpr Color STEAM = rgb(0xB3261E);           // steam lines
inline constexpr Color WATER = rgb(0x1F5FA8);           // condensate and feedwater
inline constexpr Color DRAIN = rgb(0x2E7D32);           // heater drains and blowdown liquid
inline constexpr Color OUTLINE = rgb(0x263238);         // equipment outlines
inline constexpr Color EQUIPMENT_FILL = rgb(0xECEFF1);  // equipment bodies
inline constexpr Color DETAIL = rgb(0x78909C);          // lines inside equipment, the shaft
inline constexpr Color TEXT = rgb(0x1B1B1B);
inline constexpr Color MUTED_TEXT = rgb(0x546E7A);
inline constexpr Color PAPER = rgb(0xFFFFFF);
inline constexpr Color FRAME = rgb(0x90A4AE);  // title block and legend frames

inline constexpr double PIPE_WIDTH = 1.6;
inline constexpr double OUTLINE_WIDTH = 1.4;
inline constexpr double DETAIL_WIDTH = 0.8;
inline constexpr double CASING_WIDTH = 9;  // white band under a pipe that crosses another
inline constexpr double ARROW_LENGTH = 9;
inline constexpr double ARROW_WIDTH = 6.5;
inline constexpr double LEAKOFF_DASH = 5;

inline constexpr const char* FONT_FAMILY = "DejaVu Sans";

inline drawing::Font font(double size, drawing::FontWeight weight = drawing::FontWeight::normal,
                          drawing::FontStyle font_style = drawing::FontStyle::normal) {
  return {FONT_FAMILY, size, weight, font_style};
}

inline drawing::Font value_font() {
  return font(9);
}
inline drawing::Font symbol_font() {
  return font(9, drawing::FontWeight::normal, drawing::FontStyle::italic);
}
inline drawing::Font tag_font() {
  return font(8, drawing::FontWeight::bold);
}
inline drawing::Font equipment_font() {
  return font(9, drawing::FontWeight::bold);
}
inline drawing::Font power_font() {
  return font(9, drawing::FontWeight::bold);
}
inline drawing::Font caption_font() {
  return font(7.5, drawing::FontWeight::normal, drawing::FontStyle::italic);
}
inline drawing::Font title_font() {
  return font(14, drawing::FontWeight::bold);
}
inline drawing::Font heading_font() {
  return font(9, drawing::FontWeight::bold);
}
inline drawing::Font body_font() {
  return font(9);
}

}  // namespace heatbal::diagram::style
