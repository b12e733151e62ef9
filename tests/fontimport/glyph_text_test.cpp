// The text of an imported glyph file: the header line the loader skips whatever the font's
// name holds, and points the loader reads back as written, negative ones included.
#include "fontimport/glyph_text.h"
#include "glyphedit/glyph_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_support.h"
#include "support/case_name.h"

namespace glyphdot::fontimport {
namespace {

struct HeaderCase {
  const char* name;
  friend void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }
  std::string font;
  int code;
  std::string line;
};

class HeaderLines : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderLines, NameFontCharacterAndSizeWithoutAHash) {
  const HeaderCase& c = GetParam();
  const std::string line = HeaderLine(c.font, c.code, "12 px");
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(line.find('#'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderLines,
    ::testing::Values(
        HeaderCase{"letter", "DejaVu Sans", 'A', "DejaVu Sans, character 65 'A', 12 px"},
        HeaderCase{"space", "F", ' ', "F, character 32 (space), 12 px"},
        HeaderCase{"the_hash_itself", "F", '#', "F, character 35, 12 px"},
        HeaderCase{"control_character", "F", 7, "F, character 7, 12 px"},
        HeaderCase{"delete", "F", 127, "F, character 127, 12 px"},
        HeaderCase{"hash_in_the_name", "No#1 Font", 'x', "No 1 Font, character 120 'x', 12 px"},
        HeaderCase{"line_break_in_the_name", "Two\nLines\r", 'x',
                   "Two Lines , character 120 'x', 12 px"},
        HeaderCase{"utf8_name_kept", "Caf\xc3\xa9", 'x', "Caf\xc3\xa9, character 120 'x', 12 px"}),
    testkit::CaseName());

// An imported file is laid out as every file the program writes (GlyphFileText): lines
// ended by CR LF, the header line first.
TEST(GlyphText, TheLoaderReadsThePointsBackAsWritten) {
  const std::vector<UnitPoint> points = {{-15, 19}, {93, 121}, {0, 50}, {-1, 20}};
  const std::string text = testkit::ImportedText("Font, character 65 'A', 12 px", points);
  EXPECT_EQ(text, "Font, character 65 'A', 12 px\r\n#4\r\n#-15 #19\r\n#93 #121\r\n#0 #50\r\n#-1 #20\r\n");
  const testkit::TempFolder folder;
  testkit::WriteFile(folder / "65", text);
  const testkit::DrawnFolder drawn = testkit::Draw(folder.Path());
  EXPECT_TRUE(drawn.check.findings.empty());
  EXPECT_EQ(testkit::PointsOf(drawn.circles[65]), points);
}

TEST(GlyphText, AHeaderWithAHashStillLoads) {
  // A "#" in the font's name becomes filler: the count stays the first number.
  const std::string text = testkit::ImportedText(HeaderLine("Font #2", 'x', "12 px"), {{10, 40}});
  EXPECT_EQ(text, "Font  2, character 120 'x', 12 px\r\n#1\r\n#10 #40\r\n");
}

TEST(GlyphFileText, ALiftStandsOnItsOwnLine) {
  const std::vector<GlyphPoint> points = {{1, 2}, {3, 4}, {5, 6}};
  const std::vector<std::size_t> lifts = {2};
  const std::string text = GlyphFileText(points, "Font [glyphdot strokes]", lifts);
  EXPECT_EQ(text, "Font [glyphdot strokes]\r\n#3\r\n#1 #2\r\n#3 #4\r\npen up\r\n#5 #6\r\n");
}

}  // namespace
}  // namespace glyphdot::fontimport
