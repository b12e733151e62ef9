// A transform applied to a glyph file: the bytes after it, where only the text of the numbers
// whose value changed is new, and a refusal leaves every byte. One table of cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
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
        // The width doubles; the origin goes from the centre twice as far: (-20, 89.5 -> 90).
        {"scale_twice", kNoted, {}, Scale(2),
         "A [glyphdot strokes] [glyphdot width 48 origin -20 90]\r\n#3\r\n#0 #30 ; stem\r\n"
         "#20.0 #50\r\npen up\r\n#40 #72\r\n#9\r\n"},
        {"shift_chosen", kNoted, {2}, Shift(0, -2),
         "A [glyphdot strokes] [glyphdot width 24 origin 0 70]\r\n#3\r\n#10 #40 ; stem\r\n"
         "#20.0 #50\r\npen up\r\n#30 #59\r\n#9\r\n"},
        // The origin moves with the glyph; the shift of chosen points above leaves it.
        {"shift_whole", kNoted, {}, Shift(1, 0),
         "A [glyphdot strokes] [glyphdot width 24 origin 1 70]\r\n#3\r\n#11 #40 ; stem\r\n"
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
        {"refused_note_leaves_16_bits", "[glyphdot origin 32767 0]\n#1\n#10 #40\n", {}, Shift(1, 0), "",
         "the note's origin's x 32767 would leave 16 bits"},
        {"refused_file_error", "#2\n#1 #x\n", {}, Shift(1, 0), "", "the glyph cannot be edited"},
    }),
    [](const ::testing::TestParamInfo<DocumentTransformCase>& row) { return std::string(row.param.name); });

// The notes moved with a whole glyph, given its bytes and the centre: only the numbers of the
// width and origin notes whose value changes are new.
struct NotesCase {
  const char* name;
  std::string text;
  Transform transform;
  TransformCentre centre;
  std::string after;
  const char* refusal = "";
  friend void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.name; }
};

class MovedNotesTest : public ::testing::TestWithParam<NotesCase> {};

TEST_P(MovedNotesTest, RewritesOnlyTheNotesNumbers) {
  const NotesCase& c = GetParam();
  const GlyphDocument document("glyphs/65", 65, BytesOf(c.text), true);
  const auto moved = MovedNotes(document.Bytes(), document.Notes(), c.transform, c.centre);
  if (*c.refusal != '\0') {
    const auto* why = std::get_if<std::string>(&moved);
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, c.refusal);
  } else {
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&moved);
    ASSERT_TRUE(bytes) << std::get<std::string>(moved);
    EXPECT_EQ(TextOf(*bytes), c.after);
  }
}

const std::string kImported = "F, 65 'A' [glyphdot width 18 origin 30 70 pitch 4] #1\r\n#1\r\n#30 #52\r\n";

INSTANTIATE_TEST_SUITE_P(
    Notes, MovedNotesTest,
    ::testing::ValuesIn(std::vector<NotesCase>{
        {"shift_moves_the_origin", kImported, Shift(-2, 3), {30, 52},
         "F, 65 'A' [glyphdot width 18 origin 28 73 pitch 4] #1\r\n#1\r\n#30 #52\r\n"},
        {"shift_to_zero", "[glyphdot origin -5 7]\n#1\n#1 #1\n", Shift(5, 0), {}, "[glyphdot origin 0 7]\n#1\n#1 #1\n"},
        // Halves to even: width 3 x 1.5 = 4.5 -> 4; the origin's x 0 + 3 x 1.5 = 4.5 -> 4, its y
        // 2 + 3 x 1.5 = 6.5 -> 6.
        {"scale_rounds_to_even", "[glyphdot origin 3 5 width 3]\n#0\n", Scale(1.5), {0, 2},
         "[glyphdot origin 4 6 width 4]\n#0\n"},
        // About (4, 2): the origin's x 4 + 2 x 3, its y 2 + 1 x 3.
        {"scale_width_and_origin", "[glyphdot origin 6 3 width 3]\n#0\n", Scale(3), {4, 2},
         "[glyphdot origin 10 5 width 9]\n#0\n"},
        // Longer text in an earlier note: the later note's places still hold.
        {"scale_lengthens_an_earlier_note", "[glyphdot width 9] [glyphdot origin 1 1]\n#0\n", Scale(2), {0, 0},
         "[glyphdot width 18] [glyphdot origin 2 2]\n#0\n"},
        // A value kept keeps its text, "007" too.
        {"kept_value_kept_text", "[glyphdot width 007 origin 0 070]\n#0\n", Scale(1), {3, 3},
         "[glyphdot width 007 origin 0 070]\n#0\n"},
        {"shift_keeps_the_width", "[glyphdot width 007 origin 0 070]\n#0\n", Shift(0, 1), {},
         "[glyphdot width 007 origin 0 71]\n#0\n"},
        {"mirror_keeps_them", kImported, Mirror(TransformKind::MirrorLeftRight), {10, 10}, kImported},
        {"mirror_top_bottom_keeps_them", kImported, Mirror(TransformKind::MirrorTopBottom), {10, 10}, kImported},
        {"grid_keeps_them", kImported, Grid(4), {}, kImported},
        {"no_note", "A\n#1\n#3 #4\n", Shift(1, 1), {}, "A\n#1\n#3 #4\n"},
        // Notes that are not read are not moved: one after the count, one that gives the origin again.
        {"unread_notes_kept", "[glyphdot origin 1 1] [glyphdot origin 2 2]\n#0 [glyphdot origin 3 3]\n",
         Shift(1, 1), {}, "[glyphdot origin 2 2] [glyphdot origin 2 2]\n#0 [glyphdot origin 3 3]\n"},
        {"refused_past_16_bits", "[glyphdot origin 0 -32768]\n#0\n", Shift(0, -1), {}, "",
         "the note's origin's y -32768 would leave 16 bits"},
        {"refused_width_past_16_bits", "[glyphdot width 20000]\n#0\n", Scale(2), {}, "",
         "the note's width 20000 would leave 16 bits"},
    }),
    [](const ::testing::TestParamInfo<NotesCase>& row) { return std::string(row.param.name); });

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
