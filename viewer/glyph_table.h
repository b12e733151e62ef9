// The glyph table: every number of every glyph file, as the last load left it.
#pragma once

#include <array>
#include <vector>

#include "platform/runtime/int16.h"

namespace glyphdot {

// One glyph. Coords holds the point count n at index 0, then x and y of each point at
// 2k+1 and 2k+2, and one spare 0 at 2n+1. An entry no load has reached is empty.
struct GlyphShape {
  std::vector<Int16> Coords;
};

// The glyph files of a folder: "0" to "127".
inline constexpr int kGlyphCount = 128;
inline constexpr int kLastGlyph = kGlyphCount - 1;

// Indices 0 to 128, one entry more than there are glyphs. The loader fills 0 to 127; 128
// stays empty.
using GlyphTable = std::array<GlyphShape, kGlyphCount + 1>;

}  // namespace glyphdot
