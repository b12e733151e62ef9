// Hershey fonts imported whole, from small .jhf files written here: the codes the glyphs
// map to, the scale, strokes dotted evenly in pen order and split at each pen-up, as the
// loader then draws them.
#include "fontimport/hershey_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "fontimport/font_import.h"
#include "import_support.h"
#include "support/case_name.h"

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
                      StrokeCase{"smallest_spacing", {{}, 2}, 60, 2},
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
            "font.jhf (Hershey), character 32 (space), 12 px, points at most 4 units apart\r\n#0\r\n");
  EXPECT_EQ(imported.drawn.check.glyphs, 2);
  EXPECT_TRUE(imported.drawn.circles[32].empty());
  EXPECT_EQ(imported.drawn.circles[33].size(), 16u);
}

// The import counts points as the check does, thousands marked: a zigzag of ten long strokes
// at the largest size has thousands of points, most of them past the drawing area.
TEST(HersheyFont, ALargeGlyphsPointsAreCountedAsTheCheckCountsThem) {
  std::string zigzag;
  for (int i = 0; i < 10; ++i) zigzag += ">RfR";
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
