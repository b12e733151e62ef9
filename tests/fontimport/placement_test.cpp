// The placing of a font on the drawing area: the boxes held to the loader's own drawing,
// one shift for every glyph, the box chosen, and the points of a glyph too large left out.
#include "fontimport/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontimport/glyph_text.h"
#include "import_support.h"
#include "support/case_name.h"

namespace glyphdot::fontimport {
namespace {

using testkit::Draw;
using testkit::WhollyVisibleAndClear;

// The circles the loader draws for `points`, written as glyph 65 of a scratch folder.
std::vector<testkit::DrawnCircle> Drawn(const std::vector<UnitPoint>& points) {
  const testkit::TempFolder folder;
  testkit::WriteFile(folder / "65", testkit::ImportedText("test", points));
  const testkit::DrawnFolder drawn = Draw(folder.Path());
  EXPECT_EQ(drawn.check.errors, 0);
  EXPECT_EQ(drawn.circles[65].size(), points.size());
  return drawn.circles[65];
}

std::vector<UnitPoint> Corners(const UnitBox& b) {
  return {{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}};
}

// Each box is as large as it can be: its corners are drawn whole and clear of Command1, and
// one unit past each edge is not: past the area's edge, or onto Command1 beside or above.
TEST(Placement, TheBoxesAreTheLargestTheLoaderDrawsWholeAndClear) {
  const UnitBox left = LeftOfCommand1();
  const UnitBox below = BelowCommand1();
  const int besideCommand1 = 30;  // a y whose circle is level with Command1
  const int underCommand1 = 100;  // an x whose circle is right below it
  const std::vector<std::pair<UnitBox, std::vector<UnitPoint>>> boxes = {
      {left,
       {{left.left - 1, left.top},
        {left.left, left.top - 1},
        {left.left, left.bottom + 1},
        {left.right + 1, besideCommand1}}},
      {below,
       {{below.left - 1, below.bottom},
        {below.right + 1, below.bottom},
        {below.right, below.bottom + 1},
        {underCommand1, below.top - 1}}}};
  for (const auto& [box, past] : boxes) {
    for (const auto& circle : Drawn(Corners(box))) EXPECT_TRUE(WhollyVisibleAndClear(circle));
    const auto circles = Drawn(past);
    for (std::size_t i = 0; i < past.size(); ++i) {
      EXPECT_FALSE(InClearArea(past[i])) << past[i].x << ", " << past[i].y;
      EXPECT_FALSE(WhollyVisibleAndClear(circles[i])) << past[i].x << ", " << past[i].y;
    }
  }
  // The figures the README gives: x about -16 to 139 and y about 17 to 123 visible.
  EXPECT_EQ(LeftOfCommand1(), (UnitBox{-15, 19, 93, 121}));
  EXPECT_EQ(BelowCommand1(), (UnitBox{-15, 47, 137, 121}));
}

TEST(Placement, OneShiftForTheWholeFontCentresItsBoxLeftOfCommand1) {
  // A baseline at y = 0: "l" from -40 up, "g" down to 12, "." on the line.
  const std::vector<SourceGlyph> glyphs = {
      {'l', {{0, -40}, {0, -1}}}, {'g', {{4, -20}, {20, 12}}}, {'.', {{8, -1}}}, {' ', {}}};
  const Placement placement = Place(glyphs);
  EXPECT_EQ(placement.region, LeftOfCommand1());
  // The box 21 x 53 in 109 x 103: 44 units to its left, 25 above it.
  EXPECT_EQ(placement.shift, (UnitPoint{-15 + 44, 19 + 25 + 40}));
  ASSERT_EQ(placement.glyphs.size(), glyphs.size());
  for (std::size_t g = 0; g < glyphs.size(); ++g) {
    EXPECT_EQ(placement.glyphs[g].glyph.code, glyphs[g].code);
    EXPECT_EQ(placement.glyphs[g].leftOut, 0);
    ASSERT_EQ(placement.glyphs[g].glyph.points.size(), glyphs[g].points.size());
    for (std::size_t i = 0; i < glyphs[g].points.size(); ++i) {
      const UnitPoint p = placement.glyphs[g].glyph.points[i];
      EXPECT_EQ(p, (UnitPoint{glyphs[g].points[i].x + 29, glyphs[g].points[i].y + 84}));
    }
  }
}

TEST(Placement, AFontTooWideBesideCommand1GoesBelowIt) {
  const std::vector<SourceGlyph> glyphs = {{'m', {{0, 0}, {119, 0}, {0, 40}}}};
  const Placement placement = Place(glyphs);
  EXPECT_EQ(placement.region, BelowCommand1());
  for (const UnitPoint p : placement.glyphs[0].glyph.points) {
    EXPECT_TRUE(BelowCommand1().Contains(p));
  }
  EXPECT_EQ(placement.glyphs[0].leftOut, 0);
}

TEST(Placement, AGlyphThatCannotFitLosesItsOuterPointsAndTheOthersStay) {
  // "|" is 150 units tall, taller than the area: the box is centred on it, the rest keep
  // the one shift, and the "|" keeps the points inside.
  std::vector<UnitPoint> bar;
  for (int y = -140; y <= 10; y += 10) bar.push_back({0, y});
  const std::vector<SourceGlyph> glyphs = {{'|', bar}, {'a', {{0, -70}, {10, -60}}}};
  const Placement placement = Place(glyphs);
  EXPECT_EQ(placement.region, LeftOfCommand1());
  EXPECT_EQ(placement.glyphs[1].leftOut, 0);
  EXPECT_EQ(placement.glyphs[1].glyph.points[0],
            (UnitPoint{placement.shift.x, -70 + placement.shift.y}));
  const auto& kept = placement.glyphs[0].glyph.points;
  EXPECT_EQ(placement.glyphs[0].leftOut + static_cast<int>(kept.size()),
            static_cast<int>(bar.size()));
  EXPECT_GT(placement.glyphs[0].leftOut, 0);
  for (const UnitPoint p : kept) EXPECT_TRUE(LeftOfCommand1().Contains(p));
}

TEST(Placement, LiftsAndTheAdvanceGoWithTheirGlyph) {
  // The "|" of the case above, lifted in its middle and before its last point, which is left
  // out: the middle lift moves with the points before it that are left out, the last goes.
  std::vector<UnitPoint> bar;
  for (int y = -140; y <= 10; y += 10) bar.push_back({0, y});
  const Placement placement = Place({{'|', bar, {8, 15}, 24}});
  const SourceGlyph& placed = placement.glyphs[0].glyph;
  std::size_t firstKept = 0;
  while (placed.points.front().y != bar[firstKept].y + placement.shift.y) ++firstKept;
  ASSERT_GT(firstKept, 0u);
  EXPECT_EQ(placed.lifts, (std::vector<std::size_t>{8 - firstKept}));
  EXPECT_EQ(placed.points[8 - firstKept].y, bar[8].y + placement.shift.y);
  EXPECT_EQ(placed.advance, 24);
}

TEST(Placement, AFontWithoutPointsHasNoBounds) {
  EXPECT_FALSE(Bounds({{' ', {}}}).has_value());
  const Placement placement = Place({{' ', {}}});
  ASSERT_EQ(placement.glyphs.size(), 1u);
  EXPECT_TRUE(placement.glyphs[0].glyph.points.empty());
}

// A glyph one unit taller than the region: centred, the unit over falls above the top (the
// shift rounds down). The points on the region's top and bottom rows are kept; only the one
// row above is left out.
TEST(Placement, PointsOnTheRegionsTopAndBottomRowsAreKept) {
  const UnitBox region = LeftOfCommand1();
  std::vector<UnitPoint> column;
  for (int y = 0; y <= region.Height(); ++y) column.push_back({0, y});
  const Placement placement = Place({{'|', column}});
  ASSERT_EQ(placement.region, LeftOfCommand1());
  const auto& kept = placement.glyphs[0].glyph.points;
  EXPECT_EQ(placement.glyphs[0].leftOut, 1);
  ASSERT_EQ(kept.size(), column.size() - 1);
  EXPECT_EQ(kept.front().y, region.top);
  EXPECT_EQ(kept.back().y, region.bottom);
}

struct LiftCase {
  const char* name;
  friend void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.name; }
  std::vector<UnitPoint> points;  // of the glyph; a tall one fixes the shift
  std::vector<std::size_t> lifts;
  std::vector<std::size_t> placedLifts;
};

class PlacedLifts : public ::testing::TestWithParam<LiftCase> {};

// A font of two glyphs: "|" from y 0 to 200 (taller than the region, centred on it) and the
// glyph of the case. Its points at y 0 and y 200 are left out, those at y 100 kept.
TEST_P(PlacedLifts, MoveWithThePointsAndGoWithAStrokeLeftOut) {
  const LiftCase& c = GetParam();
  std::vector<UnitPoint> bar;
  for (int y = 0; y <= 200; y += 4) bar.push_back({0, y});
  SourceGlyph glyph{'x', c.points, c.lifts, 17};
  const Placement placement = Place({{'|', bar}, glyph});
  const SourceGlyph& placed = placement.glyphs[1].glyph;
  EXPECT_EQ(placed.lifts, c.placedLifts);
  EXPECT_EQ(placed.advance, 17);
  for (const std::size_t lift : placed.lifts) EXPECT_LT(lift, placed.points.size());
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, PlacedLifts,
    ::testing::Values(
        LiftCase{"all_kept", {{0, 100}, {4, 100}, {8, 100}}, {1, 2}, {1, 2}},
        // The first stroke's first point goes: the lift moves down one.
        LiftCase{"a_point_before_the_lift_left_out", {{0, 0}, {4, 100}, {8, 100}}, {2}, {1}},
        // The second stroke is all outside: its lift goes, the third's stays.
        LiftCase{"a_stroke_left_out", {{0, 100}, {4, 0}, {8, 0}, {12, 100}}, {1, 3}, {1}},
        // The stroke's first point is outside: the lift stands before its first kept one.
        LiftCase{"a_strokes_first_point_left_out", {{0, 100}, {4, 200}, {8, 100}}, {1}, {1}},
        // Every point before the lift is outside: the kept points start the glyph, no lift.
        LiftCase{"the_first_stroke_left_out", {{0, 0}, {4, 0}, {8, 100}, {12, 100}}, {2}, {}},
        LiftCase{"dots", {{0, 100}, {4, 100}}, {}, {}}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot::fontimport
