// Where a transform sends the chosen points: a table of cases, each with the points before,
// the transform, and the points after or the refusal's words.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "glyphedit/glyph_transform.h"

namespace glyphdot {
namespace {

struct TransformCase {
  const char* name;
  std::vector<GlyphPoint> points;
  Transform transform;
  std::vector<GlyphPoint> after;  // when it is done
  const char* refusal = "";       // when it is refused
};

class GlyphTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(GlyphTransformTest, SendsEachPointWhereItBelongs) {
  const TransformCase& c = GetParam();
  const auto result = Transformed(c.points, c.transform, BoxCentre(c.points));
  if (*c.refusal != '\0') {
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    // The refusal names the point and where it would go; the range's own words follow.
    EXPECT_EQ(std::get<std::string>(result).substr(0, std::string(c.refusal).size()), c.refusal);
  } else {
    ASSERT_TRUE(std::holds_alternative<std::vector<GlyphPoint>>(result)) << std::get<std::string>(result);
    EXPECT_EQ(std::get<std::vector<GlyphPoint>>(result), c.after);
  }
}

Transform Mirror(TransformKind kind) { return {kind, 1.0, 0, 0, 1}; }
Transform Scale(double factor) { return {TransformKind::Scale, factor, 0, 0, 1}; }
Transform Shift(int dx, int dy) { return {TransformKind::Shift, 1.0, dx, dy, 1}; }
Transform Grid(int pitch) { return {TransformKind::RoundToGrid, 1.0, 0, 0, pitch}; }

INSTANTIATE_TEST_SUITE_P(
    Points, GlyphTransformTest,
    ::testing::Values(
        // The box stays where it was; an odd width mirrors about a half unit exactly.
        TransformCase{"MirrorLeftRight", {{10, 40}, {13, 50}, {20, 60}}, Mirror(TransformKind::MirrorLeftRight),
                      {{20, 40}, {17, 50}, {10, 60}}},
        TransformCase{"MirrorLeftRightOddWidth", {{10, 0}, {11, 5}}, Mirror(TransformKind::MirrorLeftRight),
                      {{11, 0}, {10, 5}}},
        TransformCase{"MirrorTopBottom", {{1, 40}, {2, 41}, {3, 60}}, Mirror(TransformKind::MirrorTopBottom),
                      {{1, 60}, {2, 59}, {3, 40}}},
        // About the box's centre (15, 50): halves round to even, as the loader rounds.
        TransformCase{"ScaleTwice", {{10, 40}, {20, 60}}, Scale(2), {{5, 30}, {25, 70}}},
        TransformCase{"ScaleHalvesToEven", {{10, 40}, {13, 40}, {20, 60}}, Scale(0.5),
                      {{12, 45}, {14, 45}, {18, 55}}},
        TransformCase{"ShiftDownTwo", {{10, 40}, {-5, 0}}, Shift(0, 2), {{10, 42}, {-5, 2}}},
        TransformCase{"RoundToFour", {{10, 41}, {-6, 2}, {7, -7}}, Grid(4), {{8, 40}, {-8, 0}, {8, -8}}},
        // Lines at 2, 6, 10, ... in x and -1, 3, 7, ... in y: 4 is a half step, to even (6).
        TransformCase{"RoundToFourThroughAnOrigin", {{4, 0}, {9, 3}},
                      {.kind = TransformKind::RoundToGrid, .pitch = 4, .origin = {30, 71}},
                      {{6, -1}, {10, 3}}},
        TransformCase{"NoPoints", {}, Shift(3, 3), {}},
        TransformCase{"ShiftOutOfTheArea", {{1, 1}, {1000, 1}}, Shift(100, 0), {},
                      "point 2 would go to (1100, 1): "},
        TransformCase{"ShiftBeyondSixteenBits", {{1, 1}}, Shift(40000, 0), {},
                      "point 1 would go to (40001, 1), which no glyph file can hold"},
        TransformCase{"ScaleByNothing", {{1, 1}}, Scale(0), {}, "a scale must be by a number greater than 0"},
        TransformCase{"GridOfNothing", {{1, 1}}, Grid(0), {}, "a grid's pitch must be at least 1 unit"}),
    [](const ::testing::TestParamInfo<TransformCase>& row) { return std::string(row.param.name); });

TEST(GlyphTransform, NamesThePointByItsNumberInTheGlyph) {
  const std::vector<GlyphPoint> chosen{{1, 1}, {1070, 5}};
  const int numbers[] = {4, 9};
  const auto result = Transformed(chosen, Shift(10, 0), BoxCentre(chosen), numbers);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  const std::string refusal = std::get<std::string>(result);
  EXPECT_EQ(refusal.rfind("point 9 would go to (1080, 5): ", 0), 0u) << refusal;
  EXPECT_NE(refusal.find("-1092 to 1075"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace glyphdot
