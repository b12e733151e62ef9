// The C header for microcontrollers: the points of every glyph in drawing order with their
// pen lifts, widths and an index by character code; and the same glyphs as a bitmap in the
// GFXfont/GFXglyph layout, declared here from its published field list behind that
// library's own include guard, so that the header works with the library and without it.
#include <algorithm>
#include <cctype>
#include <string>

#include "glyphexport/exports.h"
#include "glyphexport/pixels.h"

namespace glyphdot::glyphexport {
namespace {

// What the GFXglyph layout holds.
constexpr int kMostSide = 255;
// The layout stores xOffset and yOffset as int8_t, so a glyph's leftmost column and top row must
// both lie from here to kMostOffset.
constexpr int kLeastOffset = -128;
constexpr int kMostOffset = 127;
// bitmapOffset is a uint16_t. Holding the end of each stored glyph to 65536 keeps its start at
// 65535 or less.
constexpr long kMostBitmapBytes = 65536;

// An identifier made from the folder's name: letters, digits and "_", lower case, never
// starting with a digit or "_" (names the language keeps for itself).
std::string Prefix(std::string_view name) {
  std::string id;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    // The test for b < 0x80 keeps out letters that a locale adds above ASCII. A character of
    // several bytes therefore becomes one "_" for each byte, until the leading ones are stripped.
    id += std::isalnum(b) && b < 0x80 ? static_cast<char>(std::tolower(b)) : '_';
  }
  while (!id.empty() && id.front() == '_') id.erase(id.begin());
  // The digit test follows the stripping because stripping can bring a digit to the front: "_9x"
  // becomes "9x" and then "font_9x". A name with nothing usable left gives "font_".
  if (id.empty() || std::isdigit(static_cast<unsigned char>(id.front()))) id = "font_" + id;
  return id;
}

// The values of an array's initializer, a dozen a line.
class Values {
public:
  // The separator is written ahead of each value, so the text can end after any value without a
  // trailing comma. The 13th value finds count_ at 12 and opens the second line.
  void Add(long value) {
    text_ += (count_ % 12 == 0 ? (count_ == 0 ? "  " : ",\n  ") : ", ") + std::to_string(value);
    ++count_;
  }
  // Writes the low eight bits as two digits: 15 gives "0x0F".
  void AddHex(unsigned value) {
    static const char kHex[] = "0123456789ABCDEF";
    text_ += (count_ % 12 == 0 ? (count_ == 0 ? "  " : ",\n  ") : ", ");
    text_ += std::string("0x") + kHex[(value >> 4) & 15] + kHex[value & 15];
    ++count_;
  }
  // The initializer; an array of C may not be empty, so an empty one holds a 0.
  std::string Text() const { return count_ == 0 ? "  0" : text_; }
  // Counts the values added, not the 0 that stands in for an empty array. For the bitmap it is
  // therefore also the offset of the next byte.
  long Count() const { return count_; }

private:
  std::string text_;
  long count_ = 0;
};

}  // namespace

// Appends the header's text in the order a C compiler needs it, with types before the arrays that
// use them. Codes in font.glyphs must lie in 0 to 127 and ascend without repeats, because slot is
// indexed by code and the bitmap loop walks the glyphs in step with the codes. What the bitmap
// cannot hold is reported in out.messages, while the point tables still carry that glyph.
ExportOutput WriteCHeader(const ExportFont& font, const ExportOptions& options) {
  ExportOutput out;
  const std::string p = Prefix(font.name);
  std::string upper = p;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::string& s = out.bytes;
  s += "/* " + p + ": the glyphs of the folder, exported by glyphdot.\n"
       " * Compiles as C99 and as C++. Points are in glyph units, y down, in drawing order. */\n";
  s += "#ifndef " + upper + "_GLYPHS_H\n#define " + upper + "_GLYPHS_H\n\n#include <stdint.h>\n\n";

  // The points.
  Values points, lifts;
  Values index;
  // For each character code, the position of its glyph in font.glyphs, which is also its row in
  // the _glyphs array; -1 stays where a code has no glyph.
  std::vector<int> slot(128, -1);
  long pointCount = 0, liftCount = 0;
  for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
    const ExportGlyph& glyph = font.glyphs[k];
    slot[static_cast<std::size_t>(glyph.code)] = static_cast<int>(k);
    for (const NotePoint pt : glyph.points) {
      // Each point takes two values, so a glyph whose firstPoint is 5 starts at element 10 of the
      // array.
      points.Add(pt.x);
      points.Add(pt.y);
    }
    // Lifts stay numbered from the start of their own glyph, not from the start of the shared
    // points array.
    for (const std::size_t lift : glyph.lifts) lifts.Add(static_cast<long>(lift));
    pointCount += static_cast<long>(glyph.points.size());
    liftCount += static_cast<long>(glyph.lifts.size());
  }
  for (const int k : slot) index.Add(k);
  s += "#define " + upper + "_BASELINE " + std::to_string(font.baseline) + "\n";
  s += "#define " + upper + "_ASCENT " + std::to_string(font.ascent) + "\n";
  s += "#define " + upper + "_DESCENT " + std::to_string(font.descent) + "\n";
  s += "#define " + upper + "_GLYPH_COUNT " + std::to_string(font.glyphs.size()) + "\n";
  s += "#define " + upper + "_POINT_COUNT " + std::to_string(pointCount) + "\n";
  s += "#define " + upper + "_LIFT_COUNT " + std::to_string(liftCount) + "\n\n";
  s += "/* One glyph: its points are " + p + "_points[2 * firstPoint] on, x then y; the pen is\n"
       " * lifted before each of its points whose number in the glyph (from 0) is one of\n"
       " * " + p + "_lifts[firstLift] to [firstLift + liftCount - 1]; a glyph of dots has none and\n"
       " * strokes = 0, each point standing alone. width: where the next glyph's originX goes. */\n";
  // The rows below are positional initializers, so the order of these fields and of the values
  // written for each glyph must change together.
  s += "typedef struct {\n  uint32_t firstPoint;\n  uint16_t pointCount;\n  uint32_t firstLift;\n"
       "  uint16_t liftCount;\n  int16_t width;\n  int16_t originX;\n  uint8_t strokes;\n} " + p + "_glyph;\n\n";
  s += "const int16_t " + p + "_points[] = {\n" + points.Text() + "\n};\n\n";
  s += "const uint16_t " + p + "_lifts[] = {\n" + lifts.Text() + "\n};\n\n";
  s += "const " + p + "_glyph " + p + "_glyphs[] = {\n";
  // C allows no empty initializer here, so a font without glyphs gets one row of zeros.
  // _GLYPH_COUNT stays 0 and the index holds only -1, so nothing refers to that row.
  if (font.glyphs.empty()) s += "  {0, 0, 0, 0, 0, 0, 0}\n";
  {
    // Running sums over the glyphs in the same order in which their points and lifts were added
    // above. Glyphs of 3 and 5 points get firstPoint 0 and 3, and a third glyph would get 8.
    long firstPoint = 0, firstLift = 0;
    for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
      const ExportGlyph& glyph = font.glyphs[k];
      s += "  {" + std::to_string(firstPoint) + ", " + std::to_string(glyph.points.size()) + ", " +
           std::to_string(firstLift) + ", " + std::to_string(glyph.lifts.size()) + ", " +
           std::to_string(std::clamp(glyph.width, -32768, 32767)) + ", " + std::to_string(glyph.originX) + ", " +
           (glyph.strokes ? "1" : "0") + "}" + (k + 1 < font.glyphs.size() ? "," : "") + " /* " +
           std::to_string(glyph.code) + " */\n";
      firstPoint += static_cast<long>(glyph.points.size());
      firstLift += static_cast<long>(glyph.lifts.size());
    }
  }
  s += "};\n\n";
  s += "/* The glyph of each character code 0 to 127 in " + p + "_glyphs, -1 for none. */\n";
  s += "const int16_t " + p + "_index[128] = {\n" + index.Text() + "\n};\n\n";

  // The bitmap.
  const PixelFont pixels = PixelsOf(font, options.pitch, out.messages);
  s += "/* The bitmap, " + std::to_string(pixels.step) + " units a pixel, in the GFXfont layout. */\n";
  // The guard skips these types if the library's header came first, and stops the library from
  // declaring them again if it comes later. The field order must stay that of the library, since
  // the rows below are positional.
  s += "#ifndef _GFXFONT_H_\n#define _GFXFONT_H_\n";
  s += "typedef struct {\n  uint16_t bitmapOffset;\n  uint8_t width;\n  uint8_t height;\n"
       "  uint8_t xAdvance;\n  int8_t xOffset;\n  int8_t yOffset;\n} GFXglyph;\n";
  s += "typedef struct {\n  uint8_t *bitmap;\n  GFXglyph *glyph;\n  uint16_t first;\n  uint16_t last;\n"
       "  uint8_t yAdvance;\n} GFXfont;\n#endif\n";
  // Where the platform defines no PROGMEM it becomes empty, and the arrays below are plain
  // constants. This has to precede their definitions.
  s += "#ifndef PROGMEM\n#define PROGMEM\n#endif\n\n";
  Values bitmap;
  std::string table;
  // Front and back are the least and greatest code because PixelsOf keeps the ascending order of
  // font.glyphs. Without glyphs both are 0, and the loop still writes one empty row for code 0.
  const int first = pixels.glyphs.empty() ? 0 : pixels.glyphs.front().code;
  const int last = pixels.glyphs.empty() ? 0 : pixels.glyphs.back().code;
  auto next = pixels.glyphs.begin();
  // A GFXfont glyph is found at code - first, so every code in the range needs a row, gaps
  // included. Glyphs 65 and 67 give three rows, the one for 66 being all zeros but for its offset.
  for (int code = first; code <= last; ++code) {
    // Taken before this glyph's bytes are added. Each glyph starts on a fresh byte, so an offset
    // in whole bytes is enough.
    long offset = bitmap.Count();
    int w = 0, h = 0, advance = 0, xOffset = 0, yOffset = 0;
    // next moves on only when its code is reached. A repeated or descending code would never match
    // again and would hold back every glyph after it.
    if (next != pixels.glyphs.end() && next->code == code) {
      const PixelGlyph& glyph = *next++;
      w = glyph.Width();
      h = glyph.Height();
      // Bits rounded up to whole bytes: 5 x 7 pixels are 35 bits, and (35 + 7) / 8 gives 5 bytes.
      const long bytes = (static_cast<long>(w) * h + 7) / 8;
      std::string beyond;
      // The first limit exceeded supplies the reason, so a glyph gets at most one message here; an
      // empty text means that it fits.
      if (w > kMostSide || h > kMostSide) {
        beyond = "it is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than 255";
      } else if (glyph.advance > kMostSide || glyph.advance < 0) {
        beyond = "its width is " + std::to_string(glyph.advance) + " pixels, outside 0 to 255";
      } else if (glyph.left < kLeastOffset || glyph.left > kMostOffset || glyph.top < kLeastOffset ||
                 glyph.top > kMostOffset) {
        beyond = "its offsets (" + std::to_string(glyph.left) + ", " + std::to_string(glyph.top) +
                 ") lie outside -128 to 127";
      } else if (offset + bytes > kMostBitmapBytes) {
        beyond = "the bitmap would run past 64 KiB";
      }
      if (!beyond.empty()) {
        out.messages.push_back({code, Severity::Error,
                                "glyph " + GlyphName(code) + " is left out of the GFXfont bitmap: " + beyond});
        // The row itself is still written, to keep later codes in their places. Advance and
        // offsets are still 0, and no bytes were added, so the next glyph starts at the same
        // offset.
        w = h = 0;
      } else {
        advance = glyph.advance;
        xOffset = glyph.left;
        yOffset = glyph.top;
        std::vector<unsigned char> bits(static_cast<std::size_t>(bytes));
        for (const Pixel px : glyph.pixels) {
          // Rows follow each other without padding, highest bit first. In a glyph 5 wide, column 2
          // of row 1 is bit 7, mask 0x01 of byte 0; column 3 is bit 8, mask 0x80 of byte 1. Unused
          // bits at the end stay 0.
          const long bit = static_cast<long>(px.y - glyph.top) * w + (px.x - glyph.left);
          bits[static_cast<std::size_t>(bit / 8)] |= static_cast<unsigned char>(0x80u >> (bit % 8));
        }
        for (const unsigned char b : bits) bitmap.AddHex(b);
      }
    }
    // With the bitmap exactly full, the next offset would be 65536, one more than a uint16_t
    // holds. A row of width 0 has no pixels to read, so 65535 serves as well.
    if (w == 0) offset = std::min(offset, kMostBitmapBytes - 1);
    table += std::string(table.empty() ? "" : ",\n") + "  {" + std::to_string(offset) + ", " +
             std::to_string(w) + ", " + std::to_string(h) + ", " + std::to_string(advance) + ", " +
             std::to_string(xOffset) + ", " + std::to_string(yOffset) + "} /* " + std::to_string(code) + " */";
  }
  if (table.empty()) table = "  {0, 0, 0, 0, 0, 0}";
  // yAdvance is a uint8_t, so the line height in pixels is held to 0 to 255.
  const int lineHeight = std::clamp(pixels.ascent + pixels.descent, 0, kMostSide);
  s += "const uint8_t " + p + "_bitmap[] PROGMEM = {\n" + bitmap.Text() + "\n};\n\n";
  s += "const GFXglyph " + p + "_gfx_glyphs[] PROGMEM = {\n" + table + "\n};\n\n";
  // The casts drop const, since the layout's pointers are to non-const data. This definition comes
  // after both arrays because it takes their addresses.
  s += "const GFXfont " + p + "_gfx PROGMEM = {(uint8_t *)" + p + "_bitmap, (GFXglyph *)" + p +
       "_gfx_glyphs, " + std::to_string(first) + ", " + std::to_string(last) + ", " +
       std::to_string(lineHeight) + "};\n\n";
  s += "#endif\n";
  return out;
}

}  // namespace glyphdot::glyphexport
