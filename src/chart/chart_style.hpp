#pragma once
// The look of a chart's own items: axes, grid, text sizes and the halo behind labels.

#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart::style {

using drawing::Color;
using drawing::rgb;

inline constexpr Color TEXT = rgb(0x1B1B1B);
inline constexpr Color MUTED_TEXT = rgb(0x455A64);
inline constexpr Color PAPER = rgb(0xFFFFFF);
inline constexpr Color AXIS = rgb(0x37474F);
inline constexpr Color GRID = rgb(0xE3E7EA);
inline constexpr Color LEGEND_FRAME = rgb(0x90A4AE);
inline constexpr Color LEADER = rgb(0x607D8B);

inline constexpr double PAGE_MARGIN = 24;
inline constexpr double AXIS_WIDTH = 0.9;
inline constexpr double GRID_WIDTH = 0.6;
inline constexpr double TICK_LENGTH = 4;
inline constexpr double TICK_LABEL_GAP = 3;
inline constexpr double PANEL_GAP = 14;
inline constexpr double LEADER_WIDTH = 0.6;
// Labels keep this far from each other and from markers.
inline constexpr double LABEL_GAP = 1.5;
// The halo behind a label reaches this far beyond its text.
inline constexpr double HALO_PADDING = 1.2;
inline constexpr Color HALO = {1, 1, 1, 0.88};

inline constexpr const char* FONT_FAMILY = "DejaVu Sans";

inline drawing::Font font(double size, drawing::FontWeight weight = drawing::FontWeight::normal,
                          drawing::FontStyle font_style = drawing::FontStyle::normal) {
  return {FONT_FAMILY, size, weight, font_style};
}
inline drawing::Font title_font() {
  return font(14, drawing::FontWeight::bold);
}
inline drawing::Font subtitle_font() {
  return font(9.5);
}
inline drawing::Font axis_title_font() {
  return font(9.5);
}
inline drawing::Font tick_font() {
  return font(8.5);
}
inline drawing::Font note_font() {
  return font(8, drawing::FontWeight::normal, drawing::FontStyle::italic);
}
inline drawing::Font legend_font() {
  return font(8.5);
}
inline drawing::Font marker_label_font() {
  return font(8, drawing::FontWeight::bold);
}
inline drawing::Font curve_label_font() {
  return font(7.5);
}
inline drawing::Font rule_label_font() {
  return font(8, drawing::FontWeight::normal, drawing::FontStyle::italic);
}

}  // namespace heatbal::chart::style
