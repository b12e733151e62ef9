// The byte-wise file: end of file only after a read finds nothing, missing files
// created empty, and the open failures.
#include "platform/runtime/binary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/file_error.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;

TEST(BinaryFile, EndOfFileOnlyAfterAReadFindsNothing) {
  TempFolder dir;
  WriteFile(dir / "f", "ab");
  BinaryFile f;
  f.Open(dir / "f");
  EXPECT_EQ(f.ReadByte(), 'a');
  EXPECT_EQ(f.ReadByte(), 'b');
  EXPECT_FALSE(f.Eof()) << "reading the last byte does not reach the end";
  EXPECT_EQ(f.Position(), 2u);
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.Position(), 2u);
}

TEST(BinaryFile, ReadsAcrossBufferBoundaries) {
  TempFolder dir;
  std::string bytes(200'000, '\0');
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 % 251);
  WriteFile(dir / "big", bytes);
  BinaryFile f;
  f.Open(dir / "big");
  // Four blocks of the buffer: the offsets of the third and fourth rest on earlier refills.
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    ASSERT_EQ(f.Position(), k);
    ASSERT_EQ(f.ReadByte(), static_cast<std::uint8_t>(bytes[k])) << "at " << k;
  }
  EXPECT_FALSE(f.Eof());
  (void)f.ReadByte();
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.Position(), bytes.size());
}

// A short read-ahead block, as the fuzzers use, reads the same bytes at the same offsets, the
// buffer never holding more than the block; the end comes only after a read finds nothing,
// also when the file ends on a block's edge.
TEST(BinaryFile, ShortBlocksReadTheSame) {
  TempFolder dir;
  const std::string bytes = "#12 #-3.5\n#7#8 ";  // 16 bytes
  WriteFile(dir / "f", bytes);
  for (const std::size_t block : {1u, 2u, 3u, 8u, 16u, 17u}) {
    SCOPED_TRACE("block " + std::to_string(block));
    BinaryFile f(block);
    f.Open(dir / "f");
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      ASSERT_EQ(f.Position(), k);
      ASSERT_EQ(f.ReadByte(), static_cast<std::uint8_t>(bytes[k])) << "at " << k;
      ASSERT_LE(f.Buffered().size(), block - 1) << "at " << k;
      ASSERT_FALSE(f.Eof()) << "at " << k;
    }
    EXPECT_EQ(f.ReadByte(), 0);
    EXPECT_TRUE(f.Eof());
    EXPECT_EQ(f.Position(), bytes.size());
  }
}

TEST(BinaryFile, ReopeningStartsAfresh) {
  TempFolder dir;
  WriteFile(dir / "a", "x");
  WriteFile(dir / "b", "yz");
  BinaryFile f;
  f.Open(dir / "a");
  (void)f.ReadByte();
  (void)f.ReadByte();
  ASSERT_TRUE(f.Eof());
  f.Open(dir / "b");
  EXPECT_FALSE(f.Eof());
  EXPECT_EQ(f.Position(), 0u);
  EXPECT_EQ(f.ReadByte(), 'y');
  f.Close();
  EXPECT_FALSE(f.IsOpen());
}

TEST(BinaryFile, MissingFileIsCreatedEmpty) {
  TempFolder dir;
  BinaryFile f;
  f.Open(dir / "17");
  EXPECT_EQ(f.WhatWasFound(), Found::Created);
  EXPECT_TRUE(fs::exists(dir / "17"));
  EXPECT_EQ(fs::file_size(dir / "17"), 0u);
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_TRUE(f.Eof());

  f.Open(dir / "17");  // there now
  EXPECT_EQ(f.WhatWasFound(), Found::File);
}

TEST(BinaryFile, MissingFileReadsAsEmptyWhenNotToBeCreated) {
  TempFolder dir;
  BinaryFile f;
  f.Open(dir / "17", MissingFile::ReadAsEmpty);
  EXPECT_EQ(f.WhatWasFound(), Found::Nothing);
  EXPECT_TRUE(f.IsOpen());
  EXPECT_EQ(f.ReadByte(), 0);
  EXPECT_TRUE(f.Eof());
  EXPECT_FALSE(fs::exists(dir / "17"));
}

#if defined(__unix__) || defined(__APPLE__)
// A glyph folder cannot make the program write outside it: a link whose target does not
// exist reads as an empty glyph and its target is not created; a link to a file is read.
TEST(BinaryFile, SymbolicLinks) {
  TempFolder dir;
  fs::create_directory(dir / "GLYFS");
  WriteFile(dir / "elsewhere", "#1 #2 #3 ");
  fs::create_symlink(dir / "outside" / "..", dir / "GLYFS" / "4");  // a folder that is not there
  fs::create_symlink(dir / "nowhere", dir / "GLYFS" / "5");
  fs::create_symlink(dir / "elsewhere", dir / "GLYFS" / "6");

  BinaryFile f;
  for (const char* dangling : {"4", "5"}) {
    f.Open(dir / "GLYFS" / dangling);
    EXPECT_EQ(f.WhatWasFound(), Found::Nothing) << dangling;
    EXPECT_EQ(f.ReadByte(), 0) << dangling;
    EXPECT_TRUE(f.Eof()) << dangling;
    EXPECT_TRUE(fs::is_symlink(dir / "GLYFS" / dangling)) << dangling;
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_FALSE(fs::exists(dir / "outside"));

  f.Open(dir / "GLYFS" / "6");
  EXPECT_EQ(f.WhatWasFound(), Found::File);
  EXPECT_EQ(f.ReadByte(), '#');

  std::vector<fs::path> listing;
  for (const auto& entry : fs::directory_iterator(dir.Path())) listing.push_back(entry.path().filename());
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<fs::path>{"GLYFS", "elsewhere"}));
}
#else
TEST(BinaryFile, SymbolicLinks) {
  GTEST_SKIP() << "no symbolic links here: MinGW's std::filesystem cannot make them, and "
                  "Windows lets users make them only with a privilege they lack by default";
}
#endif

TEST(BinaryFile, MovedFileKeepsItsPlace) {
  TempFolder dir;
  WriteFile(dir / "f", "abc");
  BinaryFile f;
  f.Open(dir / "f");
  (void)f.ReadByte();
  BinaryFile g = std::move(f);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(g.ReadByte(), 'b');
  EXPECT_EQ(g.Position(), 2u);
}

// A moved file keeps its read-ahead block: the next refill reads as many bytes as before.
TEST(BinaryFile, MovedFileKeepsItsBlock) {
  TempFolder dir;
  WriteFile(dir / "f", "abcdefgh");
  BinaryFile f(3);
  f.Open(dir / "f");
  (void)f.ReadByte();
  BinaryFile g = std::move(f);
  EXPECT_EQ(g.Buffered().size(), 2u);
  (void)g.ReadByte();
  (void)g.ReadByte();
  EXPECT_EQ(g.ReadByte(), 'd');
  EXPECT_EQ(g.Buffered().size(), 2u) << "the refill read one block of 3";
}

TEST(BinaryFile, OpenFailuresNameTheFile) {
  TempFolder dir;
  WriteFile(dir / "plain", "x");
  fs::create_directory(dir / "folder");
  struct Case {
    const char* name;
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {"missing folder", dir / "GLYFS" / "0", "the folder \"GLYFS\" does not exist"},
      {"folder is a file", dir / "plain" / "0", "\"plain\" is not a folder"},
      {"file is a folder", dir / "folder", "is a folder, not a glyph file"},
  };
  for (const auto& c : cases) {
    BinaryFile f;
    try {
      f.Open(c.path);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.name;
      EXPECT_EQ(e.Reason(), c.reason) << c.name;
      EXPECT_FALSE(e.Offset()) << c.name;
    }
    EXPECT_FALSE(f.IsOpen()) << c.name;
  }
}

}  // namespace
}  // namespace glyphdot
