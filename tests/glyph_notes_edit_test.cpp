// The editor's note edits: making a glyph drawn in strokes or in dots, lifting and lowering
// the pen, and the lifts that insertions, removals, copy and paste carry. Each writes or takes
// out exactly its note and nothing else, and what it writes reads back as the note it means.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glyphedit/glyph_document.h"
#include "support/case_name.h"

namespace glyphdot {
namespace {

using Lifts = std::vector<std::size_t>;

// The braces take an iterator range, so the text is copied byte for byte. A "\r\n" stays two
// bytes, which the checks on line ends depend on.
std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string TextOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Rows fill this in by position, so the order of the fields matters. A row that stops early takes
// the defaults for the rest: dots, no lifts, no warnings.
struct NoteEditCase {
  const char* name;
  std::string before;
  // Runs on the document built from `before`. An empty result means the edit went through, and a
  // string says why it was refused.
  std::function<std::optional<std::string>(GlyphDocument&)> edit;
  // The bytes after, or none when the edit is refused (the bytes then stay as they were).
  std::optional<std::string> after;
  // Whether the glyph must count as strokes after the edit. Like the two fields below, it is not
  // looked at when `after` is none.
  bool strokes = false;
  // Each lift is the zero-based index of the point that starts the next stroke, so "#1 #2", "pen
  // up", "#3 #4" gives {1}. A glyph of dots reports none, even where a "pen up" line stays in its
  // bytes.
  Lifts lifts{};
  // The notes' warnings after it: a "pen up" a glyph of dots holds, a near miss left alone.
  std::size_t warnings = 0;
  // GoogleTest finds this by argument-dependent lookup and shows the row's name in its messages in
  // place of the struct's raw bytes.
  friend void PrintTo(const NoteEditCase& c, std::ostream* os) { *os << c.name; }
};

// Captures by value, as do the other edit makers, because the returned lambda runs long after this
// call's parameters are gone.
auto Strokes(bool on) {
  return [on](GlyphDocument& d) { return d.SetStrokes(on); };
}
// `after` is the index of the point before the lift, one less than the index the lifts list then
// holds: `Lift(1, true)` on three points gives {2}. Lifting after the last point is refused, since
// no point follows it.
auto Lift(int after, bool on) {
  return [after, on](GlyphDocument& d) { return d.SetLift(after, on); };
}
// `after` is an index in the document, with -1 for the place before the first point, while `lifts`
// counts within `points`. With `after` 0 and a lift of 1, the first new point becomes point 1 and
// the second point 2, so the document's lift is {2}.
auto Insert(int after, std::vector<GlyphPoint> points, Lifts lifts) {
  return [=](GlyphDocument& d) { return d.InsertPoints(after, points, lifts); };
}
// The indices all refer to the points as they stood before the edit: `Remove({1, 2})` on four
// points leaves the first and the last.
auto Remove(std::vector<int> indices) {
  return [=](GlyphDocument& d) { return d.RemovePoints(indices); };
}

class NoteEditTest : public ::testing::TestWithParam<NoteEditCase> {};

TEST_P(NoteEditTest, WritesExactlyItsNote) {
  const NoteEditCase& c = GetParam();
  GlyphDocument document("glyphs/65", 65, BytesOf(c.before), true);
  const std::vector<GlyphPoint> pointsBefore = document.Points();
  const std::optional<std::string> refused = c.edit(document);
  // A refused edit has to leave the bytes alone as well as report a reason. The return skips the
  // checks on notes, for which such a row gives no values.
  if (!c.after) {
    EXPECT_TRUE(refused);
    EXPECT_EQ(TextOf(document.Bytes()), c.before);
    return;
  }
  // Stops here on an unexpected refusal and prints its reason, as the comparisons below would only
  // repeat the failure.
  ASSERT_FALSE(refused) << *refused;
  // Compares whole texts, so a changed line end, a stray space or a wrong count line fails the row
  // too.
  EXPECT_EQ(TextOf(document.Bytes()), *c.after);
  EXPECT_EQ(document.Notes().strokes, c.strokes);
  EXPECT_EQ(document.Notes().lifts, c.lifts);
  // Only the number of warnings is compared, not their wording.
  EXPECT_EQ(document.Notes().problems.size(), c.warnings);
  // Parses the expected text afresh, so the points the edited document holds in memory must be the
  // ones its file would give when opened again.
  GlyphDocument reread("glyphs/65", 65, BytesOf(*c.after), true);
  EXPECT_EQ(reread.Points(), document.Points());
}

// Three points in one stroke, with no lift. The same text serves as the expected result in the
// rows where an edit has nothing to change.
const std::string kLfStrokes = "A [glyphdot strokes]\n#3\n#1 #2\n#3 #4\n#5 #6\n";
// The same glyph with "\r\n" line ends, so an edit that wrote a bare "\n" would show up in the
// bytes.
const std::string kCrLfStrokes = "A [glyphdot strokes]\r\n#3\r\n#1 #2\r\n#3 #4\r\n#5 #6\r\n";

// The count line follows insertions and removals, and lifts are renumbered with the points. In
// "insert_after_a_lifted_point" the new point goes in ahead of the "pen up" line, so it joins the
// earlier stroke and the lift moves from 1 to 2. In "remove_across_a_lift" points 1 and 2 go but
// the line stays, now ahead of point 1. Removing a stroke of one point merges its two lifts into
// one, and removing the last stroke takes its lift along, as no point is left to follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteEditTest,
    ::testing::ValuesIn(std::vector<NoteEditCase>{
        // Strokes on: at the end of the first line, or as a first line of its own.
        {"strokes_lf_first_line", "A\n#2\n#1 #2\n#3 #4\n", Strokes(true),
         "A [glyphdot strokes]\n#2\n#1 #2\n#3 #4\n", true},
        {"strokes_crlf_first_line", "A\r\n#2\r\n#1 #2\r\n#3 #4\r\n", Strokes(true),
         "A [glyphdot strokes]\r\n#2\r\n#1 #2\r\n#3 #4\r\n", true},
        {"strokes_first_line_ends_in_space", "A \n#1\n#1 #2\n", Strokes(true),
         "A [glyphdot strokes]\n#1\n#1 #2\n", true},
        {"strokes_empty_first_line", "\r\n#1\r\n#1 #2\r\n", Strokes(true),
         "[glyphdot strokes]\r\n#1\r\n#1 #2\r\n", true},
        {"strokes_lf_no_first_line", "#2\n#1 #2\n#3 #4\n", Strokes(true),
         "[glyphdot strokes]\n#2\n#1 #2\n#3 #4\n", true},
        {"strokes_crlf_no_first_line", "#2\r\n#1 #2\r\n#3 #4\r\n", Strokes(true),
         "[glyphdot strokes]\r\n#2\r\n#1 #2\r\n#3 #4\r\n", true},
        {"strokes_keep_other_note", "A [glyphdot width 8]\n#1\n#1 #2\n", Strokes(true),
         "A [glyphdot width 8] [glyphdot strokes]\n#1\n#1 #2\n", true},
        {"strokes_already_there", kLfStrokes, Strokes(true), kLfStrokes, true},
        {"strokes_keeps_a_dots_files_pen_up", "A\n#2\n#1 #2\npen up\n#3 #4\n", Strokes(true),
         "A [glyphdot strokes]\n#2\n#1 #2\npen up\n#3 #4\n", true, {1}},
        // Strokes off: the note with the space or the line it was given, the lifts kept.
        {"dots_lf", kLfStrokes, Strokes(false), "A\n#3\n#1 #2\n#3 #4\n#5 #6\n"},
        {"dots_crlf", kCrLfStrokes, Strokes(false), "A\r\n#3\r\n#1 #2\r\n#3 #4\r\n#5 #6\r\n"},
        {"dots_own_line", "[glyphdot strokes]\r\n#1\r\n#1 #2\r\n", Strokes(false), "#1\r\n#1 #2\r\n"},
        {"dots_before_other_note", "[glyphdot strokes] [glyphdot width 8]\n#1\n#1 #2\n", Strokes(false),
         "[glyphdot width 8]\n#1\n#1 #2\n"},
        {"dots_keeps_lifts", "[glyphdot strokes]\n#2\n#1 #2\npen up\n#3 #4\n", Strokes(false),
         "#2\n#1 #2\npen up\n#3 #4\n", false, {}, 1},
        {"dots_already", "A\n#1\n#1 #2\n", Strokes(false), "A\n#1\n#1 #2\n"},
        {"dots_inside_a_longer_note_refused", "[glyphdot strokes width 8]\n#1\n#1 #2\n", Strokes(false),
         std::nullopt},
        {"strokes_on_a_new_glyph", "", Strokes(true), "[glyphdot strokes]\r\n", true},
        // Lifts: after the first line end between the points, in the file's line ends.
        {"lift_lf", kLfStrokes, Lift(0, true), "A [glyphdot strokes]\n#3\n#1 #2\npen up\n#3 #4\n#5 #6\n", true, {1}},
        {"lift_crlf", kCrLfStrokes, Lift(1, true),
         "A [glyphdot strokes]\r\n#3\r\n#1 #2\r\n#3 #4\r\npen up\r\n#5 #6\r\n", true, {2}},
        {"lift_after_a_comment", "[glyphdot strokes]\n#2\n#1 #2 ; top\n#3 #4\n", Lift(0, true),
         "[glyphdot strokes]\n#2\n#1 #2 ; top\npen up\n#3 #4\n", true, {1}},
        {"lift_points_on_one_line", "[glyphdot strokes]\n#2\n#1 #2 #3 #4\n", Lift(0, true),
         "[glyphdot strokes]\n#2\n#1 #2\npen up\n #3 #4\n", true, {1}},
        {"lift_already_there", "[glyphdot strokes]\n#2\n#1 #2\npen up\n#3 #4\n", Lift(0, true),
         "[glyphdot strokes]\n#2\n#1 #2\npen up\n#3 #4\n", true, {1}},
        {"lift_after_the_last_point_refused", kLfStrokes, Lift(2, true), std::nullopt},
        {"lift_in_dots_refused", "A\n#2\n#1 #2\n#3 #4\n", Lift(0, true), std::nullopt},
        {"lift_no_such_point_refused", kLfStrokes, Lift(5, true), std::nullopt},
        {"lift_removed_lf", "[glyphdot strokes]\n#3\n#1 #2\npen up\n#3 #4\npen up\n#5 #6\n", Lift(0, false),
         "[glyphdot strokes]\n#3\n#1 #2\n#3 #4\npen up\n#5 #6\n", true, {2}},
        {"lift_removed_crlf", "[glyphdot strokes]\r\n#2\r\n#1 #2\r\npen up\r\n#3 #4\r\n", Lift(0, false),
         "[glyphdot strokes]\r\n#2\r\n#1 #2\r\n#3 #4\r\n", true},
        {"lift_removed_leaves_a_near_miss", "[glyphdot strokes]\n#2\n#1 #2\nPen up\npen up\n#3 #4\n",
         Lift(0, false), "[glyphdot strokes]\n#2\n#1 #2\nPen up\n#3 #4\n", true, {}, 1},
        {"lift_not_there_lowered", kLfStrokes, Lift(0, false), kLfStrokes, true},
        // Insertions: new lifts in a stroked glyph, none copied from the file, none in dots.
        {"insert_with_lift", kLfStrokes, Insert(0, {{7, 8}, {9, 10}}, {1}),
         "A [glyphdot strokes]\n#5\n#1 #2\n#7 #8\npen up\n#9 #10\n#3 #4\n#5 #6\n", true, {2}},
        {"insert_after_a_lifted_point", "[glyphdot strokes]\r\n#2\r\n#1 #2\r\npen up\r\n#3 #4\r\n",
         Insert(0, {{7, 8}}, {}), "[glyphdot strokes]\r\n#3\r\n#1 #2\r\n#7 #8\r\npen up\r\n#3 #4\r\n", true, {2}},
        {"insert_lift_into_dots", "A\n#1\n#1 #2\n", Insert(0, {{7, 8}, {9, 10}}, {1}),
         "A\n#3\n#1 #2\n#7 #8\n#9 #10\n"},
        {"insert_into_a_stroked_new_glyph", "[glyphdot strokes]\r\n", Insert(-1, {{7, 8}, {9, 10}}, {1}),
         "[glyphdot strokes]\r\n#2\r\n#7 #8\r\npen up\r\n#9 #10\r\n", true, {1}},
        // Removals keep strokes apart.
        {"remove_before_a_lift", "[glyphdot strokes]\n#4\n#1 #2\n#3 #4\npen up\n#5 #6\n#7 #8\n", Remove({1}),
         "[glyphdot strokes]\n#3\n#1 #2\npen up\n#5 #6\n#7 #8\n", true, {1}},
        {"remove_after_a_lift", "[glyphdot strokes]\n#4\n#1 #2\npen up\n#3 #4\n#5 #6\n#7 #8\n", Remove({1}),
         "[glyphdot strokes]\n#3\n#1 #2\npen up\n#5 #6\n#7 #8\n", true, {1}},
        {"remove_across_a_lift", "[glyphdot strokes]\n#4\n#1 #2\n#3 #4\npen up\n#5 #6\n#7 #8\n", Remove({1, 2}),
         "[glyphdot strokes]\n#2\n#1 #2\npen up\n#7 #8\n", true, {1}},
        {"remove_a_stroke_of_one", "[glyphdot strokes]\n#3\n#1 #2\npen up\n#3 #4\npen up\n#5 #6\n", Remove({1}),
         "[glyphdot strokes]\n#2\n#1 #2\npen up\n#5 #6\n", true, {1}},
        {"remove_the_last_stroke", "[glyphdot strokes]\n#3\n#1 #2\npen up\n#3 #4\n#5 #6\n", Remove({1, 2}),
         "[glyphdot strokes]\n#1\n#1 #2\n", true},
        {"remove_then_lift_moves_down", "[glyphdot strokes]\n#4\n#1 #2\n#3 #4\n#5 #6\npen up\n#7 #8\n", Remove({0}),
         "[glyphdot strokes]\n#3\n#3 #4\n#5 #6\npen up\n#7 #8\n", true, {2}},
    }),
    testkit::CaseName{});

// Copied points carry their lifts as the lines a file holds, and read back with them.
TEST(PointsTextLiftsTest, CopyAndReadBack) {
  const std::vector<GlyphPoint> points = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  // The lift at 2 puts "pen up" ahead of the third point. The text holds neither a count line nor
  // a strokes note.
  const std::string text = PointsText(points, Lifts{2});
  EXPECT_EQ(text, "#1 #2\n#3 #4\npen up\n#5 #6\n#7 #8\n");
  Lifts lifts;
  const auto read = ReadPointsText(text, nullptr, &lifts);
  // Must stop the test on failure, because `read` is dereferenced next.
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, points);
  EXPECT_EQ(lifts, Lifts{2});
}

struct ReadLiftsCase {
  const char* name;
  std::string text;
  Lifts lifts;
  friend void PrintTo(const ReadLiftsCase& c, std::ostream* os) { *os << c.name; }
};

class ReadLiftsTest : public ::testing::TestWithParam<ReadLiftsCase> {};

TEST_P(ReadLiftsTest, FindsTheLiftLinesBetweenPoints) {
  // Starts with a value that no row expects, so a reader that appended to the list, or left it
  // untouched when there are no lifts, would fail.
  Lifts lifts = {99};
  // The read must succeed in every row: a "pen up" that makes no lift does not make the text
  // unreadable.
  ASSERT_TRUE(ReadPointsText(GetParam().text, nullptr, &lifts));
  EXPECT_EQ(lifts, GetParam().lifts);
}

// A lift needs its own line, the exact lower-case words and a whole point on either side. In
// "whole_file" the note and the count "#3" are not taken for points, so the lift before "#5 #6" is
// 2. In "between_x_and_y_is_no_lift" the line falls inside the point (1, 2), which is still
// incomplete there.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLiftsTest,
    ::testing::ValuesIn(std::vector<ReadLiftsCase>{
        {"none", "#1 #2\n#3 #4\n", {}},
        {"crlf", "#1 #2\r\npen up\r\n#3 #4\r\n", {1}},
        {"whole_file", "[glyphdot strokes]\r\n#3\r\n#1 #2\r\n#3 #4\r\npen up\r\n#5 #6\r\n", {2}},
        {"before_the_first_is_no_lift", "pen up\n#1 #2\n#3 #4\n", {}},
        {"after_the_last_is_no_lift", "#1 #2\n#3 #4\npen up\n", {}},
        {"not_alone_is_no_lift", "#1 #2 pen up\n#3 #4\n", {}},
        {"other_case_is_no_lift", "#1 #2\nPen up\n#3 #4\n", {}},
        {"between_x_and_y_is_no_lift", "#1\npen up\n#2\n#3 #4\n", {}},
    }),
    testkit::CaseName{});

}  // namespace
}  // namespace glyphdot
