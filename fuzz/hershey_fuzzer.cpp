// libFuzzer target: arbitrary bytes as a Hershey .jhf font. The reader returns or throws
// FileError, never anything else; what it returns keeps its promises (coordinates in range,
// no empty stroke), and those glyphs then go through the dots and the placing an import
// makes of them, every placed point in sight.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fontimport/hershey_font.h"
#include "fontimport/hershey_reader.h"
#include "fontimport/import_options.h"
#include "fontimport/placement.h"
#include "fontimport/stroke_points.h"
#include "platform/runtime/file_error.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

// Each input allocates many small vectors; ASan's default quarantine of 256 MB alone would
// reach the fuzzer's memory limit, as for the loader's targets.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace glyphdot::fontimport;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<HersheyGlyph> glyphs;
  try {
    glyphs = ParseHershey(bytes, "fuzz.jhf", 96);
  } catch (const glyphdot::FileError& error) {
    Require(error.Offset().has_value() && *error.Offset() <= size);
    return 0;
  }
  Require(!glyphs.empty() && glyphs.size() <= 96);
  for (const HersheyGlyph& glyph : glyphs) {
    Require(glyph.offset < size);
    for (const auto& stroke : glyph.strokes) {
      Require(!stroke.empty());
      for (const HersheyVertex v : stroke) {
        Require(v.x >= -50 && v.x <= 44 && v.y >= -50 && v.y <= 44);
      }
    }
  }
  // A glyph too large for a file is refused before it is made, as the import does.
  for (const HersheyGlyph& glyph : glyphs) {
    if (HersheyPointsNeeded(glyph, kDefaultSize, kDefaultSpacing) > kMostGlyphPoints) return 0;
  }
  const Placement placement = Place(HersheyPoints(glyphs, kDefaultSize, kDefaultSpacing));
  for (const PlacedGlyph& placed : placement.glyphs) {
    for (const UnitPoint p : placed.glyph.points) Require(InClearArea(p));
    // No two points of a glyph closer than one circle, and the lifts between its points.
    const auto& points = placed.glyph.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) Require(CirclesApart(points[i], points[j]));
    }
    std::size_t previous = 0;
    for (const std::size_t lift : placed.glyph.lifts) {
      Require(lift > previous && lift < points.size());
      previous = lift;
    }
  }
  return 0;
}
