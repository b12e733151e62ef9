// The Hershey font: characters 32 to 127 one a line in the .jhf form, each coordinate a
// character, its value plus 'R', within the printable range; " R" lifts the pen, every
// point of a glyph of dots is its own stroke. Coordinates are taken from the glyph's origin,
// with one scale for the whole font.
#include <algorithm>
#include <cstdio>
#include <string>

#include "glyphexport/exports.h"
#include "viewer/drawing_area.h"

namespace glyphdot::glyphexport {
namespace {

constexpr int kFirstCode = 32;
constexpr int kOrigin = 'R';
// ' ' is -50, but " R" is the pen lift: x keeps to -49 and up.
constexpr int kLeastX = '!' - kOrigin;
constexpr int kLeastY = ' ' - kOrigin;
constexpr int kMost = '~' - kOrigin;
constexpr int kMostVertices = 999;  // three columns

// The least whole divisor that brings `v` within `least` to `most`.
int DivisorFor(int v, int least, int most) {
  if (v > most) return layout::DivideUp(v, most);
  if (v < least) return layout::DivideUp(-v, -least);
  return 1;
}

// `v` divided by `scale`, to the nearest whole number, halves away from zero.
int Scaled(int v, int scale) { return v >= 0 ? (2 * v + scale) / (2 * scale) : -((-2 * v + scale) / (2 * scale)); }

char Coordinate(int v) { return static_cast<char>(v + kOrigin); }

std::string Line(int code, int left, int right, const std::string& vertices, int count) {
  char head[16];
  std::snprintf(head, sizeof head, "%5d%3d", code, count);
  return std::string(head) + Coordinate(left) + Coordinate(right) + vertices + "\n";
}

}  // namespace

ExportOutput WriteHersheyFont(const ExportFont& font) {
  ExportOutput out;
  int scale = 1;
  for (const ExportGlyph& glyph : font.glyphs) {
    if (glyph.code < kFirstCode) continue;
    scale = std::max(scale, DivisorFor(glyph.width, 0, kMost));
    for (const NotePoint p : glyph.points) {
      scale = std::max(scale, DivisorFor(p.x - glyph.originX, kLeastX, kMost));
      scale = std::max(scale, DivisorFor(p.y - font.baseline, kLeastY, kMost));
    }
  }
  if (scale > 1) {
    out.messages.push_back({-1, Severity::Warning,
                            "the glyphs are too large for the Hershey form (" + std::to_string(kLeastY) +
                                " to " + std::to_string(kMost) + "): every coordinate is divided by " +
                                std::to_string(scale)});
  }
  int last = kFirstCode - 1;
  int below = 0;
  for (const ExportGlyph& glyph : font.glyphs) {
    if (glyph.code < kFirstCode) {
      ++below;
      continue;
    }
    last = glyph.code;
  }
  if (below > 0) {
    out.messages.push_back({-1, Severity::Warning,
                            std::to_string(below) + (below == 1 ? " glyph" : " glyphs") +
                                " below 32 " + (below == 1 ? "is" : "are") +
                                " left out: a Hershey font's characters start at 32"});
  }
  for (int code = kFirstCode; code <= last; ++code) {
    const ExportGlyph* glyph = font.Glyph(code);
    if (glyph == nullptr) {
      out.bytes += Line(code, 0, 0, "", 1);
      continue;
    }
    std::string vertices;
    int count = 1;
    for (const auto& [first, end] : glyph->Strokes()) {
      if (count > 1) {
        vertices += " R";
        ++count;
      }
      for (std::size_t i = first; i < end; ++i) {
        const NotePoint p = glyph->points[i];
        vertices += Coordinate(Scaled(p.x - glyph->originX, scale));
        vertices += Coordinate(Scaled(p.y - font.baseline, scale));
        ++count;
      }
    }
    if (count > kMostVertices) {
      out.messages.push_back({code, Severity::Error,
                              "glyph " + GlyphName(code) + " is left out: it would need " +
                                  std::to_string(count) + " vertices, more than the " +
                                  std::to_string(kMostVertices) + " a Hershey glyph holds"});
      out.bytes += Line(code, 0, 0, "", 1);
      continue;
    }
    out.bytes += Line(code, 0, Scaled(glyph->width, scale), vertices, count);
  }
  return out;
}

}  // namespace glyphdot::glyphexport
