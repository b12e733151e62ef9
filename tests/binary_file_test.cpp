// The byte-wise file: end of file only after a read finds nothing, missing files
// created empty, and the open failures.
#include "platform/runtime/binary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/runtime/file_error.h"
#include "support/no_descriptors_left.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using testkit::WriteFile;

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

// What a reader can look back at: the bytes it has passed, at their offsets, and at least the
// last kKept of them across every refill; after a rewind, only what it has read since. A
// refill that kept the wrong bytes, or placed them at the wrong offset, shows here.
TEST(BinaryFile, KeepsTheBytesJustPassedAcrossRefills) {
  TempFolder dir;
  std::string text;
  for (int k = 0; k < 1500; ++k) text += static_cast<char>('!' + (k * 7) % 90);
  WriteFile(dir / "f", text);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{300},
                                  BinaryFile::kDefaultBlockSize}) {
    BinaryFile f(block);
    f.Open(dir / "f");
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t read = 0; read <= text.size() && !HasFailure(); ++read) {
        const auto behind = f.AlreadyRead();
        ASSERT_EQ(f.AlreadyReadOffset() + behind.size(), f.Position()) << "block " << block << ", byte " << read;
        EXPECT_GE(behind.size(), std::min<std::size_t>(read, BinaryFile::kKept)) << "block " << block << ", byte " << read;
        EXPECT_EQ(std::string(behind.begin(), behind.end()), text.substr(f.AlreadyReadOffset(), behind.size()))
            << "block " << block << ", byte " << read;
        (void)f.ReadByte();
      }
      EXPECT_TRUE(f.Eof());
      f.Rewind();
      EXPECT_TRUE(f.AlreadyRead().empty());
    }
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

#if defined(__unix__) || defined(__APPLE__)
// A glyph swapped for a pipe between a test of the path and its open: the open must not wait
// for a writer, nor the read for one. A thread renames a pipe and a plain file over the
// glyph, turn about, while the file is opened and read again and again; each open finds a
// plain file and reads it whole, or finds a pipe and says so. A hang fails the test at once.
TEST(BinaryFile, AGlyphSwappedForAPipeNeverHangs) {
  TempFolder dir;
  const fs::path glyph = dir / "5";
  WriteFile(dir / "plain", "#1 #2 #3 ");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  WriteFile(glyph, "#1 #2 #3 ");

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const fs::path staged = dir / "staged";
    for (bool pipe = true; !stop; pipe = !pipe) {
      // A second name for the pipe or the file, renamed over the glyph in one step.
      if (::link((dir / (pipe ? "pipe" : "plain")).c_str(), staged.c_str()) != 0) continue;
      std::rename(staged.c_str(), glyph.c_str());
    }
  });

  struct Seen {
    long files = 0;
    long pipes = 0;
  };
  auto reads = std::async(std::launch::async, [&] {
    Seen seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
      BinaryFile f;
      try {
        f.Open(glyph, MissingFile::ReadAsEmpty);
        std::string bytes;
        for (std::uint8_t b = f.ReadByte(); !f.Eof(); b = f.ReadByte()) bytes += static_cast<char>(b);
        EXPECT_EQ(f.WhatWasFound(), Found::File);
        EXPECT_EQ(bytes, "#1 #2 #3 ");
        ++seen.files;
      } catch (const FileError& e) {
        EXPECT_EQ(e.Reason(), "is not a plain file");
        ++seen.pipes;
      }
    }
    return seen;
  });
  if (reads.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // The reading thread is stuck in the system for good: nothing can join it.
    std::fprintf(stderr, "the open or the read of a glyph swapped for a pipe hangs\n");
    std::_Exit(1);
  }
  stop = true;
  swapper.join();
  const Seen seen = reads.get();
  EXPECT_GT(seen.files, 0);
  EXPECT_GT(seen.pipes, 0);
}
#else
TEST(BinaryFile, AGlyphSwappedForAPipeNeverHangs) {
  GTEST_SKIP() << "Windows keeps its named pipes under \\\\.\\pipe\\, outside every folder";
}
#endif

#if defined(__unix__) || defined(__APPLE__)
// Out of file descriptors, no file is to blame: the open says so with a ResourceError, which
// the check lets through, whether the glyph is there or is to be created.
TEST(BinaryFile, NoDescriptorLeftIsAResourceError) {
  if (testkit::kSanitizersNeedDescriptors) GTEST_SKIP() << testkit::kSanitizersNeedDescriptorsWhy;
  TempFolder dir;
  WriteFile(dir / "plain", "#1 #2 #3 ");
  for (const char* name : {"plain", "missing"}) {
    BinaryFile f;
    try {
      const testkit::NoDescriptorsLeft full;
      f.Open(dir / name);
      ADD_FAILURE() << name << ": opened";
    } catch (const ResourceError& e) {
      EXPECT_EQ(e.Reason(), "cannot be opened: Too many open files") << name;
    } catch (const FileError& e) {
      ADD_FAILURE() << name << ": blamed on the file: " << e.Reason();
    }
    EXPECT_FALSE(f.IsOpen()) << name;
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
}
#else
TEST(BinaryFile, NoDescriptorLeftIsAResourceError) {
  GTEST_SKIP() << "using up the descriptors takes setrlimit, which Windows does not have";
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
