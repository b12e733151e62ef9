// The edited glyph document: each edit's exact bytes on files laid out in every way the
// reader allows, what a press then draws from them, undo by the bytes, and the refusals.
#include "glyphedit/glyph_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fileinput/file_input.h"
#include "support/case_name.h"
#include "testkit/drawn_points.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::DrawnPoints;
using Points = std::vector<GlyphPoint>;

// Each character becomes one byte, so "\r\n" in a literal stays two bytes and the comparisons
// below see line ends exactly as they are written.
std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }
std::string TextOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The bytes are handed over directly, so no file has to stand at this path. Passing `exists` as
// false makes a document that is not on disk yet.
GlyphDocument Document(const std::string& text, bool exists = true) {
  return GlyphDocument("glyphs/65", 65, BytesOf(text), exists);
}

// An edit, applied to the document and, independently, to the list of points it meant.
struct Edit {
  // More than a label: the round-trip test finds a case's exact bytes by this name and picks its
  // extra checks by the prefix "move", "set", "insert" or "remove". Renaming an edit can therefore
  // drop a check or fail a table entry.
  const char* name;
  // Gives nothing when the edit was made, or the text of the refusal.
  std::function<std::optional<std::string>(GlyphDocument&)> apply;
  // Works on a plain list and never touches the document, so a mistake in the document's editing
  // cannot hide in the expectation too.
  std::function<Points(Points)> expect;
};

// Both lambdas capture by copy, because the Edit is kept in a vector or a table long after this
// call's arguments are gone. An index listed twice would be moved twice in the expected list.
Edit MoveBy(const char* name, std::vector<int> indices, int dx, int dy) {
  return {name,
          [=](GlyphDocument& d) { return d.MovePoints(indices, dx, dy); },
          [=](Points p) {
            for (const int j : indices) {
              // An index outside the list throws here instead of reading past its end, so a badly
              // written case fails loudly.
              auto& q = p.at(static_cast<std::size_t>(j));
              // The sum is an int, and braces do not accept a narrowing conversion without the
              // casts. The caller has to keep the result within 16 bits.
              q = {static_cast<Int16>(q.x + dx), static_cast<Int16>(q.y + dy)};
            }
            return p;
          }};
}

// Sets the point outright, so the expected value does not depend on where the point stood before.
Edit SetTo(const char* name, int index, GlyphPoint to) {
  return {name, [=](GlyphDocument& d) { return d.SetPoint(index, to); },
          [=](Points p) {
            p.at(static_cast<std::size_t>(index)) = to;
            return p;
          }};
}

// `after` is the index of the point the new ones follow, and -1 stands for the front, before every
// point.
Edit InsertAfter(const char* name, int after, Points added) {
  return {name, [=](GlyphDocument& d) { return d.InsertPoints(after, added); },
          [=](Points p) {
            // With `after` -1 this is begin() + 0, the front; with the last index it is end(). The
            // added points keep their own order.
            p.insert(p.begin() + (after + 1), added.begin(), added.end());
            return p;
          }};
}

// The indices all refer to the list as it stands before the removal, in whatever order they are
// given.
Edit Remove(const char* name, std::vector<int> indices) {
  return {name, [=](GlyphDocument& d) { return d.RemovePoints(indices); },
          [=](Points p) {
            std::vector<int> sorted = indices;
            // Sorting through reverse iterators puts the largest index first. For {0, 2}, point 2
            // is erased and then point 0; erasing 0 first would shift the old point 2 to index 1
            // and the wrong point would go.
            std::sort(sorted.rbegin(), sorted.rend());
            for (const int j : sorted) p.erase(p.begin() + j);
            return p;
          }};
}

// The edits every file of the table goes through, for a file of `points` points.
std::vector<Edit> EditsFor(int points) {
  // This is -1 for a file without points, which is harmless only because the function returns
  // before `last` is used.
  const int last = points - 1;
  std::vector<Edit> edits = {InsertAfter("insert_first", -1, {{7, 8}}),
                             InsertAfter("insert_two_first", -1, {{7, 8}, {-9, 10}})};
  // Every edit below names a point that exists, so a file without points gets the two insertions
  // at the front and nothing else.
  if (points == 0) return edits;
  edits.push_back(MoveBy("move_first", {0}, 1, 0));
  edits.push_back(MoveBy("move_last", {last}, 0, -1));
  // The index list 0 to points - 1 is built by a lambda called on the spot. MoveBy copies it, so
  // nothing refers to the local vector afterwards.
  edits.push_back(MoveBy("move_all", [&] {
    std::vector<int> all(static_cast<std::size_t>(points));
    for (int j = 0; j < points; ++j) all[static_cast<std::size_t>(j)] = j;
    return all;
  }(), -3, 5));
  // The lowest x and the highest y that can still be drawn, so the edit has to be accepted right
  // at the edge of the range.
  edits.push_back(SetTo("set_last", last, {-1092, 1092}));
  edits.push_back(InsertAfter("insert_after_first", 0, {{7, 8}}));
  edits.push_back(InsertAfter("insert_two_last", last, {{7, 8}, {9, -10}}));
  edits.push_back(Remove("remove_first", {0}));
  edits.push_back(Remove("remove_last", {last}));
  std::vector<int> all(static_cast<std::size_t>(points));
  for (int j = 0; j < points; ++j) all[static_cast<std::size_t>(j)] = j;
  edits.push_back(Remove("remove_all", all));
  // With two points, removing the first and the last would be the same as remove_all, and index 1
  // would be the last point rather than a middle one.
  if (points >= 3) {
    // The indices come highest first, so the document cannot count on receiving them in ascending
    // order.
    edits.push_back(Remove("remove_first_and_last", {last, 0}));
    edits.push_back(Remove("remove_middle", {1}));
  }
  return edits;
}

// One file's text with what it must read as and what chosen edits must make of it. Every edit from
// EditsFor runs on it, whether or not `after` lists its bytes.
struct RoundTripCase {
  const char* name;
  std::string text;
  Points points;  // what a press draws from it
  // The exact bytes after some of the edits, by edit name.
  std::vector<std::pair<const char*, std::string>> after;
  // GoogleTest finds this function by argument lookup when it prints a parameter, and so shows the
  // case's name in place of a dump of the struct.
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

// Removing a point takes its two numbers and the filler before each of them, or after each for an
// earlier point. In "comments_between_numbers", remove_last drops "#20" and "#50" with " first\nx
// " and " y ", so what follows "#40" is " second\n". A name listed under `after` must be one that
// EditsFor makes for that number of points; "remove_middle", for one, needs three.
const RoundTripCase kRoundTrips[] = {
    {"crlf",
     "#2\r\n#10 #40\r\n#20 #50\r\n",
     {{10, 40}, {20, 50}},
     {{"move_first", "#2\r\n#11 #40\r\n#20 #50\r\n"},
      {"set_last", "#2\r\n#10 #40\r\n#-1092 #1092\r\n"},
      {"insert_first", "#3\r\n#7 #8\r\n#10 #40\r\n#20 #50\r\n"},
      {"insert_after_first", "#3\r\n#10 #40\r\n#7 #8\r\n#20 #50\r\n"},
      {"insert_two_last", "#4\r\n#10 #40\r\n#20 #50\r\n#7 #8\r\n#9 #-10\r\n"},
      {"remove_first", "#1\r\n#20 #50\r\n"},
      {"remove_last", "#1\r\n#10 #40\r\n"},
      {"remove_all", "#0\r\n"}}},
    {"header",
     "points #2\n#10 #40\n#20 #50\n",
     {{10, 40}, {20, 50}},
     {{"move_last", "points #2\n#10 #40\n#20 #49\n"},
      {"insert_first", "points #3\n#7 #8\n#10 #40\n#20 #50\n"},
      {"insert_two_last", "points #4\n#10 #40\n#20 #50\n#7 #8\n#9 #-10\n"},
      {"remove_all", "points #0\n"}}},
    {"comments_between_numbers",
     "#2 count\nx #10 y #40 first\nx #20 y #50 second\n",
     {{10, 40}, {20, 50}},
     {{"move_first", "#2 count\nx #11 y #40 first\nx #20 y #50 second\n"},
      {"insert_after_first", "#3 count\nx #10 y #40 first\nx #7 y #8 first\nx #20 y #50 second\n"},
      {"remove_first", "#1 count\nx #20 y #50 second\n"},
      {"remove_last", "#1 count\nx #10 y #40 second\n"}}},
    {"numbers_after_the_last_point",
     "#2\n#10 #40\n#20 #50\n#99 #98\n",
     {{10, 40}, {20, 50}},
     {{"move_last", "#2\n#10 #40\n#20 #49\n#99 #98\n"},
      {"insert_two_last", "#4\n#10 #40\n#20 #50\n#7 #8\n#9 #-10\n#99 #98\n"},
      {"remove_last", "#1\n#10 #40\n#99 #98\n"},
      {"remove_all", "#0\n#99 #98\n"}}},
    {"glued_numbers",  // "#40#77": the "#" ends 40, and 77 is filler
     "#2\n#10 #40#77\n#20#5 #50\n",
     {{10, 40}, {20, 50}},
     {{"move_first", "#2\n#11 #40#77\n#20#5 #50\n"},
      {"move_last", "#2\n#10 #40#77\n#20#5 #49\n"},
      {"insert_after_first", "#3\n#10 #40#77\n#7 #8#77\n#20#5 #50\n"},
      {"remove_first", "#1\n#20#5 #50\n"},
      {"remove_last", "#1\n#10 #40\n"}}},
    {"hash_as_terminator",
     "#2#\n#10 #40#\n#20 #50#",
     {{10, 40}, {20, 50}},
     {{"move_last", "#2#\n#10 #40#\n#20 #49#"},
      {"insert_two_last", "#4#\n#10 #40#\n#20 #50#\n#7 #8#\n#9 #-10#"},
      {"remove_last", "#1#\n#10 #40#"},
      {"remove_first", "#1#\n#20 #50#"}}},
    {"number_at_the_end_of_the_file",
     "#2\n#10 #40\n#20 #50",
     {{10, 40}, {20, 50}},
     {{"move_last", "#2\n#10 #40\n#20 #49"},
      {"insert_two_last", "#4\n#10 #40\n#20 #50\n#7 #8\n#9 #-10"},
      {"remove_last", "#1\n#10 #40"},
      {"remove_all", "#0"}}},
    {"fractions",  // 10.5 rounds to 10, 49.5 to 50, 2.5 to 2: halves to even
     "#2.5\n#10.5 #40\n#20 #49.5\n",
     {{10, 40}, {20, 50}},
     {{"move_first", "#2.5\n#11 #40\n#20 #49.5\n"},
      {"move_last", "#2.5\n#10.5 #40\n#20 #49\n"},
      {"insert_first", "#3\n#7 #8\n#10.5 #40\n#20 #49.5\n"}}},
    {"long_numbers",  // too many digits to read in place: read byte by byte
     "#2\n#0000000000000000010 #40\n#20 #50.000000000000000000\n",
     {{10, 40}, {20, 50}},
     {{"move_first", "#2\n#11 #40\n#20 #50.000000000000000000\n"},
      {"insert_after_first", "#3\n#0000000000000000010 #40\n#7 #8\n#20 #50.000000000000000000\n"},
      {"remove_last", "#1\n#0000000000000000010 #40\n"}}},
    {"one_line",
     "#3 #10 #40 #20 #50 #30 #60\n",
     {{10, 40}, {20, 50}, {30, 60}},
     {{"insert_after_first", "#4 #10 #40 #7 #8 #20 #50 #30 #60\n"},
      {"remove_middle", "#2 #10 #40 #30 #60\n"},
      {"remove_first_and_last", "#1 #20 #50\n"}}},
    {"count_with_nothing_after_it",  // stored, never shown
     "points #2",
     {},
     {{"insert_first", "points #1\r\n#7 #8\r\n"},
      {"insert_two_first", "points #2\r\n#7 #8\r\n#-9 #10\r\n"}}},
    {"count_with_nothing_after_it_lf",
     "glyph A\npoints #2",
     {},
     {{"insert_first", "glyph A\npoints #1\n#7 #8\n"}}},
    {"count_zero", "#0\n", {}, {{"insert_first", "#1\n#7 #8\n"}}},
    {"no_count", "no numbers here", {}, {{"insert_first", "no numbers here\r\n#1\r\n#7 #8\r\n"}}},
    {"empty", "", {}, {{"insert_two_first", "#2\r\n#7 #8\r\n#-9 #10\r\n"}}},
    {"count_past_the_end",  // the third point reads as 0: the first edit writes it out
     "#3\n#10 #40\n#20 #50\n",
     {{10, 40}, {20, 50}, {0, 0}},
     {{"move_first", "#3\n#11 #40\n#20 #50\n#0 #0\n"},
      {"remove_last", "#2\n#10 #40\n#20 #50\n"},
      {"insert_first", "#4\n#7 #8\n#10 #40\n#20 #50\n#0 #0\n"}}},
    {"count_past_the_end_in_a_pair",  // the file ends after an x
     "#2\r\n#10 #40\r\n#20",
     {{10, 40}, {20, 0}},
     {{"move_first", "#2\r\n#11 #40\r\n#20 #0"}}},
    {"count_past_the_end_no_points",
     "#2 ",
     {{0, 0}, {0, 0}},
     {{"move_last", "#2 #0 #0\r\n#0 #-1"}}},
};

// A file cut at its numbers as the reader finds them: the text of each number, "#" to its
// end, and the bytes around them (filler[i] stands before number i, the last after all).
struct Cut {
  // In file order: number 0 is the count, if the file has one, then x and y by turns, then any
  // numbers that are never read.
  std::vector<std::string> numbers;
  // Always one entry longer than `numbers`; an entry is empty where nothing stands between two
  // numbers or at either end of the text.
  std::vector<std::string> filler;
};

// Cuts with FileInput::ReadToken rather than a pattern of the test's own, so what counts as a
// number here is what the reader takes for one. For "#2\n#10 #40" the numbers are "#2", "#10" and
// "#40", and the fillers are "", "\n", " " and "".
Cut CutAtNumbers(const std::string& text) {
  BinaryFile file;
  const auto bytes = BytesOf(text);
  file.OpenBytes("glyph", bytes);
  Cut cut;
  // End of the last number found; the next filler runs from here to the start of the next number.
  std::uint64_t at = 0;
  for (;;) {
    const FileInput::Token token = FileInput::ReadToken(file);
    if (!token.found) break;
    cut.filler.push_back(text.substr(at, token.offset - at));
    cut.numbers.push_back(text.substr(token.offset, token.end - token.offset));
    at = token.end;
  }
  // Added even when it is empty, which keeps `filler` one longer than `numbers`. A text without
  // numbers gives a single filler, the whole text.
  cut.filler.push_back(text.substr(at));
  return cut;
}

// Whether `longer` is `shorter` with `n` entries put in at one place.
bool IsSpliced(const std::vector<std::string>& shorter, const std::vector<std::string>& longer,
               std::size_t n) {
  // Checked first because the backward comparison below indexes `longer` by positions counted in
  // `shorter`, which stays in bounds only if `longer` is at least as long.
  if (longer.size() != shorter.size() + n) return false;
  std::size_t head = 0;
  while (head < shorter.size() && shorter[head] == longer[head]) ++head;
  // Counts the entries that match from the back, after `head` has counted those that match from
  // the front. For {a, b} against {a, x, b}, head is 1 and tail is 1, which covers both entries of
  // the shorter list.
  std::size_t tail = 0;
  // The limit keeps an entry already matched from the front from being matched again from the
  // back. For {a} against {a, a}, head is 1 and this loop does not run; without the limit the sum
  // would be 2 and the answer wrong.
  while (tail < shorter.size() - head &&
         shorter[shorter.size() - 1 - tail] == longer[longer.size() - 1 - tail]) {
    ++tail;
  }
  // True when the two ends together cover all of `shorter`, so the extra entries stand in one
  // block where they meet.
  return head + tail == shorter.size();
}

// The cut must hold at least one number, since begin() + 1 is not valid on an empty vector. Both
// cuts passed in below are checked for that first.
std::vector<std::string> WithoutCount(const Cut& cut) {
  return {cut.numbers.begin() + 1, cut.numbers.end()};
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Holds three views of the same text together: the points the document reports, those a press
// draws and the table's. Reading the points must also leave the bytes as they were.
TEST_P(RoundTripTest, ShowsWhatAPressDraws) {
  const RoundTripCase& c = GetParam();
  const GlyphDocument document = Document(c.text);
  EXPECT_EQ(document.Points(), c.points);
  EXPECT_EQ(DrawnPoints(c.text).points, c.points);
  EXPECT_EQ(TextOf(document.Bytes()), c.text);
  EXPECT_TRUE(document.Editable());
}

// Each edit starts from a fresh document, so no edit builds on another's result. The model's list,
// the drawn points, the exact bytes and the cut at the numbers are then checked in turn.
TEST_P(RoundTripTest, EachEditWritesOnlyWhatItChangesAndUndoesByTheBytes) {
  const RoundTripCase& c = GetParam();
  // Names of the edits whose exact bytes were compared, for the check after the loop that no table
  // entry was passed over.
  std::vector<std::string> checked;
  for (const Edit& edit : EditsFor(static_cast<int>(c.points.size()))) {
    SCOPED_TRACE(edit.name);
    GlyphDocument document = Document(c.text);
    const std::vector<std::uint8_t> original = document.Bytes();
    const auto refused = edit.apply(document);
    // The refusal is streamed only when the assertion fails, which is exactly when the optional
    // holds a text; read at any other time it would be empty.
    ASSERT_FALSE(refused) << *refused;
    const Points expected = edit.expect(c.points);
    const std::string after = TextOf(document.Bytes());

    // What the model says it shows, and what a press draws from the bytes, are the edit.
    EXPECT_EQ(document.Points(), expected);
    // Drawn from the bytes by a path that does not go through the document, so a document whose
    // points are right but whose text is wrong fails here.
    const testkit::Drawn drawn = DrawnPoints(after);
    EXPECT_FALSE(drawn.failed);
    EXPECT_EQ(drawn.points, expected);
    // The count written in the file has to agree with the points; a stale count could still draw
    // plausible points from the numbers that follow.
    EXPECT_EQ(drawn.count, static_cast<int>(expected.size()));
    EXPECT_TRUE(document.Editable());

    for (const auto& [name, bytes] : c.after) {
      // Compared as strings, because two const char* would be compared by address and not by their
      // text.
      if (std::string(name) == edit.name) {
        EXPECT_EQ(after, bytes);
        checked.push_back(name);
      }
    }

    // A move in a file that holds its points changes the text of the moved numbers only.
    const std::string name = edit.name;
    // Cut from the table's text, which the edit has not touched.
    const Cut before = CutAtNumbers(c.text);
    // rfind with position 0 tests for a prefix. The size asks for the count and two numbers for
    // each point: "count_past_the_end" holds 5 numbers where 3 points need 7, and its first edit
    // writes the missing ones out, so its numbers cannot be compared one to one.
    if ((name.rfind("move", 0) == 0 || name.rfind("set", 0) == 0) &&
        before.numbers.size() >= 1 + 2 * c.points.size()) {
      const Cut cut = CutAtNumbers(after);
      EXPECT_EQ(cut.filler, before.filler);
      ASSERT_EQ(cut.numbers.size(), before.numbers.size());
      for (std::size_t i = 0; i < cut.numbers.size(); ++i) {
        // With the count at 0, point k has its x at 2k + 1 and its y at 2k + 2, and (i - 1) / 2
        // gives k for both: 3 and 4 both give point 1. Numbers beyond the last point never count
        // as moved.
        const bool moved = i >= 1 && i <= 2 * c.points.size() &&
                           (i % 2 == 1 ? expected[(i - 1) / 2].x != c.points[(i - 1) / 2].x
                                       : expected[(i - 1) / 2].y != c.points[(i - 1) / 2].y);
        // A number whose value stays must keep its very text, so "#10.5" may not turn into "#10"
        // when only another point moves.
        if (!moved) {
          EXPECT_EQ(cut.numbers[i], before.numbers[i]) << "number " << i;
        }
      }
    }

    // An insertion or the removal of one run of points adds or takes the numbers and
    // fillers of those points, and rewrites the count; the rest of the file stays.
    const bool oneRun = name.rfind("insert", 0) == 0 ||
                        (name.rfind("remove", 0) == 0 && name != "remove_first_and_last");
    // A file without points is left out, because an insertion there may have to write a count or
    // line ends the file does not hold. "remove_first_and_last" is left out because it takes two
    // separate runs from three points, which is no single splice.
    if (oneRun && before.numbers.size() >= 1 + 2 * c.points.size() && !c.points.empty()) {
      const Cut cut = CutAtNumbers(after);
      ASSERT_FALSE(cut.numbers.empty());
      // The count is rewritten as a plain integer whatever its form was: "#2.5" becomes "#3" when
      // a point is added to its two.
      EXPECT_EQ(cut.numbers[0], "#" + std::to_string(expected.size()));
      const bool grows = expected.size() > c.points.size();
      // Two numbers, and as many fillers, for each point of the difference: inserting two points
      // gives 4. The larger size comes first because these are unsigned and would wrap around
      // otherwise.
      const std::size_t n = 2 * (grows ? expected.size() - c.points.size()
                                       : c.points.size() - expected.size());
      // The count is left out since its text changes with every such edit, and would look like a
      // second change beside the splice.
      EXPECT_TRUE(grows ? IsSpliced(WithoutCount(before), WithoutCount(cut), n)
                        : IsSpliced(WithoutCount(cut), WithoutCount(before), n));
      EXPECT_TRUE(grows ? IsSpliced(before.filler, cut.filler, n)
                        : IsSpliced(cut.filler, before.filler, n));
      // What an insertion puts between numbers is this file's own filler.
      for (const std::string& filler : cut.filler) {
        // Needed for growth alone: after a removal the check above has already shown that the
        // fillers left are the file's own.
        if (grows) {
          EXPECT_NE(std::find(before.filler.begin(), before.filler.end(), filler),
                    before.filler.end())
              << "\"" << filler << "\" is no filler of the file";
        }
      }
    }

    // Undo is putting back the bytes.
    document.SetBytes(original);
    // Byte equality matters here, as an inverse edit could give the same points with other text.
    EXPECT_EQ(document.Bytes(), original);
    // The points have to follow the bytes put back, not the ones read for the edit.
    EXPECT_EQ(document.Points(), c.points);
  }
  // Without this, a misspelt edit name, or one EditsFor does not make for this number of points,
  // would leave its bytes unchecked and the test would still pass.
  for (const auto& [name, bytes] : c.after) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), std::string(name)), checked.end())
        << "no edit named " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         testkit::CaseName{});

// Every edit works on the result of the one before. The points go from three to five with the
// insertion, back to three with the removal, and the old second point ends up first.
TEST(GlyphDocumentTest, EditsInTurnUndoneInReverseGiveBackEveryByte) {
  GlyphDocument document = Document("glyph\r\n#3\r\n#10 #40\r\n#20 #50 ; c\r\n#30 #60\r\n#9\r\n");
  // The untouched bytes go in first, so the walk back through the snapshots ends on them.
  std::vector<std::vector<std::uint8_t>> snapshots = {document.Bytes()};
  const int first[] = {0};
  // These count in the five points there are by then: (11, 41) and the new (1, 2) go, while (20,
  // 50), (3, 4) and (30, 60) stay.
  const int two[] = {0, 2};
  const GlyphPoint added[] = {{1, 2}, {3, 4}};
  ASSERT_FALSE(document.MovePoints(first, 1, 1));
  snapshots.push_back(document.Bytes());
  ASSERT_FALSE(document.InsertPoints(1, added));
  snapshots.push_back(document.Bytes());
  ASSERT_FALSE(document.RemovePoints(two));
  snapshots.push_back(document.Bytes());
  ASSERT_FALSE(document.SetPoint(0, {-5, -6}));
  EXPECT_EQ(document.Points(), (Points{{-5, -6}, {3, 4}, {30, 60}}));
  // The new points copy the filler after the point they follow, comment and all.
  EXPECT_EQ(TextOf(document.Bytes()), "glyph\r\n#3\r\n#-5 #-6 ; c\r\n#3 #4 ; c\r\n#30 #60\r\n#9\r\n");
  // The last edit has no snapshot of its own; the first step back, to the state after the removal,
  // undoes it.
  for (auto it = snapshots.rbegin(); it != snapshots.rend(); ++it) document.SetBytes(*it);
  EXPECT_EQ(TextOf(document.Bytes()), "glyph\r\n#3\r\n#10 #40\r\n#20 #50 ; c\r\n#30 #60\r\n#9\r\n");
}

// An edit writes only what it changes: a coordinate that keeps its value keeps its text, and
// points added where the file has no filler to copy take its line ends.
struct ExactEditCase {
  const char* name;
  std::string text;
  // Carries both the edit to make and the points it should lead to, so a case needs only the bytes
  // besides.
  Edit edit;
  std::string after;
  friend void PrintTo(const ExactEditCase& c, std::ostream* os) { *os << c.name; }
};

class ExactEditTest : public ::testing::TestWithParam<ExactEditCase> {};

TEST_P(ExactEditTest, WritesWhatItChangesAlone) {
  const ExactEditCase& c = GetParam();
  GlyphDocument document = Document(c.text);
  // Taken before the edit, because `expect` works from the points as they were.
  const Points before = document.Points();
  const auto refused = c.edit.apply(document);
  ASSERT_FALSE(refused) << *refused;
  EXPECT_EQ(TextOf(document.Bytes()), c.after);
  EXPECT_EQ(document.Points(), c.edit.expect(before));
  // Drawn from the table's text, which also confirms that the expected bytes written by hand mean
  // the expected points.
  EXPECT_EQ(DrawnPoints(c.after).points, document.Points());
}

// In "y_moved_x_kept" x stays 10, so its text stays "#10.0" while "#5" becomes "#6". The other
// group inserts into files without points: "A\n" continues with "\n", "A\r\n" with "\r\n", and
// "A", with no line end to follow, gets "\r\n".
INSTANTIATE_TEST_SUITE_P(
    Files, ExactEditTest,
    ::testing::ValuesIn(std::vector<ExactEditCase>{
        {"y_moved_x_kept", "#2\n#10.0 #5\n#3 #4\n", MoveBy("y", {0}, 0, 1), "#2\n#10.0 #6\n#3 #4\n"},
        {"x_moved_y_kept", "#2\n#10 #5.0\n#3 #4\n", MoveBy("x", {0}, 1, 0), "#2\n#11 #5.0\n#3 #4\n"},
        {"last_y_moved", "#2\n#10.0 #5\n#3.0 #4\n", MoveBy("y", {1}, 0, -1), "#2\n#10.0 #5\n#3.0 #3\n"},
        {"crlf_no_count", "A\r\n", InsertAfter("add", -1, {{5, 6}}), "A\r\n#1\r\n#5 #6\r\n"},
        {"crlf_count_no_points", "A\r\n#0\r\n", InsertAfter("add", -1, {{5, 6}}),
         "A\r\n#1\r\n#5 #6\r\n"},
        {"lf_no_count", "A\n", InsertAfter("add", -1, {{5, 6}}), "A\n#1\n#5 #6\n"},
        {"lf_count_no_points", "A\n#0\n", InsertAfter("add", -1, {{5, 6}}), "A\n#1\n#5 #6\n"},
        {"no_line_end", "A", InsertAfter("add", -1, {{5, 6}}), "A\r\n#1\r\n#5 #6\r\n"},
    }),
    testkit::CaseName{});

// A glyph of many points, its numbers written in several ways, each point moved alone and
// in an order that goes back and forth past the places the document keeps: the move
// rewrites that number's text and nothing else, and each point's bytes are its own.
TEST(GlyphDocumentTest, EveryPointOfALongGlyphIsFoundWhereItStands) {
  // The count in the header below is written out as "#150" and has to be changed along with this.
  constexpr int kPoints = 150;
  // All three forms read as the same whole number, so the points do not depend on the form while
  // the length of the text does.
  const char* const xForms[] = {"#%d", "#%d.0", "#00%d"};
  const char* const gaps[] = {" ", " ; note ", "#77 ", "\t"};  // "#" ends the x; 77 is filler
  std::vector<std::string> pieces = {"header\r\n#150\r\n"};
  std::vector<std::size_t> xPiece;  // which piece is point j's x
  // Adds three pieces for each point: x, gap, and y with its line end. Point 31 becomes "#31.0", a
  // tab and "#31\r\n". The cycles of 3, 4 and 5 differ, which mixes number forms, gaps and glued
  // letters, so the points take up differing numbers of bytes.
  for (int j = 0; j < kPoints; ++j) {
    char x[16];
    std::snprintf(x, sizeof x, xForms[j % 3], j % 100);
    xPiece.push_back(pieces.size());
    pieces.push_back(x);
    pieces.push_back(gaps[j % 4]);
    pieces.push_back("#" + std::to_string(j % 90) + (j % 5 == 0 ? "x" : "") + "\r\n");
  }
  // Numbers beyond the count: they must come through every move unchanged and must not be taken
  // for points.
  pieces.push_back("#9 #9 never read\r\n");
  const auto join = [](const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part;
    return text;
  };
  const std::string text = join(pieces);
  GlyphDocument document = Document(text);
  ASSERT_EQ(document.Points().size(), std::size_t{kPoints});
  ASSERT_TRUE(document.Editable());

  // Both ends, the neighbours of 32, 64, 96 and 128, and several steps backwards. No index comes
  // twice.
  const int order[] = {0, 31, 32, 33, 63, 64, 65, 149, 148, 96, 2, 1, 95, 97, 128, 127, 40};
  std::vector<std::string> expected = pieces;
  for (const int j : order) {
    SCOPED_TRACE(j);
    const int first[] = {j};
    // Copied before the move, since the expected text is worked out from the old x.
    const GlyphPoint was = document.Points()[static_cast<std::size_t>(j)];
    ASSERT_FALSE(document.MovePoints(first, 1, 0));
    // Whatever form the x had, it is written as a plain integer, so point 31 goes from "#31.0" to
    // "#32". No other piece of the expected text changes, and the comparison covers the whole
    // file.
    expected[xPiece[static_cast<std::size_t>(j)]] = "#" + std::to_string(was.x + 1);
    EXPECT_EQ(TextOf(document.Bytes()), join(expected));
  }
  // Each point's x belongs to that point; so does the filler after it, up to the next "#".
  std::uint64_t offset = 0;
  // Walks the pieces with `offset` at the first byte of piece i. It uses the expected text after
  // all the moves, whose lengths differ from those of the original.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto at = std::find(xPiece.begin(), xPiece.end(), i);
    if (at != xPiece.end()) {
      const int j = static_cast<int>(at - xPiece.begin());
      EXPECT_EQ(document.PointAt(offset), j) << "point " << j;
      // The byte right after the x is the first of the gap. It belongs to the same point even
      // where it is the "#" of "#77", which ends the x and starts no number.
      EXPECT_EQ(document.PointAt(offset + expected[i].size()), j) << "after the x of point " << j;
    }
    // Advanced for the header, gaps and y pieces as well; otherwise the later offsets would fall
    // behind the bytes.
    offset += expected[i].size();
  }
  EXPECT_EQ(document.PointAt(0), std::nullopt);
  // Removing the points at the far end and near the start keeps every other byte.
  const int removed[] = {149, 0};
  ASSERT_FALSE(document.RemovePoints(removed));
  EXPECT_EQ(document.Points().size(), std::size_t{kPoints - 2});
  // A wrong cut at either removed point would shift the pairs that follow it, and the drawn points
  // would differ from the document's.
  EXPECT_EQ(DrawnPoints(document.Bytes()).points, document.Points());
}

// A changed number is written as a plain integer, so a move and its opposite give back the text
// only where it was one already: "#10" goes to "#15" and back, "#-40" to "#-47" and back.
TEST(GlyphDocumentTest, MovingBackRestoresPlainIntegerText) {
  GlyphDocument document = Document("#1\n#10 #-40\n");
  const int first[] = {0};
  ASSERT_FALSE(document.MovePoints(first, 5, -7));
  ASSERT_FALSE(document.MovePoints(first, -5, 7));
  EXPECT_EQ(TextOf(document.Bytes()), "#1\n#10 #-40\n");
  // Text that was not a plain integer reads the same, but is written as one.
  GlyphDocument fraction = Document("#1\n#10.0 #4\n");
  ASSERT_FALSE(fraction.MovePoints(first, 1, 0));
  ASSERT_FALSE(fraction.MovePoints(first, -1, 0));
  // "#10.0" became "#11" and then "#10". The opposite move restores the value but not the text,
  // which is the difference from an undo through SetBytes. The y never changed and was not
  // rewritten.
  EXPECT_EQ(TextOf(fraction.Bytes()), "#1\n#10 #4\n");
}

// Each of these calls reports success, not a refusal. The file promises three points and holds
// one, so any real edit would also write out the missing zeros, and unchanged text shows that
// nothing was written.
TEST(GlyphDocumentTest, EditsThatChangeNothingLeaveTheBytes) {
  GlyphDocument document = Document("#3\n#10 #40\n");  // the missing point is not written out
  const int first[] = {0};
  EXPECT_FALSE(document.MovePoints(first, 0, 0));
  EXPECT_FALSE(document.SetPoint(0, {10, 40}));
  EXPECT_FALSE(document.MovePoints({}, 3, 3));
  EXPECT_FALSE(document.RemovePoints({}));
  EXPECT_FALSE(document.InsertPoints(0, {}));
  EXPECT_EQ(TextOf(document.Bytes()), "#3\n#10 #40\n");
}

// The second point has an x but no y, and it is dropped whole instead of being shown with a
// made-up y.
TEST(GlyphDocumentTest, AFileWithAnErrorShowsItsPointsUpToItAndRefusesEveryEdit) {
  const std::string text = "#3\n#10 #40\n#20 #\n#30 #60\n";
  GlyphDocument document = Document(text);
  EXPECT_EQ(document.Points(), (Points{{10, 40}}));
  EXPECT_EQ(DrawnPoints(text).points, document.Points());
  EXPECT_FALSE(document.Editable());
  EXPECT_EQ(document.Check().state, GlyphState::Failed);
  const int first[] = {0};
  const GlyphPoint added[] = {{1, 1}};
  for (const auto& refused :
       {document.MovePoints(first, 1, 0), document.SetPoint(0, {1, 1}),
        document.InsertPoints(0, added), document.RemovePoints(first)}) {
    ASSERT_TRUE(refused);
    // All four edits give the same refusal, and it names the error found in the file, so the
    // reader of the message learns what to fix.
    EXPECT_EQ(*refused,
              "the glyph cannot be edited until its file's error is fixed: \"#\" is not followed "
              "by a number");
  }
  EXPECT_EQ(TextOf(document.Bytes()), text);
  EXPECT_EQ(document.FindingLines({"glyphs", {}}),
            (std::vector<std::string>{"glyphs/65:3:5: error: \"#\" is not followed by a number"}));
  // Fixed by putting other bytes in, it is editable again.
  document.SetBytes(BytesOf("#1\n#10 #40\n"));
  EXPECT_TRUE(document.Editable());
}

// The point starts in the corner of the range, x at its highest and y at its lowest, so a single
// step right or down already leaves it.
TEST(GlyphDocumentTest, RefusesPointsThatCannotBeDrawn) {
  GlyphDocument document = Document("#1\n#1075 #-1075\n");
  const int first[] = {0};
  const auto right = document.MovePoints(first, 1, 0);
  ASSERT_TRUE(right);
  // Messages number the points from 1, while the calls take indices from 0.
  EXPECT_EQ(*right, "point 1 cannot move to (1076, -1075): it cannot be drawn at x = 1076: x must "
                    "lie in -1092 to 1075");
  // A move too far for an int is refused, not wrapped around.
  EXPECT_TRUE(document.MovePoints(first, INT_MAX, 0));
  EXPECT_TRUE(document.MovePoints(first, 0, INT_MIN));
  const auto down = document.MovePoints(first, 0, -1);
  ASSERT_TRUE(down);
  EXPECT_EQ(*down, "point 1 cannot move to (1075, -1076): it cannot be drawn at y = -1076: y must "
                   "lie in -1075 to 1092");
  // The first point could be drawn and the second could not. The insertion is refused as a whole,
  // as the single point in the final bytes shows.
  const GlyphPoint far[] = {{0, 0}, {-1093, 0}};
  const auto insert = document.InsertPoints(0, far);
  ASSERT_TRUE(insert);
  EXPECT_EQ(*insert, "the point (-1093, 0) cannot be drawn at x = -1093: x must lie in -1092 to "
                     "1075");
  EXPECT_TRUE(document.SetPoint(0, {0, 1093}));
  // Points the window does not show, but can draw, may be placed.
  EXPECT_FALSE(document.SetPoint(0, {-1092, 1092}));
  // A count of 1 and one pair: none of the refused edits before the last one left a trace.
  EXPECT_EQ(TextOf(document.Bytes()), "#1\n#-1092 #1092\n");
}

TEST(GlyphDocumentTest, RefusesIndicesOutsideThePoints) {
  GlyphDocument document = Document("#2\n#1 #2\n#3 #4\n");
  // Index 0 is valid and 2 is not. The move is refused entirely, so point 0 must not have moved
  // either.
  const int outside[] = {0, 2};
  const int negative[] = {-1};
  const GlyphPoint added[] = {{1, 1}};
  EXPECT_EQ(document.MovePoints(outside, 1, 1), "there is no point 3: the glyph has 2 points");
  // The number in the message is the index plus one, so -1 is reported as point 0.
  EXPECT_EQ(document.RemovePoints(negative), "there is no point 0: the glyph has 2 points");
  EXPECT_TRUE(document.SetPoint(2, {1, 1}));
  // The last index is 1, and an insertion may follow a point from 0 to 1 or go to the front with
  // -1. Both 2 and -2 fall just outside that.
  EXPECT_TRUE(document.InsertPoints(2, added));
  EXPECT_TRUE(document.InsertPoints(-2, added));
  EXPECT_EQ(TextOf(document.Bytes()), "#2\n#1 #2\n#3 #4\n");
}

// Starts one short of the limit: two more would make 16,384 and are refused whole, while one more
// makes exactly 16,383 and fits.
TEST(GlyphDocumentTest, KeepsTheCountToAtMost16383Points) {
  std::vector<GlyphPoint> many(16382, GlyphPoint{1, 2});
  GlyphDocument document = Document(GlyphFileText(many));
  const GlyphPoint one[] = {{3, 4}};
  const GlyphPoint two[] = {{3, 4}, {5, 6}};
  const auto tooMany = document.InsertPoints(0, two);
  ASSERT_TRUE(tooMany);
  EXPECT_EQ(*tooMany, "a glyph holds at most 16,383 points; this one has 16,382 points, and 2 more "
                      "would not fit");
  // 16381 is the last index of the 16,382 points, so the new point goes to the very end.
  ASSERT_FALSE(document.InsertPoints(16381, one));
  EXPECT_EQ(document.Points().size(), 16383u);
  EXPECT_EQ(document.Points().back(), (GlyphPoint{3, 4}));
  EXPECT_EQ(DrawnPoints(document.Bytes()).count, 16383);
  // The glyph is full now, so even one point is refused, wherever it would go.
  EXPECT_TRUE(document.InsertPoints(-1, one));
}

TEST(GlyphDocumentTest, FindingsArePlacedInTheEditedBytes) {
  // Not on disk at all: the lines must come from the bytes in memory.
  GlyphDocument document = Document("#1\n#10 #40\n#5\n", false);
  const GlyphFolder folder{"glyphs", {}};
  EXPECT_EQ(document.FindingLines(folder),
            (std::vector<std::string>{
                "glyphs/65:3:1: warning: 1 number follows the last point and is never read"}));
  const GlyphPoint added[] = {{20, 50}, {30, 60}};
  ASSERT_FALSE(document.InsertPoints(-1, added));
  EXPECT_EQ(document.FindingLines(folder),
            (std::vector<std::string>{
                "glyphs/65:5:1: warning: 1 number follows the last point and is never read"}));
}

// A point outside the drawing area can be placed and only earns a warning. The findings have to be
// worked out anew after each edit, or the old ones would still be reported.
TEST(GlyphDocumentTest, WarningsFollowTheEdits) {
  GlyphDocument document = Document("#1\n#10 #40\n");
  EXPECT_TRUE(document.Check().findings.empty());
  const int first[] = {0};
  ASSERT_FALSE(document.SetPoint(0, {-100, 40}));
  ASSERT_EQ(document.Check().findings.size(), 1u);
  EXPECT_EQ(document.Check().findings[0].text,
            "point 1 at (-100, 40) lies wholly outside the 312 x 213 drawing area");
  // -100 + 110 is 10, back inside the area, so the warning has to go.
  ASSERT_FALSE(document.MovePoints(first, 110, 0));
  EXPECT_TRUE(document.Check().findings.empty());
}

// A document read from a folder reads its points when first asked: whether it is asked
// first, edited first, or given other bytes first (an undo), they are those a press draws.
TEST(GlyphDocumentTest, PointsReadWhenAskedAreThoseAPressDraws) {
  testkit::TempFolder scratch;
  const GlyphFolder folder = GlyphFolder::AsGiven(scratch / "glyphs");
  fs::create_directories(folder.path);
  const std::string text = "#3\r\n#10 #40\r\n#20 #50x\r\n#30 #60\r\n";
  testkit::WriteFile(folder.Glyph(65), text);
  // The yardstick for the documents below, obtained from the text and not from any of them.
  const Points drawn = DrawnPoints(text).points;
  ASSERT_EQ(drawn.size(), 3u);

  EXPECT_EQ(GlyphDocument::Read(folder, 65).Points(), drawn);

  // Edited before its points were ever asked for, so the edit itself has to bring about the
  // reading. The "x" glued to the y stays where it was.
  GlyphDocument edited = GlyphDocument::Read(folder, 65);
  const int second[] = {1};
  ASSERT_FALSE(edited.MovePoints(second, 0, 1));
  EXPECT_EQ(edited.Points(), (Points{{10, 40}, {20, 51}, {30, 60}}));
  EXPECT_EQ(TextOf(edited.Bytes()), "#3\r\n#10 #40\r\n#20 #51x\r\n#30 #60\r\n");

  // Given other bytes before its points were read. The reading must then use the new bytes, and
  // nothing of the three points in the file may turn up.
  GlyphDocument undone = GlyphDocument::Read(folder, 65);
  undone.SetBytes(BytesOf("#1\n#7 #8\n"));
  EXPECT_EQ(undone.Points(), (Points{{7, 8}}));
  ASSERT_FALSE(undone.RemovePoints(std::vector<int>{0}));
  EXPECT_EQ(TextOf(undone.Bytes()), "#0\n");
  const GlyphDocument copied = GlyphDocument::Read(folder, 65);
  const GlyphDocument copy = copied;  // a copy asked first reads them as well
  EXPECT_EQ(copy.Points(), drawn);
  // The copy was asked first, yet the original still answers by itself, from its own bytes.
  EXPECT_EQ(copied.PointAt(text.find("#20")), 1);
}

TEST(GlyphDocumentTest, ReadsFromAFolderCreatingNothing) {
  testkit::TempFolder scratch;
  const GlyphFolder folder = GlyphFolder::AsGiven(scratch / "glyphs");
  fs::create_directories(folder.path);
  testkit::WriteFile(folder.Glyph(65), "#1\r\n#10 #40\r\n");
  const GlyphDocument a = GlyphDocument::Read(folder, 65);
  EXPECT_TRUE(a.Exists());
  EXPECT_EQ(a.Path(), folder.Glyph(65));
  EXPECT_EQ(a.Number(), 65);
  EXPECT_EQ(TextOf(a.Bytes()), "#1\r\n#10 #40\r\n");
  EXPECT_EQ(a.Points(), (Points{{10, 40}}));

  // Larger than a read buffer: every byte across its edges.
  std::string large = "big glyph\n#16000\n";
  // Every line is 11 bytes long, which makes 176,000 bytes for the points. The values stay between
  // 100 and 999 in size, within the range that can be drawn, and 16,000 points stay below the
  // limit of 16,383.
  for (int j = 0; j < 16000; ++j) {
    large += "#" + std::to_string(100 + j % 900) + " #" + std::to_string(-100 - j % 900) + "\n";
  }
  // Guards the case itself: if the text were ever shortened to 131,072 bytes or fewer, the
  // comparison below would no longer test what it is for.
  ASSERT_GT(large.size(), 2u * 64 * 1024);
  testkit::WriteFile(folder.Glyph(64), large);
  EXPECT_EQ(TextOf(GlyphDocument::Read(folder, 64).Bytes()), large);
  EXPECT_EQ(GlyphDocument::Read(folder, 64).Points().size(), 16000u);

  GlyphDocument missing = GlyphDocument::Read(folder, 66);
  EXPECT_FALSE(missing.Exists());
  // Reading a glyph that is not there must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(folder.Glyph(66)));
  EXPECT_EQ(missing.Check().state, GlyphState::Missing);
  EXPECT_TRUE(missing.Points().empty());
  const GlyphPoint added[] = {{1, 2}};
  ASSERT_FALSE(missing.InsertPoints(-1, added));
  EXPECT_EQ(TextOf(missing.Bytes()), GlyphFileText(added));
  // The state follows the bytes in memory: with a point in it the glyph counts as loaded, although
  // no file exists yet.
  EXPECT_EQ(missing.Check().state, GlyphState::Loaded);
  EXPECT_FALSE(fs::exists(folder.Glyph(66)));
  // Put back to empty before a save, it is missing again; once written, it is there.
  missing.SetBytes({});
  EXPECT_EQ(missing.Check().state, GlyphState::Missing);
  missing.MarkWritten();
  EXPECT_TRUE(missing.Exists());
  // The bytes are as empty as they were a moment ago. Only MarkWritten makes the difference
  // between a missing glyph and an empty one that is there.
  EXPECT_EQ(missing.Check().state, GlyphState::Loaded);

  // A folder with the glyph's name cannot be read as a file. That is an error, unlike a missing
  // file, so the edits are refused.
  fs::create_directories(folder.Glyph(67));
  GlyphDocument folderInstead = GlyphDocument::Read(folder, 67);
  EXPECT_FALSE(folderInstead.Editable());
  ASSERT_EQ(folderInstead.Check().findings.size(), 1u);
  EXPECT_EQ(folderInstead.Check().findings[0].severity, Severity::Error);
  EXPECT_TRUE(folderInstead.InsertPoints(-1, added));
}

#if defined(__unix__) || defined(__APPLE__)
TEST(GlyphDocumentTest, ALinkToNothingIsAnEmptyGlyphAndSaysSo) {
  testkit::TempFolder scratch;
  const GlyphFolder folder{scratch / "glyphs", scratch.Path()};  // "glyphs/5" in messages
  fs::create_directories(folder.path);
  fs::create_symlink(scratch / "nowhere", folder.Glyph(5));
  GlyphDocument document = GlyphDocument::Read(folder, 5);
  // The link itself is there, but the document goes by its target. A missing target is no error,
  // which is why the glyph can still be edited.
  EXPECT_FALSE(document.Exists());
  EXPECT_TRUE(document.Editable());
  EXPECT_EQ(document.FindingLines(folder),
            (std::vector<std::string>{"glyphs/5: warning: is a symbolic link to \"" +
                                      (scratch / "nowhere").generic_string() +
                                      "\", which does not exist; it reads as an empty glyph"}));
  const GlyphPoint added[] = {{20, 50}};
  ASSERT_FALSE(document.InsertPoints(-1, added));
  EXPECT_EQ(document.Check().findings.size(), 1u);  // still not written
  // fs::exists follows a link, so this asks about the target: an edit in memory must not create
  // it.
  EXPECT_FALSE(fs::exists(scratch / "nowhere"));
  document.MarkWritten();
  // The warning depends on whether the glyph has been written and not on its points, so it
  // outlasts the insertion and ends here.
  EXPECT_TRUE(document.Check().findings.empty());
}
#else
// Bears the same name as the test above, so it is listed as skipped on these platforms instead of
// being absent.
TEST(GlyphDocumentTest, ALinkToNothingIsAnEmptyGlyphAndSaysSo) {
  GTEST_SKIP() << "no symbolic links here: MinGW's std::filesystem cannot make them";
}
#endif

TEST(GlyphFileTextTest, IsTheSampleLayout) {
  const GlyphPoint points[] = {{29, 40}, {-39, 40}};
  EXPECT_EQ(GlyphFileText(points), "#2\r\n#29 #40\r\n#-39 #40\r\n");
  EXPECT_EQ(GlyphFileText(points, "glyph A"), "glyph A\r\n#2\r\n#29 #40\r\n#-39 #40\r\n");
  EXPECT_EQ(GlyphFileText({}), "#0\r\n");
  // A "#" in the header would be taken for the start of the first number, ahead of the count, so
  // such a header is refused with an exception.
  EXPECT_THROW(GlyphFileText(points, "glyph #"), std::invalid_argument);
  EXPECT_EQ(Document(GlyphFileText(points, "glyph A")).Points(), (Points{{29, 40}, {-39, 40}}));
}

// The text holds no count, only one "#x #y" line for each point, and the points include corners of
// the range that can be drawn.
TEST(PointsTextTest, RoundTrips) {
  const Points points = {{0, 0}, {-1092, 1092}, {1075, -1075}, {12, -3}};
  EXPECT_EQ(PointsText(points), "#0 #0\n#-1092 #1092\n#1075 #-1075\n#12 #-3\n");
  EXPECT_EQ(ReadPointsText(PointsText(points)), points);
  // The second argument may be left out when the reason is not wanted. Empty text gives no value
  // at all, not an empty list.
  EXPECT_EQ(ReadPointsText(""), std::nullopt);
}

struct PointsTextCase {
  const char* name;
  std::string text;
  // Without a value the text is refused, and `why` must then hold the message; with one, `why` is
  // empty.
  std::optional<Points> points;
  std::string why;
  friend void PrintTo(const PointsTextCase& c, std::ostream* os) { *os << c.name; }
};

class ReadPointsTextTest : public ::testing::TestWithParam<PointsTextCase> {};

TEST_P(ReadPointsTextTest, ReadsAsTheGlyphReaderDoes) {
  const PointsTextCase& c = GetParam();
  // Starts empty and is compared in every case, so a successful reading has to leave it empty.
  std::string why;
  EXPECT_EQ(ReadPointsText(c.text, &why), c.points);
  EXPECT_EQ(why, c.why);
}

// A text can be bare pairs or a whole file with its count. "#2\r\n#10 #40\r\n#20 #50\r\n" has five
// numbers, and the first, on its own line, counts the two points after it. "#1 #2\n#3" is odd too,
// but its first number shares a line with another, so it is neither. Halves go to the even
// neighbour: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0 and 1.5 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadPointsTextTest,
    ::testing::ValuesIn(std::vector<PointsTextCase>{
        {"lines_without_a_last_line_end", "#10 #40\n#20 #50", Points{{10, 40}, {20, 50}}, ""},
        {"crlf_and_words", "x #10 y #40\r\nx #20 y #50\r\n", Points{{10, 40}, {20, 50}}, ""},
        {"halves_to_even", "#2.5 #3.5 #-0.5 #1.5", Points{{2, 4}, {0, 2}}, ""},
        {"glued", "#10#99 #20", Points{{10, 20}}, ""},
        {"split_over_lines", "#10\n#40\n#20\n#50\n", Points{{10, 40}, {20, 50}}, ""},
        {"a_whole_file", "#2\r\n#10 #40\r\n#20 #50\r\n", Points{{10, 40}, {20, 50}}, ""},
        {"a_whole_file_with_a_header_and_numbers_never_read",
         "two points\r\n#2\r\n#60 #70 (first)\r\n#64 #72\r\n#9 #9 never read\r\n", Points{{60, 70}, {64, 72}}, ""},
        {"a_whole_file_its_count_rounded", "#1.5\n#1 #2\n#3 #4\n", Points{{1, 2}, {3, 4}}, ""},
        {"a_whole_file_of_no_points", "#0\n", std::nullopt, "the clipboard holds a glyph file of no points"},
        {"a_file_counting_more_than_it_holds", "#3\n#1 #2\n#3 #4\n", std::nullopt,
         "the clipboard holds a glyph file whose count, 3, promises more points than the 2 it holds"},
        {"no_numbers", "hello", std::nullopt,
         "the clipboard holds no numbers (copy points as \"#x #y\" lines, or a whole glyph file)"},
        {"one_number", "x #5.0 y", std::nullopt, "the clipboard holds one number, #5.0, and a point takes two"},
        {"odd", "#1 #2\n#3", std::nullopt,
         "the clipboard holds 3 numbers, which are not pairs of \"#x #y\" (one is left over), nor a "
         "glyph file (a count on a line of its own, then the points)"},
        {"bad_number", "#1 #2\n#3 #-", std::nullopt, "the clipboard's text has a bad number: \"#-\" is not a number"},
        {"empty_number", "#1 # ", std::nullopt,
         "the clipboard's text has a bad number: \"#\" is not followed by a number"},
        {"not_drawable", "#1 #2\n#1076 #0\n", std::nullopt,
         "point 2 cannot be drawn at x = 1076: x must lie in -1092 to 1075"},
        {"not_16_bits", "#40000 #0\n", std::nullopt,
         "point 1: 40000 does not fit in -32768 to 32767"},
    }),
    testkit::CaseName{});

}  // namespace
}  // namespace glyphdot

namespace glyphdot {
namespace {

// Which point a byte of the file belongs to, for a finding placed there: a point's numbers
// and the filler after them up to the next point; the last point's up to the byte that ended
// its y.
TEST(GlyphDocument, PointAtAByte) {
  //                         0123456789012345678901234567
  const std::string text = "#2\n#10 #40\n#20 #50x\n#9 ";
  // The second point starts at byte 11 and its y, "#50", covers 15 to 17. Byte 18 is the "x" that
  // ended the number and still belongs to the point; the line end at 19 does not.
  const GlyphDocument document("65", 65, std::vector<std::uint8_t>(text.begin(), text.end()), true);
  const std::pair<std::uint64_t, std::optional<int>> cases[] = {
      {0, std::nullopt},  // the count
      {3, 0},             // point 1's x
      {10, 0},            // the line end after it
      {11, 1},            // point 2's x
      {18, 1},            // "x", the byte that ended its y
      {19, std::nullopt}, // past the last point
      {21, std::nullopt}, // a number never read
  };
  // The offset is streamed so that a failure tells which entry of the table it came from.
  for (const auto& [offset, point] : cases) EXPECT_EQ(document.PointAt(offset), point) << offset;
}

}  // namespace
}  // namespace glyphdot
