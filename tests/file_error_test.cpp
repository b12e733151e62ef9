// How a file error names its place.
#include "platform/runtime/file_error.h"

#include <gtest/gtest.h>

namespace glyphdot {
namespace {

TEST(FileError, NamesFileOffsetAndReason) {
  const FileError error("/opt/app/GLYFS/65", 12, "\"#\" is not followed by a number");
  EXPECT_STREQ(error.what(), "/opt/app/GLYFS/65, byte 12: \"#\" is not followed by a number");
  EXPECT_EQ(error.Describe("/opt/app"), "GLYFS/65, byte 12: \"#\" is not followed by a number");
}

TEST(FileError, LeavesOutAMissingOffsetAndAForeignBase) {
  const FileError error("/opt/app/GLYFS/0", std::nullopt, "cannot be opened");
  EXPECT_EQ(error.Describe("/opt/app"), "GLYFS/0: cannot be opened");
  EXPECT_EQ(error.Describe("/elsewhere"), "/opt/app/GLYFS/0: cannot be opened");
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
