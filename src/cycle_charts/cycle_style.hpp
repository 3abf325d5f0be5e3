#pragma once
// The look of the cycle charts: the property lines in greys, each balance's cycle in its own
// colour.

#include "heatbal/drawing/scene.hpp"

namespace heatbal::chart::cycle_style {

using drawing::Color;
using drawing::rgb;

inline constexpr Color DOME = rgb(0x263238);
inline constexpr Color ISOBAR = rgb(0x8A9BA5);
inline constexpr Color ISOBAR_TEXT = rgb(0x4E6572);
inline constexpr Color QUALITY = rgb(0xA1887F);
inline constexpr Color QUALITY_TEXT = rgb(0x6D4C41);
inline constexpr Color FITS = rgb(0xC62828);
inline constexpr Color IF97 = rgb(0x1565C0);

inline constexpr double DOME_WIDTH = 1.5;
inline constexpr double ISOBAR_WIDTH = 0.75;
inline constexpr double QUALITY_WIDTH = 0.75;
inline constexpr double CYCLE_WIDTH = 1.9;
inline constexpr double MARKER_SIZE = 6;

// What a label's crossing of each kind of line costs.
inline constexpr double DOME_WEIGHT = 2;
inline constexpr double ISOBAR_WEIGHT = 1;
inline constexpr double QUALITY_WEIGHT = 0.8;
inline constexpr double CYCLE_WEIGHT = 10;

}  // namespace heatbal::chart::cycle_style
