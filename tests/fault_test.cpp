// Loads that meet a broken glyph folder or hostile glyph files, end to end: each ends with
// the table loaded or a FileError that the click handler shows, keeps memory flat, and
// leaves no file open. Also replays every input the fuzzers ever found a fault with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#define GLYPHDOT_POSIX 1
#endif

#include "fileinput/file_input.h"
#include "platform/runtime/file_error.h"
#include "support/buffer_edges.h"
#include "support/case_name.h"
#include "testkit/edit_checks.h"
#include "testkit/load_checks.h"
#include "testkit/peak_memory.h"
#include "testkit/open_files.h"
#include "support/recording_form.h"
#include "testkit/temp_folder.h"
#include "support/viewer.h"
#include "viewer/gview.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using testkit::Viewer;
using testkit::WriteFile;
using testkit::WriteGlyph;
using Coords = std::vector<Int16>;

const char* const kGoodGlyph = "#1 #2 #3 ";


// The load ends with a FileError, or with none when the load went through.
std::optional<FileError> Load(Viewer& v) {
  try {
    v.view.LoadGlyphs(v.view.Glyphs);
  } catch (const FileError& e) {
    return e;
  }
  return std::nullopt;
}

// ---- Runs a case as an unprivileged user when the tests run as root (as CI does), since
// root reads and writes whatever the permission bits say.

#ifdef GLYPHDOT_POSIX
constexpr unsigned kNobody = 65534;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool HasSetpriv() { return std::system("command -v setpriv >/dev/null 2>&1") == 0; }

// Runs the current test again in a copy of this binary, as user and group 65534, in a
// scratch folder that user owns. Fails with the child's output when the child fails.
void RerunAsNobody() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
  if (!HasSetpriv()) GTEST_SKIP() << "running as root, and setpriv (util-linux) is not there";

  TempFolder home;
  const fs::path binary = home / "fault_test";
  fs::copy_file(fs::read_symlink("/proc/self/exe"), binary);
  fs::permissions(home.Path(), fs::perms::all);
  fs::permissions(binary, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(chown(home.Path().c_str(), kNobody, kNobody), 0);

  // The leak suppressions name a file the other user may not be able to read; this binary
  // needs none.
  const std::string command = "cd " + Quoted(home.Path().string()) +
                              " && setpriv --reuid=65534 --regid=65534 --clear-groups env -u "
                              "LSAN_OPTIONS TMPDIR=" + Quoted(home.Path().string()) + " " +
                              Quoted(binary.string()) + " --gtest_filter=" + Quoted(filter) +
                              " 2>&1";
  std::FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  std::array<char, 4096> chunk;
  for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), child)) > 0;) {
    output.append(chunk.data(), got);
  }
  const int status = pclose(child);
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (output.rfind("setpriv:", 0) == 0 || code == 126 || code == 127) {
    GTEST_SKIP() << "running as root, and cannot run as user 65534: " << output;
  }
  ASSERT_EQ(code, 0) << "as user 65534:\n" << output;
  if (output.find("[  SKIPPED ]") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

bool RunsAsRoot() { return geteuid() == 0; }

void MakeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}
#else
void RerunAsNobody() {
  GTEST_SKIP() << "no permission bits on Windows: a read-only file can still be read, and a "
                  "read-only folder still takes new files";
}
bool RunsAsRoot() { return true; }
void MakeReadOnly(const fs::path& path) { fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove); }
#endif

// ---- Broken glyph folders.

struct FolderCase {
  const char* name;
  friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(const fs::path& app)> setup;
  bool needsPermissions;  // relies on permission bits, which root ignores
  std::optional<int> badGlyph;  // the file the load stops at; none: it goes through
  std::string reason;
};

// Glyphs 0 to 4 readable, so that the load gets going before it meets the fault.
void GoodGlyphsBefore5(const fs::path& app) {
  for (int k = 0; k <= 4; ++k) WriteGlyph(app, k, kGoodGlyph);
}

class FolderFault : public ::testing::TestWithParam<FolderCase> {};

// The load stops at the bad file with a FileError for the file as a whole, the click
// handler shows it, the entries before it are loaded and those after it untouched, no file
// is created and none stays open.
TEST_P(FolderFault, StopsAtTheBadFileOrReadsEmpty) {
  const FolderCase& c = GetParam();
  if (c.needsPermissions && RunsAsRoot()) return RerunAsNobody();

  Viewer v;
  c.setup(v.app.Path());
  if (IsSkipped()) return;
  const auto before = testkit::Listing(v.app.Path());
  const auto openBefore = testkit::OpenFileCount();

  const std::optional<FileError> error = Load(v);
  const int stoppedAt = c.badGlyph.value_or(128);
  if (c.badGlyph) {
    ASSERT_TRUE(error) << "the load went through";
    EXPECT_EQ(error->Path(), v.Glyph(*c.badGlyph));
    EXPECT_FALSE(error->Offset());
    EXPECT_EQ(error->Reason(), c.reason);
  } else {
    EXPECT_FALSE(error) << error->Describe();
  }
  for (int k = 0; k < stoppedAt; ++k) {
    EXPECT_EQ(v.Entry(k), (k <= 4 ? Coords{1, 2, 3, 0} : Coords{0, 0})) << "entry " << k;
  }
  for (int k = stoppedAt + 1; k <= 128; ++k) EXPECT_TRUE(v.Entry(k).empty()) << "entry " << k;
  EXPECT_EQ(testkit::Listing(v.app.Path()), before);
  EXPECT_EQ(testkit::OpenFileCount(), openBefore);

  v.form.requests.clear();
  v.view.Command1Click();
  if (c.badGlyph) {
    ASSERT_FALSE(v.form.requests.empty());
    EXPECT_EQ(v.form.requests.back(), "error " + error->Describe(v.app.Path()));
  } else {
    EXPECT_EQ(std::count_if(v.form.requests.begin(), v.form.requests.end(),
                            [](const std::string& r) { return r.rfind("error", 0) == 0; }),
              0);
  }
  EXPECT_EQ(testkit::OpenFileCount(), openBefore);
}

// A glyph file that is a pipe or a device: made on POSIX systems, skipped on Windows.
#ifdef GLYPHDOT_POSIX
void PipeAsGlyph5(const fs::path& app) {
  GoodGlyphsBefore5(app);
  ASSERT_EQ(mkfifo((app / "GLYFS" / "5").c_str(), 0644), 0);
}
void DeviceAsGlyph5(const fs::path& app) {
  GoodGlyphsBefore5(app);
  fs::create_symlink("/dev/zero", app / "GLYFS" / "5");
}
#else
void PipeAsGlyph5(const fs::path&) {
  GTEST_SKIP() << "Windows keeps its named pipes under \\\\.\\pipe\\, outside every folder";
}
void DeviceAsGlyph5(const fs::path&) {
  GTEST_SKIP() << "Windows keeps its devices under \\\\.\\, outside every folder; only a "
                  "symbolic link could bring one in, and making one takes a privilege users lack";
}
#endif

std::vector<FolderCase> FolderCases() {
  std::vector<FolderCase> cases{
      FolderCase{"NoScratchGlyphFolder", [](const fs::path&) {}, false, 0,
                 "the folder \"GLYFS\" does not exist"},
      FolderCase{"ScratchGlyphFolderIsAFile",
                 [](const fs::path& app) { WriteFile(app / "GLYFS", kGoodGlyph); }, false, 0,
                 "\"GLYFS\" is not a folder"},
      FolderCase{"GlyphIsAFolder",
                 [](const fs::path& app) {
                   GoodGlyphsBefore5(app);
                   fs::create_directory(app / "GLYFS" / "5");
                 },
                 false, 5, "is a folder, not a glyph file"},
      FolderCase{"UnreadableGlyph",
                 [](const fs::path& app) {
                   GoodGlyphsBefore5(app);
                   WriteGlyph(app, 5, kGoodGlyph);
                   fs::permissions(app / "GLYFS" / "5", fs::perms::none);
                 },
                 true, 5, "cannot be opened: Permission denied"},
      FolderCase{"ReadOnlyFolderWithMissingFiles",
                 [](const fs::path& app) {
                   GoodGlyphsBefore5(app);
                   WriteGlyph(app, 7, "#0 #junk that is never read");
                   MakeReadOnly(app / "GLYFS");
                 },
                 true, std::nullopt, ""},
  };
  // Reading either would never end: a pipe blocks in the open, a device never runs dry.
  cases.push_back({"GlyphIsAPipe", PipeAsGlyph5, false, 5, "is not a plain file"});
  cases.push_back({"GlyphIsADevice", DeviceAsGlyph5, false, 5, "is not a plain file"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderFault, ::testing::ValuesIn(FolderCases()),
                         testkit::CaseName());

#ifdef GLYPHDOT_POSIX
// A glyph folder from elsewhere cannot make a press write outside it: links to nowhere
// read as empty glyphs and their targets are not created; a link to a glyph file is read
// through; the folder gains just the missing plain files.
TEST(GlyphFolderLinks, NothingIsCreatedOutside) {
  Viewer v;
  fs::create_directories(v.Folder());
  WriteFile(v.app / "elsewhere", kGoodGlyph);
  fs::create_symlink(v.app / "outside", v.Glyph(5));
  fs::create_symlink("../also-outside", v.Glyph(6));
  fs::create_symlink(v.app / "elsewhere", v.Glyph(7));
  const auto openBefore = testkit::OpenFileCount();

  ASSERT_FALSE(Load(v));
  EXPECT_FALSE(fs::exists(fs::symlink_status(v.app / "outside")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(v.app / "also-outside")));
  EXPECT_EQ(v.Entry(5), (Coords{0, 0}));
  EXPECT_EQ(v.Entry(6), (Coords{0, 0}));
  EXPECT_EQ(v.Entry(7), (Coords{1, 2, 3, 0}));
  for (int k = 0; k <= 127; ++k) {
    const bool link = k >= 5 && k <= 7;
    EXPECT_EQ(fs::is_symlink(v.Glyph(k)), link) << "file " << k;
    if (!link) {
      EXPECT_TRUE(fs::is_regular_file(v.Glyph(k))) << "file " << k;
    }
  }
  EXPECT_EQ(testkit::Listing(v.app.Path()).size(), 1 + 128 + 1u);  // GLYFS, its files, "elsewhere"
  EXPECT_EQ(testkit::OpenFileCount(), openBefore);
}
#else
TEST(GlyphFolderLinks, NothingIsCreatedOutside) {
  GTEST_SKIP() << "no symbolic links here: MinGW's std::filesystem cannot make them, and "
                  "Windows lets users make them only with a privilege they lack by default";
}
#endif

// ---- Large and hostile glyph files: memory stays flat whatever their size.

// The process's peak resident memory in KiB since the last testkit::ResetPeakMemory(); 0 where the
// system does not tell (not Linux).
long PeakMemoryKiB() { return static_cast<long>(testkit::PeakMemory().value_or(0) / 1024); }

// `size` bytes of text with digits, "-", "." and line breaks but no "#", written in chunks.
void WriteFiller(const fs::path& path, std::size_t size) {
  std::string chunk;
  while (chunk.size() < (1 << 20)) chunk += "filler 0123456789 -.- no number here\n";
  std::ofstream out(path, std::ios::binary);
  for (std::size_t left = size; left > 0;) {
    const std::size_t n = std::min(left, chunk.size());
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  ASSERT_TRUE(out.good());
}

// "#", then `size` bytes of `run` over and over, then `tail`, written in chunks.
void WriteLongRun(const fs::path& path, std::size_t size, std::string_view run, std::string_view tail) {
  std::string chunk;
  while (chunk.size() < (1 << 20)) chunk += run;
  std::ofstream out(path, std::ios::binary);
  out << '#';
  for (std::size_t left = size; left > 0;) {
    const std::size_t n = std::min(left, chunk.size());
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  out << tail;
  ASSERT_TRUE(out.good());
}

// The largest glyph there is, points (k mod 1000, -(k mod 1000)), then bytes that would be
// errors if anything read them.
std::string FullGlyphThenJunk() {
  std::string bytes = "#16383\n";
  for (int k = 0; k < 16383; ++k) {
    bytes += "#" + std::to_string(k % 1000) + " #" + std::to_string(-(k % 1000)) + "\n";
  }
  return bytes + "# #-- #. #1.2.3 #99999999 ###\n\xff\x00\x01";
}

struct LargeCase {
  const char* name;
  friend void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(const fs::path& glyph)> write;
  std::string reason;   // empty: the load goes through
  Int16 count;          // the point count entry 0 holds when it does
};

class LargeFile : public ::testing::TestWithParam<LargeCase> {};

// A peak memory that grew by more than this reads the file into memory, or a run of it.
constexpr long kFlatKiB = 16 * 1024;

TEST_P(LargeFile, LoadsOrFailsInFlatMemory) {
  const LargeCase& c = GetParam();
  Viewer v;
  fs::create_directories(v.Folder());
  c.write(v.Glyph(0));
  const auto openBefore = testkit::OpenFileCount();
  testkit::ResetPeakMemory();
  const long peakBefore = PeakMemoryKiB();

  const std::optional<FileError> error = Load(v);

  EXPECT_LT(PeakMemoryKiB() - peakBefore, kFlatKiB) << "peak KiB before " << peakBefore;
  EXPECT_EQ(testkit::OpenFileCount(), openBefore);
  if (!c.reason.empty()) {
    ASSERT_TRUE(error) << "the load went through";
    EXPECT_EQ(error->Path(), v.Glyph(0));
    EXPECT_EQ(error->Offset(), 0u);
    EXPECT_EQ(error->Reason(), c.reason);
    return;
  }
  ASSERT_FALSE(error) << error->Describe();
  ASSERT_EQ(v.Entry(0).size(), static_cast<std::size_t>(2 * c.count + 2));
  EXPECT_EQ(v.Entry(0)[0], c.count);
  const auto circles = std::count_if(v.form.requests.begin(), v.form.requests.end(),
                                     [](const std::string& r) { return r.rfind("circle", 0) == 0; });
  EXPECT_EQ(circles, c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LargeFile,
    ::testing::Values(
        LargeCase{"HundredMegabytesWithNoHash",
                  [](const fs::path& glyph) { WriteFiller(glyph, std::size_t{100} << 20); }, "", 0},
        LargeCase{"FullGlyphThenJunk",
                  [](const fs::path& glyph) { WriteFile(glyph, FullGlyphThenJunk()); }, "", 16383},
        LargeCase{"TenThousandDigitCount",
                  [](const fs::path& glyph) { WriteFile(glyph, "#" + std::string(9999, '0') + "5 "); },
                  "", 5},
        LargeCase{"TenThousandDigitsTooLarge",
                  [](const fs::path& glyph) { WriteFile(glyph, "#" + std::string(10'000, '9') + " "); },
                  "the number is too large", 0},
        LargeCase{"HundredMegabyteCount",
                  [](const fs::path& glyph) { WriteLongRun(glyph, std::size_t{100} << 20, "0", "7 "); },
                  "", 7},
        LargeCase{"HundredMegabyteFraction",
                  [](const fs::path& glyph) {
                    WriteLongRun(glyph, std::size_t{100} << 20, "0", "");
                    // 2.5 and a tail too small for a double to hold: 2.5, rounded to even.
                    std::ofstream(glyph, std::ios::app) << "2.5" << std::string(1 << 20, '0') << "1 ";
                  },
                  "", 2},
        LargeCase{"HundredMegabyteInteger",
                  [](const fs::path& glyph) { WriteLongRun(glyph, std::size_t{100} << 20, "1234567890", " "); },
                  "the number is too large", 0},
        LargeCase{"HundredMegabytesOfMinus",
                  [](const fs::path& glyph) { WriteLongRun(glyph, std::size_t{100} << 20, "-", " "); },
                  "\"#------------------------...\" is not a number", 0},
        LargeCase{"HashThenAMegabyteOfMinus",
                  [](const fs::path& glyph) { WriteFile(glyph, "#" + std::string(1 << 20, '-')); },
                  "\"#------------------------...\" is not a number", 0}),
    testkit::CaseName());

TEST(LargeFile, FullGlyphHoldsEveryPoint) {
  Viewer v;
  WriteGlyph(v.app.Path(), 0, FullGlyphThenJunk());
  ASSERT_FALSE(Load(v));
  const Coords& coords = v.Entry(0);
  ASSERT_EQ(coords.size(), 32768u);
  for (int k = 0; k < 16383; ++k) {
    ASSERT_EQ(coords[static_cast<std::size_t>(2 * k + 1)], k % 1000) << "x of point " << k;
    ASSERT_EQ(coords[static_cast<std::size_t>(2 * k + 2)], -(k % 1000)) << "y of point " << k;
  }
  EXPECT_EQ(coords.back(), 0);
}

// ---- Many failed loads in a row leave no file open.

TEST(FailedLoads, AThousandInARowLeaveNoFileOpen) {
  std::array<Viewer, 4> viewers;
  WriteGlyph(viewers[0].app.Path(), 0, "#x ");
  WriteGlyph(viewers[1].app.Path(), 0, kGoodGlyph);
  WriteGlyph(viewers[1].app.Path(), 1, "#40000 ");
  WriteGlyph(viewers[2].app.Path(), 0, "#2 #1 #1 #1076 #0 ");
  GoodGlyphsBefore5(viewers[3].app.Path());
  fs::create_directory(viewers[3].Glyph(5));

  const auto openBefore = testkit::OpenFileCount();
  for (int load = 0; load < 1000; ++load) {
    Viewer& v = viewers[static_cast<std::size_t>(load) % viewers.size()];
    v.form.requests.clear();
    v.view.Command1Click();
    ASSERT_FALSE(v.form.requests.empty()) << "load " << load;
    ASSERT_EQ(v.form.requests.back().rfind("error GLYFS/", 0), 0u)
        << "load " << load << ": " << v.form.requests.back();
  }
  EXPECT_LE(testkit::OpenFileCount(), openBefore);
}

// ---- Every input a fuzzer ever found a fault with, and the fuzzers' seeds: each loads or
// ends with a FileError that names its file, and a single file reads the same numbers as
// the reference reader, also moved across the buffer's edges. A crash, a broken table or a
// difference aborts the binary.

// Where to put a buffer's edge in a one-file input: at its first and its last "#", just
// after it, and at and just after the byte that ends the number there; also at its start
// and its end.
std::set<std::size_t> EdgeCuts(std::string_view bytes) {
  std::set<std::size_t> cuts{0, bytes.size()};
  for (const std::size_t hash : {bytes.find('#'), bytes.rfind('#')}) {
    if (hash == std::string_view::npos) continue;
    std::size_t end = hash + 1;
    while (end < bytes.size() && FileInput::IsNumberChar(static_cast<std::uint8_t>(bytes[end]))) ++end;
    for (const std::size_t cut : {hash, hash + 1, end, end + 1}) {
      if (cut <= bytes.size()) cuts.insert(cut);
    }
  }
  return cuts;
}

// Replays a one-file input with the edge of the buffer's first or second block at each of
// those places: behind spaces only, so that the load reads its count across the edge; and
// behind a number at the start of each block, so that the reader meets the edge with the
// buffer full and would read the input's first number in place if it lay there whole.
void ReplayAcrossBufferEdges(testkit::ScratchGlyphFolder& folder, const std::string& bytes) {
  for (const std::size_t edge : {testkit::kFileBlock, 2 * testkit::kFileBlock}) {
    for (const std::size_t cut : EdgeCuts(bytes)) {
      if (cut + testkit::kLeadToken.size() > testkit::kFileBlock) continue;
      for (const bool leads : {false, true}) {
        const std::string laidOut = testkit::AheadOfEdge(edge, cut, leads) + bytes;
        folder.Write({laidOut});
        if (!leads) (void)testkit::LoadAndCheck(folder);
        testkit::CompareTokens(folder.Glyph(0), laidOut);
      }
    }
  }
}

// Read-ahead blocks short enough to put an edge at every few bytes of an input.
constexpr std::size_t kSmallBlocks[] = {1, 2, 3, 7, 16, 31};

class FuzzInputs : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzInputs, LoadOrFileError) {
  const std::string mode = GetParam();
  const fs::path source = GLYPHDOT_SOURCE_DIR;
  TempFolder app;
  testkit::ScratchGlyphFolder folder(app.Path());
  int replayed = 0;
  const std::string corpus = mode == "nested" ? "many-files" : mode;
  for (const fs::path& dir : {source / "tests" / "fixtures" / "fuzz" / mode, source / "testkit" / "inputs" / corpus}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& input : testkit::Listing(dir)) {
      const std::string bytes = testkit::ReadFile(input);
      std::cout << "replaying " << input.lexically_relative(source).generic_string() << std::endl;
      if (mode == "edit") {
        testkit::RunEdits({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      } else if (mode == "nested") {
        folder.Write(testkit::SplitIntoGlyphs(bytes));
        (void)testkit::LoadAndCheck(folder, testkit::Press::AgainInTheFirstYield);
      } else if (mode == "many-files") {
        folder.Write(testkit::SplitIntoGlyphs(bytes));
        testkit::CheckAgreesWithLoad(folder, testkit::LoadAndCheck(folder));
      } else {
        folder.Write({bytes});
        testkit::CheckAgreesWithLoad(folder, testkit::LoadAndCheck(folder));
        // What the fuzzer itself runs: glyph 0 alone.
        testkit::CheckGlyphZeroAgreesWithLoad(folder, testkit::LoadGlyphZeroAndCheck(folder));
        testkit::CompareTokens(folder.Glyph(0), bytes);
        for (const std::size_t block : kSmallBlocks) {
          testkit::CompareTokens(folder.Glyph(0), bytes, block);
        }
        ReplayAcrossBufferEdges(folder, bytes);
      }
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no fuzz inputs under " << source;
}

std::string ModeName(const ::testing::TestParamInfo<const char*>& mode) {
  const std::string name = mode.param;
  return name == "one-file"     ? "OneFile"
         : name == "many-files" ? "ManyFiles"
         : name == "edit"       ? "Edit"
                                : "Nested";
}

INSTANTIATE_TEST_SUITE_P(Fuzz, FuzzInputs, ::testing::Values("one-file", "many-files", "nested", "edit"),
                         ModeName);

}  // namespace
}  // namespace glyphdot
