#include "fontimport/placement.h"

#include <algorithm>
#include <utility>

#include "viewer/window_layout.h"

namespace glyphdot::fontimport {
namespace {

using namespace glyphdot::layout;

constexpr int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

// The smallest x whose circle's left edge is at `twips` or right of it, and so on.
constexpr int FirstXFrom(int twips) {
  return CeilDiv(twips + kCircleRadius - layout::kOriginX, layout::kTwipsPerUnit);
}
constexpr int LastXTo(int twips) {
  return FloorDiv(twips - kCircleRadius - layout::kOriginX, layout::kTwipsPerUnit);
}
constexpr int FirstYFrom(int twips) {
  return CeilDiv(twips + kCircleRadius - layout::kOriginY, layout::kTwipsPerUnit);
}
constexpr int LastYTo(int twips) {
  return FloorDiv(twips - kCircleRadius - layout::kOriginY, layout::kTwipsPerUnit);
}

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
    placement.shift = {r.left - bounds->left + FloorDiv(r.Width() - bounds->Width(), 2),
                       r.top - bounds->top + FloorDiv(r.Height() - bounds->Height(), 2)};
  }
  for (const SourceGlyph& glyph : glyphs) {
    PlacedGlyph placed{{glyph.code, {}, {}, glyph.advance}, 0};
    placed.glyph.points.reserve(glyph.points.size());
    auto lift = glyph.lifts.begin();
    bool lifted = false;  // a lift before a point left out lifts the pen before the next one kept
    for (std::size_t i = 0; i < glyph.points.size(); ++i) {
      const UnitPoint at{glyph.points[i].x + placement.shift.x, glyph.points[i].y + placement.shift.y};
      for (; lift != glyph.lifts.end() && *lift <= i; ++lift) lifted = true;
      if (placement.region.Contains(at)) {
        std::vector<std::size_t>& lifts = placed.glyph.lifts;
        const std::size_t kept = placed.glyph.points.size();
        if (lifted && kept > 0) lifts.push_back(kept);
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
