// The SVG 1.1 font: one <font> with its <font-face> and <missing-glyph>, and a <glyph> for
// each character, its strokes as open paths of straight segments in font units, y upward
// from the baseline and x from the glyph's origin.
#include <string>

#include "glyphexport/exports.h"

namespace glyphdot::glyphexport {
namespace {

// `text` as an XML attribute's value holds it.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// The character `code` as the unicode attribute holds it; none for the control characters
// XML 1.0 cannot hold at all.
std::optional<std::string> UnicodeValue(int code) {
  if (code == '\t' || code == '\n' || code == '\r' || code == 0x7f) {
    return "&#" + std::to_string(code) + ";";
  }
  if (code < 0x20) return std::nullopt;
  return Escaped(std::string(1, static_cast<char>(code)));
}

std::string GlyphNameOf(int code) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("uni00") + kHex[code >> 4] + kHex[code & 15];
}

std::string PathOf(const ExportGlyph& glyph, int baseline) {
  std::string d;
  const auto point = [&](std::size_t i) {
    const NotePoint p = glyph.points[i];
    return std::to_string(p.x - glyph.originX) + " " + std::to_string(baseline - p.y);
  };
  for (const auto& [first, last] : glyph.Strokes()) {
    if (!d.empty()) d += " ";
    d += "M" + point(first);
    if (last - first == 1) {
      d += " L" + point(first);  // a dot: a segment of length zero
      continue;
    }
    for (std::size_t i = first + 1; i < last; ++i) d += " L" + point(i);
  }
  return d;
}

}  // namespace

ExportOutput WriteSvgFont(const ExportFont& font) {
  ExportOutput out;
  const int em = std::max(1, font.ascent + font.descent);
  int widest = font.pitch;
  for (const ExportGlyph& glyph : font.glyphs) widest = std::max(widest, glyph.width);
  const std::string name = Escaped(font.name);
  std::string& s = out.bytes;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\">\n";
  s += "<defs>\n";
  s += "<font id=\"" + name + "\" horiz-adv-x=\"" + std::to_string(widest) + "\">\n";
  s += "<font-face font-family=\"" + name + "\" units-per-em=\"" + std::to_string(em) +
       "\" ascent=\"" + std::to_string(font.ascent) + "\" descent=\"" + std::to_string(-font.descent) +
       "\"/>\n";
  s += "<missing-glyph horiz-adv-x=\"" + std::to_string(widest) + "\" d=\"\"/>\n";
  for (const ExportGlyph& glyph : font.glyphs) {
    s += "<glyph";
    if (const auto unicode = UnicodeValue(glyph.code)) s += " unicode=\"" + *unicode + "\"";
    s += " glyph-name=\"" + GlyphNameOf(glyph.code) + "\" horiz-adv-x=\"" + std::to_string(glyph.width) +
         "\" d=\"" + PathOf(glyph, font.baseline) + "\"/>\n";
  }
  s += "</font>\n</defs>\n</svg>\n";
  return out;
}

}  // namespace glyphdot::glyphexport
