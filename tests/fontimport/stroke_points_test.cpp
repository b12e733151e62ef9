// Strokes as dots: no two consecutive points farther apart than the spacing, whatever the
// rounding to whole units; equal steps along straight lines and curves; the ends and the
// corners kept; and the points in pen order.
#include "fontimport/stroke_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/case_name.h"

namespace glyphdot::fontimport {
namespace {

double Distance(UnitPoint a, UnitPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(StrokePoints, ALongStraightStrokeIsEvenlyDotted) {
  // 60 units at a spacing of 4: 15 steps of exactly 4.
  const auto points = StrokePoints({{-30, 0}, {30, 0}}, 4);
  ASSERT_EQ(points.size(), 16u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i], (UnitPoint{-30 + 4 * static_cast<int>(i), 0}));
  }
}

TEST(StrokePoints, AStrokeNotAWholeNumberOfSpacingsLongGetsTheNextCountOfEqualSteps) {
  // 60 units at a spacing of 7: 9 steps of 6.67, rounded to 6 or 7, never 8 nor 5.
  const auto points = StrokePoints({{0, 10}, {0, 70}}, 7);
  ASSERT_EQ(points.size(), 10u);
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, 0);
    const int step = points[i].y - points[i - 1].y;
    EXPECT_TRUE(step == 6 || step == 7) << "step " << i << " is " << step;
  }
  EXPECT_EQ(points.back(), (UnitPoint{0, 70}));
}

TEST(StrokePoints, OneVertexOrTheSameVertexTwiceIsOnePoint) {
  EXPECT_EQ(StrokePoints({{2.4, -3.6}}, 4), (std::vector<UnitPoint>{{2, -4}}));
  EXPECT_EQ(StrokePoints({{5, 5}, {5, 5}}, 4), (std::vector<UnitPoint>{{5, 5}}));
  EXPECT_TRUE(StrokePoints({}, 4).empty());
}

TEST(StrokePoints, KeepsEveryVertexInPenOrder) {
  // An "L" drawn down and then right: the corner is a point, and the points run in order.
  const auto points = StrokePoints({{0, 0}, {0, 12}, {12, 12}}, 4);
  EXPECT_EQ(points,
            (std::vector<UnitPoint>{{0, 0}, {0, 4}, {0, 8}, {0, 12}, {4, 12}, {8, 12}, {12, 12}}));
}

TEST(StrokePoints, ACurveOfManyShortLinesIsDottedAsEvenlyAsAStraightOne) {
  // A half circle of radius 30 in 180 lines of half a unit, each turning by one degree:
  // dotting each line on its own would put a point at nearly every vertex.
  std::vector<StrokeVertex> arc;
  for (int degree = 0; degree <= 180; ++degree) {
    const double angle = degree * 3.14159265358979 / 180;
    arc.push_back({30 * std::cos(angle), 30 * std::sin(angle)});
  }
  const auto points = StrokePoints(arc, 4);
  EXPECT_EQ(points.front(), (UnitPoint{30, 0}));
  EXPECT_EQ(points.back(), (UnitPoint{-30, 0}));
  // 94.2 units: 24 steps of 3.93 at the least, a few more where the rounding asks for them.
  EXPECT_GE(points.size(), 25u);
  EXPECT_LE(points.size(), 33u);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double step = Distance(points[i], points[i - 1]);
    EXPECT_LE(step, 4);
    EXPECT_GE(step, 2.5) << "points bunched at " << i;
  }
}

TEST(StrokePoints, AVeryLongRunWithoutCornersKeepsThePromiseAtEverySpacing) {
  // 999 vertices round a 20-gon of radius 60 again and again (turns of 18 degrees): one run
  // of 18,700 units, as a Hershey glyph's most vertices could make it.
  std::vector<StrokeVertex> loops;
  for (int i = 0; i < 999; ++i) {
    const double angle = i * 2 * 3.14159265358979 / 20;
    loops.push_back({60 * std::cos(angle) + 0.25, 60 * std::sin(angle) + 0.5});
  }
  for (const int spacing : {2, 3, 4, 7}) {
    const auto points = StrokePoints(loops, spacing);
    double longest = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      longest = std::max(longest, Distance(points[i], points[i - 1]));
    }
    EXPECT_LE(longest, spacing) << "spacing " << spacing;
    EXPECT_GE(points.size(), 18700u / static_cast<unsigned>(spacing)) << "spacing " << spacing;
    EXPECT_LE(points.size(), 18700u * 2 / static_cast<unsigned>(spacing)) << "spacing " << spacing;
  }
}

TEST(StrokePoints, ASharpCornerIsAPointEvenBetweenSteps) {
  // A "V" whose arms are not a whole number of steps long: the apex is still a point.
  const auto points = StrokePoints({{0, 0}, {5, 13.3}, {10, 0}}, 4);
  EXPECT_NE(std::find(points.begin(), points.end(), UnitPoint{5, 13}), points.end());
  EXPECT_EQ(points.back(), (UnitPoint{10, 0}));
}

struct SpacingCase {
  const char* name;
  friend void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }
  std::vector<StrokeVertex> stroke;
  int spacing;
  bool endMoves = false;  // no whole-unit steps between a circle and the spacing reach the end
};

class Spacings : public ::testing::TestWithParam<SpacingCase> {};

// The promise after rounding: a diagonal cut in ceil(length / spacing) steps breaks it (from
// (0, 0) to (10.4, 10.4) at 4, the first step rounds to (3, 3), 4.24 away).
TEST_P(Spacings, NoTwoNeighboursFartherApartThanTheSpacing) {
  const SpacingCase& c = GetParam();
  const auto points = StrokePoints(c.stroke, c.spacing);
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), (UnitPoint{static_cast<int>(std::nearbyint(c.stroke.front().x)),
                                       static_cast<int>(std::nearbyint(c.stroke.front().y))}));
  // The end is a point, or where no whole-unit steps fit between circle and spacing, one
  // moved at most 2 units.
  EXPECT_LE(std::hypot(points.back().x - c.stroke.back().x, points.back().y - c.stroke.back().y),
            c.endMoves ? 2.0 : 0.71);
  double longest = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_NE(points[i], points[i - 1]) << "point " << i << " repeats the one before";
    longest = std::max(longest, Distance(points[i], points[i - 1]));
    // Where the spacing leaves room for it, no two neighbours closer than one circle.
    if (c.spacing >= 4) {
      EXPECT_TRUE(CirclesApart(points[i], points[i - 1]))
          << "(" << points[i - 1].x << ", " << points[i - 1].y << ") and (" << points[i].x << ", "
          << points[i].y << ")";
    }
  }
  EXPECT_LE(longest, c.spacing);
  // Not more points than needed: steps of at least half the spacing on a long segment.
  double length = 0;
  for (std::size_t i = 1; i < c.stroke.size(); ++i) {
    length += std::hypot(c.stroke[i].x - c.stroke[i - 1].x, c.stroke[i].y - c.stroke[i - 1].y);
  }
  EXPECT_LE(static_cast<double>(points.size()),
            2 * length / c.spacing + 2 * static_cast<double>(c.stroke.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, Spacings,
    ::testing::Values(SpacingCase{"diagonal_that_rounds_long", {{0, 0}, {10.4, 10.4}}, 4},
                      SpacingCase{"shallow_slope", {{0, 0}, {97.3, 13.1}}, 4},
                      SpacingCase{"steep_slope_backwards", {{50.5, 80.5}, {47.2, -20.7}}, 3},
                      SpacingCase{"smallest_spacing_on_a_diagonal", {{0.5, 0.5}, {30.5, 29.5}}, 2},
                      SpacingCase{"large_spacing", {{-100, 3}, {100, -3}}, 25},
                      SpacingCase{"zigzag", {{0, 0}, {9, 9}, {18, 0}, {27, 9}, {36, 0}}, 5},
                      SpacingCase{"halves_everywhere", {{0.5, 1.5}, {2.5, 3.5}, {-7.5, 8.5}}, 2},
                      // Rounded equal steps come out 3 units (closer than a circle) or 4.24.
                      SpacingCase{"steps_that_round_too_close", {{14, -18}, {2, 14}}, 4},
                      SpacingCase{"curve_of_short_lines",
                                  {{13.5, -18}, {10.5, -16.5}, {7.5, -13.5}, {6, -10.5}, {4.5, -6},
                                   {4.5, 1.5}, {6, 6}, {7.5, 9}, {10.5, 12}, {13.5, 13.5}},
                                  4},
                      // 13.5 units, its start rounded up: 13 units in whole steps of 3.33 to 4
                      // along a line cannot be, so the end moves.
                      SpacingCase{"short_line_no_whole_steps_fit", {{7.5, -8}, {21, -8}}, 4, true},
                      SpacingCase{"corner_closer_than_a_circle",
                                  {{0, 0}, {12, 0}, {13, 2}, {13, 14}}, 4, true}),
    testkit::CaseName());

// One circle is 100 twips across and a unit 30 twips: 3.33 units. Whole-unit neighbours
// 3.16 units apart (3, 1) overlap; 3.61 (3, 2) do not.
TEST(StrokePoints, CirclesApartIsOneCirclesDiameterInWholeTwips) {
  EXPECT_DOUBLE_EQ(kCircleDiameter, 100.0 / 30.0);
  struct Pair {
    UnitPoint a, b;
    bool apart;
  };
  for (const Pair& p : {Pair{{0, 0}, {0, 0}, false}, Pair{{0, 0}, {3, 0}, false},
                        Pair{{0, 0}, {3, 1}, false}, Pair{{5, 5}, {3, 3}, false},
                        Pair{{0, 0}, {3, 2}, true}, Pair{{0, 0}, {0, -4}, true},
                        Pair{{-1, -1}, {1, 2}, true}, Pair{{0, 0}, {1000, 0}, true}}) {
    EXPECT_EQ(CirclesApart(p.a, p.b), p.apart) << p.b.x - p.a.x << ", " << p.b.y - p.a.y;
    EXPECT_EQ(CirclesApart(p.b, p.a), p.apart);
  }
}

// The count a glyph is refused by, worked out without making the points: the first vertex
// and the fewest steps of each run. 86 units at a spacing of 2 are 43 steps; each reversal
// is a corner, so three runs back and forth are 1 + 3 * 43.
TEST(StrokePoints, TheFewestPointsAreCountedFromTheVerticesAlone) {
  EXPECT_EQ(FewestStrokePoints({}, 4), 0u);
  EXPECT_EQ(FewestStrokePoints({{3, 3}}, 4), 1u);
  EXPECT_EQ(FewestStrokePoints({{-42, 0}, {44, 0}}, 2), 44u);
  EXPECT_EQ(FewestStrokePoints({{-42, 0}, {44, 0}, {-42, 0}, {44, 0}}, 2), 1u + 3 * 43);
  EXPECT_EQ(FewestStrokePoints({{-42, 0}, {44, 0}, {-42, 0}, {44, 0}}, 4), 1u + 3 * 22);
  // As many as StrokePoints makes at the least, wherever it has room to keep them apart.
  const std::vector<StrokeVertex> bend = {{0, 0}, {30, 0}, {30, 30}, {0, 40}};
  EXPECT_LE(FewestStrokePoints(bend, 4), StrokePoints(bend, 4).size());
}

struct GlyphCase {
  const char* name;
  friend void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::vector<StrokeVertex>> strokes;
  std::vector<UnitPoint> points;
  std::vector<std::size_t> lifts;
};

class GlyphStrokes : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphStrokes, DropTheLaterOfTwoPointsCloserThanACircleAndKeepTheLifts) {
  const GlyphCase& c = GetParam();
  const DottedGlyph glyph = StrokeGlyphPoints(c.strokes, 4);
  EXPECT_EQ(glyph.points, c.points);
  EXPECT_EQ(glyph.lifts, c.lifts);
  for (std::size_t i = 0; i < glyph.points.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(CirclesApart(glyph.points[i], glyph.points[j]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, GlyphStrokes,
    ::testing::Values(
        GlyphCase{"one_stroke", {{{0, 0}, {8, 0}}}, {{0, 0}, {4, 0}, {8, 0}}, {}},
        GlyphCase{"two_strokes_apart", {{{0, 0}, {8, 0}}, {{0, 10}, {4, 10}}},
                  {{0, 0}, {4, 0}, {8, 0}, {0, 10}, {4, 10}}, {3}},
        // The second starts where the first ends: its first point goes, the lift stays.
        GlyphCase{"a_join", {{{0, 0}, {8, 0}}, {{8, 0}, {8, 8}}},
                  {{0, 0}, {4, 0}, {8, 0}, {8, 4}, {8, 8}}, {3}},
        // A "+": the down stroke's middle point falls on the across stroke's.
        GlyphCase{"a_crossing", {{{0, 4}, {8, 4}}, {{4, 0}, {4, 8}}},
                  {{0, 4}, {4, 4}, {8, 4}, {4, 0}, {4, 8}}, {3}},
        // A dot on a point already drawn: its stroke goes, and so does its lift.
        GlyphCase{"a_stroke_with_no_point_left",
                  {{{0, 0}, {8, 0}}, {{4, 1}}, {{0, 10}}},
                  {{0, 0}, {4, 0}, {8, 0}, {0, 10}}, {3}},
        // Back over its own line: every point of the way back is on one drawn before.
        GlyphCase{"back_and_forth", {{{0, 0}, {8, 0}, {0, 0}}, {{0, 8}}},
                  {{0, 0}, {4, 0}, {8, 0}, {0, 8}}, {3}},
        GlyphCase{"no_strokes", {}, {}, {}}),
    testkit::CaseName());

// A dotted glyph's strokes, its points as vertices split at its lifts: what a Hershey font
// written from the glyph holds, read back at one glyph unit to a font unit.
std::vector<std::vector<StrokeVertex>> StrokesOf(const DottedGlyph& glyph) {
  std::vector<std::vector<StrokeVertex>> strokes;
  for (std::size_t i = 0; i < glyph.points.size(); ++i) {
    if (i == 0 || std::find(glyph.lifts.begin(), glyph.lifts.end(), i) != glyph.lifts.end()) {
      strokes.emplace_back();
    }
    strokes.back().push_back({static_cast<double>(glyph.points[i].x),
                              static_cast<double>(glyph.points[i].y)});
  }
  return strokes;
}

TEST(StrokePoints, AStrokeThatIsDotsAlreadyKeepsItsVerticesAndAddsNone) {
  // Steps of 4, 3.6 and 3.6 through a bend too gentle to be a corner: equal steps along the
  // run would put points off the vertices.
  EXPECT_EQ(StrokePoints({{0, 0}, {4, 0}, {7, 2}, {9, 5}}, 4),
            (std::vector<UnitPoint>{{0, 0}, {4, 0}, {7, 2}, {9, 5}}));
  // A line longer than the spacing between dots is stepped as a stroke of its own.
  EXPECT_EQ(StrokePoints({{4, 0}, {4, 8}, {7, 10}}, 4),
            (std::vector<UnitPoint>{{4, 0}, {4, 4}, {4, 8}, {7, 10}}));
}

struct AgainCase {
  const char* name;
  std::vector<std::vector<StrokeVertex>> strokes;
};

class DottedAgain : public ::testing::TestWithParam<AgainCase> {};

// The import of a Hershey font written from an imported one gives the same points and lifts.
TEST_P(DottedAgain, GivesTheSamePointsAndLifts) {
  const DottedGlyph once = StrokeGlyphPoints(GetParam().strokes, 4);
  const DottedGlyph again = StrokeGlyphPoints(StrokesOf(once), 4);
  EXPECT_EQ(again.points, once.points);
  EXPECT_EQ(again.lifts, once.lifts);
  for (std::size_t i = 0; i < once.points.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(CirclesApart(once.points[i], once.points[j]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, DottedAgain,
    ::testing::Values(
        AgainCase{"dots_already", {{{0, 0}, {4, 0}, {7, 2}, {9, 5}}}},
        AgainCase{"a_sharp_corner", {{{0, 0}, {5, 13.3}, {10, 0}}}},
        AgainCase{"a_curve_of_short_lines",
                  {{{13.5, -18}, {10.5, -16.5}, {7.5, -13.5}, {6, -10.5}, {4.5, -6}, {4.5, 1.5},
                    {6, 6}, {7.5, 9}, {10.5, 12}, {13.5, 13.5}}}},
        // Rounded equal steps come out too close: the search moves points off the line.
        AgainCase{"points_the_search_moves", {{{14, -18}, {2, 14}}}},
        AgainCase{"an_end_that_moves", {{{7.5, -8}, {21, -8}}, {{7, -4}, {7, 8}}}},
        // The down stroke's middle point is dropped; dotted again, the line across the gap
        // gets that point back, and it is dropped again.
        AgainCase{"a_crossing", {{{0, 4}, {8, 4}}, {{4, 0}, {4, 8}}}},
        // The point dropped at (-3, -1), by (0, 0), leaves a gap of 6 units from (-4, -4) to
        // (-4, 2): dotted again, a point 2 units off that line is clear of every other.
        AgainCase{"a_gap_that_takes_a_point", {{{0, 0}, {12, 0}}, {{-4, -8}, {-3, 3}}}},
        // The semicolon of the Hershey roman simplex: its tail's steps round too close
        // where it leaves the dot, and the later of the two is dropped.
        AgainCase{"a_semicolon",
                  {{{5, -5}, {4, -4}, {5, -3}, {6, -4}, {5, -5}},
                   {{6, 8}, {5, 9}, {4, 8}, {5, 7}, {6, 8}, {6, 10}, {5, 12}, {4, 13}}}},
        // The gothic "u" at 11 px: the 9 units from (14, -4) to (15, 5) take no steps a
        // circle to the spacing apart; moving the end there, as a run of a font's stroke may,
        // loses the dot at (15, 5), and the next dotting puts it back.
        AgainCase{"a_line_no_steps_fit",
                  {{{3, -4}, {6, -2}, {4, 1}, {6, 4}, {6, 8}, {3, 10}},
                   {{10, 11}},
                   {{5, -7}, {8, -5}, {11, 1}, {11, 5}, {13, 8}},
                   {{16, -7}, {18, -4}, {22, -4}, {22, 0}, {19, 2}, {19, 6}, {21, 9}},
                   {{16, -1}},
                   {{14, -4}, {15, 5}, {17, 12}}}},
        AgainCase{"a_join_and_a_stroke_with_no_point_left",
                  {{{0, 0}, {8, 0}}, {{8, 0}, {8, 8}}, {{4, 1}}, {{-4, 8}, {4, 8}}}}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot::fontimport
