// The check of a glyph folder: the exact lines it prints and its exit status for small
// folders made on the spot, and that it leaves the folder as it found it.
#include "foldercheck/check_run.h"
#include "foldercheck/glyph_check.h"
#include "foldercheck/finding_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "support/no_descriptors_left.h"
#include "support/recording_form.h"
#include "testkit/temp_folder.h"
#include "viewer/program_name.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using testkit::Snapshot;
using testkit::WriteFile;
using Lines = std::vector<std::string>;

// What a check printed, line by line, and the status it ended with (RunCheck's, as the
// command line's --check ends).
struct Printed {
  Lines out;
  Lines err;
  int status = -1;
};

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The folder "glyphs" in a scratch folder, its files named "glyphs/65" in messages.
GlyphFolder Glyphs(const TempFolder& scratch) { return {scratch / "glyphs", scratch.Path()}; }

// A problem line without the program's name before it.
std::string WithoutProgramName(const std::string& line) {
  const std::string prefix = std::string(kProgramName) + ": ";
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
}

Printed Check(const GlyphFolder& folder) {
  Printed printed;
  std::ostringstream out;
  std::ostringstream err;
  printed.status = RunCheck(folder, out, err);
  printed.out = SplitLines(out.str());
  for (const std::string& line : SplitLines(err.str())) printed.err.push_back(WithoutProgramName(line));
  return printed;
}

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int k = 0; k < times; ++k) repeated += text;
  return repeated;
}

const char* const kWorkedExample = "#2\n#10 #40\n#20 #50\n";

struct FolderCase {
  const char* name;
  friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
  std::map<int, std::string> files;  // glyph number -> bytes
  Lines out;
  int status;
};

class CheckFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(CheckFolder, PrintsItsFindingsAndCreatesNothing) {
  const FolderCase& c = GetParam();
  TempFolder scratch;
  fs::create_directory(scratch / "glyphs");
  for (const auto& [number, bytes] : c.files) WriteFile(scratch / "glyphs" / std::to_string(number), bytes);
  const auto before = Snapshot(scratch.Path());

  const Printed printed = Check(Glyphs(scratch));
  EXPECT_EQ(printed.out, c.out);
  EXPECT_TRUE(printed.err.empty());
  EXPECT_EQ(printed.status, c.status);
  EXPECT_EQ(Snapshot(scratch.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CheckFolder,
    ::testing::Values(
        FolderCase{"Clean", {{65, kWorkedExample}, {66, "#0\n"}},
                   {"glyphs: 2 glyphs, 2 points, 126 files missing; 0 errors, 0 warnings"}, 0},
        FolderCase{"Empty", {}, {"glyphs: 0 glyphs, 0 points, 128 files missing; 0 errors, 0 warnings"}, 0},
        // Files with nothing in them, as a press leaves for the glyphs that were missing, are
        // counted apart from the glyphs; a glyph written with no points ("#0") is a glyph.
        FolderCase{"EmptyFiles", {{65, kWorkedExample}, {66, ""}, {67, ""}, {32, "#0\n"}},
                   {"glyphs: 2 glyphs, 2 points, 2 empty files, 124 files missing; 0 errors, 0 warnings"}, 0},
        FolderCase{"OneEmptyFile", {{66, ""}},
                   {"glyphs: 0 glyphs, 0 points, 1 empty file, 127 files missing; 0 errors, 0 warnings"}, 0},
        FolderCase{"NotANumber", {{65, "#2\n#10 #40\n#20 # 50\n"}},
                   {"glyphs/65:3:5: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 1 error, 0 warnings"},
                   1},
        FolderCase{"CountTooLarge", {{7, "count\r\n  #16384\r\n"}},
                   {"glyphs/7:2:3: error: the point count 16384 is too large (at most 16383): 2 * "
                    "16384 = 32768 does not fit in -32768 to 32767",
                    "glyphs: 1 glyph, 0 points, 127 files missing; 1 error, 0 warnings"},
                   1},
        FolderCase{"XOffTheSurface", {{0, "#2 #1 #20 #1076 #20 "}},
                   {"glyphs/0:1:11: error: point 2 cannot be drawn at x = 1076: x must lie in "
                    "-1092 to 1075; 32280 + 500 = 32780 does not fit in -32768 to 32767",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 1 error, 0 warnings"},
                   1},
        // The slips come from one look and the points out of sight and the numbers never
        // read from others: all of them in the order of their places, slips on either side.
        FolderCase{"SlipsAroundAPointOutOfSight",
                   {{65, "#3\n#10 #40O\n#-900 #40\n#20 #50a\n#7\n"}},
                   {"glyphs/65:2:8: warning: \"#40O\" is read as \"#40\": the \"O\" right after the digits "
                    "ends the number and is used up with it",
                    "glyphs/65:3:1: warning: point 2 at (-900, 40) lies wholly outside the 312 x 213 drawing area",
                    "glyphs/65:4:8: warning: \"#50a\" is read as \"#50\": the \"a\" right after the digits "
                    "ends the number and is used up with it",
                    "glyphs/65:5:1: warning: 1 number follows the last point and is never read",
                    "glyphs: 1 glyph, 3 points, 127 files missing; 0 errors, 4 warnings"},
                   0},
        FolderCase{"FileEndsBeforeThePoints",
                   {{66, "#5\n#10 #40\n#20 #50\n"}},
                   {"glyphs/66:1:1: warning: the count says 5 points, but the file ends after 2; "
                    "the other 3 read as 0 and fall outside the window",
                    "glyphs: 1 glyph, 5 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"FileEndsInTheLastPoint", {{66, "#2\n#10 #40\n#20"}},
                   {"glyphs/66:1:1: warning: the count says 2 points, but the file ends after 1; "
                    "the last one reads as 0 and falls outside the window",
                    "glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"NothingAfterTheCount", {{67, "points #3"}, {68, "#0"}},
                   {"glyphs/67:1:8: warning: nothing follows the count 3, so the glyph is stored "
                    "but never shown; a line break after it would show it",
                    "glyphs: 2 glyphs, 0 points, 126 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"NumbersLeftOver", {{1, "#1 #10 #40\n#20 #50 # 7\n"}, {2, "#0 #1\n"}},
                   {"glyphs/1:2:1: warning: 3 numbers follow the last point and are never read",
                    "glyphs/2:1:4: warning: 1 number follows the last point and is never read",
                    "glyphs: 2 glyphs, 1 point, 126 files missing; 0 errors, 2 warnings"},
                   0},
        // (1, 1) lies above the window; (110, 37) under Command1; (-19, 40) left of the
        // window; (-18, 40) just touches it with the pen and is not named.
        FolderCase{"HiddenPoints",
                   {{3, "#5\n#10 #40\n#110 #37\n#1 #1\n#-19 #40\n#-18 #40\n"}},
                   {"glyphs/3:3:1: warning: point 2 at (110, 37) lies wholly under Command1",
                    "glyphs/3:4:1: warning: point 3 at (1, 1) lies wholly outside the 312 x 213 "
                    "drawing area, and so does 1 more point",
                    "glyphs: 1 glyph, 5 points, 127 files missing; 0 errors, 2 warnings"},
                   0},
        // The pen's pixel is allowed for at the area's edges: x = 141 and y = 125 still
        // show one (no pixel allowed for the pen would name them), x = 142 and y = 126 do not.
        FolderCase{"PenPixelAtTheAreasEdge",
                   {{4, "#4\n#141 #40\n#142 #40\n#10 #125\n#10 #126\n"}},
                   {"glyphs/4:3:1: warning: point 2 at (142, 40) lies wholly outside the 312 x 213 "
                    "drawing area, and so does 1 more point",
                    "glyphs: 1 glyph, 4 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        // (100, 42) lies under Command1, (100, 43) reaches just below it: Command1's width
        // taken for its height would hide both.
        FolderCase{"Command1HeightNotItsWidth", {{5, "#2\n#100 #42\n#100 #43\n"}},
                   {"glyphs/5:2:1: warning: point 1 at (100, 42) lies wholly under Command1",
                    "glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        // "and so do N more points" leaves the named point out of N.
        FolderCase{"MorePointsCountLeavesTheNamedOneOut", {{6, "#3\n#1 #1\n#2 #1\n#3 #1\n"}},
                   {"glyphs/6:2:1: warning: point 1 at (1, 1) lies wholly outside the 312 x 213 "
                    "drawing area, and so do 2 more points",
                    "glyphs: 1 glyph, 3 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        // A file is checked up to its first error only: the numbers after it bring no
        // "never read" warning.
        FolderCase{"NoReadingOnAfterTheFirstError", {{7, "#2 #10 #40 #x #20 #7 #8\n"}},
                   {"glyphs/7:1:12: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 1 error, 0 warnings"},
                   1},
        // Line 1's columns count from after a UTF-8 byte-order mark, as editors count them.
        FolderCase{"ByteOrderMark", {{8, "\xEF\xBB\xBF#1 #x\n"}},
                   {"glyphs/8:1:4: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 0 points, 127 files missing; 1 error, 0 warnings"},
                   1},
        // A line feed read first, at the file's start or as the first byte after a 64 KiB
        // buffer, starts line 2 at column 1 (the column restarted at 0 would say 2:0).
        FolderCase{"LineFeedFirst", {{9, "\n#x"}},
                   {"glyphs/9:2:1: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 0 points, 127 files missing; 1 error, 0 warnings"},
                   1},
        FolderCase{"LineFeedAtTheBufferEdge", {{9, std::string(65'536, ' ') + "\n#x"}},
                   {"glyphs/9:2:1: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 0 points, 127 files missing; 1 error, 0 warnings"},
                   1},
        // Only a line feed ends a line: a lone carriage return is one more column.
        FolderCase{"LoneCarriageReturnIsNoLineEnd", {{10, "#3\n#1\r #2 #x"}},
                   {"glyphs/10:2:8: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 1 error, 0 warnings"},
                   1},
        // Typing slips, each at its place, saying what the reader did with the text.
        FolderCase{"NumberGluedToTheLetterO", {{20, "#2\n#1O #40\n#20 #50\n"}},
                   {"glyphs/20:2:3: warning: \"#1O\" is read as \"#1\": the \"O\" right after the "
                    "digits ends the number and is used up with it",
                    "glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"CountGluedToALetter", {{21, "#1O\n#10 #40\n"}},
                   {"glyphs/21:1:3: warning: \"#1O\" is read as \"#1\": the \"O\" right after the "
                    "digits ends the number and is used up with it",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"NumberGluedToALowerCaseLetter", {{22, "#1\n#12a #40\n"}},
                   {"glyphs/22:2:4: warning: \"#12a\" is read as \"#12\": the \"a\" right after the "
                    "digits ends the number and is used up with it",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"DecimalComma", {{23, "#1\n#1,5 #40\n"}},
                   {"glyphs/23:2:3: warning: \"#1,5\" is read as \"#1\": the \",\" right after the "
                    "digits ends the number and is used up with it, and \"5\" is skipped",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"HashUsedUpAsANumbersEnd", {{24, "#2\n#10#40 #20\n#30 #50\n"}},
                   {"glyphs/24:2:4: warning: \"#10#40\" is read as \"#10\": the \"#\" right after "
                    "the digits ends the number and is used up with it, so \"40\" is skipped, and "
                    "the next number is read in its place",
                    "glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"DigitsWithNoHashAfterTheCount", {{25, "#39 97\n"}},
                   {"glyphs/25:1:1: warning: the count says 39 points, but the file ends after 0; "
                    "the other 39 read as 0 and fall outside the window",
                    "glyphs/25:1:5: warning: \"97\" has no \"#\" in front, so it is skipped",
                    "glyphs: 1 glyph, 39 points, 127 files missing; 0 errors, 2 warnings"},
                   0},
        FolderCase{"DigitsWithNoHashBetweenPoints", {{26, "#2\n#10 40 #20\n#30 #50\n"}},
                   {"glyphs/26:2:5: warning: \"40\" has no \"#\" in front, so it is skipped, and "
                    "the next number is read in its place",
                    "glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 1 warning"},
                   0},
        // Numbers in notes are no slips: before the count, inside words, after a word.
        FolderCase{"NotesWithDigitsAreNoSlips",
                   {{27, "glyph 65, 7 by 9\npoints #2\nrow 0: #10 #40, #20 #50; p1 1st\n"},
                    {28, "#2 p1 #10 #40\np2: #20 #50\n"}},
                   {"glyphs: 2 glyphs, 4 points, 126 files missing; 0 errors, 0 warnings"},
                   0},
        // Only the numbers the loader reads are looked at: a slip among those it never
        // reads is left to the "never read" warning.
        FolderCase{"SlipAfterTheLastPoint", {{29, "#1 #10 #40\n#20a 7\n"}},
                   {"glyphs/29:2:1: warning: 1 number follows the last point and is never read",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        // A slip before a file's error is named with it, in the order of their places.
        FolderCase{"SlipBeforeAnError", {{30, "#2 #1O #40 #x\n"}},
                   {"glyphs/30:1:6: warning: \"#1O\" is read as \"#1\": the \"O\" right after the "
                    "digits ends the number and is used up with it",
                    "glyphs/30:1:12: error: \"#\" is not followed by a number",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 1 error, 1 warning"},
                   1},
        // A long number is quoted by its first bytes.
        FolderCase{"LongNumberGlued", {{31, "#1\n#000000000000000000000000000010x #40\n"}},
                   {"glyphs/31:2:32: warning: \"#00000000000000000000000...x\" is read as "
                    "\"#00000000000000000000000...\": the \"x\" right after the digits ends the "
                    "number and is used up with it",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        // Across the 64 KiB edge of the file's buffer: the slip's bytes lie before the last
        // refill, which keeps them; the number's own text too, once it straddles the edge.
        FolderCase{"SlipBeforeTheBuffersEdge",
                   {{32, "#1\n" + std::string(65'532 - 3, ' ') + "#10O #40\n"}},
                   {"glyphs/32:2:65533: warning: \"#10O\" is read as \"#10\": the \"O\" right "
                    "after the digits ends the number and is used up with it",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        FolderCase{"NumberAcrossTheBuffersEdge",
                   {{33, "#1\n" + std::string(65'534 - 3, ' ') + "#10O 40 #40\n"}},
                   {"glyphs/33:2:65535: warning: \"#10O\" is read as \"#10\": the \"O\" right "
                    "after the digits ends the number and is used up with it",
                    "glyphs/33:2:65537: warning: \"40\" has no \"#\" in front, so it is skipped, "
                    "and the next number is read in its place",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 2 warnings"},
                   0},
        // A stretch of filler longer than the bytes a refill keeps, across the edge: read
        // again from the file once the load has ended.
        FolderCase{"SlipFarBeforeTheBuffersEdge",
                   {{34, "#1\n" + std::string(65'000, ' ') + "#10 " + std::string(1'000, ' ') + "40 #40\n"}},
                   {"glyphs/34:2:66005: warning: \"40\" has no \"#\" in front, so it is skipped, and "
                    "the next number is read in its place",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        // Filler of four bytes and more is looked at byte by byte: a quick look that passed
        // four bytes unexamined would miss the "5".
        FolderCase{"DigitsAfterThreeBlanks", {{35, "#1\r\n#10   5#20\r\n"}},
                   {"glyphs/35:2:7: warning: \"5\" has no \"#\" in front, so it is skipped, and the next "
                    "number is read in its place",
                    "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 1 warning"},
                   0},
        // Digits followed by a note's punctuation or by a letter are a note, not a slip.
        FolderCase{"DigitsBeforeANotesPunctuation", {{36, "#1\r\n#10 3: #20\r\n"}},
                   {"glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 0 warnings"},
                   0},
        FolderCase{"DigitsBeforeALetter", {{37, "#2\r\n#50 #60 7x\r\n#51 #61\r\n"}},
                   {"glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 0 warnings"},
                   0},
        // A slip whose filler runs past the 64 KiB refill, further than the bytes the refill
        // keeps: read again from the file from the very byte that ended the number.
        FolderCase{"SlipAcrossTheRefillReadAgain",
                   {{38, "#9281\r\n" + Repeated("#1 #1\r\n", 9'280) + "#10x" + std::string(1'000, ' ') +
                             "#20\r\n"}},
                   {"glyphs/38:2:1: warning: point 1 at (1, 1) lies wholly outside the 312 x 213 "
                    "drawing area, and so do 9,279 more points",
                    "glyphs/38:9282:4: warning: \"#10x\" is read as \"#10\": the \"x\" right after "
                    "the digits ends the number and is used up with it",
                    "glyphs: 1 glyph, 9,281 points, 127 files missing; 0 errors, 2 warnings"},
                   0},
        FolderCase{"BadGoodBad",
                   {{10, "#1 #x\n"}, {11, kWorkedExample}, {12, "#-1 "}, {13, "#1 #20 #20\n"}},
                   {"glyphs/10:1:4: error: \"#\" is not followed by a number",
                    "glyphs/12:1:1: error: the point count -1 is negative",
                    "glyphs: 4 glyphs, 3 points, 124 files missing; 2 errors, 0 warnings"},
                   1}),
    testkit::CaseName());

TEST(CheckFolder, AGlyphThatIsAFolderHasNoPosition) {
  TempFolder scratch;
  fs::create_directories(scratch / "glyphs" / "5");
  WriteFile(scratch / "glyphs" / "6", kWorkedExample);
  const Printed printed = Check(Glyphs(scratch));
  EXPECT_EQ(printed.out, (Lines{"glyphs/5: error: is a folder, not a glyph file",
                                "glyphs: 2 glyphs, 2 points, 126 files missing; 1 error, 0 warnings"}));
  EXPECT_EQ(printed.status, 1);
}

#if defined(__unix__) || defined(__APPLE__)
// A link to nowhere reads as an empty glyph and is named; a link to a glyph file is read.
TEST(CheckFolder, SymbolicLinks) {
  TempFolder scratch;
  fs::create_directory(scratch / "glyphs");
  WriteFile(scratch / "elsewhere", kWorkedExample);
  fs::create_symlink(scratch / "nowhere", scratch / "glyphs" / "5");
  fs::create_symlink(scratch / "elsewhere", scratch / "glyphs" / "6");
  // A target that would forge a finding's line and clear the terminal, printed raw.
  fs::create_symlink("x\nglyphs/1:1:1: error: forged\x1b[2J", scratch / "glyphs" / "7");
  const Printed printed = Check(Glyphs(scratch));
  EXPECT_EQ(printed.out,
            (Lines{"glyphs/5: warning: is a symbolic link to \"" + (scratch / "nowhere").generic_string() +
                       "\", which does not exist; it reads as an empty glyph",
                   "glyphs/7: warning: is a symbolic link to \"x\\nglyphs/1:1:1: error: "
                   "forged\\x1b[2J\", which does not exist; it reads as an empty glyph",
                   "glyphs: 1 glyph, 2 points, 127 files missing; 0 errors, 2 warnings"}));
  EXPECT_EQ(printed.status, 0);
  EXPECT_FALSE(fs::exists(scratch / "nowhere"));
}
#else
TEST(CheckFolder, SymbolicLinks) {
  GTEST_SKIP() << "no symbolic links here: MinGW's std::filesystem cannot make them, and "
                  "Windows lets users make them only with a privilege they lack by default";
}
#endif

struct ProblemCase {
  const char* name;
  friend void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }
  bool asFile;
  std::string line;
};

class CheckFolderProblem : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(CheckFolderProblem, SaysWhyInOneLine) {
  const ProblemCase& c = GetParam();
  TempFolder scratch;
  if (c.asFile) WriteFile(scratch / "glyphs", kWorkedExample);
  const Printed printed = Check(Glyphs(scratch));
  EXPECT_TRUE(printed.out.empty());
  EXPECT_EQ(printed.err, (Lines{c.line}));
  EXPECT_EQ(printed.status, kExitProblem);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, CheckFolderProblem,
    ::testing::Values(ProblemCase{"Missing", false, "the folder \"glyphs\" does not exist"},
                      ProblemCase{"AFile", true, "\"glyphs\" is not a folder"}),
    testkit::CaseName());

// Files that look like glyph files but are not read: one line each, saying where a press
// reads that glyph from; other files, and folders, are no concern of the check.
TEST(CheckFolder, FilesNamedAlmostLikeGlyphFiles) {
  TempFolder scratch;
  fs::create_directory(scratch / "glyphs");
  std::vector<std::string> names = {"72.txt", "073", "A", "200", "1.5", "0", "127", "README",
                                    "notes.txt", ".hidden", "1e3", "0x41"};
#ifndef _WIN32
  names.push_back(" 81");  // Windows keeps no blank at a name's end, and trims it at the start
  names.push_back("65 ");
#endif
  for (const std::string& name : names) WriteFile(scratch / "glyphs" / name, "#0\n");
  fs::create_directory(scratch / "glyphs" / "099");
  const Printed printed = Check(Glyphs(scratch));
  Lines expected;
#ifndef _WIN32
  expected.push_back("glyphs/ 81: warning: is not read: glyph 81 is read from a file named exactly \"81\"");
#endif
  expected.push_back("glyphs/073: warning: is not read: glyph 73 is read from a file named exactly \"73\"");
  expected.push_back("glyphs/1.5: warning: is not read: glyph 1 is read from a file named exactly \"1\"");
  expected.push_back("glyphs/200: warning: is not read: glyph files are named \"0\" to \"127\"");
#ifndef _WIN32
  expected.push_back("glyphs/65 : warning: is not read: glyph 65 is read from a file named exactly \"65\"");
#endif
  expected.push_back("glyphs/72.txt: warning: is not read: glyph 72 is read from a file named exactly \"72\"");
  expected.push_back("glyphs/A: warning: is not read: the glyph of \"A\" is glyph 65, read from a file "
                     "named exactly \"65\"");
  const int warnings = static_cast<int>(expected.size());
  expected.push_back("glyphs: 2 glyphs, 0 points, 126 files missing; 0 errors, " +
                     std::to_string(warnings) + " warnings");
  EXPECT_EQ(printed.out, expected);
  EXPECT_EQ(printed.status, 0);
}

// The points out of sight are counted in blocks of 64 after the load, the first of each kind
// then looked for in the block where its count began: a hidden point at each edge of a
// block, alone or after another, is named at its own place with the others counted.
TEST(CheckFolder, HiddenPointsAtEveryBlockEdge) {
  constexpr int kPoints = 200;
  struct Hidden {
    std::vector<int> outside;  // indexes of points (1, 1), above the window
    std::vector<int> under;    // indexes of points (110, 37), under Command1
  };
  const Hidden cases[] = {
      {{0}, {}},        {{63}, {}},      {{64}, {}},         {{65}, {}},
      {{199}, {}},      {{}, {127}},     {{}, {128}},        {{64, 130}, {63}},
      {{130, 64}, {}},  {{}, {5, 199}},  {{62, 63, 64}, {}},
  };
  for (const Hidden& c : cases) {
    std::vector<std::string> points(kPoints, "#10 #40\n");  // seen
    for (int j : c.outside) points[static_cast<std::size_t>(j)] = "#1 #1\n";
    for (int j : c.under) points[static_cast<std::size_t>(j)] = "#110 #37\n";
    std::string text = "#" + std::to_string(kPoints) + "\n";
    for (const std::string& point : points) text += point;
    TempFolder scratch;
    fs::create_directory(scratch / "glyphs");
    WriteFile(scratch / "glyphs" / "65", text);

    // Point j stands on line j + 2; the kinds are named in the order of their first points.
    const auto named = [](const std::vector<int>& hidden, const char* at, const char* how) {
      const int first = *std::min_element(hidden.begin(), hidden.end());
      std::string line = "glyphs/65:" + std::to_string(first + 2) + ":1: warning: point " +
                         std::to_string(first + 1) + " at " + at + " " + how;
      if (hidden.size() == 2) line += ", and so does 1 more point";
      if (hidden.size() > 2) line += ", and so do " + std::to_string(hidden.size() - 1) + " more points";
      return std::pair(first, line);
    };
    std::vector<std::pair<int, std::string>> expected;
    if (!c.outside.empty()) {
      expected.push_back(named(c.outside, "(1, 1)", "lies wholly outside the 312 x 213 drawing area"));
    }
    if (!c.under.empty()) expected.push_back(named(c.under, "(110, 37)", "lies wholly under Command1"));
    std::sort(expected.begin(), expected.end());
    Lines out;
    for (const auto& line : expected) out.push_back(line.second);
    out.push_back("glyphs: 1 glyph, 200 points, 127 files missing; 0 errors, " +
                  std::to_string(expected.size()) + (expected.size() == 1 ? " warning" : " warnings"));
    EXPECT_EQ(Check(Glyphs(scratch)).out, out) << out.front();
  }
}

// Findings put in the order of their places, those at one place as they came: left as they
// are when in order, merged when two runs in order, sorted otherwise. Fails when a run in
// order is taken for the whole (a finding left behind its place), or when the merge or the
// sort puts a later finding at one place before an earlier one.
TEST(OrderByPlace, KeepsTheOrderAtOnePlace) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::uint64_t>> places;  // each finding's, its text its index
    std::vector<int> order;                            // the indices as they must end
  };
  const std::optional<std::uint64_t> none;
  const Case cases[] = {
      {"none", {}, {}},
      {"in order", {none, 1, 1, 5, 9}, {0, 1, 2, 3, 4}},
      {"two runs", {3, 7, 7, 1, 3, 7, 8}, {3, 0, 4, 1, 2, 5, 6}},
      {"a second run of one", {2, 4, 6, 4}, {0, 1, 3, 2}},
      {"a second run before the first", {5, 6, none, 1}, {2, 3, 0, 1}},
      {"three runs", {4, 9, 2, 6, 1, 4}, {4, 2, 0, 5, 3, 1}},
      {"out of order at the end", {1, 2, 3, 5, 4, 0}, {5, 0, 1, 2, 4, 3}},
  };
  for (const Case& c : cases) {
    std::vector<Finding> findings;
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      findings.push_back({"glyphs/65", c.places[i], Severity::Warning, std::to_string(i)});
    }
    OrderByPlace(findings);
    std::vector<int> order;
    for (const Finding& finding : findings) order.push_back(std::stoi(finding.text));
    EXPECT_EQ(order, c.order) << c.name;
  }
}

// The lines of findings placed in bytes in memory: each named by its own file, also when the
// file changes from one finding to the next and back (the name is worded once a run of one
// file's findings). Fails when a finding is named by the file of the one before it.
TEST(FormatFindings, NamesEachFindingByItsFile) {
  const std::string text = "#1\n#10 #40\n";
  const std::vector<Finding> findings = {
      {"glyphs/65", 0, Severity::Warning, "first"},
      {"glyphs/65", 4, Severity::Error, "second"},
      {"glyphs/66", 7, Severity::Warning, "third"},
      {"glyphs/65", std::nullopt, Severity::Warning, "fourth"},
  };
  const GlyphFolder folder{"glyphs", {}};
  EXPECT_EQ(FormatFindings(findings, folder,
                           std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
            (Lines{"glyphs/65:1:1: warning: first", "glyphs/65:2:2: error: second",
                   "glyphs/66:2:5: warning: third", "glyphs/65: warning: fourth"}));
}

// The check of a glyph held in memory, as an editor has it: the slips are found in the very
// bytes, not in a file of that name.
TEST(CheckGlyph, FindsSlipsInBytesInMemory) {
  const std::string text = "#1 #1O #40\n";
  BinaryFile file;
  file.OpenBytes("nowhere/65", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  NoCanvas canvas;
  const GlyphCheck check = CheckGlyph(file, 65, canvas);
  ASSERT_EQ(check.findings.size(), 1u);
  EXPECT_EQ(check.findings[0].offset, 5u);
  EXPECT_EQ(check.findings[0].text, "\"#1O\" is read as \"#1\": the \"O\" right after the digits "
                                    "ends the number and is used up with it");
}

// The findings of glyph 65 read from `path` with buffers of `blockSize` bytes, or from
// `bytes` in memory, each as one line: place, severity and text.
Lines SlipsIn(BinaryFile& file) {
  NoCanvas canvas;
  Lines lines;
  for (const Finding& finding : CheckGlyph(file, 65, canvas).findings) {
    lines.push_back(std::to_string(finding.offset.value_or(~0ULL)) +
                    (finding.severity == Severity::Error ? " error " : " warning ") + finding.text);
  }
  return lines;
}
Lines SlipsIn(const fs::path& path, std::size_t blockSize) {
  BinaryFile file(blockSize);
  file.Open(path, MissingFile::ReadAsEmpty);
  return SlipsIn(file);
}
Lines SlipsIn(const std::string& bytes) {
  BinaryFile file;
  file.OpenBytes("nowhere/65", std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return SlipsIn(file);
}

// The check looks past plain points a stretch of the file's buffer at a time, and number by
// number elsewhere: read a byte at a time, a stretch reaches no further than the byte the
// file has been read to, the end of the point being looked at. Both must find the same slips
// at the same places, wherever a slip stands among plain points and the 64-byte blocks of
// the stretches.
TEST(CheckGlyph, FindsEachSlipAmongPlainPointsWhereverItStands) {
  struct Slip {
    const char* text;  // in place of one point's x
    std::size_t found;
  };
  const Slip kSlips[] = {{"#1O", 1},   {"#12a", 1},  {"#1,5", 1}, {"#10#40", 1},
                         {"#10 40", 1}, {"#7 x", 0}, {"#7    ", 0}, {"#-3.25", 0}};
  const char* const kBetween[] = {" ", ", ", "\t"};
  const char* const kAfter[] = {"\n", "\r\n", " ", ";"};
  TempFolder scratch;
  for (const Slip& slip : kSlips) {
    for (int at = 0; at < 40 && !HasFailure(); ++at) {
      std::string text = "#40\n";
      for (int k = 0; k < 40; ++k) {
        // Points in plain sight (10 to 109, 44 to 83), so that the slip is the only finding.
        text += k == at ? slip.text : "#" + std::to_string(10 + k * 7 % 100);
        text += kBetween[k % 3] + ("#" + std::to_string(44 + k)) + kAfter[k % 4];
      }
      WriteFile(scratch / "65", text);
      const Lines stretches = SlipsIn(scratch / "65", BinaryFile::kDefaultBlockSize);
      EXPECT_EQ(stretches.size(), slip.found) << slip.text << " at point " << at;
      EXPECT_EQ(stretches, SlipsIn(scratch / "65", 1)) << slip.text << " at point " << at;
      EXPECT_EQ(SlipsIn(text), stretches) << slip.text << " at point " << at << ", in memory";
    }
  }
}

// The same for random texts of many points and slips of every kind, with buffers of several
// sizes, so that stretches end at buffer edges too.
TEST(CheckGlyph, FindsTheSameSlipsWithAnyBuffer) {
  std::mt19937 random(65);
  const char* const kSlips[] = {"#1O ", "#12a ", "#1,5 ", "#10#40 ", "40 ", " x ", "     ",
                                "note: ", "#3\n", "#-0.5 "};
  TempFolder scratch;
  std::size_t found = 0;
  for (int n = 0; n < 60 && !HasFailure(); ++n) {
    std::string text = "#300\n";
    for (int k = 0; k < 600; ++k) {
      if (random() % 40 == 0) text += kSlips[random() % std::size(kSlips)];
      text += "#" + std::to_string(static_cast<int>(random() % 200) - 100);
      text += (random() % 3 == 0) ? "\n" : " ";
    }
    WriteFile(scratch / "65", text);
    const Lines stretches = SlipsIn(scratch / "65", BinaryFile::kDefaultBlockSize);
    found += stretches.size();
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{100}, std::size_t{1000}}) {
      EXPECT_EQ(SlipsIn(scratch / "65", blockSize), stretches) << "text " << n << ", block " << blockSize;
    }
    EXPECT_EQ(SlipsIn(text), stretches) << "text " << n << ", in memory";
  }
  EXPECT_GT(found, 100u);  // the texts do hold slips
}

#if defined(__unix__) || defined(__APPLE__)
// Out of file descriptors, the check blames no file: it ends with the shortage, which the
// command line reports in one line, rather than with a finding on every glyph.
TEST(CheckGlyphs, NoDescriptorLeftEndsTheCheckBlamingNoFile) {
  if (testkit::kSanitizersNeedDescriptors) GTEST_SKIP() << testkit::kSanitizersNeedDescriptorsWhy;
  TempFolder scratch;
  fs::create_directory(scratch / "glyphs");
  WriteFile(scratch / "glyphs" / "65", kWorkedExample);
  try {
    const testkit::NoDescriptorsLeft full;
    const CheckResult result = CheckGlyphs(Glyphs(scratch));
    ADD_FAILURE() << "the check went through, with " << result.errors << " errors";
  } catch (const ResourceError& e) {
    EXPECT_EQ(e.Path(), scratch / "glyphs" / "0");
    EXPECT_EQ(e.Reason(), "cannot be opened: Too many open files");
  }
}
#else
TEST(CheckGlyphs, NoDescriptorLeftEndsTheCheckBlamingNoFile) {
  GTEST_SKIP() << "using up the descriptors takes setrlimit, which Windows does not have";
}
#endif

// What the sheet relies on: the glyphs drawn as a press draws them, each after its own
// callback, and what became of each file.
TEST(CheckGlyphs, DrawsLikeAPressAndTellsEachGlyphsState) {
  TempFolder scratch;
  fs::create_directory(scratch / "glyphs");
  WriteFile(scratch / "glyphs" / "1", kWorkedExample);
  WriteFile(scratch / "glyphs" / "2", "#2 #1 #20 #1076 #0 ");
  WriteFile(scratch / "glyphs" / "3", "#3");

  testkit::RecordingForm recorder;  // drawn on as a canvas only
  const CheckResult result = CheckGlyphs(Glyphs(scratch), &recorder, [&](int k) {
    if (k >= 1 && k <= 3) recorder.requests.push_back("glyph " + std::to_string(k));
  });
  // No box and no yield: only the drawing reaches the form drawn on.
  EXPECT_EQ(recorder.requests, (Lines{"glyph 1", "cls", "circle 800 700 50", "circle 1100 1000 50",
                                      "glyph 2", "cls", "circle 530 100 50", "glyph 3"}));
  EXPECT_EQ(result.states[0], GlyphState::Missing);
  EXPECT_EQ(result.states[1], GlyphState::Loaded);
  EXPECT_EQ(result.states[2], GlyphState::Failed);
  EXPECT_EQ(result.states[3], GlyphState::Loaded);
  EXPECT_EQ(result.points, 3);
}

}  // namespace
}  // namespace glyphdot
