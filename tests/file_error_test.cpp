// How a file error names its place: the file as messages show it, and the line and column
// of the offending number, worked out from the file.
#include "platform/runtime/file_error.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>

#include "platform/runtime/path_text.h"
#include "platform/runtime/text_position.h"
#include "testkit/temp_folder.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {
namespace {

using testkit::TempFolder;
using testkit::WriteFile;

TEST(FileError, NamesFileLineColumnAndReason) {
  TempFolder app;
  testkit::WriteGlyph(app.Path(), 65, "#2\n#10 #40\n#20 # 50\n");
  const FileError error(app / "GLYFS" / "65", 15, "\"#\" is not followed by a number");
  EXPECT_EQ(error.Describe(app.Path()), "GLYFS/65, line 3, column 5: \"#\" is not followed by a number");
}

TEST(FileError, GivesTheByteWhereTheFileNoLongerReachesThatFar) {
  TempFolder app;
  const FileError error(app / "GLYFS" / "65", 12, "\"#\" is not followed by a number");
  EXPECT_EQ(error.Describe(app.Path()),
            "GLYFS/65, byte 12 of the file as it was: \"#\" is not followed by a number");
  EXPECT_FALSE(std::filesystem::exists(app / "GLYFS"));
}

TEST(FileError, LeavesOutAMissingOffsetAndAForeignBase) {
  const FileError error("/opt/app/GLYFS/0", std::nullopt, "cannot be opened");
  EXPECT_STREQ(error.what(), "/opt/app/GLYFS/0: cannot be opened");
  EXPECT_EQ(error.Describe("/opt/app"), "GLYFS/0: cannot be opened");
  EXPECT_EQ(error.Describe("/elsewhere"), "/opt/app/GLYFS/0: cannot be opened");
}

// Lines end after each "\n" (a "\r" before it is the line's last byte); columns count bytes.
// Whole buffers are counted at once, the bytes after a refill one at a time: the long
// file takes the offset past the 64 KiB edge of the file's read buffer.
TEST(FindTextPosition, LineAndColumnOfAnOffset) {
  TempFolder dir;
  WriteFile(dir / "short", "ab\ncd\r\n\nxyz");
  std::string lines;
  while (lines.size() < 70'000) lines += "#1 #2 #3 #4 #5 #6 #7 #8 #9 #10 #11 #12 #13 #14 #15 #16\n";
  WriteFile(dir / "long", lines);
  WriteFile(dir / "line feed first", "\n#x");
  // The line feed is the first byte read after a refill: read alone, not with a buffer.
  WriteFile(dir / "line feed at the edge", std::string(65'536, ' ') + "\n#x");
  WriteFile(dir / "lone carriage return", "#3\n#1\r #2 #x");
  WriteFile(dir / "byte-order mark", "\xEF\xBB\xBF#1 #x\n#2");
  WriteFile(dir / "byte-order mark alone", "\xEF\xBB\xBF");
  WriteFile(dir / "mark cut short", "\xEF\xBB#1 #x");
  WriteFile(dir / "mark not first", " \xEF\xBB\xBF#1 #x");
  const std::uint64_t lineLength = 55;  // each line of `lines`, its "\n" included
  struct Case {
    const char* file;
    std::uint64_t offset;
    std::optional<TextPosition> at;
  };
  const Case cases[] = {
      {"short", 0, TextPosition{1, 1}},
      {"short", 2, TextPosition{1, 3}},   // the "\n" itself
      {"short", 3, TextPosition{2, 1}},
      {"short", 5, TextPosition{2, 3}},   // the "\r"
      {"short", 7, TextPosition{3, 1}},   // an empty line
      {"short", 10, TextPosition{4, 3}},  // the last byte
      {"short", 11, std::nullopt},        // past the end
      {"long", 65'536 - 1, TextPosition{65'535 / lineLength + 1, 65'535 % lineLength + 1}},
      {"long", 65'536, TextPosition{65'536 / lineLength + 1, 65'536 % lineLength + 1}},
      {"long", 65'536 + 70, TextPosition{65'606 / lineLength + 1, 65'606 % lineLength + 1}},
      {"missing", 0, std::nullopt},
      // A line feed read first restarts the column at 1, not at 0.
      {"line feed first", 1, TextPosition{2, 1}},
      {"line feed at the edge", 65'537, TextPosition{2, 1}},
      // Only a line feed ends a line; a lone carriage return is one more column.
      {"lone carriage return", 10, TextPosition{2, 8}},
      // Line 1's columns count from after a UTF-8 byte-order mark, as editors count them;
      // later lines and other bytes are not touched.
      {"byte-order mark", 3, TextPosition{1, 1}},
      {"byte-order mark", 6, TextPosition{1, 4}},
      {"byte-order mark", 9, TextPosition{2, 1}},
      {"byte-order mark alone", 3, std::nullopt},
      {"mark cut short", 5, TextPosition{1, 6}},
      {"mark not first", 4, TextPosition{1, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindTextPosition(dir / c.file, c.offset), c.at) << c.file << " at " << c.offset;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  // One walk over a file gives the same places for many offsets: asked in rising order it
  // goes on from the last (past a byte-order mark, a buffer's edge, a byte after the end),
  // asked in falling order it starts again, and asked twice it gives the same.
  for (const bool rising : {true, false}) {
    for (const char* file : {"short", "long", "byte-order mark", "line feed at the edge"}) {
      std::vector<Case> ofFile;
      for (const Case& c : cases) {
        if (std::string_view(c.file) == file) ofFile.push_back(c);
      }
      if (!rising) std::reverse(ofFile.begin(), ofFile.end());
      BinaryFile opened;
      opened.Open(dir / file, MissingFile::ReadAsEmpty);
      TextPositionWalk walk(opened);
      for (const Case& c : ofFile) {
        for (int twice = 0; twice < 2; ++twice) {
          EXPECT_EQ(walk.At(c.offset), c.at) << file << " at " << c.offset << (rising ? ", rising" : ", falling");
        }
      }
    }
  }
}

// How messages write a path: as written, never normalised ("./f", "g/../g" stay), relative
// to the base only when it lies inside it, and with every control byte escaped, so that a
// name cannot forge a finding's line or reach the terminal.
TEST(ShownPath, AsWrittenAndEscaped) {
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::filesystem::path base;
    std::string shown;
  };
  const Case cases[] = {
      {"dot folder kept (paths normalised)", "./f/65", {}, "./f/65"},
      {"dot-dot kept (paths normalised)", "g/../g/0", {}, "g/../g/0"},
      {"inside the base", "/opt/app/GLYFS/0", "/opt/app", "GLYFS/0"},
      {"outside the base", "/opt/app/GLYFS/0", "/elsewhere", "/opt/app/GLYFS/0"},
      {"line feed", "a\nb/1", {}, "a\\nb/1"},
      {"escape sequence", "\x1b[2Jx/1", {}, "\\x1b[2Jx/1"},
#ifndef _WIN32
      {"backslash", "back\\slash", {}, "back\\\\slash"},  // on Windows, a separator
#endif
      {"UTF-8 kept", u8"glyphs-\u00e9-\u65e5\u672c/0", {}, "glyphs-\u00e9-\u65e5\u672c/0"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownPath(c.path, c.base), c.shown) << c.name;

  EXPECT_EQ(GlyphFolder::AsGiven("./f").Shown(GlyphFolder::AsGiven("./f").Glyph(65)), "./f/65");
  EXPECT_EQ(GlyphFolder::AsGiven("g/../g").Shown(GlyphFolder::AsGiven("g/../g").Glyph(0)), "g/../g/0");
  const FileError error("odd\nname/7", std::nullopt, "is a folder, not a glyph file");
  EXPECT_STREQ(error.what(), "odd\\nname/7: is a folder, not a glyph file");
  EXPECT_EQ(error.Describe(), "odd\\nname/7: is a folder, not a glyph file");
}

// Bytes a terminal acts on, or that are no UTF-8, escaped as C writes them; printable text,
// whatever its script, left alone.
TEST(EscapedText, EscapesWhatIsNotPrintableText) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    std::string escaped;
  };
  const Case cases[] = {
      {"plain 65"sv, "plain 65"},
      {"\a\b\t\n\v\f\r"sv, "\\a\\b\\t\\n\\v\\f\\r"},
      {"nul\0byte"sv, "nul\\x00byte"},
      {"\x1b]0;title\x07"sv, "\\x1b]0;title\\a"},
      {"del\x7f"sv, "del\\x7f"},
      {"a\\b"sv, "a\\\\b"},
      {"\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"sv, "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80"},  // é, 日, an emoji
      {"nbsp\xc2\xa0"sv, "nbsp\xc2\xa0"},           // U+00A0 prints
      {"csi\xc2\x9b" "2J"sv, "csi\\xc2\\x9b2J"},      // U+009B, a C1 control
      {"\xff\xfe"sv, "\\xff\\xfe"},                   // no UTF-8
      {"\xc0\xaf"sv, "\\xc0\\xaf"},                   // an overlong "/"
      {"\xed\xa0\x80"sv, "\\xed\\xa0\\x80"},           // a surrogate
      {"cut\xe6\x97"sv, "cut\\xe6\\x97"},              // a sequence cut short
      {"\x80lone"sv, "\\x80lone"},                     // a lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(EscapedText(c.text), c.escaped) << c.escaped;
}

#ifdef _WIN32
// Windows paths are shown with their drive letter and forward slashes, whichever separator
// the path and the base were written with.
TEST(FileError, ShowsWindowsPathsWithForwardSlashes) {
  const FileError error(L"C:\\app\\GLYFS\\65", 12, "reason");
  EXPECT_STREQ(error.what(), "C:/app/GLYFS/65, byte 12: reason");
  EXPECT_EQ(error.Describe(L"C:\\app"), "GLYFS/65, byte 12 of the file as it was: reason");
  EXPECT_EQ(error.Describe("C:/app"), "GLYFS/65, byte 12 of the file as it was: reason");
  EXPECT_EQ(error.Describe("D:\\app"), "C:/app/GLYFS/65, byte 12 of the file as it was: reason");
}
#endif

}  // namespace
}  // namespace glyphdot
