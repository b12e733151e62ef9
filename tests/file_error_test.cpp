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

}  // namespace
}  // namespace glyphdot
