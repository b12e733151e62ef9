// A font's file read whole: judged on the descriptor it was opened as, so a pipe is refused
// at once instead of read; and a TrueType or OpenType font (or a collection) cut short is
// refused, where FreeType would drop the table that runs past the end.
#include "fontimport/font_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "fontimport/font_import.h"
#include "fontimport/sfnt_tables.h"
#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "testkit/temp_folder.h"

namespace glyphdot::fontimport {
namespace {

namespace fs = std::filesystem;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kNimbusOtf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

std::string ReasonOf(const fs::path& path, std::size_t maxBytes = 1024) {
  try {
    ReadFontFile(path, maxBytes, "a font");
  } catch (const FileError& error) {
    return error.Describe();
  }
  return "read";
}

TEST(FontFile, TheFilesProblemsAreNamed) {
  const testkit::TempFolder scratch;
  testkit::WriteFile(scratch / "empty.ttf", "");
  testkit::WriteFile(scratch / "large.ttf", std::string(1025, 'x'));
  testkit::WriteFile(scratch / "whole.ttf", std::string(1024, 'x'));
  fs::create_directory(scratch / "folder.ttf");
  EXPECT_EQ(ReasonOf(scratch / "missing.ttf"), (scratch / "missing.ttf").string() + ": does not exist");
  EXPECT_EQ(ReasonOf(scratch / "empty.ttf"), (scratch / "empty.ttf").string() + ": is empty, not a font");
  EXPECT_EQ(ReasonOf(scratch / "folder.ttf"),
            (scratch / "folder.ttf").string() + ": is a folder, not a font");
  EXPECT_EQ(ReasonOf(scratch / "whole.ttf"), "read");
  // One byte over the limit: the limit of 1,024 bytes is shown as 0 MiB.
  EXPECT_EQ(ReasonOf(scratch / "large.ttf"),
            (scratch / "large.ttf").string() + ": is larger than 0 MiB, too large for a font");
  // A long file read in many blocks comes back whole.
  std::string big(300 * 1024, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  testkit::WriteFile(scratch / "big.ttf", big);
  EXPECT_EQ(ReadFontFile(scratch / "big.ttf", big.size(), "a font"), big);
}

#ifndef _WIN32
// A pipe opened for reading blocks until a writer comes; read, it never ends. Each must be
// refused at once, before any read: the test gives up after a few seconds.
TEST(FontFile, APipeOrADeviceIsRefusedAtOnce) {
  const testkit::TempFolder scratch;
  for (const char* name : {"f.ttf", "f.jhf"}) {
    const fs::path fifo = scratch / name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto planned = std::async(std::launch::async, [fifo] {
      try {
        PlanImport(fifo, {});
      } catch (const FileError& error) {
        return error.Describe();
      }
      return std::string("imported");
    });
    if (planned.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // Let the stuck open go on, so that the test can end.
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      FAIL() << name << ": the import waits on the pipe";
    }
    EXPECT_EQ(planned.get(), fifo.string() + ": is not a plain file");
  }
  EXPECT_EQ(ReasonOf("/dev/zero"), "/dev/zero: is not a plain file");
}
#endif

// A TrueType collection of one font: the header, the font's offset, then the font with its
// tables' offsets moved past the header.
std::string Collection(const std::string& font) {
  auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
  };
  auto get32 = [](const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
  };
  std::string out = std::string("ttcf") + std::string(12, '\0') + font;
  put32(out, 4, 0x00010000);
  put32(out, 8, 1);
  put32(out, 12, 16);
  const std::size_t tables = static_cast<unsigned char>(font[4]) << 8 | static_cast<unsigned char>(font[5]);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 16 + 12 + 16 * i;
    put32(out, record + 8, get32(out, record + 8) + 16);
  }
  return out;
}

struct CutCase {
  const char* name;
  friend void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }
  const char* font;
  bool collection;
  std::size_t cut;          // bytes taken off the end
  const char* truncation;   // the start of the reason; null when whole
};

class CutFont : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutFont, IsRefusedWhenADirectoryOrATableRunsPastTheEnd) {
  const CutCase& c = GetParam();
  ASSERT_TRUE(fs::exists(c.font)) << c.font << " is missing: scripts/install-deps.sh installs it";
  std::string bytes = testkit::ReadFile(c.font);
  if (c.collection) bytes = Collection(bytes);
  const std::size_t whole = bytes.size();
  bytes.resize(c.cut < whole ? whole - c.cut : 0);
  const std::optional<std::string> truncation = SfntTruncation(bytes);
  if (c.truncation == nullptr) {
    EXPECT_FALSE(truncation) << *truncation;
    return;
  }
  ASSERT_TRUE(truncation);
  EXPECT_EQ(truncation->rfind(c.truncation, 0), 0u) << *truncation;
  EXPECT_NE(truncation->find("past the end of the file at byte " + std::to_string(bytes.size())),
            std::string::npos)
      << *truncation;
  // Through the import: refused, naming the file.
  const testkit::TempFolder scratch;
  testkit::WriteFile(scratch / "cut.ttf", bytes);
  try {
    PlanImport(scratch / "cut.ttf", {});
    ADD_FAILURE() << "imported";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Describe().rfind((scratch / "cut.ttf").string() + ": ", 0), 0u) << error.Describe();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sfnt, CutFont,
    ::testing::Values(
        CutCase{"truetype_whole", kDejaVu, false, 0, nullptr},
        CutCase{"truetype_one_byte_short", kDejaVu, false, 1, "is truncated or damaged: the table 'prep' ends"},
        CutCase{"truetype_a_thousand_bytes_short", kDejaVu, false, 1000, "is truncated or damaged: the table"},
        CutCase{"truetype_cut_inside_its_directory", kDejaVu, false, 759720 - 40,
                "is truncated or damaged: the table directory ends at byte"},
        CutCase{"truetype_cut_inside_its_offset_table", kDejaVu, false, 759720 - 6,
                "is truncated or damaged: the table directory ends at byte 12"},
        CutCase{"opentype_whole", kNimbusOtf, false, 0, nullptr},
        CutCase{"opentype_one_byte_short", kNimbusOtf, false, 1, "is truncated or damaged: the table"},
        CutCase{"collection_whole", kDejaVu, true, 0, nullptr},
        CutCase{"collection_one_byte_short", kDejaVu, true, 1,
                "is truncated or damaged: the table 'prep' of font 1 ends"},
        CutCase{"collection_cut_in_its_header", kDejaVu, true, 759720 + 16 - 10,
                "is truncated or damaged: the collection's header ends at byte 12"}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot::fontimport
