// libFuzzer target: arbitrary bytes as a glyph file being edited (up to the first byte 0xFF),
// then an arbitrary run of edits drawn from the bytes after it, each held to what it meant
// and all undone at the end; testkit/edit_checks.h says what must hold. A long glyph gets
// fewer edits than a short one (kFuzzerRun), so that every input costs about the same.
#include <cstddef>
#include <cstdint>

#include "testkit/edit_checks.h"

// Every edit copies the glyph's bytes; ASan's default quarantine of 256 MB alone would reach
// the fuzzer's memory limit. 64 MB still catches a use after free within many edits.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glyphdot::testkit::RunEdits({data, size}, glyphdot::testkit::kFuzzerRun);
  return 0;
}
