// Hershey fonts imported whole, from small .jhf files written here: the codes the glyphs
// map to, the scale, strokes dotted evenly in pen order and split at each pen-up, as the
// loader then draws them.
#include "fontimport/hershey_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fontimport/font_import.h"
#include "fontimport/placement.h"
#include "fontimport/stroke_points.h"
#include "import_support.h"
#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "testkit/process_limits.h"
#include "testkit/peak_memory.h"

namespace glyphdot::fontimport {
namespace {

// One glyph line: number 1, bounds "JZ", then `pairs`.
std::string Line(const std::string& pairs) {
  std::string count = std::to_string(1 + pairs.size() / 2);
  return "    1" + std::string(3 - count.size(), ' ') + count + "JZ" + pairs + "\n";
}

// A horizontal stroke from x = -20 to 20 on the line y = 0: ">R" to "fR".
const std::string kLongStroke = Line(">RfR");

struct Imported {
  testkit::TempFolder scratch;
  ImportPlan plan;
  testkit::DrawnFolder drawn;
};

void Import(Imported& into, const std::string& jhf, const ImportOptions& options) {
  testkit::WriteFile(into.scratch / "font.jhf", jhf);
  into.plan = PlanImport(into.scratch / "font.jhf", options);
  testkit::WritePlan(into.plan, into.scratch / "out");
  into.drawn = testkit::Draw(into.scratch / "out");
}

struct StrokeCase {
  const char* name;
  friend void PrintTo(const StrokeCase& c, std::ostream* os) { *os << c.name; }
  ImportOptions options;
  int length;   // of the stroke in units: 40 Hershey units at size / 8
  int spacing;  // the most between two points
};

class LongStroke : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(LongStroke, IsDrawnAsEvenlySpacedPointsNoTwoFartherApartThanTheSpacing) {
  const StrokeCase& c = GetParam();
  Imported imported;
  Import(imported, kLongStroke, c.options);
  EXPECT_TRUE(imported.drawn.check.findings.empty());
  const auto points = testkit::PointsOf(imported.drawn.circles[32]);
  ASSERT_GE(points.size(), 2u);
  EXPECT_EQ(points.back().x - points.front().x, c.length);
  int shortest = c.length, longest = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_EQ(points[i].y, points[0].y);
    const int step = points[i].x - points[i - 1].x;
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  EXPECT_LE(longest, c.spacing);
  EXPECT_LE(longest - shortest, 1) << "the steps are not even";
  // As few points as keep the spacing: one step fewer would break it.
  EXPECT_GT(c.length, c.spacing * static_cast<int>(points.size() - 2));
}

INSTANTIATE_TEST_SUITE_P(
    Options, LongStroke,
    ::testing::Values(StrokeCase{"defaults", {}, 60, kDefaultSpacing},
                      StrokeCase{"spacing_that_does_not_divide_it", {{}, 7}, 60, 7},
                      // Below one circle (3.33 units) no two dots can be that close: the
                      // points 2 apart are made, and every other one is left out.
                      StrokeCase{"spacing_below_a_circle", {{}, 2}, 60, 4},
                      StrokeCase{"spacing_longer_than_the_stroke", {{}, 100}, 60, 100},
                      StrokeCase{"double_size", {24, {}}, 120, kDefaultSpacing},
                      StrokeCase{"odd_size", {10, 5}, 50, 5}),
    testkit::CaseName());

TEST(HersheyFont, GlyphsMapInFileOrderToCode32AndUpTo127) {
  // 100 glyphs, each a dot further right: the first is 32, the 96th 127, the rest unread.
  std::string jhf;
  for (int i = 0; i < 100; ++i) jhf += Line(std::string(1, static_cast<char>('<' + i % 40)) + "R");
  Imported imported;
  Import(imported, jhf, {});
  ASSERT_EQ(imported.plan.files.size(), 96u);
  EXPECT_EQ(imported.plan.files.front().code, 32);
  EXPECT_EQ(imported.plan.files.back().code, 127);
  EXPECT_EQ(imported.drawn.check.glyphs, 96);
  EXPECT_EQ(imported.drawn.check.warnings, 0);
  // One baseline and one shift: glyph 33's dot is one Hershey unit (1.5 units) right of 32's.
  const auto first = testkit::PointsOf(imported.drawn.circles[32]);
  const auto second = testkit::PointsOf(imported.drawn.circles[33]);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(first[0].y, second[0].y);
  EXPECT_NEAR(second[0].x - first[0].x, 1.5, 0.5);
}

TEST(HersheyFont, StrokesKeepTheirOrderAndAPenUpLeavesTheGapUndotted) {
  // Down the left side, pen up, down the right side, 24 Hershey units apart; then a dot.
  Imported imported;
  Import(imported, Line("FFF^ R^F^^ RRR"), {});
  const auto points = testkit::PointsOf(imported.drawn.circles[32]);
  ASSERT_GE(points.size(), 4u);
  const int leftX = points.front().x;
  std::size_t i = 0;
  for (; i < points.size() && points[i].x == leftX; ++i) {
    if (i > 0) {
      EXPECT_GT(points[i].y, points[i - 1].y) << "the left stroke runs down";
    }
  }
  ASSERT_LT(i, points.size());
  EXPECT_EQ(points[i].x - leftX, 36) << "no point between the strokes";
  const int rightX = points[i].x;
  for (; i < points.size() - 1; ++i) EXPECT_EQ(points[i].x, rightX);
  EXPECT_EQ(points.back().x - leftX, 18) << "the dot comes last, in the middle";
}

TEST(HersheyFont, ABlankGlyphIsAnEmptyFileAndNamesItsFont) {
  Imported imported;
  Import(imported, Line("") + kLongStroke, {});
  ASSERT_EQ(imported.plan.files.size(), 2u);
  EXPECT_EQ(imported.plan.files[0].text,
            "font.jhf (Hershey), character 32 (space), 12 px, points at most 4 units apart "
            "[glyphdot strokes] [glyphdot width 24 origin 27 70]\r\n#0\r\n");
  EXPECT_EQ(imported.drawn.check.glyphs, 2);
  EXPECT_TRUE(imported.drawn.circles[32].empty());
  EXPECT_EQ(imported.drawn.circles[33].size(), 16u);
}

const char* const kRowmans = "/usr/share/hershey-fonts/rowmans.jhf";

// The roman simplex at the defaults: once, the apex of its "A" was there twice and 1,831
// pairs of its points were closer than one circle.
TEST(HersheyFont, RowmansDotsStayApartAndItsLiftsStandWhereItsPenUps) {
  ASSERT_TRUE(std::filesystem::exists(kRowmans)) << "scripts/install-deps.sh installs hershey-fonts-data";
  const SourceFont font = LoadHersheyFont(kRowmans, {});
  const std::vector<HersheyGlyph> glyphs = ReadHersheyFile(kRowmans, 96);
  EXPECT_TRUE(font.strokes);
  ASSERT_EQ(font.glyphs.size(), 96u);
  long close = 0, lifts = 0, penUps = 0;
  for (std::size_t g = 0; g < font.glyphs.size(); ++g) {
    const SourceGlyph& glyph = font.glyphs[g];
    for (std::size_t i = 0; i < glyph.points.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) close += CirclesApart(glyph.points[i], glyph.points[j]) ? 0 : 1;
    }
    // Ascending, each between two points; at most one a pen-up of the font.
    for (std::size_t i = 0; i < glyph.lifts.size(); ++i) {
      EXPECT_GT(glyph.lifts[i], i == 0 ? 0u : glyph.lifts[i - 1]) << glyph.code;
      EXPECT_LT(glyph.lifts[i], glyph.points.size()) << glyph.code;
    }
    const std::size_t strokes = glyphs[g].strokes.size();
    EXPECT_LE(glyph.lifts.size() + 1, std::max<std::size_t>(strokes, 1)) << glyph.code;
    lifts += static_cast<long>(glyph.lifts.size());
    penUps += strokes > 0 ? static_cast<long>(strokes) - 1 : 0;
    // The advance from the glyph's bounds, 1.5 units a Hershey unit at 12 px.
    EXPECT_EQ(glyph.advance, static_cast<int>(std::nearbyint((glyphs[g].right - glyphs[g].left) * 1.5)));
  }
  EXPECT_EQ(close, 0);
  // Only a stroke with every point on one drawn before loses its lift: a few dots.
  EXPECT_GE(lifts, penUps - 6);
  // "A": two sides and the bar, three strokes; the apex once.
  const SourceGlyph& a = font.glyphs['A' - 32];
  EXPECT_EQ(a.lifts.size(), 2u);
  std::vector<UnitPoint> sorted = a.points;
  std::sort(sorted.begin(), sorted.end(), [](UnitPoint p, UnitPoint q) { return p.x != q.x ? p.x < q.x : p.y < q.y; });
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(HersheyFont, AGlyphsPenPositionIsItsLeftBoundAndItsAdvanceItsWidth) {
  // Bounds "JZ": left -8, right 8; one dot at the centre, x 0.
  testkit::TempFolder scratch;
  testkit::WriteFile(scratch / "font.jhf", Line("RR"));
  const SourceFont font = LoadHersheyFont(scratch / "font.jhf", {16, {}});
  ASSERT_EQ(font.glyphs.size(), 1u);
  // At 16 px two units a Hershey unit: the dot 16 right of the pen, the next glyph 32.
  EXPECT_EQ(font.glyphs[0].points, (std::vector<UnitPoint>{{16, 0}}));
  EXPECT_EQ(font.glyphs[0].advance, 32);
  EXPECT_TRUE(font.glyphs[0].lifts.empty());
  EXPECT_TRUE(font.strokes);
}

// A stroke back and forth, `count` vertices alternating between x = -21 and x = 22 ('=' and
// 'h'), 86 units at --size 16: at --spacing 2, 43 steps each way, and 1 + 43 per segment.
std::string BackAndForth(int segments, char last = 'h') {
  std::string pairs;
  for (int i = 0; i <= segments; ++i) pairs += std::string(1, i % 2 == 0 ? '=' : last) + "R";
  const std::string count = std::to_string(1 + pairs.size() / 2);
  return "    1" + std::string(3 - count.size(), ' ') + count + "=h" + pairs + "\n";
}

std::string Refusal(const std::string& jhf, const ImportOptions& options) {
  testkit::TempFolder scratch;
  testkit::WriteFile(scratch / "font.jhf", jhf);
  try {
    PlanImport(scratch / "font.jhf", options);
  } catch (const FileError& error) {
    return error.Describe().substr((scratch / "font.jhf").string().size());
  }
  return "imported";
}

TEST(HersheyFont, AGlyphNeedingMorePointsThanAFileHoldsIsRefusedBeforeItIsMade) {
  const ImportOptions options{16, 2};
  // 381 segments: 1 + 381 * 43 = 16,384, one more than a file holds.
  EXPECT_EQ(Refusal(BackAndForth(381), options),
            ", line 1, column 1: its character 32 (space) would need 16,384 points, "
            "more than a glyph file holds (16,383); a larger --spacing or a smaller --size gives "
            "fewer");
  // The last segment a unit shorter ('g', 21): 16,383, which a file holds. Its way back and
  // forth lies on its own line, so few of them are kept.
  EXPECT_EQ(Refusal(BackAndForth(381, 'g'), options), "imported");
  // The refusal names the glyph that is too large, past those that fit.
  EXPECT_EQ(Refusal(Line("RR") + BackAndForth(381), options).rfind(
                ", line 2, column 1: its character 33 '!' would need 16,384 points", 0),
            0u);
}

using testkit::kAddressSanitizer;

TEST(HersheyFont, AHugeGlyphIsRefusedWithoutMakingItsMillionsOfPoints) {
  // 96 lines of 998 vertices from corner to corner of the Hershey square: 2.1 million
  // points a glyph at 255 px, spacing 2.
  std::string line = "    1999JZ";
  for (int i = 0; i < 499; ++i) line += "  ~~";
  std::string jhf;
  for (int i = 0; i < 96; ++i) jhf += line + "\n";
  testkit::TempFolder scratch;
  testkit::WriteFile(scratch / "font.jhf", jhf);
  testkit::ResetPeakMemory();
  const auto peakBefore = testkit::PeakMemory().value_or(0);
  std::string refusal = "imported";
  try {
    PlanImport(scratch / "font.jhf", {255, 2});
  } catch (const FileError& error) {
    refusal = error.Describe();
  }
  // Its file's bytes, their vertices and one glyph's strokes scaled: a few times the file's
  // 193 KB (twice that under AddressSanitizer, whose red zones pad every block), where making
  // the points took 2.3 GB.
  EXPECT_LT(testkit::PeakMemory().value_or(0) - peakBefore, (kAddressSanitizer ? 64 : 32) * jhf.size())
      << "peak before " << peakBefore;
  EXPECT_EQ(refusal.rfind((scratch / "font.jhf").string() +
                              ", line 1, column 1: its character 32 (space) would need 2,112,644 points",
                          0),
            0u)
      << refusal;
}

// The import counts points as the check does, thousands marked: a zigzag of ten long strokes
// at the largest size has thousands of points, most of them past the drawing area.
TEST(HersheyFont, ALargeGlyphsPointsAreCountedAsTheCheckCountsThem) {
  // Each stroke a little lower than the last, so that none lies on another's points.
  std::string zigzag;
  for (int i = 0; i < 10; ++i) {
    zigzag += '>';
    zigzag += static_cast<char>('F' + 2 * i);
    zigzag += 'f';
    zigzag += static_cast<char>('G' + 2 * i);
  }
  testkit::TempFolder scratch;
  testkit::WriteFile(scratch / "font.jhf", Line(zigzag));
  ImportOptions options;
  options.size = 255;
  options.spacing = 2;
  const ImportPlan plan = PlanImport(scratch / "font.jhf", options);
  ASSERT_EQ(plan.warnings.size(), 1u);
  EXPECT_TRUE(std::regex_search(plan.warnings[0].text,
                                std::regex(" [0-9]+,[0-9]{3} of its [0-9]+,[0-9]{3} points are left out")))
      << plan.warnings[0].text;
}

}  // namespace
}  // namespace glyphdot::fontimport
