// The BDF 2.1 font: each point a pixel on the lattice, each glyph's bitmap its box around its
// pixels, its width from the notes or the rule, the charset Unicode's as FreeType reads it.
#include <algorithm>
#include <string>

#include "glyphexport/exports.h"
#include "glyphexport/pixels.h"

namespace glyphdot::glyphexport {
namespace {

// A name for the FONT line and FAMILY_NAME: no "-" (the XLFD's separator), no quote, no
// control character.
std::string Family(std::string_view name) {
  std::string family;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    family += (b < 0x20 || b >= 0x7f || c == '-' || c == '"') ? ' ' : c;
  }
  return family.empty() ? "glyphs" : family;
}

std::string Hex(unsigned value, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int k = digits - 1; k >= 0; --k, value >>= 4) text[static_cast<std::size_t>(k)] = kHex[value & 15];
  return text;
}

}  // namespace

// A pixel's y counts rows down from the baseline's row, 0 the first below it: a BDF box's
// offset is the height of its lowest row's lower edge above the baseline, -(y + 1).
// The largest bitmap of one glyph that FreeType reads from a BDF font: its rows of whole bytes.
constexpr long kMostGlyphBytes = 0xFFFF;

long GlyphBytes(const PixelGlyph& glyph) {
  return glyph.pixels.empty() ? 0 : (static_cast<long>(glyph.Width()) + 7) / 8 * glyph.Height();
}

ExportOutput WriteBdfFont(const ExportFont& font, const ExportOptions& options) {
  ExportOutput out;
  PixelFont pixels = PixelsOf(font, options.pitch, out.messages);
  std::erase_if(pixels.glyphs, [&](const PixelGlyph& glyph) {
    if (GlyphBytes(glyph) <= kMostGlyphBytes) return false;
    out.messages.push_back({glyph.code, Severity::Error,
                            "glyph " + GlyphName(glyph.code) + " is left out of the BDF font: it is " +
                                std::to_string(glyph.Width()) + " x " + std::to_string(glyph.Height()) +
                                " pixels, a bitmap of more than the 64 KiB a glyph may have"});
    return true;
  });
  // The box around every glyph, with the origin in it as FreeType's bounding box has it.
  int left = 0, right = 0, top = 0, bottom = 0;
  bool any = false;
  long widths = 0;
  for (const PixelGlyph& glyph : pixels.glyphs) {
    widths += glyph.advance;
    if (glyph.pixels.empty()) continue;
    left = any ? std::min(left, glyph.left) : glyph.left;
    right = any ? std::max(right, glyph.right) : glyph.right;
    top = any ? std::min(top, glyph.top) : glyph.top;
    bottom = any ? std::max(bottom, glyph.bottom) : glyph.bottom;
    any = true;
  }
  const int ascent = std::max(pixels.ascent, any ? -top : 0);
  const int descent = std::max(pixels.descent, any ? bottom + 1 : 0);
  const int size = std::max(1, ascent + descent);
  const int average = pixels.glyphs.empty() ? 0 : static_cast<int>(widths * 10 / static_cast<long>(pixels.glyphs.size()));
  const std::string family = Family(font.name);
  std::string& s = out.bytes;
  const auto line = [&](const std::string& text) { s += text + "\n"; };
  line("STARTFONT 2.1");
  line("FONT -glyphdot-" + family + "-Medium-R-Normal--" + std::to_string(size) + "-" +
       std::to_string(size * 10) + "-75-75-C-" + std::to_string(average) + "-ISO10646-1");
  line("SIZE " + std::to_string(size) + " 75 75");
  line("FONTBOUNDINGBOX " + std::to_string(any ? right - left + 1 : 0) + " " +
       std::to_string(any ? bottom - top + 1 : 0) + " " + std::to_string(any ? left : 0) + " " +
       std::to_string(any ? -(bottom + 1) : 0));
  line("COMMENT glyphdot export, " + std::to_string(pixels.step) + " units a pixel");
  line("STARTPROPERTIES 10");
  line("FOUNDRY \"glyphdot\"");
  line("FAMILY_NAME \"" + family + "\"");
  line("WEIGHT_NAME \"Medium\"");
  line("SLANT \"R\"");
  line("SETWIDTH_NAME \"Normal\"");
  line("PIXEL_SIZE " + std::to_string(size));
  line("FONT_ASCENT " + std::to_string(ascent));
  line("FONT_DESCENT " + std::to_string(descent));
  line("CHARSET_REGISTRY \"ISO10646\"");
  line("CHARSET_ENCODING \"1\"");
  line("ENDPROPERTIES");
  line("CHARS " + std::to_string(pixels.glyphs.size()));
  for (const PixelGlyph& glyph : pixels.glyphs) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    line(std::string("STARTCHAR uni00") + kHexDigits[glyph.code >> 4] + kHexDigits[glyph.code & 15]);
    line("ENCODING " + std::to_string(glyph.code));
    line("SWIDTH " + std::to_string(glyph.advance * 1000 / size) + " 0");
    line("DWIDTH " + std::to_string(glyph.advance) + " 0");
    const int w = glyph.pixels.empty() ? 0 : glyph.Width();
    const int h = glyph.pixels.empty() ? 0 : glyph.Height();
    line("BBX " + std::to_string(w) + " " + std::to_string(h) + " " +
         std::to_string(glyph.pixels.empty() ? 0 : glyph.left) + " " +
         std::to_string(glyph.pixels.empty() ? 0 : -(glyph.bottom + 1)));
    line("BITMAP");
    const int bytesPerRow = (w + 7) / 8;
    std::vector<unsigned char> bits(static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(h));
    for (const Pixel p : glyph.pixels) {
      const int column = p.x - glyph.left;
      const int row = p.y - glyph.top;
      bits[static_cast<std::size_t>(row * bytesPerRow + column / 8)] |=
          static_cast<unsigned char>(0x80u >> (column % 8));
    }
    for (int row = 0; row < h; ++row) {
      std::string text;
      for (int b = 0; b < bytesPerRow; ++b) text += Hex(bits[static_cast<std::size_t>(row * bytesPerRow + b)], 2);
      line(text);
    }
    line("ENDCHAR");
  }
  line("ENDFONT");
  return out;
}

}  // namespace glyphdot::glyphexport
