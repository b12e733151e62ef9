// A font's glyphs as points in glyph file units, before and after they are placed.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "viewer/drawing_area.h"

namespace glyphdot::fontimport {

// The most points a glyph file holds: the largest count the loader takes.
inline constexpr std::size_t kMostGlyphPoints = static_cast<std::size_t>(layout::kMostPoints);

// A point in glyph file units; y grows downwards, as on the window.
struct UnitPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

// One character of a font, at the import's scale, relative to the font's own origin (its
// baseline and pen position), the points in the order they are to be drawn.
struct SourceGlyph {
  SourceGlyph() = default;
  SourceGlyph(int code_, std::vector<UnitPoint> points_, std::vector<std::size_t> lifts_ = {},
              int advance_ = 0)
      : code(code_), points(std::move(points_)), lifts(std::move(lifts_)), advance(advance_) {}

  int code = 0;  // 0 to 127
  std::vector<UnitPoint> points;
  // Where the pen is lifted in a font drawn in strokes: each entry i, with 0 < i < points.size()
  // and in ascending order, lifts it between points[i - 1] and points[i]. Empty for dots.
  std::vector<std::size_t> lifts;
  // Where the next glyph's origin lies, in units right of this one's; 0 when the font says not.
  int advance = 0;
};

// What an import read from a font, before it is placed.
struct SourceFont {
  std::string name;                 // for the header line: "DejaVu Sans Book", "rowmans.jhf"
  std::string sizeText;             // for the header line: "12 px, 4 units a pixel"
  std::vector<SourceGlyph> glyphs;  // by ascending code, each code at most once
  bool strokes = false;             // drawn in strokes (a Hershey font), else in dots
  int ascent = 0;                   // units above the baseline, as the font says; 0 when not
  int descent = 0;                  // units below it
  int pitch = 0;                    // units between neighbouring pixels; 0 for strokes
  // A bitmap font's strikes, the heights --size picks from, the one used by default first;
  // empty for a font drawn at any size.
  std::vector<int> strikeHeights;
};

}  // namespace glyphdot::fontimport
