// The one whole-file writer and the folder written whole, each through both of its ways:
// through Qt's save file for a name Qt can hold, and by bytes for one it cannot. What is at
// the target and is no regular file is refused and left as it was; a write that stops part
// way, and a flush of the last bytes that fails, leave the old file and nothing beside it,
// and say why as the system does; modes are the umask's or the replaced file's.
#include "platform/qt/files/whole_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/files/path_names.h"
#include "platform/qt/files/whole_folder.h"
#include "support/case_name.h"
#include "testkit/process_limits.h"
#include "testkit/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Listing;
using testkit::ReadFile;
using testkit::TempFolder;
using testkit::WriteFile;

// The two ways of the writer, chosen by the name: UTF-8, or a byte that is not.
enum class Way { Qt, Bytes };

fs::path NameFor(const fs::path& folder, Way way, const std::string& stem) {
#ifdef _WIN32
  (void)way;  // every name is one Qt can hold
  return folder / stem;
#else
  return folder / (way == Way::Qt ? stem : stem + "\xff");
#endif
}

// A writer's answer as text: "" for none.
std::string Said(const std::optional<QString>& why) { return why ? why->toStdString() : ""; }

std::string WayName(Way way) { return way == Way::Qt ? "QtName" : "ByteName"; }

#ifndef _WIN32

using testkit::FileSizeLimit;

// While it lives, the umask is `mask`.
class Umask {
public:
  explicit Umask(mode_t mask) : before_(umask(mask)) {}
  ~Umask() { umask(before_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

private:
  mode_t before_;
};

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

#endif

TEST(PathNames, GiveEveryNameBackByteForByte) {
  for (const std::string bytes : {"plain", "caf\xc3\xa9", "o\xff", "\xc3", "a\xed\xa0\x80z"}) {
    const fs::path path(bytes);
    EXPECT_EQ(QtPath(QtText(path)), path) << bytes;
#ifndef _WIN32
    // Qt reaches a name under its text only when the bytes are UTF-8.
    EXPECT_EQ(QtCanName(path), QString::fromUtf8(bytes.c_str()).toUtf8().toStdString() == bytes) << bytes;
#endif
  }
}

// --- What is at the target -----------------------------------------------------------------

struct TargetCase {
  const char* name;
  friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
  enum class Kind { LinkToFile, DanglingLink, Fifo, Device, Folder } kind;
  const char* says;
};

class WholeFileTarget : public ::testing::TestWithParam<std::tuple<TargetCase, Way>> {};

TEST_P(WholeFileTarget, IsRefusedAndLeftAsItWas) {
#ifdef _WIN32
  GTEST_SKIP() << "links, FIFOs and device nodes are made here with POSIX calls";
#else
  const auto& [c, way] = GetParam();
  TempFolder scratch;
  fs::create_directory(scratch / "out");
  WriteFile(scratch / "victim", "the victim");
  const fs::path target = NameFor(scratch / "out", way, "65");
  switch (c.kind) {
    case TargetCase::Kind::LinkToFile: fs::create_symlink("../victim", target); break;
    case TargetCase::Kind::DanglingLink: fs::create_symlink("../made-outside", target); break;
    case TargetCase::Kind::Fifo: ASSERT_EQ(mkfifo(target.c_str(), 0644), 0); break;
    case TargetCase::Kind::Device:
      if (geteuid() != 0) GTEST_SKIP() << "only root makes device nodes";
      ASSERT_EQ(mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
      break;
    case TargetCase::Kind::Folder: fs::create_directory(target); break;
  }
  const auto before = Listing(scratch.Path());
  const fs::file_type type = fs::symlink_status(target).type();

  EXPECT_EQ(Said(WholeFileProblem(target)), c.says);
  const std::optional<QString> why = WriteWholeFile(target, "#1\n#5 #5\n");
  EXPECT_EQ(Said(why), c.says);
  EXPECT_EQ(fs::symlink_status(target).type(), type);
  EXPECT_EQ(Listing(scratch.Path()), before);
  EXPECT_EQ(ReadFile(scratch / "victim"), "the victim");
  EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "made-outside")));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WholeFileTarget,
    ::testing::Combine(::testing::Values(TargetCase{"LinkToAFile", TargetCase::Kind::LinkToFile, "it is a symbolic link"},
                                         TargetCase{"DanglingLink", TargetCase::Kind::DanglingLink, "it is a symbolic link"},
                                         TargetCase{"Fifo", TargetCase::Kind::Fifo, "it is not a regular file"},
                                         TargetCase{"Device", TargetCase::Kind::Device, "it is not a regular file"},
                                         TargetCase{"Folder", TargetCase::Kind::Folder, "it is a folder"}),
                       ::testing::Values(Way::Qt, Way::Bytes)),
    [](const auto& param) { return std::string(std::get<0>(param.param).name) + WayName(std::get<1>(param.param)); });

// --- Modes and faults, each way --------------------------------------------------------------

class WholeFileWay : public ::testing::TestWithParam<Way> {};

TEST_P(WholeFileWay, WritesTheBytesWithTheUmasksModeOrTheOldOne) {
#ifdef _WIN32
  GTEST_SKIP() << "no permission bits";
#else
  const Umask mask(022);
  TempFolder scratch;
  const fs::path fresh = NameFor(scratch.Path(), GetParam(), "new");
  ASSERT_EQ(Said(WriteWholeFile(fresh, "#1\n#5 #5\n")), "");
  EXPECT_EQ(ReadFile(fresh), "#1\n#5 #5\n");
  EXPECT_EQ(ModeOf(fresh), 0644u);

  const fs::path old = NameFor(scratch.Path(), GetParam(), "old");
  WriteFile(old, "the old");
  ASSERT_EQ(chmod(old.c_str(), 0640), 0);
  ASSERT_EQ(Said(WriteWholeFile(old, "the new")), "");
  EXPECT_EQ(ReadFile(old), "the new");
  EXPECT_EQ(ModeOf(old), 0640u);
  EXPECT_EQ(Listing(scratch.Path()).size(), 2u);  // nothing else beside them
#endif
}

struct FaultCase {
  const char* name;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
  std::size_t size;   // the bytes written
  unsigned long limit;  // the file size limit
};

class WholeFileFault : public ::testing::TestWithParam<std::tuple<FaultCase, Way>> {};

// A short write: more than the save file's buffer (16 KiB) goes to the file at once and
// stops at the limit, and the rest is tried again. A failed flush: less than the buffer waits
// there for the flush, which is the write that fails. Either way the old file stays.
TEST_P(WholeFileFault, LeavesTheOldFileAndSaysWhy) {
#ifdef _WIN32
  GTEST_SKIP() << "file size limits are POSIX";
#else
  const auto& [c, way] = GetParam();
  TempFolder scratch;
  const fs::path target = NameFor(scratch.Path(), way, "65");
  WriteFile(target, "the old");
  std::optional<QString> why;
  {
    const FileSizeLimit limit(static_cast<rlim_t>(c.limit));
    why = WriteWholeFile(target, std::string(c.size, '#'));
  }
  EXPECT_EQ(Said(why), "File too large");
  EXPECT_EQ(ReadFile(target), "the old");
  EXPECT_EQ(Listing(scratch.Path()), (std::vector<fs::path>{target}));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WholeFileFault,
    ::testing::Combine(::testing::Values(FaultCase{"AShortWrite", 40000, 10000},
                                         FaultCase{"AFailedFlush", 5000, 1000}),
                       ::testing::Values(Way::Qt, Way::Bytes)),
    [](const auto& param) { return std::string(std::get<0>(param.param).name) + WayName(std::get<1>(param.param)); });

INSTANTIATE_TEST_SUITE_P(Ways, WholeFileWay, ::testing::Values(Way::Qt, Way::Bytes),
                         [](const auto& param) { return WayName(param.param); });

// --- The folder written whole ----------------------------------------------------------------

const std::vector<FolderFile> kFiles = {{"32", "#1\n#1 #1\n"}, {"65", "#2\n#10 #40\n#20 #50\n"}};

class WholeFolder : public ::testing::TestWithParam<Way> {};

TEST_P(WholeFolder, PutsEveryFileInPlaceAndNothingBeside) {
  TempFolder scratch;
  const fs::path target = NameFor(scratch.Path(), GetParam(), "out");
  ASSERT_EQ(WriteWholeFolder(target, kFiles, "test"), std::nullopt);
  EXPECT_EQ(Listing(scratch.Path()), (std::vector<fs::path>{target, target / "32", target / "65"}));
  EXPECT_EQ(ReadFile(target / "65"), "#2\n#10 #40\n#20 #50\n");
}

TEST(WholeFolder, TakesTheUmasksModesOrTheEmptyFoldersItReplaces) {
#ifdef _WIN32
  GTEST_SKIP() << "no permission bits";
#else
  const Umask mask(022);
  TempFolder scratch;
  ASSERT_EQ(WriteWholeFolder(scratch / "new", kFiles, "test"), std::nullopt);
  EXPECT_EQ(ModeOf(scratch / "new"), 0755u);
  EXPECT_EQ(ModeOf(scratch / "new" / "65"), 0644u);
  fs::create_directory(scratch / "made");
  ASSERT_EQ(chmod((scratch / "made").c_str(), 0750), 0);
  ASSERT_EQ(WriteWholeFolder(scratch / "made", kFiles, "test"), std::nullopt);
  EXPECT_EQ(ModeOf(scratch / "made"), 0750u);
  EXPECT_EQ(ReadFile(scratch / "made" / "32"), "#1\n#1 #1\n");
#endif
}

TEST(WholeFolder, IsNotDisturbedByAStaleTemporaryFolder) {
  TempFolder scratch;
  const fs::path stale = TemporaryFolderFor(scratch / "out", "test");
  EXPECT_EQ(stale.filename().string().rfind(".out.glyphdot-test-", 0), 0u) << stale;
  fs::create_directory(stale);
  WriteFile(stale / "65", "half");
  ASSERT_EQ(WriteWholeFolder(scratch / "out", kFiles, "test"), std::nullopt);
  EXPECT_EQ(ReadFile(scratch / "out" / "65"), "#2\n#10 #40\n#20 #50\n");
  EXPECT_EQ(ReadFile(stale / "65"), "half");
  EXPECT_EQ(Listing(scratch.Path()).size(), 5u);  // the stale folder and its file, and out with two
}

TEST(WholeFolder, AFailedWriteNamesTheFileAndLeavesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "file size limits are POSIX";
#else
  for (const bool madeEmpty : {false, true}) {
    TempFolder scratch;
    if (madeEmpty) fs::create_directory(scratch / "out");
    const auto before = Listing(scratch.Path());
    const std::string large(5000, '#');
    std::optional<FolderWriteFailure> failure;
    {
      const FileSizeLimit limit(1000);
      failure = WriteWholeFolder(scratch / "out", {{"32", "#0\n"}, {"65", large}, {"66", "#0\n"}}, "test");
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, "65");
    EXPECT_EQ(failure->reason.toStdString(), "File too large");
    EXPECT_EQ(Listing(scratch.Path()), before) << madeEmpty;
  }
#endif
}

// The caller refuses these beforehand; one that turns up meanwhile fails the rename, and
// nothing is written through a link or into a folder that is not empty.
TEST(WholeFolder, ATargetThatChangedMeanwhileIsLeftAsItWas) {
#ifdef _WIN32
  GTEST_SKIP() << "links are made here with POSIX calls";
#else
  TempFolder scratch;
  fs::create_directory(scratch / "full");
  WriteFile(scratch / "full" / "notes", "mine");
  fs::create_directory(scratch / "elsewhere");
  fs::create_symlink("elsewhere", scratch / "link");
  const auto before = Listing(scratch.Path());
  for (const char* name : {"full", "link"}) {
    const std::optional<FolderWriteFailure> failure = WriteWholeFolder(scratch / name, kFiles, "test");
    ASSERT_TRUE(failure) << name;
    EXPECT_EQ(failure->file, "") << name;
    EXPECT_FALSE(failure->reason.isEmpty()) << name;
  }
  EXPECT_EQ(Listing(scratch.Path()), before);
  EXPECT_EQ(fs::read_symlink(scratch / "link"), fs::path("elsewhere"));
#endif
}

INSTANTIATE_TEST_SUITE_P(Ways, WholeFolder, ::testing::Values(Way::Qt, Way::Bytes),
                         [](const auto& param) { return WayName(param.param); });

}  // namespace
}  // namespace glyphdot
