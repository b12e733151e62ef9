// How a file error names its place: the file as messages show it, and the line and column
// of the offending number, worked out from the file.
#include "platform/runtime/file_error.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/text_position.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(FileError, NamesFileLineColumnAndReason) {
  TempFolder app;
  testing::WriteGlyph(app.Path(), 65, "#2\n#10 #40\n#20 # 50\n");
  const FileError error(app / "GLYFS" / "65", 15, "\"#\" is not followed by a number");
  EXPECT_EQ(error.Describe(app.Path()), "GLYFS/65, line 3, column 5: \"#\" is not followed by a number");
}

TEST(FileError, GivesTheByteWhereTheFileNoLongerReachesThatFar) {
  TempFolder app;
  const FileError error(app / "GLYFS" / "65", 12, "\"#\" is not followed by a number");
  EXPECT_EQ(error.Describe(app.Path()), "GLYFS/65, byte 12: \"#\" is not followed by a number");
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindTextPosition(dir / c.file, c.offset), c.at) << c.file << " at " << c.offset;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

#ifdef _WIN32
// Windows paths are shown with their drive letter and forward slashes, whichever separator
// the path and the base were written with.
TEST(FileError, ShowsWindowsPathsWithForwardSlashes) {
  const FileError error(L"C:\\app\\GLYFS\\65", 12, "reason");
  EXPECT_STREQ(error.what(), "C:/app/GLYFS/65, byte 12: reason");
  EXPECT_EQ(error.Describe(L"C:\\app"), "GLYFS/65, byte 12: reason");
  EXPECT_EQ(error.Describe("C:/app"), "GLYFS/65, byte 12: reason");
  EXPECT_EQ(error.Describe("D:\\app"), "C:/app/GLYFS/65, byte 12: reason");
}
#endif

}  // namespace
}  // namespace glyphdot
