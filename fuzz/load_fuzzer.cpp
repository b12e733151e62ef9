// libFuzzer target: arbitrary bytes as glyph files, one headless load per input, and one
// check of the folder held to that load. Built three times: as one glyph file "0" (the
// other 127 empty), whose numbers are then also read against a reference reader; cut into many glyph files at each 0xFF byte
// (GLYPHDOT_FUZZ_MANY_FILES), to reach what the loader keeps from file to file; and the
// same with a second press of the button in the first yield (GLYPHDOT_FUZZ_NESTED).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "testkit/load_checks.h"

namespace {

namespace fs = std::filesystem;
using glyphdot::testing::ScratchGlyphFolder;

fs::path MakeScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "glyphdot-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) glyphdot::testing::Fail("cannot make a scratch folder");
  return pattern;
}

// Filler that puts an input's first bytes just before the 64 KiB boundary of a read buffer.
[[maybe_unused]] constexpr std::size_t kBufferShift = 64 * 1024 - 24;

// One folder for the whole process, made on first use and removed at exit.
ScratchGlyphFolder& Folder() {
  static const fs::path scratch = MakeScratchFolder();
  static ScratchGlyphFolder folder(scratch);
  static const bool removeAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch, ec);
    });
    return true;
  }();
  (void)removeAtExit;
  return folder;
}

}  // namespace

// Every load frees a 64 KiB read buffer; ASan's default quarantine of 256 MB alone would
// reach the fuzzer's memory limit. 64 MB still catches a use after free within many loads.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ScratchGlyphFolder& folder = Folder();
#if GLYPHDOT_FUZZ_NESTED
  folder.Write(glyphdot::testing::SplitIntoGlyphs(bytes));
  (void)glyphdot::testing::LoadAndCheck(folder, glyphdot::testing::Press::AgainInTheFirstYield);
#elif GLYPHDOT_FUZZ_MANY_FILES
  folder.Write(glyphdot::testing::SplitIntoGlyphs(bytes));
  (void)glyphdot::testing::LoadAndCheck(folder);
  glyphdot::testing::CheckAgreesWithLoad(folder);
#else
  folder.Write({bytes});
  (void)glyphdot::testing::LoadAndCheck(folder);
  glyphdot::testing::CheckAgreesWithLoad(folder);
  // The numbers once more against the reference reader, also with filler before them
  // that puts them across the boundary of the file's 64 KiB read buffer.
  glyphdot::testing::CompareTokens(folder.Glyph(0), bytes);
  std::string shifted(kBufferShift, ' ');
  shifted += bytes;
  folder.Write({shifted});
  glyphdot::testing::CompareTokens(folder.Glyph(0), shifted);
#endif
  return 0;
}
