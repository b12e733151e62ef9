// Bitmap fonts through FreeType, from small BDF fonts written here whose pixels are known:
// each set pixel one point, the pitch, the baseline, the character codes, the placing and
// the file text, and the fonts that cannot be imported.
#include "fontimport/freetype_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fontimport/font_import.h"
#include "import_support.h"
#include "platform/runtime/file_error.h"
#include "support/case_name.h"

namespace glyphdot::fontimport {
namespace {

struct BdfGlyph {
  int code;
  int xOffset;                    // of the bitmap's left column from the origin
  int yOffset;                    // of its bottom row from the baseline (-1: one row below it)
  std::vector<std::string> rows;  // top to bottom, '#' a set pixel
};

struct BdfFont {
  int pixelSize = 6;
  std::string registry = "ISO10646";
  std::vector<BdfGlyph> glyphs;
  int bitsPerPixel = 1;        // 2: the rows' pixels are '0' to '3'
  std::string encoding = "1";  // of the character set: ISO8859 "2" is Latin-2
};

// A row's pixels as BDF's hexadecimal, `bits` a pixel: '#' is full, '.' none, a digit itself.
std::string Hex(const std::string& row, int bits) {
  const std::size_t perByte = static_cast<std::size_t>(8 / bits);
  std::string hex;
  for (std::size_t at = 0; at < row.size(); at += perByte) {
    unsigned byte = 0;
    for (std::size_t i = 0; i < perByte && at + i < row.size(); ++i) {
      const char c = row[at + i];
      const unsigned value = c == '#'   ? (1u << bits) - 1
                             : c == '.' ? 0
                                        : static_cast<unsigned>(c - '0');
      byte |= value << (8 - bits * static_cast<int>(i + 1));
    }
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    hex += text;
  }
  return hex.empty() ? "00" : hex;
}

std::string BdfText(const BdfFont& font) {
  const std::string size = std::to_string(font.pixelSize);
  std::string text = "STARTFONT 2.1\nFONT -test-Dots-Medium-R-Normal--" + size + "-" + size +
                     "0-75-75-C-40-" + font.registry + "-" + font.encoding + "\nSIZE " + size +
                     " 75 75 " + std::to_string(font.bitsPerPixel) + "\n" + "FONTBOUNDINGBOX 4 " +
                     size + " 0 -1\nSTARTPROPERTIES 5\nFAMILY_NAME \"Dots\"\n" + "FONT_ASCENT " +
                     std::to_string(font.pixelSize - 1) + "\nFONT_DESCENT 1\n" +
                     "CHARSET_REGISTRY \"" + font.registry + "\"\nCHARSET_ENCODING \"" +
                     font.encoding + "\"\nENDPROPERTIES\n" + "CHARS " +
                     std::to_string(font.glyphs.size()) + "\n";
  for (const BdfGlyph& g : font.glyphs) {
    const std::size_t width = g.rows.empty() ? 0 : g.rows.front().size();
    text += "STARTCHAR c" + std::to_string(g.code) + "\nENCODING " + std::to_string(g.code) +
            "\nSWIDTH 666 0\nDWIDTH 4 0\nBBX " + std::to_string(width) + " " +
            std::to_string(g.rows.size()) + " " + std::to_string(g.xOffset) + " " +
            std::to_string(g.yOffset) + "\nBITMAP\n";
    for (const std::string& row : g.rows) text += Hex(row, font.bitsPerPixel) + "\n";
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

// "A" standing on the baseline, "g" one row below it, "." on it one column in, a blank " ".
const BdfGlyph kA{'A', 0, 0, {".#.", "#.#", "###", "#.#", "#.#"}};
const BdfGlyph kG{'g', 0, -1, {"###", "#.#", "###", "..#"}};
const BdfGlyph kDot{'.', 1, 0, {"#"}};
const BdfGlyph kSpace{' ', 0, 0, {}};
const BdfFont kSmall{6, "ISO10646", {kSpace, kDot, kA, kG}};

class BdfFile {
public:
  explicit BdfFile(const BdfFont& font) { testkit::WriteFile(Path(), BdfText(font)); }
  std::filesystem::path Path() const { return folder_ / "dots.bdf"; }
  const testkit::TempFolder& Folder() const { return folder_; }

private:
  testkit::TempFolder folder_;
};

const SourceGlyph* Find(const SourceFont& font, int code) {
  for (const SourceGlyph& g : font.glyphs) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

// The pixels of a glyph, (column, row) with the baseline between rows -1 and 0, times `pitch`.
std::vector<UnitPoint> Times(int pitch, std::vector<UnitPoint> pixels) {
  for (UnitPoint& p : pixels) p = {p.x * pitch, p.y * pitch};
  return pixels;
}

TEST(BitmapFont, EachSetPixelIsOnePointRowByRowOnOneBaseline) {
  const BdfFile file(kSmall);
  const SourceFont font = LoadFreeTypeFont(file.Path(), {});
  EXPECT_EQ(font.name, "Dots");  // a "Regular" style goes unnamed
  // Six rows from the top of "A" to the foot of "g": 8 units a pixel fill half the height.
  EXPECT_EQ(font.sizeText, "6 px bitmap, 8 units a pixel");
  ASSERT_EQ(font.glyphs.size(), 4u);
  EXPECT_EQ(font.glyphs[0].code, ' ');
  EXPECT_TRUE(font.glyphs[0].points.empty());
  EXPECT_EQ(Find(font, '.')->points, Times(8, {{1, -1}}));
  EXPECT_EQ(Find(font, 'A')->points, Times(8, {{1, -5},
                                               {0, -4},
                                               {2, -4},
                                               {0, -3},
                                               {1, -3},
                                               {2, -3},
                                               {0, -2},
                                               {2, -2},
                                               {0, -1},
                                               {2, -1}}));
  EXPECT_EQ(
      Find(font, 'g')->points,
      Times(8, {{0, -3}, {1, -3}, {2, -3}, {0, -2}, {2, -2}, {0, -1}, {1, -1}, {2, -1}, {2, 0}}));
}

struct PitchCase {
  const char* name;
  friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }
  int rows;
  int pitch;
};

class Pitches : public ::testing::TestWithParam<PitchCase> {};

// Whole units, never below 4 (the circles would touch), more for a font that would
// otherwise fill less than half the height (51 units).
TEST_P(Pitches, AreWholeUnitsAndNeverCloserThanFour) {
  EXPECT_EQ(BitmapPitch(GetParam().rows), GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(Heights, Pitches,
                         ::testing::Values(PitchCase{"one_row", 1, 51},
                                           PitchCase{"five_by_seven", 8, 6},
                                           PitchCase{"ten_rows", 10, 5},
                                           PitchCase{"twelve_rows", 12, 4},
                                           PitchCase{"six_by_thirteen", 13, 4},
                                           PitchCase{"large", 40, 4}, PitchCase{"none", 0, 4}),
                         testkit::CaseName());

TEST(BitmapFont, TheFileTextAndTheLoadersDrawingPlaceThePixelsExactly) {
  const BdfFile file(kSmall);
  const ImportPlan plan = PlanImport(file.Path(), {});
  EXPECT_TRUE(plan.warnings.empty());
  ASSERT_EQ(plan.files.size(), 4u);
  // The font's box, x 0 to 16 and y -40 to 0, centred left of Command1 (x -15 to 93, y 19
  // to 121): shifted by (31, 90).
  // The notes: each glyph's advance, the font's origin where the shift put it, its ascent and
  // descent, all in units, and its pitch.
  const std::string notes = " [glyphdot width 32 origin 31 90 ascent 40 descent 8 pitch 8]";
  EXPECT_EQ(plan.files[0].text, "Dots, character 32 (space), 6 px bitmap, 8 units a pixel" + notes + "\r\n#0\r\n");
  EXPECT_EQ(plan.files[1].text,
            "Dots, character 46 '.', 6 px bitmap, 8 units a pixel" + notes + "\r\n#1\r\n#39 #82\r\n");
  testkit::WritePlan(plan, file.Folder() / "out");
  const testkit::DrawnFolder drawn = testkit::Draw(file.Folder() / "out");
  EXPECT_TRUE(drawn.check.findings.empty());
  EXPECT_EQ(drawn.check.glyphs, 4);
  EXPECT_TRUE(drawn.circles[' '].empty());
  EXPECT_EQ(testkit::PointsOf(drawn.circles['.']), (std::vector<UnitPoint>{{39, 82}}));
  std::vector<UnitPoint> a = Times(
      8,
      {{1, -5}, {0, -4}, {2, -4}, {0, -3}, {1, -3}, {2, -3}, {0, -2}, {2, -2}, {0, -1}, {2, -1}});
  for (UnitPoint& p : a) p = {p.x + 31, p.y + 90};
  EXPECT_EQ(testkit::PointsOf(drawn.circles['A']), a);
  // "g"'s foot one row below the line the other glyphs stand on.
  EXPECT_EQ(testkit::PointsOf(drawn.circles['g']).back(), (UnitPoint{16 + 31, 0 + 90}));
  for (const auto& glyph : drawn.circles) {
    for (const auto& circle : glyph) EXPECT_TRUE(testkit::WhollyVisibleAndClear(circle));
  }
}

TEST(BitmapFont, TakesTheCodesZeroTo127AndNoOthers) {
  BdfFont font = kSmall;
  font.glyphs.push_back({1, 0, 0, {"#"}});
  font.glyphs.push_back({127, 0, 0, {"##"}});
  font.glyphs.push_back({128, 0, 0, {"#"}});
  font.glyphs.push_back({233, 0, 0, {"#"}});
  const BdfFile file(font);
  const SourceFont source = LoadFreeTypeFont(file.Path(), {});
  std::vector<int> codes;
  for (const SourceGlyph& g : source.glyphs) codes.push_back(g.code);
  EXPECT_EQ(codes, (std::vector<int>{1, ' ', '.', 'A', 'g', 127}));
}

TEST(BitmapFont, AGreyBitmapFontsPixelsAreSetFromHalfTheirFullValue) {
  // Two bits a pixel, 0 to 3: 2 and 3 are set, 0 and 1 are not.
  BdfFont font{6, "ISO10646", {{'x', 0, 0, {"3210", "0123"}}}, 2};
  const BdfFile file(font);
  const SourceFont source = LoadFreeTypeFont(file.Path(), {});
  ASSERT_EQ(source.glyphs.size(), 1u);
  const int pitch = BitmapPitch(2);
  EXPECT_EQ(source.glyphs[0].points, Times(pitch, {{0, -2}, {1, -2}, {2, -1}, {3, -1}}));
}

struct CharsetCase {
  const char* name;
  friend void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.name; }
  std::string registry;
  std::string encoding;
  bool imported;  // else refused for its map
};

class CharacterSets : public ::testing::TestWithParam<CharsetCase> {};

// Unicode and Latin-1, and the sets whose codes 0 to 127 are the same: every part of ISO
// 8859 and KOI8. A set that puts other characters there (JIS X 0201 has a yen sign for
// the backslash) is refused.
TEST_P(CharacterSets, AreTakenWhereTheirCodesZeroTo127AreAscii) {
  BdfFont font = kSmall;
  font.registry = GetParam().registry;
  font.encoding = GetParam().encoding;
  const BdfFile file(font);
  if (!GetParam().imported) {
    try {
      LoadFreeTypeFont(file.Path(), {});
      FAIL() << "no error";
    } catch (const FileError& error) {
      EXPECT_EQ(
          error.Reason(),
          "has no character map whose codes 0 to 127 are ASCII (Unicode, Latin-1, ISO 8859, KOI8)");
    }
    return;
  }
  const SourceFont source = LoadFreeTypeFont(file.Path(), {});
  ASSERT_NE(Find(source, 'A'), nullptr);
  EXPECT_EQ(Find(source, 'A')->points.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, CharacterSets,
                         ::testing::Values(CharsetCase{"unicode", "ISO10646", "1", true},
                                           CharsetCase{"latin_1", "ISO8859", "1", true},
                                           CharsetCase{"latin_2", "ISO8859", "2", true},
                                           CharsetCase{"koi8_r", "KOI8", "R", true},
                                           CharsetCase{"jis_roman", "JISX0201.1976", "0", false}),
                         testkit::CaseName());

TEST(BitmapFont, SizeChoosesAStrikeOfThatHeight) {
  const BdfFile file(kSmall);
  EXPECT_EQ(LoadFreeTypeFont(file.Path(), {6, {}}).sizeText, "6 px bitmap, 8 units a pixel");
  try {
    LoadFreeTypeFont(file.Path(), {7, {}});
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Reason(),
              "is a bitmap font with bitmaps 6 pixels high, none of them 7 (--size)");
  }
}

struct RefusedCase {
  const char* name;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
  BdfFont font;
  ImportOptions options;
  std::string reason;
};

class RefusedFonts : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFonts, AreRefusedWithTheirReason) {
  const BdfFile file(GetParam().font);
  try {
    PlanImport(file.Path(), GetParam().options);
    FAIL() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Path(), file.Path());
    EXPECT_EQ(error.Reason(), GetParam().reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, RefusedFonts,
    ::testing::Values(
        RefusedCase{"only_codes_above_127",
                    {6, "ISO10646", {{200, 0, 0, {"#"}}}},
                    {},
                    "has none of the characters 0 to 127"},
        RefusedCase{"only_blank_glyphs",
                    {6, "ISO10646", {kSpace, {'-', 0, 0, {"..."}}}},
                    {},
                    "has no visible character among the characters 0 to 127"},
        RefusedCase{"spacing_for_a_bitmap_font",
                    kSmall,
                    {{}, 4},
                    "--spacing is for Hershey stroke fonts (.jhf) only, and this is not one"}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot::fontimport
