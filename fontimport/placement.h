// Where a font's glyphs go on the drawing area: one shift for the whole font, so that the
// glyphs keep their sizes and their baseline, into a box where every dot can be seen
// whole and clear of Command1.
#pragma once

#include <optional>
#include <vector>

#include "fontimport/font_points.h"

namespace glyphdot::fontimport {

// A box of whole units, its edges included.
struct UnitBox {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool Contains(UnitPoint p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
  bool Holds(const UnitBox& box) const {
    return box.Width() <= Width() && box.Height() <= Height();
  }
  friend bool operator==(const UnitBox&, const UnitBox&) = default;
};

// The points whose whole circle lies in the drawing area and clear of Command1, in two
// boxes: the full height left of Command1, and the full width below it.
UnitBox LeftOfCommand1();
UnitBox BelowCommand1();

// Whether the circle of `p` lies whole in the drawing area, clear of Command1.
bool InClearArea(UnitPoint p);

// The box around every point of `glyphs`; none when they have no point.
std::optional<UnitBox> Bounds(const std::vector<SourceGlyph>& glyphs);

struct PlacedGlyph {
  SourceGlyph glyph;  // shifted; the points that do not fit left out
  int leftOut = 0;    // how many points did not fit
};

struct Placement {
  UnitBox region;   // the box the font was centred in
  UnitPoint shift;  // added to every point
  std::vector<PlacedGlyph> glyphs;
};

// Centres the box around all of `glyphs` in the first box of LeftOfCommand1 and
// BelowCommand1 that holds it (the first when none does), with one whole-unit shift. A
// point that still falls outside that box is left out of its glyph and counted.
Placement Place(const std::vector<SourceGlyph>& glyphs);

}  // namespace glyphdot::fontimport
