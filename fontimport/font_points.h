// A font's glyphs as points in glyph file units, before and after they are placed.
#pragma once

#include <string>
#include <vector>

namespace glyphdot::fontimport {

// A point in glyph file units; y grows downwards, as on the window.
struct UnitPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

// One character of a font, at the import's scale, relative to the font's own origin (its
// baseline and pen position), the points in the order they are to be drawn.
struct SourceGlyph {
  int code = 0;  // 0 to 127
  std::vector<UnitPoint> points;
};

// What an import read from a font, before it is placed.
struct SourceFont {
  std::string name;                 // for the header line: "DejaVu Sans Book", "rowmans.jhf"
  std::string sizeText;             // for the header line: "12 px, 4 units a pixel"
  std::vector<SourceGlyph> glyphs;  // by ascending code, each code at most once
};

}  // namespace glyphdot::fontimport
