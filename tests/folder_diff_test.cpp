// Two folders compared as they load: each row is one glyph's file in A and in B (or none),
// and what the comparison must say of it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "folderdiff/folder_diff.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

using testkit::TempFolder;
using testkit::WriteFile;

// One row of the table. The files are optional because an empty file and no file are different
// inputs: "" on both sides is Same, while no file in A against "" in B is OnlyInB with 0 points.
struct DiffCase {
  // Becomes the last part of the gtest name, so it has to be unique in the table and made of
  // letters, digits and underscores only.
  const char* name;
  std::optional<std::string> a;  // glyph 65 in A; none: no file
  std::optional<std::string> b;
  // SameLoaded is for bytes that differ but load alike. Same and Failed rows both expect an empty
  // line, so only this value tells them apart.
  GlyphComparison comparison;
  const char* line;  // what DifferenceLine says, "" for nothing
};

class FolderDiffTest : public ::testing::TestWithParam<DiffCase> {};

// Each row writes its own pair of folders, compares them, then checks the verdict, the sentence,
// the totals and that the disk is unchanged.
TEST_P(FolderDiffTest, ComparesOneGlyphAsItLoads) {
  const DiffCase& c = GetParam();
  const TempFolder work;
  // Both folders are made even when the row has no file for one of them: a folder that does not
  // exist is another case, which RunDiff answers with status 2.
  std::filesystem::create_directory(work / "a");
  std::filesystem::create_directory(work / "b");
  if (c.a) WriteFile(work / "a" / "65", *c.a);
  if (c.b) WriteFile(work / "b" / "65", *c.b);
  // The expected lines say a/65 and b/65 without the scratch path, so they hold wherever the
  // scratch folder is made.
  const GlyphFolder a{work / "a", work.Path(), MissingFile::ReadAsEmpty};
  const GlyphFolder b{work / "b", work.Path(), MissingFile::ReadAsEmpty};

  const FolderDifference difference = CompareFolders(a, b);
  // Indexed by the glyph's number. This is a reference into difference, which therefore has to
  // stay a named local for as long as glyph is used.
  const GlyphDifference& glyph = difference.glyphs[65];
  EXPECT_EQ(glyph.comparison, c.comparison);
  // Both folders are passed because the line may start with either: a glyph only in A is named
  // a/65, the other rows with a line name b/65.
  EXPECT_EQ(DifferenceLine(glyph, a, b), c.line);
  // Every other glyph is missing in both, and the same; looking created nothing.
  EXPECT_EQ(difference.same + difference.differ + difference.failed, kGlyphCount);
  EXPECT_EQ(std::filesystem::exists(work / "a" / "65"), c.a.has_value());
  // No row writes glyph 66, so a file here could only have come from the comparison.
  EXPECT_EQ(std::filesystem::exists(work / "b" / "66"), false);
}

// Points are paired by position and a move is the straight distance: (2, 2) to (5, 6) is 3 and 4,
// so 5 units; (3, 3) to (4, 4) is 1.41, written 1.4, and beats the 1 unit of point 1. Numbers are
// compared after rounding, so 10.4 and 19.5 equal 10 and 20. When the counts differ, the points
// both files have are still compared: 3 against 1 gives 2 removed, and point 1 from (1, 1) to (1,
// 7) moved 6.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, FolderDiffTest,
    ::testing::Values(
        DiffCase{"SameBytes", "#1\r\n#10 #20\r\n", "#1\r\n#10 #20\r\n", GlyphComparison::Same, ""},
        DiffCase{"BothEmpty", "", "", GlyphComparison::Same, ""},
        DiffCase{"OtherLineEnds", "#1\r\n#10 #20\r\n", "#1\n#10 #20\n", GlyphComparison::SameLoaded,
                 "b/65: the same glyph; only filler differs"},
        DiffCase{"ANote", "#1\n#10 #20\n", "A, 12 px\n#1\n#10 #20\n", GlyphComparison::SameLoaded,
                 "b/65: the same glyph; only filler differs"},
        // Text that differs, numbers that load the same.
        DiffCase{"RoundedTheSame", "#1\n#10 #20\n", "#1\n#10.4 #19.5\n", GlyphComparison::SameLoaded,
                 "b/65: the same glyph; only filler differs"},
        DiffCase{"OnePointMoved", "#3\n#1 #1\n#2 #2\n#3 #3\n", "#3\n#1 #1\n#5 #6\n#3 #3\n",
                 GlyphComparison::Differs, "b/65: 1 point moved, the first point 2, the largest move 5 units"},
        DiffCase{"TwoMovedTheFarthestSecond", "#3\n#1 #1\n#2 #2\n#3 #3\n", "#3\n#2 #1\n#2 #2\n#4 #4\n",
                 GlyphComparison::Differs,
                 "b/65: 2 points moved, the first point 1, the largest move 1.4 units"},
        DiffCase{"OneAdded", "#1\n#1 #1\n", "#2\n#1 #1\n#2 #2\n", GlyphComparison::Differs,
                 "b/65: 1 point in a, 2 in b; 1 point added"},
        DiffCase{"TwoRemovedOneMoved", "#3\n#1 #1\n#2 #2\n#3 #3\n", "#1\n#1 #7\n", GlyphComparison::Differs,
                 "b/65: 3 points in a, 1 in b; 2 points removed; 1 point moved, the first point 1, the "
                 "largest move 6 units"},
        // A count beyond the file's points: the rest load as 0, as the window draws them.
        DiffCase{"ShortFileLoadsZeros", "#2\n#1 #1\n#0 #0\n", "#2\n#1 #1\n", GlyphComparison::SameLoaded,
                 "b/65: the same glyph; only filler differs"},
        DiffCase{"OnlyInA", "#1\n#1 #1\n", std::nullopt, GlyphComparison::OnlyInA, "a/65: only in a (1 point)"},
        DiffCase{"OnlyInBEmpty", std::nullopt, "", GlyphComparison::OnlyInB, "b/65: only in b (0 points)"},
        // The notes a press and the exports draw by: pen lifts, the width, the origin.
        DiffCase{"WidthChanged", "x [glyphdot width 40]\n#1\n#10 #40\n", "x [glyphdot width 44]\n#1\n#10 #40\n",
                 GlyphComparison::Differs, "b/65: the width 40 in a, 44 in b"},
        DiffCase{"WidthAdded", "#1\n#10 #40\n", "[glyphdot width 44]\n#1\n#10 #40\n", GlyphComparison::Differs,
                 "b/65: the width none in a, 44 in b"},
        DiffCase{"OriginMovedWithAPoint", "[glyphdot origin 30 70]\n#1\n#10 #40\n",
                 "[glyphdot origin 30 74]\n#1\n#10 #44\n", GlyphComparison::Differs,
                 "b/65: 1 point moved, the first point 1, the largest move 4 units; the origin (30, 70) in a, "
                 "(30, 74) in b"},
        DiffCase{"PenLiftedElsewhere", "[glyphdot strokes]\n#3\n#1 #1\npen up\n#2 #2\n#3 #3\n",
                 "[glyphdot strokes]\n#3\n#1 #1\n#2 #2\npen up\n#3 #3\n", GlyphComparison::Differs,
                 "b/65: the pen lifts differ (1 in a, 1 in b)"},
        DiffCase{"DotsBecomeStrokes", "#2\n#1 #1\n#2 #2\n", "[glyphdot strokes]\n#2\n#1 #1\n#2 #2\n",
                 GlyphComparison::Differs, "b/65: drawn in dots in a, in strokes in b"},
        // A note of the font's metrics alone, and the same notes written otherwise: filler.
        DiffCase{"AscentOnly", "[glyphdot width 40]\n#1\n#10 #40\n", "[glyphdot width 40 ascent 30]\n#1\n#10 #40\n",
                 GlyphComparison::SameLoaded, "b/65: the same glyph; only filler differs"},
        DiffCase{"SameNotesOtherText", "[glyphdot width 40]\n#1\n#10 #40\n",
                 "A [glyphdot width 40]\r\n#1\r\n#10 #40\r\n", GlyphComparison::SameLoaded,
                 "b/65: the same glyph; only filler differs"},
        DiffCase{"FailsInB", "#1\n#1 #1\n", "#1\n#1 #x\n", GlyphComparison::Failed, ""},
        DiffCase{"FailsInA", "#1\n#1 # 1\n", "#1\n#1 #1\n", GlyphComparison::Failed, ""}),
    [](const ::testing::TestParamInfo<DiffCase>& row) { return std::string(row.param.name); });

// The command's whole output and status on a folder and a copy of it.
struct DiffRun {
  // In the tests below: 0 when all glyphs are the same, 1 when one differs and another fails to
  // load, 2 when a folder does not exist.
  int status;
  // Load errors of single glyphs are written here, among the differences; the message about a
  // missing folder goes to err.
  std::string out;
  std::string err;
};

// Runs the command into string streams, so that a test can compare its output to the last
// character.
DiffRun RunOn(const GlyphFolder& a, const GlyphFolder& b, bool verbose = false) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunDiff(a, b, verbose, out, err);
  return {status, out.str(), err.str()};
}

TEST(FolderDiff, AFolderAgainstItselfIsClean) {
  const TempFolder work;
  std::filesystem::create_directory(work / "a");
  WriteFile(work / "a" / "65", "#1\n#10 #20\n");
  const GlyphFolder a{work / "a", work.Path(), MissingFile::ReadAsEmpty};
  const DiffRun run = RunOn(a, a);
  EXPECT_EQ(run.status, 0);
  // The 128 are glyph 65 and the 127 that have no file on either side, which count as the same.
  EXPECT_EQ(run.out, "a and a: 128 glyphs the same, 0 differ, 0 fail to load\n");
  EXPECT_EQ(run.err, "");
}

TEST(FolderDiff, NamesTheGlyphThatDiffersAndTheErrorsAsTheCheckDoes) {
  const TempFolder work;
  std::filesystem::create_directory(work / "a");
  std::filesystem::create_directory(work / "b");
  WriteFile(work / "a" / "65", "#1\n#10 #20\n");
  WriteFile(work / "b" / "65", "#1\n#11 #20\n");
  WriteFile(work / "a" / "66", "#1\n#1 #1\n");
  // The space after the last number is the only difference from a/66: filler, so the glyph counts
  // as the same and is not named without verbose.
  WriteFile(work / "b" / "66", "#1\n#1 #1 \n");
  WriteFile(work / "b" / "67", "#1\n#1 #x\n");
  const GlyphFolder a{work / "a", work.Path(), MissingFile::ReadAsEmpty};
  const GlyphFolder b{work / "b", work.Path(), MissingFile::ReadAsEmpty};

  const DiffRun run = RunOn(a, b);
  // The totals checked next add up to 128: 125 glyphs without files and glyph 66 are the 126 the
  // same, 65 differs and 67 fails.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "b/65: 1 point moved, the first point 1, the largest move 1 unit\n"
            "b/67:2:4: error: \"#\" is not followed by a number\n"
            "a and b: 126 glyphs the same, 1 differs, 1 fails to load\n");
  // Only under --verbose is a glyph named whose files differ in filler alone.
  EXPECT_NE(RunOn(a, b, true).out.find("b/66: the same glyph; only filler differs\n"), std::string::npos);
}

TEST(FolderDiff, AFolderThatIsNoneIsAProblem) {
  const TempFolder work;
  std::filesystem::create_directory(work / "a");
  const GlyphFolder a{work / "a", work.Path(), MissingFile::ReadAsEmpty};
  // This folder is deliberately never created.
  const GlyphFolder none{work / "none", work.Path(), MissingFile::ReadAsEmpty};
  // Tried on either side, since the message has to name the missing folder whichever argument it
  // is.
  for (const auto& [first, second] : {std::pair{a, none}, std::pair{none, a}}) {
    const DiffRun run = RunOn(first, second);
    EXPECT_EQ(run.status, 2);
    // Not even the line of totals is printed, so the output cannot be taken for a finished
    // comparison.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "glyphdot: the folder \"none\" does not exist\n");
  }
}

}  // namespace
}  // namespace glyphdot
