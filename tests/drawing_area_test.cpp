// The drawing area's geometry: the points the loader can draw, the sight of a point at every
// edge of the area and of Command1, the mapping from points to twips and back, and how a
// point that cannot be drawn or seen is worded.
#include "viewer/drawing_area.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_name.h"
#include "testkit/drawn_points.h"

namespace glyphdot::layout {
namespace {

std::string OnePoint(GlyphPoint p) {
  return "#1 #" + std::to_string(p.x) + " #" + std::to_string(p.y) + " ";
}

TEST(DrawingArea, TheDrawableRangesAreWhatTheLoaderDraws) {
  EXPECT_EQ(kDrawableX, (AxisRange{-1092, 1075}));
  EXPECT_EQ(kDrawableY, (AxisRange{-1075, 1092}));
  for (const GlyphPoint p : {GlyphPoint{1075, 0}, GlyphPoint{-1092, 0}, GlyphPoint{0, -1075},
                             GlyphPoint{0, 1092}}) {
    EXPECT_TRUE(Drawable(p)) << p.x << ", " << p.y;
    EXPECT_FALSE(WhyNotDrawable(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_FALSE(testkit::DrawnPoints(OnePoint(p)).failed) << p.x << ", " << p.y;
  }
  for (const GlyphPoint p : {GlyphPoint{1076, 0}, GlyphPoint{-1093, 0}, GlyphPoint{0, -1076},
                             GlyphPoint{0, 1093}}) {
    EXPECT_FALSE(Drawable(p)) << p.x << ", " << p.y;
    EXPECT_TRUE(WhyNotDrawable(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_TRUE(testkit::DrawnPoints(OnePoint(p)).failed) << p.x << ", " << p.y;
  }
  // Far beyond 16 bits, as an edit may ask, without wrapping around.
  EXPECT_TRUE(WhyNotDrawable(0, 1LL << 40));
  EXPECT_TRUE(WhyNotDrawable(-(1LL << 40), 0));
}

TEST(DrawingArea, SaysWhyAPointCannotBeDrawn) {
  EXPECT_EQ(NotDrawableText(Axis::X, 1076), "cannot be drawn at x = 1076: x must lie in -1092 to 1075");
  EXPECT_EQ(WhyNotDrawable(-1093, 5000), "cannot be drawn at x = -1093: x must lie in -1092 to 1075");
  EXPECT_EQ(WhyNotDrawable(0, -1076), "cannot be drawn at y = -1076: y must lie in -1075 to 1092");
  EXPECT_EQ(SightText(Sight::Outside), "lies wholly outside the 312 x 213 drawing area");
  EXPECT_EQ(SightText(Sight::UnderCommand1), "lies wholly under Command1");
}

struct SightCase {
  const char* name;
  friend void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }
  GlyphPoint point;
  Sight sight;
};

class SightTest : public ::testing::TestWithParam<SightCase> {};

TEST_P(SightTest, IsAsTheWindowShowsIt) {
  const SightCase& c = GetParam();
  EXPECT_EQ(SightOf(c.point), c.sight);
}

// On each edge, the last value whose circle still shows a pixel of its pen and the first
// that shows none; Command1's extent is 30 units across and 12 down, not the other way.
INSTANTIATE_TEST_SUITE_P(
    Edges, SightTest,
    ::testing::Values(SightCase{"LeftOfTheArea", {-19, 60}, Sight::Outside},
                      SightCase{"ThePenReachesTheLeftEdge", {-18, 60}, Sight::Seen},
                      SightCase{"ThePenReachesTheRightEdge", {141, 20}, Sight::Seen},
                      SightCase{"RightOfTheArea", {142, 20}, Sight::Outside},
                      SightCase{"AboveTheArea", {50, 14}, Sight::Outside},
                      SightCase{"ThePenReachesTheTop", {50, 15}, Sight::Seen},
                      SightCase{"ThePenReachesTheBottom", {50, 125}, Sight::Seen},
                      SightCase{"BelowTheArea", {50, 126}, Sight::Outside},
                      SightCase{"TheOriginIsAboveTheWindow", {0, 0}, Sight::Outside},
                      SightCase{"OutsideOnBothAxes", {-500, 1000}, Sight::Outside},
                      SightCase{"LeftOfCommand1", {97, 37}, Sight::Seen},
                      SightCase{"UnderCommand1sLeftEdge", {98, 37}, Sight::UnderCommand1},
                      SightCase{"UnderCommand1sRightEdge", {121, 37}, Sight::UnderCommand1},
                      SightCase{"RightOfCommand1", {122, 37}, Sight::Seen},
                      SightCase{"AboveCommand1", {110, 30}, Sight::Seen},
                      SightCase{"UnderCommand1sTop", {110, 31}, Sight::UnderCommand1},
                      SightCase{"UnderCommand1sBottom", {110, 42}, Sight::UnderCommand1},
                      SightCase{"BelowCommand1", {110, 43}, Sight::Seen},
                      SightCase{"Command1sRowButLeftOfIt", {60, 37}, Sight::Seen},
                      SightCase{"Command1sColumnButBelowIt", {110, 80}, Sight::Seen}),
    testkit::CaseName());

TEST(DrawingArea, MapsPointsToTwipsAndBack) {
  EXPECT_EQ(CentreOf({0, 0}).x, 500);
  EXPECT_EQ(CentreOf({0, 0}).y, -500);
  EXPECT_EQ(CentreOf({10, 40}).x, 800);
  EXPECT_EQ(CentreOf({10, 40}).y, 700);
  for (const GlyphPoint p : {GlyphPoint{0, 0}, GlyphPoint{10, 40}, GlyphPoint{-17, -3},
                             GlyphPoint{-1092, 1092}, GlyphPoint{1075, -1075}}) {
    const Twips c = CentreOf(p);
    EXPECT_EQ(NearestPoint(c.x, c.y), p) << p.x << ", " << p.y;
    // Just short of half a unit away, and at half a unit, which rounds up.
    EXPECT_EQ(NearestPoint(c.x + 14.9, c.y - 14.9), p) << p.x << ", " << p.y;
    EXPECT_EQ(NearestPoint(c.x + 15, c.y + 15), (GlyphPoint{Int16(p.x + 1), Int16(p.y + 1)}));
    EXPECT_EQ(NearestPoint(c.x - 15, c.y - 15), p) << p.x << ", " << p.y;
  }
  EXPECT_DOUBLE_EQ(UnitAt(Axis::X, 815), 10.5);
  EXPECT_DOUBLE_EQ(UnitAt(Axis::Y, -530), -1);
  // Kept in 16 bits however far away.
  EXPECT_EQ(NearestPoint(1e9, -1e9), (GlyphPoint{32767, -32768}));
}

// The whole units whose centre lies at or beyond a place, and at or before it, on both sides
// of zero, where dividing by truncation would be one off.
TEST(DrawingArea, FindsTheUnitsOnEitherSideOfAPlace) {
  for (const Axis axis : {Axis::X, Axis::Y}) {
    for (const int v : {-40, -1, 0, 1, 40}) {
      const int centre = CentreOn(axis, v);
      EXPECT_EQ(FirstUnitFrom(axis, centre), v);
      EXPECT_EQ(LastUnitTo(axis, centre), v);
      EXPECT_EQ(FirstUnitFrom(axis, centre + 1), v + 1);
      EXPECT_EQ(LastUnitTo(axis, centre - 1), v - 1);
      EXPECT_EQ(FirstUnitFrom(axis, centre - 29), v);
      EXPECT_EQ(LastUnitTo(axis, centre + 29), v);
    }
  }
}

}  // namespace
}  // namespace glyphdot::layout
