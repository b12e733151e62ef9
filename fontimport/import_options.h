// What a font import can be asked for, and what it takes when it is not.
#pragma once

#include <optional>

namespace glyphdot::fontimport {

// A pixel of a rendered or bitmap font becomes a square of this many units (8 pixels on
// the window): the smallest whole pitch at which the circles, 3.3 units across, stay apart.
inline constexpr int kPixelPitch = 4;

// Scalable fonts are rendered at this many pixels to the em: DejaVu Sans's capitals are
// then 9 pixels, 36 units, a third of the drawing area's height.
inline constexpr int kDefaultSize = 12;
inline constexpr int kSmallestSize = 4;
inline constexpr int kLargestSize = 255;

// Hershey strokes: points at most this many units apart, the pitch of a rendered font, so
// that a stroke reads as a dotted line of the same density.
inline constexpr int kDefaultSpacing = kPixelPitch;
// The smallest spacing whole-unit points can keep: one step apart along a diagonal they
// are 1.41 units apart.
inline constexpr int kSmallestSpacing = 2;
inline constexpr int kLargestSpacing = 100;

// A Hershey font's em, in its own units (its glyphs are drawn on a body of 32): at --size
// PX the em is PX pixels, as a rendered font's is.
inline constexpr int kHersheyEm = 32;

struct ImportOptions {
  std::optional<int> size;     // kSmallestSize to kLargestSize; none: the default
  std::optional<int> spacing;  // Hershey fonts only; 2 to kLargestSpacing; none: the default
  // --size fit: the largest size (a bitmap font's tallest strike) at which every glyph fits
  // the drawing area whole; `size` is then not given.
  bool fitSize = false;
};

}  // namespace glyphdot::fontimport
