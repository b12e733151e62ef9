// A font's points as pixels: each point on the folder's lattice (or the pitch asked for),
// relative to its glyph's origin, for the bitmap exports (BDF and the C header's bitmap).
#pragma once

#include <optional>
#include <vector>

#include "glyphexport/export_font.h"

namespace glyphdot::glyphexport {

struct Pixel {
  int x = 0;  // right of the glyph's origin
  int y = 0;  // below the baseline; above it is negative
};

struct PixelGlyph {
  int code = 0;
  std::vector<Pixel> pixels;  // each at most once, in drawing order
  int moved = 0;   // points off the lattice, put on the nearest pixel
  int advance = 0; // the width in pixels
  // The box around the pixels.
  int left = 0, top = 0, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

struct PixelFont {
  int step = 1;  // units a pixel
  int ascent = 0;
  int descent = 0;
  std::vector<PixelGlyph> glyphs;  // as the font's, in order
};

// The pixels of `font` at `step` units a pixel (the font's lattice when none is given), and a
// warning for each glyph some of whose points were moved onto the lattice.
PixelFont PixelsOf(const ExportFont& font, std::optional<int> step, std::vector<ExportMessage>& messages);

}  // namespace glyphdot::glyphexport
