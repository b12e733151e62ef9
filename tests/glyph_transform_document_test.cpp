// A transform applied to a glyph file: the bytes after it, where only the text of the numbers
// whose value changed is new, and a refusal leaves every byte. One table of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphedit/glyph_document.h"
#include "glyphedit/glyph_transform.h"

namespace glyphdot {
namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string TextOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

Transform Mirror(TransformKind kind) { return {kind, 1.0, 0, 0, 1}; }
Transform Scale(double factor) { return {TransformKind::Scale, factor, 0, 0, 1}; }
Transform Shift(int dx, int dy) { return {TransformKind::Shift, 1.0, dx, dy, 1}; }
Transform Grid(int pitch) { return {TransformKind::RoundToGrid, 1.0, 0, 0, pitch}; }

// Notes, a comment, a pen lift, a number written "20.0" and numbers after the last point: a
// transform that keeps a coordinate's value keeps its text.
const std::string kNoted =
    "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#10 #40 ; stem\r\n"
    "#20.0 #50\r\npen up\r\n#30 #61\r\n#9\r\n";

struct DocumentTransformCase {
  const char* name;
  std::string text;
  std::vector<int> chosen;  // none: the whole glyph
  Transform transform;
  std::string after;        // when it is done
  const char* refusal = ""; // when it is refused: the start of the reason
  friend void PrintTo(const DocumentTransformCase& c, std::ostream* os) { *os << c.name; }
};

class DocumentTransformTest : public ::testing::TestWithParam<DocumentTransformCase> {};

TEST_P(DocumentTransformTest, RewritesOnlyTheNumbersItMoves) {
  const DocumentTransformCase& c = GetParam();
  GlyphDocument document("glyphs/65", 65, BytesOf(c.text), true);
  const auto refused = ApplyTransform(document, c.chosen, c.transform);
  if (*c.refusal != '\0') {
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rfind(c.refusal, 0), 0u) << *refused;
    EXPECT_EQ(TextOf(document.Bytes()), c.text);
  } else {
    ASSERT_FALSE(refused) << *refused;
    EXPECT_EQ(TextOf(document.Bytes()), c.after);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DocumentTransformTest,
    ::testing::ValuesIn(std::vector<DocumentTransformCase>{
        // About the box (10..30, 40..61): x 10 <-> 30, 20.0 stays (its text too).
        {"mirror_left_right_whole", kNoted, {}, Mirror(TransformKind::MirrorLeftRight),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#30 #40 ; stem\r\n"
         "#20.0 #50\r\npen up\r\n#10 #61\r\n#9\r\n"},
        // y about 50.5: 40 -> 61, 50 -> 51, 61 -> 40.
        {"mirror_top_bottom_whole", kNoted, {}, Mirror(TransformKind::MirrorTopBottom),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#10 #61 ; stem\r\n"
         "#20.0 #51\r\npen up\r\n#30 #40\r\n#9\r\n"},
        // The chosen points alone, about their own box (10..20, 40..50).
        {"mirror_chosen", kNoted, {1, 0}, Mirror(TransformKind::MirrorLeftRight),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#20 #40 ; stem\r\n"
         "#10 #50\r\npen up\r\n#30 #61\r\n#9\r\n"},
        // About (20, 50.5): 61 -> 71.5 -> 72 (to even), 40 -> 29.5 -> 30 (to even).
        {"scale_twice", kNoted, {}, Scale(2),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#0 #30 ; stem\r\n"
         "#20.0 #50\r\npen up\r\n#40 #72\r\n#9\r\n"},
        {"shift_chosen", kNoted, {2}, Shift(0, -2),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#10 #40 ; stem\r\n"
         "#20.0 #50\r\npen up\r\n#30 #59\r\n#9\r\n"},
        {"shift_whole", kNoted, {}, Shift(1, 0),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#11 #40 ; stem\r\n"
         "#21 #50\r\npen up\r\n#31 #61\r\n#9\r\n"},
        // 10 -> 2.5 steps -> 2 -> 8; 61 -> 15.25 -> 60; 50 -> 12.5 -> 12 -> 48.
        {"round_to_four", kNoted, {}, Grid(4),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#8 #40 ; stem\r\n"
         "#20.0 #48\r\npen up\r\n#32 #60\r\n#9\r\n"},
        {"nothing_moves", kNoted, {}, Shift(0, 0), kNoted},
        {"no_points", "A\r\n#0\r\n", {}, Mirror(TransformKind::MirrorLeftRight), "A\r\n#0\r\n"},
        // The count promises a point the file lacks: it is written out, then moved.
        {"missing_numbers_written_out", "#2\n#1 #2\n", {}, Shift(1, 1), "#2\n#2 #3\n#1 #1\n"},
        {"refused_out_of_the_area", kNoted, {}, Shift(1050, 0), "", "point 3 would go to (1080, 61): "},
        {"refused_scale_by_nothing", kNoted, {}, Scale(0), "", "a scale must be by a number greater than 0"},
        {"refused_no_such_point", kNoted, {3}, Shift(1, 0), "", "there is no point 4"},
        {"refused_file_error", "#2\n#1 #x\n", {}, Shift(1, 0), "", "the glyph cannot be edited"},
    }),
    [](const ::testing::TestParamInfo<DocumentTransformCase>& row) { return std::string(row.param.name); });

// The batch below the transforms: many points set at once, refused whole.
TEST(SetPointsTest, SetsEveryPointOrNone) {
  const std::string text = "#3\n#1 #2 ; a\n#3.0 #4\n#5 #6\n";
  GlyphDocument document("glyphs/65", 65, BytesOf(text), true);
  const int indices[] = {2, 0};
  const GlyphPoint far[] = {{7, 8}, {2000, 0}};
  const auto refused = document.SetPoints(indices, far);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->rfind("point 1 cannot move to (2000, 0)", 0), 0u) << *refused;
  EXPECT_EQ(TextOf(document.Bytes()), text);

  const int twice[] = {1, 1};
  const GlyphPoint two[] = {{9, 9}, {8, 8}};
  EXPECT_TRUE(document.SetPoints(twice, two));
  EXPECT_EQ(TextOf(document.Bytes()), text);

  const GlyphPoint near[] = {{7, 6}, {1, 9}};
  ASSERT_FALSE(document.SetPoints(indices, near));
  EXPECT_EQ(TextOf(document.Bytes()), "#3\n#1 #9 ; a\n#3.0 #4\n#7 #6\n");
  EXPECT_EQ(document.Points(), (std::vector<GlyphPoint>{{1, 9}, {3, 4}, {7, 6}}));
}

}  // namespace
}  // namespace glyphdot
