// A Hershey font's glyphs as points: scaled, each stroke dotted, mapped to the codes 32 and up.
#pragma once

#include <filesystem>
#include <vector>

#include "fontimport/font_points.h"
#include "fontimport/hershey_reader.h"
#include "fontimport/import_options.h"

namespace glyphdot::fontimport {

// The first character code a Hershey font's glyphs map to, in file order.
inline constexpr int kFirstHersheyCode = 32;

// The glyphs of `glyphs` (the first for code 32, and on to 127 at most) at `size` pixels
// to the em, each glyph's pen position at its left bound and its advance its width: each
// stroke's points at most `spacing` units apart, in stroke order, no two points of a glyph
// closer than one circle (StrokeGlyphPoints), a lift where the pen lifts between strokes.
std::vector<SourceGlyph> HersheyPoints(const std::vector<HersheyGlyph>& glyphs, int size,
                                       int spacing);

// How many points `glyph`'s strokes need at `size` and `spacing` at the least, counted from
// its vertices without making a point (see FewestStrokePoints). More than kMostGlyphPoints
// and the font is refused.
std::size_t HersheyPointsNeeded(const HersheyGlyph& glyph, int size, int spacing);

// Reads the Hershey font `path` and makes its glyphs points, a font drawn in strokes. Throws
// FileError, also for a glyph that needs more points than a glyph file holds, counted before
// any is made.
SourceFont LoadHersheyFont(const std::filesystem::path& path, const ImportOptions& options);

}  // namespace glyphdot::fontimport
