// A transform of the whole folder about one centre: a table of folders, each with the bytes
// every changed glyph holds after it, or the glyph and the words of the refusal. Only the
// numbers the transform moves are new: notes, comments, pen lifts and "20.0" are kept where
// their values are.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "glyphedit/folder_transform.h"
#include "glyphedit/glyph_document.h"

namespace glyphdot {
namespace {

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string TextOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

Transform Mirror(TransformKind kind) { return {.kind = kind}; }
Transform Scale(double factor) { return {.kind = TransformKind::Scale, .factor = factor}; }
Transform Shift(int dx, int dy) { return {.kind = TransformKind::Shift, .dx = dx, .dy = dy}; }
Transform Grid(int pitch, GlyphPoint origin) { return {.kind = TransformKind::RoundToGrid, .pitch = pitch, .origin = origin}; }

// Points from 10 to 30 and 40 to 61, a comment, a pen lift, "20.0" and a number after them.
const std::string kA =
    "A [glyphdot strokes] [glyphdot width 24 origin 30 71]\r\n#3\r\n#10 #40 ; stem\r\n"
    "#20.0 #50\r\npen up\r\n#30 #61\r\n#9\r\n";
std::string A(const char* note, const char* p1, const char* p2, const char* p3) {
  return std::string("A [glyphdot strokes] [glyphdot ") + note + "]\r\n#3\r\n" + p1 + " ; stem\r\n" + p2 +
         "\r\npen up\r\n" + p3 + "\r\n#9\r\n";
}
// Points from 90 to 94 and 20 to 71: the folder's box is 10..94 by 20..71, its middle (52, 45.5).
const std::string kB = "[glyphdot width 8 origin 90 71]\n#2\n#90 #20\n#94 #71\n";
const std::string kSpace = "[glyphdot width 6 origin 0 71]\n#0\n";
const std::map<int, std::string> kFolder = {{32, kSpace}, {65, kA}, {66, kB}, {67, "#0\n"}};

struct FolderCase {
  const char* name;
  std::map<int, std::string> files;
  Transform transform;
  std::map<int, std::string> after;  // the changed glyphs, when it is done
  int refusedGlyph = 0;              // when it is refused
  const char* refusal = "";          // the start of the reason
  friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class FolderTransformTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderTransformTest, GivesEachChangedGlyphsBytes) {
  const FolderCase& c = GetParam();
  std::vector<GlyphDocument> documents;
  documents.reserve(c.files.size());
  for (const auto& [k, text] : c.files) documents.emplace_back("GLYFS/" + std::to_string(k), k, BytesOf(text), true);
  std::vector<const GlyphDocument*> pointers;
  for (auto it = documents.rbegin(); it != documents.rend(); ++it) pointers.push_back(&*it);  // any order
  const auto result = FolderTransform(pointers, c.transform);
  if (*c.refusal != '\0') {
    const auto* refused = std::get_if<FolderTransformRefusal>(&result);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->glyph, c.refusedGlyph);
    EXPECT_EQ(refused->why.rfind(c.refusal, 0), 0u) << refused->why;
  } else {
    const auto* changes = std::get_if<std::vector<FolderGlyphChange>>(&result);
    ASSERT_TRUE(changes) << std::get<FolderTransformRefusal>(result).why;
    std::map<int, std::string> after;
    int last = -1;
    for (const FolderGlyphChange& change : *changes) {
      EXPECT_GT(change.glyph, last) << "by ascending number";
      last = change.glyph;
      after[change.glyph] = TextOf(change.after);
    }
    EXPECT_EQ(after, c.after);
  }
  // The documents themselves are left as they were.
  for (const GlyphDocument& document : documents) EXPECT_EQ(TextOf(document.Bytes()), c.files.at(document.Number()));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderTransformTest,
    ::testing::ValuesIn(std::vector<FolderCase>{
        // x to 104 - x. A's box 10..30 goes to 74..94, 20 units further right: so does its
        // origin, 30 -> 94, and it sits in its box as before; B's 90..94 goes to 10..14, its
        // origin 90 -> 10. The widths stay; the space and the empty glyph are left.
        {"mirror_left_right", kFolder, Mirror(TransformKind::MirrorLeftRight),
         {{65, A("width 24 origin 94 71", "#94 #40", "#84 #50", "#74 #61")},
          {66, "[glyphdot width 8 origin 10 71]\n#2\n#14 #20\n#10 #71\n"}}},
        // y to 91 - y; the baseline (the origins' y) stays.
        {"mirror_top_bottom", kFolder, Mirror(TransformKind::MirrorTopBottom),
         {{65, A("width 24 origin 30 71", "#10 #51", "#20.0 #41", "#30 #30")},
          {66, "[glyphdot width 8 origin 90 71]\n#2\n#90 #71\n#94 #20\n"}}},
        // About (52, 45.5), halves to even: A's 40 -> 42.75 -> 43, 61 -> 53.25 -> 53; every
        // width halves and every origin comes half way to the centre, the space's too, so the
        // baseline is one again: 71 -> 58.25 -> 58 in each glyph.
        {"scale_by_a_half", kFolder, Scale(0.5),
         {{32, "[glyphdot width 3 origin 26 58]\n#0\n"},
          {65, A("width 12 origin 41 58", "#31 #43", "#36 #48", "#41 #53")},
          {66, "[glyphdot width 4 origin 71 58]\n#2\n#71 #33\n#73 #58\n"}}},
        {"shift_down_two", kFolder, Shift(0, 2),
         {{32, "[glyphdot width 6 origin 0 73]\n#0\n"},
          {65, A("width 24 origin 30 73", "#10 #42", "#20.0 #52", "#30 #63")},
          {66, "[glyphdot width 8 origin 90 73]\n#2\n#90 #22\n#94 #73\n"}}},
        // Lines at 30 + 4n and 71 + 4n: A's 20 and 61 are half steps, to the even one; B's 20
        // goes to 19; the notes stay.
        {"round_to_the_grid", kFolder, Grid(4, {30, 71}),
         {{65, A("width 24 origin 30 71", "#10 #39", "#22 #51", "#30 #63")},
          {66, "[glyphdot width 8 origin 90 71]\n#2\n#90 #19\n#94 #71\n"}}},
        // A glyph the grid leaves is not a change.
        {"round_leaves_a_glyph_on_the_grid", {{65, kA}, {70, "F\n#2\n#2 #4\n#6 #8\n"}}, Grid(2, {0, 0}),
         {{65, A("width 24 origin 30 71", "#10 #40", "#20.0 #50", "#30 #60")}}},
        {"nothing_moves", kFolder, Shift(0, 0), {}},
        // Without notes, and one glyph alone: its mirror is its own.
        {"a_lone_glyph_without_notes", {{70, "F\n#2\n#1 #2\n#5 #2\n"}}, Mirror(TransformKind::MirrorLeftRight),
         {{70, "F\n#2\n#5 #2\n#1 #2\n"}}},
        // A would go to 1020 and be drawn; B's first point cannot.
        {"refused_a_point_out_of_the_area", kFolder, Shift(990, 0), {}, 66, "point 1 would go to (1080, 20): "},
        {"refused_a_note_out_of_16_bits", {{32, "[glyphdot width 20000]\n#0\n"}, {65, kA}}, Scale(2), {}, 32,
         "the note's width 20000 would leave 16 bits"},
        {"refused_a_glyph_with_an_error", {{65, kA}, {67, "#2\n#1 #x\n"}}, Shift(1, 0), {}, 67,
         "the glyph cannot be edited"},
        {"refused_a_scale_by_nothing", kFolder, Scale(0), {}, -1, "a scale must be by a number greater than 0"},
    }),
    [](const ::testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace glyphdot
