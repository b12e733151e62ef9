// The Hershey .jhf reader: the glyphs it reads from small texts, and for each way a text can
// break the form, the error, its place and that nothing is read past it.
#include "fontimport/hershey_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "testkit/temp_folder.h"

namespace glyphdot::fontimport {
namespace {

using Stroke = std::vector<HersheyVertex>;

// The roman simplex "A" as the files have it: two slanted strokes and the bar.
constexpr char kA[] = "  501  9I[RFJ[ RRFZ[ RMTWT";
// A coordinate is its character's distance from 'R', and y grows downward: "RF" is (0, -12), the
// apex, and "J[" is (-8, 9), the left foot. The " R" pairs lift the pen and leave no vertex here.
const std::vector<Stroke> kAStrokes = {{{0, -12}, {-8, 9}}, {{0, -12}, {8, 9}}, {{-5, 2}, {5, 2}}};

// The name given here is what FileError::Path() must return in the fault cases. The default of 96
// matches the codes 32 to 127 that an import fills.
std::vector<HersheyGlyph> Parse(const std::string& text, std::size_t maxGlyphs = 96) {
  return ParseHershey(text, "font.jhf", maxGlyphs);
}

TEST(HersheyReader, ReadsNumberBoundsAndStrokesSplitAtEachPenUp) {
  const auto glyphs = Parse(std::string(kA) + "\n");
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].number, 501);
  EXPECT_EQ(glyphs[0].left, -9);
  EXPECT_EQ(glyphs[0].right, 9);
  EXPECT_EQ(glyphs[0].strokes, kAStrokes);
  // The offset is where the glyph's own line starts in the text, so it is 0 for the first.
  EXPECT_EQ(glyphs[0].offset, 0u);
}

struct GoodCase {
  const char* name;
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }
  std::string text;
};

class HersheyLayouts : public ::testing::TestWithParam<GoodCase> {};

// The same "A" however its line is laid out: each reads as the plain one.
TEST_P(HersheyLayouts, ReadAsThePlainLine) {
  const auto glyphs = Parse(GetParam().text);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].number, 501);
  EXPECT_EQ(glyphs[0].strokes, kAStrokes);
}

// The count of 9 covers the bounds and the pen-ups too, and line ends inside a glyph do not count
// towards it. A wrapped line may start with " R", as both wrapped cases do: that blank is half of
// a pen-up, so skipping blanks after a line break would shift all later pairs by one character.
// Blanks are filler only after the ninth pair.
INSTANTIATE_TEST_SUITE_P(Texts, HersheyLayouts,
                         ::testing::Values(GoodCase{"no_line_feed_at_the_end", kA},
                                           GoodCase{"windows_line_ends", std::string(kA) + "\r\n"},
                                           GoodCase{"wrapped_over_two_lines",
                                                    "  501  9I[RFJ[ RRFZ[\n RMTWT\n"},
                                           GoodCase{"wrapped_with_windows_line_ends",
                                                    "  501  9I[RFJ[\r\n RRFZ[ RMTWT\r\n"},
                                           GoodCase{"blank_lines_before_and_after",
                                                    "\n   \n" + std::string(kA) + "\n\n \t\n"},
                                           GoodCase{"trailing_blanks", std::string(kA) + "   \n"}),
                         testkit::CaseName());

TEST(HersheyReader, PenUpsAtTheEdgesAndInARowMakeNoEmptyStroke) {
  // Bounds, pen up, (0, 0), pen up, pen up, (1, 1), (2, 2), pen up.
  const auto glyphs = Parse("    7  8I[ RRR R RSSTT R\n");
  ASSERT_EQ(glyphs.size(), 1u);
  // A stroke of a single vertex is kept, since it stands for a dot; only strokes with no vertex
  // are dropped.
  EXPECT_EQ(glyphs[0].strokes, (std::vector<Stroke>{{{0, 0}}, {{1, 1}, {2, 2}}}));
}

// A count of 1 is the smallest that is valid, as the bounds are the first pair. The number fills
// all five columns, with no blank before it.
TEST(HersheyReader, ABlankGlyphHasBoundsAndNoStroke) {
  const auto glyphs = Parse("12345  1JZ\n");
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].number, 12345);
  EXPECT_EQ(glyphs[0].left, -8);
  EXPECT_EQ(glyphs[0].right, 8);
  EXPECT_TRUE(glyphs[0].strokes.empty());
}

TEST(HersheyReader, StopsAfterTheGlyphsItNeedsAndReadsNothingPast) {
  const std::string text = "    1  1JZ\n    2  2JZRR\n    3 junk that would fail\n";
  const auto glyphs = Parse(text, 2);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[1].number, 2);
  // The first line is 5 + 3 + 2 characters and a line feed, so the second glyph starts at byte 11.
  EXPECT_EQ(glyphs[1].offset, 11u);
  // Asking for one more glyph reaches the junk, which shows that the read above passed because of
  // its limit and not because the third line is acceptable.
  EXPECT_THROW(Parse(text, 3), FileError);
}

TEST(HersheyReader, TheWholeRangeOfCoordinateCharacters) {
  // ' ' is -50 (but " R" lifts the pen), '~' is 44.
  const auto glyphs = Parse("    1  3JZ ~~ \n");
  ASSERT_EQ(glyphs.size(), 1u);
  // A pair lifts the pen only when it is exactly " R", so " ~" is a vertex. The blank that ends "~
  // " is a coordinate as well: trailing blanks may be dropped only once the counted pairs are
  // read.
  EXPECT_EQ(glyphs[0].strokes, (std::vector<Stroke>{{{-50, 44}, {44, -50}}}));
}

struct BadCase {
  const char* name;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
  std::string text;
  // The byte the error points at: the offending character itself where there is one, the start of
  // the field when that is cut short, blank or zero, and the start of the glyph when the file ends
  // among its vertices.
  std::uint64_t offset;
  std::string reason;
};

class HersheyFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(HersheyFaults, StopTheReadWithTheirPlaceAndReason) {
  const BadCase& c = GetParam();
  try {
    Parse(c.text);
    // Reached only if nothing was thrown. An exception of another type is not caught below, so it
    // fails the test as well.
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), "font.jhf");
    EXPECT_EQ(error.Offset(), c.offset);
    EXPECT_EQ(error.Reason(), c.reason);
  }
}

// Vertices are counted as pairs with the bounds first, so "I[RFJ[" is 3 of 9, and a tab right
// after the bounds is in vertex 2. Half a pair does not count: "I[R" is 1 of 2. Offsets run over
// the whole text: the "A" is 26 characters and a line feed, so glyph 2 starts at 27, and the 'x'
// in its eighth column is at 27 + 7 = 34.
INSTANTIATE_TEST_SUITE_P(
    Texts, HersheyFaults,
    ::testing::Values(
        BadCase{"empty", "", 0, "holds no glyph: a Hershey font has one glyph a line"},
        BadCase{"blank_lines_only", "\n  \r\n\t\n", 0,
                "holds no glyph: a Hershey font has one glyph a line"},
        BadCase{"letter_in_the_number", "  5x1  9I[RFJ[", 3,
                "glyph 1: 'x' in its glyph number, which is 5 columns of digits"},
        BadCase{"blank_inside_the_number", " 5 01  9I[", 2,
                "glyph 1: ' ' in its glyph number, which is 5 columns of digits"},
        BadCase{"line_ends_in_the_number", "  50\n", 0,
                "glyph 1: the line ends inside its glyph number"},
        BadCase{"line_ends_in_the_count", "  501  \n", 5,
                "glyph 1: the line ends inside its vertex count"},
        BadCase{"blank_count", "  501   I[", 5, "glyph 1: its vertex count is blank"},
        BadCase{"minus_in_the_count", "  501 -9I[", 6,
                "glyph 1: '-' in its vertex count, which is 3 columns of digits"},
        BadCase{"count_zero", "  501  0\n", 5,
                "glyph 1: the vertex count 0 leaves out the left and right bounds, its first pair"},
        BadCase{"file_ends_in_the_vertices", "  501  9I[RFJ[", 0,
                "glyph 1: the file ends after 3 of its 9 vertices"},
        BadCase{"file_ends_in_a_pair", std::string(kA) + "\n  502  2I[R", 27,
                "glyph 2: the file ends after 1 of its 2 vertices"},
        BadCase{
            "tab_in_a_vertex", "  501  2I[R\tR", 11,
            "glyph 1: byte 0x09 in vertex 2, where a coordinate character (' ' to '~') belongs"},
        BadCase{
            "high_byte_in_a_vertex", "  501  2I[\xff", 10,
            "glyph 1: byte 0xff in vertex 2, where a coordinate character (' ' to '~') belongs"},
        BadCase{"more_on_the_line_than_counted", "  501  2I[RRX\n", 12,
                "glyph 1: 'X' after its 2 vertices; the vertex count does not match the line"},
        BadCase{"fault_in_the_second_glyph_names_it", std::string(kA) + "\n  502 1x", 34,
                "glyph 2: 'x' in its vertex count, which is 3 columns of digits"}),
    testkit::CaseName());

// Every font Debian ships reads whole, and every seed of the reader's fuzz target reads or
// fails with a FileError, nothing else.
TEST(HersheyReader, ReadsEveryDebianFontAndEveryFuzzSeed) {
  namespace fs = std::filesystem;
  const fs::path debian = "/usr/share/hershey-fonts";
  ASSERT_TRUE(fs::is_directory(debian)) << "scripts/install-deps.sh installs hershey-fonts-data";
  int fonts = 0;
  for (const auto& entry : fs::directory_iterator(debian)) {
    if (entry.path().extension() != ".jhf") continue;
    ++fonts;
    // The limit is far above 96 so that glyphs beyond those an import uses are parsed too.
    EXPECT_GE(ReadHersheyFile(entry.path(), 1000).size(), 96u) << entry.path();
  }
  // Without a least number, a folder holding no .jhf file would pass with nothing read.
  EXPECT_GE(fonts, 30);
  int seeds = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(GLYPHDOT_SOURCE_DIR) / "testkit/inputs/hershey")) {
    ++seeds;
    // A seed may be well formed or broken, so both outcomes pass; any other exception leaves the
    // loop and fails the test.
    try {
      ReadHersheyFile(entry.path(), 96);
    } catch (const FileError&) {
    }
  }
  EXPECT_GT(seeds, 0);
}

TEST(HersheyReader, AFileIsReadWholeAndItsOwnProblemsNamed) {
  const testkit::TempFolder folder;
  testkit::WriteFile(folder / "a.jhf", std::string(kA) + "\n");
  EXPECT_EQ(ReadHersheyFile(folder / "a.jhf", 96).size(), 1u);

  // Gives the reason as text, with "no error" for a file that reads, so that one comparison serves
  // both outcomes.
  const auto reason = [&](const std::filesystem::path& path) {
    try {
      ReadHersheyFile(path, 96);
    } catch (const FileError& error) {
      return error.Reason();
    }
    return std::string("no error");
  };
  EXPECT_EQ(reason(folder / "missing.jhf"), "does not exist");
  EXPECT_EQ(reason(folder.Path()), "is a folder, not a Hershey font");
  testkit::WriteFile(folder / "empty.jhf", "");
  // The parser's own message for an empty text is "holds no glyph", so this wording shows that the
  // file's size is looked at before its content is parsed.
  EXPECT_EQ(reason(folder / "empty.jhf"), "is empty, not a Hershey font");
  // One byte over the limit. Line feeds alone would also fail as a font without glyphs, so the
  // reason matters here, not just the failure.
  testkit::WriteFile(folder / "huge.jhf", std::string(kMaxHersheyBytes + 1, '\n'));
  EXPECT_EQ(reason(folder / "huge.jhf"), "is larger than 1 MiB, too large for a Hershey font");
  // Exactly at the limit, which is still allowed: sizeof kA counts the terminating zero, 27 for 26
  // characters, and the + 1 makes up for it.
  testkit::WriteFile(folder / "largest.jhf",
                     std::string(kA) + std::string(kMaxHersheyBytes - sizeof kA + 1, '\n'));
  EXPECT_EQ(reason(folder / "largest.jhf"), "no error");
}

}  // namespace
}  // namespace glyphdot::fontimport
