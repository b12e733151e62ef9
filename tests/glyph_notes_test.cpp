// The notes a glyph file carries as filler: read as the exports read them, skipped by the
// loader so that a file draws exactly what it draws without them, and named by the check
// where they are malformed.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "foldercheck/finding_text.h"
#include "foldercheck/glyph_check.h"
#include "glyphnotes/glyph_notes.h"
#include "support/case_name.h"
#include "support/viewer.h"
#include "testkit/temp_folder.h"
#include "viewer/headless_form.h"

namespace glyphdot::glyphnotes {
namespace {

using Requests = std::vector<std::string>;

// The notes of `text`, read between the numbers where the loader found them.
GlyphNotes NotesOf(const std::string& text) {
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  BinaryFile file;
  file.OpenBytes("glyph", bytes);
  NoCanvas canvas;
  HeadlessForm form;
  GView view(form.With(canvas), {});
  PlaceRecorder recorder;
  try {
    view.LoadGlyph(view.Glyphs, 65, file, &recorder);
  } catch (const FileError&) {
  }
  return ReadNotes(bytes, recorder.places);
}

// A file with notes and the same file without them: the window is asked for the same things,
// and the table holds the same numbers.
struct SameDrawingCase {
  const char* name;
  friend void PrintTo(const SameDrawingCase& c, std::ostream* os) { *os << c.name; }
  std::string with;
  std::string without;
};

class NotesAreFiller : public ::testing::TestWithParam<SameDrawingCase> {};

TEST_P(NotesAreFiller, TheWindowDrawsExactlyWhatItDrawsWithoutThem) {
  const SameDrawingCase& c = GetParam();
  testkit::Viewer with;
  with.Write(65, c.with);
  with.view.LoadGlyphs(with.view.Glyphs);
  testkit::Viewer without;
  without.Write(65, c.without);
  without.view.LoadGlyphs(without.view.Glyphs);
  EXPECT_EQ(with.form.requests, without.form.requests);
  EXPECT_EQ(with.Entry(65), without.Entry(65));
  EXPECT_GT(with.form.requests.size(), 2u);  // the points were drawn
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotesAreFiller,
    ::testing::Values(
        SameDrawingCase{"AsTheImportWritesThem",
                        "rowmans [glyphdot strokes] [glyphdot width 24 origin 30 70 ascent 44 "
                        "descent 12 pitch 4]\n#4\n#10 #40\n#20 #50\npen up\n#30 #40\n#40 #50\n",
                        "rowmans\n#4\n#10 #40\n#20 #50\n#30 #40\n#40 #50\n"},
        SameDrawingCase{"WindowsLineEnds",
                        "[glyphdot strokes]\r\n#3\r\n#10 #40\r\npen up\r\n#20 #50\r\npen up\r\n#30 #40\r\n",
                        "\r\n#3\r\n#10 #40\r\n#20 #50\r\n#30 #40\r\n"},
        SameDrawingCase{"NotesOnTheCountsLine", "[glyphdot width 9] #2 #10 #40\npen up\n#20 #50\n",
                        "#2 #10 #40\n#20 #50\n"}),
    testkit::CaseName());

struct NotesCase {
  const char* name;
  friend void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.name; }
  std::string text;
  bool strokes;
  std::vector<std::size_t> lifts;
  std::optional<int> width;
  std::optional<int> pitch;
  // Each problem's place and a piece of its text.
  std::vector<std::pair<std::uint64_t, std::string>> problems;
};

class ReadNotesOf : public ::testing::TestWithParam<NotesCase> {};

TEST_P(ReadNotesOf, AFile) {
  const NotesCase& c = GetParam();
  const GlyphNotes notes = NotesOf(c.text);
  EXPECT_EQ(notes.strokes, c.strokes);
  EXPECT_EQ(notes.lifts, c.lifts);
  EXPECT_EQ(notes.width, c.width);
  EXPECT_EQ(notes.pitch, c.pitch);
  ASSERT_EQ(notes.problems.size(), c.problems.size());
  for (std::size_t k = 0; k < c.problems.size(); ++k) {
    EXPECT_EQ(notes.problems[k].offset, c.problems[k].first) << notes.problems[k].text;
    EXPECT_NE(notes.problems[k].text.find(c.problems[k].second), std::string::npos) << notes.problems[k].text;
  }
}

const char* const kThree = "#3\n#1 #1\npen up\n#2 #2\n#3 #3\n";

INSTANTIATE_TEST_SUITE_P(
    Files, ReadNotesOf,
    ::testing::Values(
        NotesCase{"NoNotes", "#2\n#1 #1\n#2 #2\n", false, {}, {}, {}, {}},
        NotesCase{"StrokesAndALift", std::string("[glyphdot strokes]\n") + kThree, true, {1}, {}, {}, {}},
        NotesCase{"TwoLiftsBetweenOtherNotes",
                  "[glyphdot strokes]\n#3\n#1 #1\nrow two\npen up\n#2 #2\npen up\nrow three\n#3 #3\n",
                  true, {1, 2}, {}, {}, {}},
        NotesCase{"WidthAndPitch", "A [glyphdot width 24 origin -3 70 pitch 4] more\n#1\n#1 #1\n",
                  false, {}, 24, 4, {}},
        NotesCase{"ALiftInAGlyphOfDots", kThree, false, {}, {}, {}, {{9, "lifts nothing"}}},
        NotesCase{"ALiftNotAlone", "[glyphdot strokes]\n#2\n#1 #1 pen up\n#2 #2\n", true, {}, {}, {},
                  {{28, "not read as a pen lift"}}},
        NotesCase{"ALiftInCapitals", "[glyphdot strokes]\n#2\n#1 #1\nPen up\n#2 #2\n", true, {}, {}, {},
                  {{28, "not read as a pen lift"}}},
        NotesCase{"ALiftBeforeTheFirstPoint", "[glyphdot strokes]\n#1\npen up\n#1 #1\n", true, {}, {}, {},
                  {{22, "before the first point"}}},
        NotesCase{"ALiftAfterTheLastPoint", "[glyphdot strokes]\n#1\n#1 #1\npen up\n", true, {}, {}, {},
                  {{28, "after the last point"}}},
        NotesCase{"ALiftTwice", "[glyphdot strokes]\n#2\n#1 #1\npen up\npen up\n#2 #2\n", true, {1}, {}, {},
                  {{35, "again"}}},
        NotesCase{"AnUnknownItem", "[glyphdot widht 24]\n#1\n#1 #1\n", false, {}, {}, {},
                  {{0, "\"widht\" is no item"}}},
        NotesCase{"AWidthThatIsNoNumber", "x [glyphdot width 2.5]\n#1\n#1 #1\n", false, {}, {}, {},
                  {{2, "\"2.5\" after \"width\" is not a whole number"}}},
        NotesCase{"ANoteNotClosed", "[glyphdot width 24\n#1\n#1 #1\n", false, {}, {}, {},
                  {{0, "no \"]\""}}},
        NotesCase{"ANoteAfterTheFirstLine", "A\n[glyphdot strokes]\n#1\n#1 #1\n", false, {}, {}, {},
                  {{2, "only in the first line"}}},
        NotesCase{"ANoteAfterTheCount", "#1 [glyphdot width 4]\n#1 #1\n", false, {}, {}, {},
                  {{3, "only in the first line"}}},
        NotesCase{"APitchOfZero", "[glyphdot pitch 0]\n#1\n#1 #1\n", false, {}, {}, {},
                  {{0, "not above 0"}}},
        NotesCase{"TheSameItemInTwoNotes", "[glyphdot width 4] [glyphdot width 5]\n#1\n#1 #1\n", false, {},
                  4, {}, {{19, "gives the width already"}}}),
    testkit::CaseName());

TEST(MetricsNote, IsReadBackAsWritten) {
  const std::string note = MetricsNote(24, NotePoint{-3, 70}, 44, 12, 4);
  EXPECT_EQ(note, "[glyphdot width 24 origin -3 70 ascent 44 descent 12 pitch 4]");
  const GlyphNotes notes = NotesOf(note + "\n#1\n#1 #1\n");
  EXPECT_TRUE(notes.problems.empty());
  EXPECT_EQ(notes.width, 24);
  EXPECT_EQ(notes.origin, (NotePoint{-3, 70}));
  EXPECT_EQ(notes.ascent, 44);
  EXPECT_EQ(notes.descent, 12);
  EXPECT_EQ(notes.pitch, 4);
  EXPECT_EQ(MetricsNote({}, {}, {}, {}, {}), "");
}

TEST(Lattice, IsTheLargestStepDividingEveryDifference) {
  EXPECT_EQ(Lattice(std::vector<NotePoint>{{31, 90}, {35, 90}, {39, 82}}), 4);
  EXPECT_EQ(Lattice(std::vector<NotePoint>{{31, 90}, {37, 96}, {43, 78}}), 6);
  EXPECT_EQ(Lattice(std::vector<NotePoint>{{0, 0}, {4, 0}, {5, 4}}), 1);
  EXPECT_EQ(Lattice(std::vector<NotePoint>{{-8, -8}, {8, 8}}), 16);
  EXPECT_EQ(Lattice(std::vector<NotePoint>{{7, 7}}), 1);
}

TEST(RuleWidth, IsTheExtentFromTheOriginPlusOnePitch) {
  const std::vector<NotePoint> points{{10, 0}, {22, 5}, {14, 9}};
  EXPECT_EQ(RuleWidth(points, std::nullopt, 4), 16);  // from the leftmost point
  EXPECT_EQ(RuleWidth(points, 6, 4), 20);             // from the origin
  EXPECT_EQ(RuleWidth({}, std::nullopt, 4), 4);
  GlyphNotes notes;
  EXPECT_EQ(WidthOf(notes, points, 4), 16);
  notes.width = 30;
  EXPECT_EQ(WidthOf(notes, points, 4), 30);
}

// The check names a malformed note as a warning at its line and column, and the forms the
// import writes pass the typing-slip watch without a word.
TEST(CheckOfNotes, NamesAMalformedNoteAndPassesTheImportsForms) {
  testkit::TempFolder scratch;
  const GlyphFolder folder{scratch / "glyphs", scratch.Path()};
  std::filesystem::create_directory(folder.path);
  testkit::WriteFile(folder.Glyph(65),
                     "rowmans [glyphdot strokes] [glyphdot width 24 origin 30 70 ascent 44 descent "
                     "12 pitch 4]\n#3\n#10 #40\npen up\n#20 #50\n#30 #40\n");
  testkit::WriteFile(folder.Glyph(66), "B [glyphdot wide 24]\n#2\n#10 #40\npen up\n#20 #50\n");
  const CheckResult result = CheckGlyphs(folder);
  std::ostringstream out;
  PrintFindings(result, folder, out);
  EXPECT_EQ(out.str(),
            "glyphs/66:1:3: warning: the note \"[glyphdot wide 24]\" is not read: \"wide\" is no item "
            "of a note; a note is \"[glyphdot strokes]\" or \"[glyphdot width W origin X Y ascent A "
            "descent D pitch P]\" with any of its items, in whole numbers\n"
            "glyphs/66:4:1: warning: \"pen up\" lifts nothing: the glyph is drawn in dots, as its "
            "first line holds no \"[glyphdot strokes]\"\n"
            "glyphs: 2 glyphs, 5 points, 126 files missing; 0 errors, 2 warnings\n");
}

// A file past 64 KiB is read again for its notes only when its first line holds one: so a
// lift that is not one is named there, and a folder of long glyphs without notes is checked
// as fast as before.
TEST(CheckOfNotes, ALongFileIsLookedAtWhenItsFirstLineHoldsANote) {
  std::string points;
  for (int k = 0; k < 12000; ++k) points += "#10 #60\n";
  const std::string body = "#12001\n" + points + "Pen up\n#20 #60\n";
  ASSERT_GT(body.size(), 64u * 1024);
  const auto liftWarnings = [](const std::string& text) {
    testkit::TempFolder scratch;
    const GlyphFolder folder{scratch / "glyphs", scratch.Path()};
    std::filesystem::create_directory(folder.path);
    testkit::WriteFile(folder.Glyph(65), text);
    int count = 0;
    for (const Finding& finding : CheckGlyphs(folder).findings) {
      count += finding.text.find("is not read as a pen lift") != std::string::npos;
    }
    return count;
  };
  EXPECT_EQ(liftWarnings("[glyphdot strokes]\n" + body), 1);
  EXPECT_EQ(liftWarnings("long glyph\n" + body), 0);
  // And a short file is looked at whatever its first line holds.
  EXPECT_EQ(liftWarnings("[glyphdot strokes]\n#2\n#10 #60\nPen up\n#20 #60\n"), 1);
}

// The quick look for notes: true wherever a note's opening or a lift line stands, in any case
// for the lift, also after look-alikes that are not one ("[x", "pens"); false with none. Fails
// when the look stops at the first "[" or "p" it meets, or misses one at either end.
TEST(MayHoldNotes, FindsANoteWhereverItStands) {
  struct Case {
    const char* text;
    bool holds;
  };
  const Case cases[] = {
      {"", false},
      {"#2\n#10 #40\n#20 #50\n", false},
      {"[glyphdot strokes]\n#0\n", true},
      {"#0\n[glyphdot", true},
      {"#0\n[glyphdo", false},
      {"[x] [y] #1\n#2 #3 [glyphdot width 4]", true},
      {"pens up #1\n#2 #3\npen up", true},
      {"#1\n#2 #3\nPEN UP\n", true},
      {"#1 Pen Up\n", true},
      {"p P [ #1\n#2 #3\n", false},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(MayHoldNotes(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())), c.holds)
        << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace glyphdot::glyphnotes
