#include "fontimport/placement.h"

#include <algorithm>
#include <utility>

#include "viewer/drawing_area.h"

namespace glyphdot::fontimport {
namespace {

using namespace glyphdot::layout;

// The smallest x whose circle's left edge is at `twips` or right of it, and so on.
constexpr int FirstXFrom(int twips) { return FirstUnitFrom(Axis::X, twips + kCircleRadius); }
constexpr int LastXTo(int twips) { return LastUnitTo(Axis::X, twips - kCircleRadius); }
constexpr int FirstYFrom(int twips) { return FirstUnitFrom(Axis::Y, twips + kCircleRadius); }
constexpr int LastYTo(int twips) { return LastUnitTo(Axis::Y, twips - kCircleRadius); }

// Half of `v`, rounded down: where a box centred in a larger one starts.
constexpr int HalfRoundedDown(int v) { return v / 2 - (v % 2 < 0); }

// The last twip of the area is kClientWidth - 1; a circle's edge may touch it.
constexpr UnitBox kVisible{FirstXFrom(0), FirstYFrom(0), LastXTo(kClientWidth),
                           LastYTo(kClientHeight)};

}  // namespace

UnitBox LeftOfCommand1() {
  UnitBox box = kVisible;
  box.right = LastXTo(kCommand1Left - 1);
  return box;
}

UnitBox BelowCommand1() {
  UnitBox box = kVisible;
  box.top = FirstYFrom(kCommand1Top + kCommand1Height + 1);
  return box;
}

bool InClearArea(UnitPoint p) {
  return LeftOfCommand1().Contains(p) || BelowCommand1().Contains(p);
}

std::optional<UnitBox> Bounds(const std::vector<SourceGlyph>& glyphs) {
  std::optional<UnitBox> box;
  for (const SourceGlyph& glyph : glyphs) {
    for (const UnitPoint p : glyph.points) {
      if (!box) {
        // The first point sets all four edges; starting from zeros would stretch the box to the
        // origin.
        box = UnitBox{p.x, p.y, p.x, p.y};
        continue;
      }
      box->left = std::min(box->left, p.x);
      box->top = std::min(box->top, p.y);
      box->right = std::max(box->right, p.x);
      box->bottom = std::max(box->bottom, p.y);
    }
  }
  return box;
}

Placement Place(const std::vector<SourceGlyph>& glyphs) {
  Placement placement;
  placement.region = LeftOfCommand1();
  const std::optional<UnitBox> bounds = Bounds(glyphs);
  if (bounds && !placement.region.Holds(*bounds) && BelowCommand1().Holds(*bounds)) {
    placement.region = BelowCommand1();
  }
  if (bounds) {
    const UnitBox& r = placement.region;
    placement.shift = {r.left - bounds->left + HalfRoundedDown(r.Width() - bounds->Width()),
                       r.top - bounds->top + HalfRoundedDown(r.Height() - bounds->Height())};
  }
  for (const SourceGlyph& glyph : glyphs) {
    PlacedGlyph placed{{glyph.code, {}, {}, glyph.advance}, 0};
    placed.glyph.points.reserve(glyph.points.size());
    // A lift moves down to the first point of its stroke that is kept; a stroke with none
    // kept loses its lift, and so does one whose points before it are all left out.
    auto nextLift = glyph.lifts.begin();
    bool lifted = false;
    for (std::size_t i = 0; i < glyph.points.size(); ++i) {
      for (; nextLift != glyph.lifts.end() && *nextLift <= i; ++nextLift) lifted = true;
      const UnitPoint p = glyph.points[i];
      const UnitPoint at{p.x + placement.shift.x, p.y + placement.shift.y};
      if (placement.region.Contains(at)) {
        if (lifted && !placed.glyph.points.empty()) placed.glyph.lifts.push_back(placed.glyph.points.size());
        lifted = false;
        placed.glyph.points.push_back(at);
      } else {
        ++placed.leftOut;
      }
    }
    placement.glyphs.push_back(std::move(placed));
  }
  return placement;
}

}  // namespace glyphdot::fontimport
