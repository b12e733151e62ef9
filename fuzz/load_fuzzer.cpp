// libFuzzer target: arbitrary bytes as glyph files, one headless load per input, and one
// check held to that load. Built three times: as one glyph file "0", loaded and checked on
// its own (the other 127 files stay empty, and reading them would serve no search), whose
// numbers are then also read against a reference reader with a read-ahead block of a few
// dozen bytes, so that the buffer's edges fall all over the input; cut into many glyph files
// at each 0xFF byte (GLYPHDOT_FUZZ_MANY_FILES), the whole folder loaded and checked, to reach
// what the loader keeps from file to file; and the same with a second press of the button
// in the first yield (GLYPHDOT_FUZZ_NESTED). The folder is made once per process and its
// files rewritten in place for each input.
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
using glyphdot::testkit::ScratchGlyphFolder;

// The short read-ahead block for an input: 64 to 127 bytes, by its length, so that the edges
// fall at other places of the same text as it grows or shrinks. Shorter blocks would read
// most numbers byte by byte and cost more than all the rest of a run.
[[maybe_unused]] std::size_t ShortBlock(std::size_t size) { return 64 + size % 64; }

}  // namespace

// Every load frees a 64 KiB read buffer; ASan's default quarantine of 256 MB alone would
// reach the fuzzer's memory limit. 64 MB still catches a use after free within many loads.
// Every allocation records its call stack, 30 frames by default, a good part of each run's
// time; 12 frames still show where a block came from.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=64:malloc_context_size=12";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ScratchGlyphFolder& folder = glyphdot::testkit::ProcessScratchFolder();
#if GLYPHDOT_FUZZ_NESTED
  folder.Write(glyphdot::testkit::SplitIntoGlyphs(bytes));
  (void)glyphdot::testkit::LoadAndCheck(folder, glyphdot::testkit::Press::AgainInTheFirstYield);
#elif GLYPHDOT_FUZZ_MANY_FILES
  folder.Write(glyphdot::testkit::SplitIntoGlyphs(bytes));
  glyphdot::testkit::CheckAgreesWithLoad(folder, glyphdot::testkit::LoadAndCheck(folder));
#else
  folder.Write({bytes});
  glyphdot::testkit::CheckGlyphZeroAgreesWithLoad(folder,
                                                  glyphdot::testkit::LoadGlyphZeroAndCheck(folder));
  // The load read the numbers as the program reads them; against the reference they are read
  // with short blocks, which put them in place, across an edge and after a refill alike.
  glyphdot::testkit::CompareTokens(folder.Glyph(0), bytes, ShortBlock(bytes.size()));
#endif
  return 0;
}
