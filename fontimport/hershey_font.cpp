/*
 * Turns parsed Hershey strokes into dotted glyphs in the drawing's units. LoadHersheyFont fills in
 * the options not given and reads no more glyphs than there are codes for; HersheyPoints then
 * scales each stroke and lets StrokePoints dot it, gathering a glyph's strokes in one point list.
 */
#include "fontimport/hershey_font.h"

#include <utility>

#include "fontimport/stroke_points.h"
#include "platform/runtime/path_text.h"

namespace glyphdot::fontimport {

namespace {
constexpr int kLastCode = 127;
}  // namespace

std::vector<SourceGlyph> HersheyPoints(const std::vector<HersheyGlyph>& glyphs, int size,
                                       int spacing) {
  // Drawing units per Hershey unit: at the default size, 12 * 4 / 32 = 1.5.
  const double scale = static_cast<double>(size) * kPixelPitch / kHersheyEm;
  std::vector<SourceGlyph> out;
  int code = kFirstHersheyCode;
  for (const HersheyGlyph& glyph : glyphs) {
    if (code > kLastCode) break;
    SourceGlyph source{code++, {}};
    for (const auto& stroke : glyph.strokes) {
      std::vector<StrokeVertex> scaled;
      scaled.reserve(stroke.size());
      for (const HersheyVertex v : stroke) scaled.push_back({v.x * scale, v.y * scale});
      const std::vector<UnitPoint> points = StrokePoints(scaled, spacing);
      source.points.insert(source.points.end(), points.begin(), points.end());
    }
    out.push_back(std::move(source));
  }
  return out;
}

SourceFont LoadHersheyFont(const std::filesystem::path& path, const ImportOptions& options) {
  const int size = options.size.value_or(kDefaultSize);
  const int spacing = options.spacing.value_or(kDefaultSpacing);
  SourceFont font;
  font.name = PathText(path.filename()) + " (Hershey)";
  font.sizeText =
      std::to_string(size) + " px, points at most " + std::to_string(spacing) + " units apart";
  // 127 + 1 - 32 = 96 glyphs, so parsing stops at the last code.
  font.glyphs =
      HersheyPoints(ReadHersheyFile(path, kLastCode + 1 - kFirstHersheyCode), size, spacing);
  return font;
}

}  // namespace glyphdot::fontimport
