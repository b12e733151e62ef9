/*
 * Turns a font file into the points of its characters 0 to 127 by having FreeType draw each one in
 * black and white and taking each set pixel as a point. The bytes are read whole and opened as a
 * face in memory; then a character map and a pixel size or bitmap strike are chosen, since both
 * the drawing and the size metrics depend on them. Pixels are gathered for all characters before
 * any is scaled, because a bitmap font's units per pixel come from the height they cover together.
 * Failures leave as FileError naming the path.
 */
#include "fontimport/freetype_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_BDF_H

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fontimport/font_file.h"
#include "fontimport/glyph_text.h"
#include "fontimport/placement.h"
#include "fontimport/sfnt_tables.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"

namespace glyphdot::fontimport {
namespace {

namespace fs = std::filesystem;
constexpr int kLastCode = 127;

// FreeType's own text for `error` ("unknown file format"), from its list of errors: the
// library's FT_Error_String is empty in builds without that list.
std::string Reason(FT_Error error) {
  // The cases come from FreeType's own error header, included here in the middle of the switch.
  // Its include guards are undefined first, as the FreeType headers above have already pulled it
  // in and it would otherwise expand to nothing.
  switch (error) {
#undef FTERRORS_H_
#undef __FTERRORS_H__
#define FT_ERROR_START_LIST
#define FT_ERRORDEF(e, v, s) \
  case v:                    \
    return s;
#define FT_ERROR_END_LIST
#include FT_ERRORS_H
    default:
      return "FreeType error " + std::to_string(error);
  }
}

// FT_Done_FreeType also destroys the faces still open in the library, so a Face must be released
// before its Library, or it would be freed twice.
struct LibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDone>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDone>;

// A glyph's set pixels, in font pixels from the origin, y down.
struct PixelGlyph {
  int code = 0;
  std::vector<UnitPoint> pixels;
  int advance = 0;  // in pixels
};

// A length in FreeType's 26.6 fixed point as whole pixels, halves away from zero.
int WholePixels(FT_Pos length) {
  // There are 64 units to a pixel: 95 gives 127 / 64 = 1, 96 gives 128 / 64 = 2. Negative lengths
  // are negated first because integer division cuts towards zero, so -96 gives -2.
  return static_cast<int>(length >= 0 ? (length + 32) / 64 : -((-length + 32) / 64));
}

// A bitmap of one byte a pixel, converted from FreeType's other depths, freed with it.
class GrayBitmap {
public:
  GrayBitmap(FT_Library library, const FT_Bitmap& source) : library_(library) {
    // The bitmap must be initialised before it is a conversion target, and this also lets the
    // destructor release it when the conversion fails.
    FT_Bitmap_Init(&bitmap_);
    error_ = FT_Bitmap_Convert(library, &source, &bitmap_, 1);
  }
  ~GrayBitmap() { FT_Bitmap_Done(library_, &bitmap_); }
  // A copy would release the same buffer a second time.
  GrayBitmap(const GrayBitmap&) = delete;
  GrayBitmap& operator=(const GrayBitmap&) = delete;
  FT_Error Error() const { return error_; }
  const FT_Bitmap& Bitmap() const { return bitmap_; }

private:
  FT_Library library_;
  FT_Bitmap bitmap_;
  FT_Error error_ = 0;
};

// Whether a pixel is set: a monochrome bit, else at least half of the bitmap's full value.
bool PixelSet(const FT_Bitmap& bitmap, unsigned row, unsigned column) {
  // The pitch is the signed step to the next row down and may include padding, so it is not the
  // width. Without the cast, an unsigned row would turn a negative pitch into a huge positive one.
  const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
      // The leftmost pixel is the highest bit: column 10 is in byte 1 under the mask 0x80 >> 2 =
      // 0x20.
      return (line[column / 8] & (0x80u >> (column % 8))) != 0;
    case FT_PIXEL_MODE_BGRA:  // a colour bitmap: its alpha
      return line[4 * column + 3] >= 128;
    default:  // one byte a pixel, 0 to num_grays - 1
      // Converted bitmaps keep their few levels, so the threshold follows num_grays: of 4 levels,
      // 2 and 3 are set; of 256, those from 128 up.
      return 2 * static_cast<unsigned>(line[column]) >= static_cast<unsigned>(bitmap.num_grays);
  }
}

// Whether a bitmap font's own map is one of the character sets whose codes 0 to 127 are
// ASCII, Unicode's first 128: every part of ISO 8859 (which FreeType maps as Unicode only
// for part 1) and KOI8.
bool MapsAsciiAsUnicode(FT_Face face) {
  const char* encoding = nullptr;
  const char* registry = nullptr;
  // The call fails for fonts that carry no BDF character set, which then count as not ASCII.
  if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) != 0 || registry == nullptr) return false;
  std::string name(registry);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name == "ISO8859" || name.rfind("KOI8", 0) == 0;
}

void SelectCharacterMap(FT_Face face, const fs::path& path) {
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) return;
  if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_LATIN_1) == 0) return;
  // The registry is one name for the whole font, so it is trusted to describe a map only when
  // there is just one.
  if (face->num_charmaps == 1 && MapsAsciiAsUnicode(face) &&
      FT_Set_Charmap(face, face->charmaps[0]) == 0) {
    return;
  }
  throw FileError(
      path, std::nullopt,
      "has no character map whose codes 0 to 127 are ASCII (Unicode, Latin-1, ISO 8859, KOI8)");
}

// The strike of a bitmap font `size` pixels high, or its first; the height it has.
int SelectStrike(FT_Face face, const fs::path& path, const std::optional<int>& size) {
  if (face->num_fixed_sizes <= 0) {
    throw FileError(path, std::nullopt, "has neither outlines nor bitmaps");
  }
  int chosen = 0;
  if (size) {
    std::string heights;
    chosen = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      const int height = face->available_sizes[i].height;
      // The first of several strikes of equal height wins: with heights 12, 16, 16 and a size of
      // 16, index 1 is chosen. The loop still runs on to list each height for the message.
      if (height == *size && chosen < 0) chosen = i;
      heights += (i > 0 ? ", " : "") + std::to_string(height);
    }
    if (chosen < 0) {
      throw FileError(path, std::nullopt,
                      "is a bitmap font with bitmaps " + heights + " pixels high, none of them " +
                          std::to_string(*size) + " (--size)");
    }
  }
  const FT_Error error = FT_Select_Size(face, chosen);
  if (error != 0) {
    throw FileError(path, std::nullopt, "its bitmaps cannot be used: " + Reason(error));
  }
  return face->available_sizes[chosen].height;
}

std::vector<PixelGlyph> Render(FT_Library library, FT_Face face, const fs::path& path) {
  std::vector<PixelGlyph> glyphs;
  for (int code = 0; code <= kLastCode; ++code) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    // Index 0 stands for a character the map lacks; it is skipped, so the codes returned ascend
    // but may have gaps.
    if (index == 0) continue;
    const FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
    if (error != 0) {
      throw FileError(path, std::nullopt,
                      "its " + CharacterName(code) + " cannot be loaded: " + Reason(error));
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& rendered = slot->bitmap;
    // These are the layouts PixelSet reads directly; anything else, such as packed grays of 2 or 4
    // bits, is converted to one byte a pixel first.
    const bool asIs = rendered.pixel_mode == FT_PIXEL_MODE_MONO ||
                      rendered.pixel_mode == FT_PIXEL_MODE_BGRA ||
                      (rendered.pixel_mode == FT_PIXEL_MODE_GRAY && rendered.num_grays == 256);
    std::optional<GrayBitmap> gray;
    if (!asIs) gray.emplace(library, rendered);
    if (gray && gray->Error() != 0) {
      throw FileError(path, std::nullopt,
                      "its " + CharacterName(code) +
                          " has a bitmap of an unknown kind: " + Reason(gray->Error()));
    }
    // The rendered bitmap belongs to the face's slot, which the next FT_Load_Glyph overwrites, so
    // its pixels are copied out within this pass.
    const FT_Bitmap& bitmap = gray ? gray->Bitmap() : rendered;
    PixelGlyph glyph{code, {}, WholePixels(slot->advance.x)};
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        if (PixelSet(bitmap, row, column)) {
          // bitmap_top counts upwards from the baseline to the top row, so with a value of 9, row
          // 0 lands at y = -9 and row 9 at y = 0.
          glyph.pixels.push_back({slot->bitmap_left + static_cast<int>(column),
                                  static_cast<int>(row) - slot->bitmap_top});
        }
      }
    }
    // A character without set pixels, such as a space, is kept for its advance.
    glyphs.push_back(std::move(glyph));
  }
  if (glyphs.empty()) throw FileError(path, std::nullopt, "has none of the characters 0 to 127");
  return glyphs;
}

std::string FontName(FT_Face face, const fs::path& path) {
  std::string name = face->family_name ? face->family_name : PathText(path.filename());
  if (face->style_name && std::string(face->style_name) != "Regular") {
    name += std::string(" ") + face->style_name;
  }
  return name;
}

}  // namespace

int BitmapPitch(int heightPixels) {
  // Half the area's height is shared out among the pixels, rounded down: a half of 400 over 16
  // pixels would give 25 units each, unless kPixelPitch is larger. A height of 0, from a font with
  // no set pixels, takes kPixelPitch and avoids a division by zero.
  const int half = LeftOfCommand1().Height() / 2;
  return std::max(kPixelPitch, heightPixels > 0 ? half / heightPixels : kPixelPitch);
}

SourceFont LoadFreeTypeFont(const fs::path& path, const ImportOptions& options) {
  // FreeType reads from this buffer without copying it, so it is declared before the library and
  // the face and outlives both.
  const std::string bytes = ReadFontFile(path, kMaxFontBytes, "a font");
  if (auto cut = SfntTruncation(bytes)) throw FileError(path, std::nullopt, std::move(*cut));
  FT_Library rawLibrary = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&rawLibrary)) {
    throw FileError(path, std::nullopt,
                    "cannot be read: FreeType does not start: " + Reason(error));
  }
  const Library library(rawLibrary);
  FT_Face rawFace = nullptr;
  const FT_Error opened =
      FT_New_Memory_Face(library.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                         static_cast<FT_Long>(bytes.size()), 0, &rawFace);
  if (opened != 0) {
    // A damaged font fails every format's test, as a file of another kind does.
    throw FileError(path, std::nullopt,
                    "is not a font FreeType can read (" + Reason(opened) +
                        "), or is damaged; a Hershey font's name ends in .jhf");
  }
  const Face face(rawFace);
  SelectCharacterMap(face.get(), path);

  SourceFont font;
  font.name = FontName(face.get(), path);
  // A font with both outlines and strikes is taken as scalable, and its strikeHeights stay empty.
  const bool scalable = FT_IS_SCALABLE(face.get());
  if (scalable) {
    const int size = options.size.value_or(kDefaultSize);
    const FT_Error error = FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(size));
    if (error != 0) {
      throw FileError(path, std::nullopt,
                      "cannot be set to " + std::to_string(size) + " px: " + Reason(error));
    }
    font.sizeText = std::to_string(size) + " px";
  } else {
    font.sizeText = std::to_string(SelectStrike(face.get(), path, options.size)) + " px bitmap";
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
      font.strikeHeights.push_back(face->available_sizes[i].height);
    }
  }
  const std::vector<PixelGlyph> pixels = Render(library.get(), face.get(), path);

  int pitch = kPixelPitch;
  if (!scalable) {
    int top = 0, bottom = -1;
    bool any = false;
    for (const PixelGlyph& glyph : pixels) {
      for (const UnitPoint p : glyph.pixels) {
        // The first pixel sets both bounds, since starting from 0 would count the baseline row
        // even where nothing is drawn. Rows -9 to 2 over all glyphs make a height of 12.
        top = any ? std::min(top, p.y) : p.y;
        bottom = any ? std::max(bottom, p.y) : p.y;
        any = true;
      }
    }
    pitch = BitmapPitch(any ? bottom - top + 1 : 0);
  }
  font.sizeText += ", " + std::to_string(pitch) + " units a pixel";
  font.pitch = pitch;
  const FT_Size_Metrics& metrics = face->size->metrics;
  font.ascent = std::max(0, WholePixels(metrics.ascender)) * pitch;
  // FreeType gives the descender as negative below the baseline: -192 is -3 pixels, stored as 3 *
  // pitch. A value of the opposite sign becomes 0, which SourceFont reads as not given.
  font.descent = std::max(0, -WholePixels(metrics.descender)) * pitch;
  for (const PixelGlyph& glyph : pixels) {
    SourceGlyph source{glyph.code, {}, {}, std::max(0, glyph.advance) * pitch};
    source.points.reserve(glyph.pixels.size());
    // Points keep the order of the pixels, row by row from the top and left to right, and
    // neighbours lie one pitch apart.
    for (const UnitPoint p : glyph.pixels) source.points.push_back({p.x * pitch, p.y * pitch});
    font.glyphs.push_back(std::move(source));
  }
  return font;
}

}  // namespace glyphdot::fontimport
