/*
 * Turns the glyphs of a Hershey file into dotted points, numbered by their place in the file.
 * Loading reads the glyphs, counts the points each would need, and makes points only if no count
 * is over the limit. The count and the dotting share the same scaling, so both measure the same
 * strokes. Nothing is kept between calls.
 */
#include "fontimport/hershey_font.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "fontimport/glyph_text.h"
#include "fontimport/stroke_points.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"

namespace glyphdot::fontimport {

namespace {

constexpr int kLastCode = 127;

// Units per Hershey unit: size 12 gives 12 * 4 / 32 = 1.5.
double Scale(int size) { return static_cast<double>(size) * kPixelPitch / kHersheyEm; }

// The strokes of `glyph` at `scale`, its pen position (its left bound) at x = 0.
std::vector<std::vector<StrokeVertex>> Scaled(const HersheyGlyph& glyph, double scale) {
  std::vector<std::vector<StrokeVertex>> strokes;
  strokes.reserve(glyph.strokes.size());
  for (const auto& stroke : glyph.strokes) {
    std::vector<StrokeVertex>& scaled = strokes.emplace_back();
    scaled.reserve(stroke.size());
    // Only x is shifted, by the glyph's own left bound; y keeps the file's origin, so the glyphs
    // stay aligned with each other vertically.
    for (const HersheyVertex v : stroke) scaled.push_back({(v.x - glyph.left) * scale, v.y * scale});
  }
  return strokes;
}

std::string Thousands(std::size_t n) {
  std::string digits = std::to_string(n);
  // Works from the right, so an inserted comma never shifts a position still to come: 1234567
  // becomes 1234,567, then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::size_t Needed(const HersheyGlyph& glyph, double scale, int spacing) {
  std::size_t needed = 0;
  for (const auto& stroke : Scaled(glyph, scale)) needed += FewestStrokePoints(stroke, spacing);
  return needed;
}

// Refuses the font when a glyph's strokes need more points than a glyph file holds, counted
// from the vertices before any point is made: a few strokes of the longest can ask for
// millions, which would take seconds and gigabytes to make only to be refused.
void RequireEachFitsAFile(const std::vector<HersheyGlyph>& glyphs, double scale, int spacing,
                          const std::filesystem::path& path) {
  int code = kFirstHersheyCode;
  for (const HersheyGlyph& glyph : glyphs) {
    // Stops at the same code as HersheyPoints, so a glyph that would not be imported cannot refuse
    // the font.
    if (code > kLastCode) break;
    const std::size_t needed = Needed(glyph, scale, spacing);
    if (needed > kMostGlyphPoints) {
      throw FileError(path, glyph.offset,
                      "its " + CharacterName(code) + " would need " + Thousands(needed) +
                          " points, more than a glyph file holds (" + Thousands(kMostGlyphPoints) +
                          "); a larger --spacing or a smaller --size gives fewer");
    }
    ++code;
  }
}

}  // namespace

std::size_t HersheyPointsNeeded(const HersheyGlyph& glyph, int size, int spacing) {
  return Needed(glyph, Scale(size), spacing);
}

std::vector<SourceGlyph> HersheyPoints(const std::vector<HersheyGlyph>& glyphs, int size,
                                       int spacing) {
  const double scale = Scale(size);
  std::vector<SourceGlyph> out;
  int code = kFirstHersheyCode;
  for (const HersheyGlyph& glyph : glyphs) {
    if (code > kLastCode) break;
    DottedGlyph dotted = StrokeGlyphPoints(Scaled(glyph, scale), spacing);
    // Rounded to whole units, a half going to the even number in the default rounding mode: a
    // width of 15 at scale 1.5 is 22.5 and gives 22.
    const int advance = static_cast<int>(std::nearbyint((glyph.right - glyph.left) * scale));
    out.emplace_back(code++, std::move(dotted.points), std::move(dotted.lifts), advance);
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
  font.strokes = true;
  // Asks for 127 + 1 - 32 = 96 glyphs at most, one for each code from 32 to 127.
  const std::vector<HersheyGlyph> glyphs =
      ReadHersheyFile(path, kLastCode + 1 - kFirstHersheyCode);
  // Must come before HersheyPoints, which makes the points without checking their number.
  RequireEachFitsAFile(glyphs, Scale(size), spacing, path);
  font.glyphs = HersheyPoints(glyphs, size, spacing);
  return font;
}

}  // namespace glyphdot::fontimport
