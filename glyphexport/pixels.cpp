/*
 * Places a font's points on a pixel grid for the bitmap exports. All distances are first rounded
 * from the font's reference point, and each glyph's origin column and the common baseline row are
 * then subtracted. Pixels thus end up relative to the glyph's origin, with negative rows above the
 * baseline.
 */
#include "glyphexport/pixels.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "viewer/drawing_area.h"

namespace glyphdot::glyphexport {
namespace {

// The nearest whole number of steps in `d`, halves upward (towards the higher coordinate).
// `d` is a difference of two coordinates, well within what an int holds twice over.
int Steps(long d, int step) { return layout::DivideDown(static_cast<int>(2 * d + step), 2 * step); }

}  // namespace

// The step must be positive, since it divides every distance.
PixelFont PixelsOf(const ExportFont& font, std::optional<int> step, std::vector<ExportMessage>& messages) {
  PixelFont out;
  out.step = step ? *step : font.lattice;
  const int s = out.step;
  out.ascent = Steps(font.ascent, s);
  out.descent = Steps(font.descent, s);
  const int baseRow = Steps(long{font.baseline} - font.reference.y, s);
  for (const ExportGlyph& glyph : font.glyphs) {
    PixelGlyph pixels;
    pixels.code = glyph.code;
    pixels.advance = Steps(glyph.width, s);
    const int originColumn = Steps(long{glyph.originX} - font.reference.x, s);
    std::set<std::pair<int, int>> seen;
    for (const NotePoint p : glyph.points) {
      const long dx = long{p.x} - font.reference.x;
      const long dy = long{p.y} - font.reference.y;
      if (dx % s != 0 || dy % s != 0) ++pixels.moved;
      // With reference x 10, step 4 and originX 12, a point at x 19 lies 9 units on, column 2; the
      // origin is in column 1, so the pixel's x is 1.
      const Pixel pixel{Steps(dx, s) - originColumn, Steps(dy, s) - baseRow};
      // Points that share a pixel are stored once, though each was already counted in moved.
      if (!seen.insert({pixel.x, pixel.y}).second) continue;
      // The box starts at the first pixel; starting from 0 would stretch it to the origin.
      if (pixels.pixels.empty()) {
        pixels.left = pixels.right = pixel.x;
        pixels.top = pixels.bottom = pixel.y;
      }
      pixels.left = std::min(pixels.left, pixel.x);
      pixels.right = std::max(pixels.right, pixel.x);
      pixels.top = std::min(pixels.top, pixel.y);
      pixels.bottom = std::max(pixels.bottom, pixel.y);
      pixels.pixels.push_back(pixel);
    }
    if (pixels.moved > 0) {
      messages.push_back({glyph.code, Severity::Warning,
                          "glyph " + GlyphName(glyph.code) + ": " + std::to_string(pixels.moved) +
                              (pixels.moved == 1 ? " point lies" : " points lie") +
                              " off the lattice of " + std::to_string(s) +
                              " units a pixel and " + (pixels.moved == 1 ? "is" : "are") +
                              " put on the nearest pixel"});
    }
    out.glyphs.push_back(std::move(pixels));
  }
  return out;
}

}  // namespace glyphdot::glyphexport
