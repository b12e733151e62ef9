// The fonts FreeType reads (BDF, PCF and gzip-compressed PCF, TrueType, OpenType, Type 1)
// as points: one point per set pixel, of a bitmap font's own bitmaps or of a scalable
// font rendered monochrome.
#pragma once

#include <filesystem>

#include "fontimport/font_points.h"
#include "fontimport/import_options.h"

namespace glyphdot::fontimport {

// Fonts larger than this are refused unread.
inline constexpr std::size_t kMaxFontBytes = 256u * 1024 * 1024;

// The characters 0 to 127 of the font `path` that its Unicode (else Latin-1) map has, each
// set pixel a point kPixelPitch units from its neighbours (a small bitmap font's pixels
// further apart, see BitmapPitch), pixel rows top to bottom, left to right. A scalable
// font is rendered at `options.size` pixels; a bitmap font uses its strike of that height,
// or its first. Throws FileError when the file is no font FreeType can read, has no such
// character, or a glyph cannot be loaded.
SourceFont LoadFreeTypeFont(const std::filesystem::path& path, const ImportOptions& options);

// The pitch for a bitmap font whose glyphs span `heightPixels` rows together: kPixelPitch,
// or more for a font so small that it would fill less than half the drawing area's height.
int BitmapPitch(int heightPixels);

}  // namespace glyphdot::fontimport
