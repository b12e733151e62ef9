// The text of an imported glyph file, laid out as the sample files are: a header line that
// names where the glyph came from (with no "#", so the loader skips it), the count on a
// line of its own, then one point "#x #y" a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fontimport/font_points.h"

namespace glyphdot::fontimport {

// "character 65 'A'", "character 32 (space)"; the character itself is shown for 33 to 126
// but "#", so that the name can stand in a header line.
std::string CharacterName(int code);

// "DejaVu Sans Book, character 65 'A', 12 px". A "#" or a control character in `fontName`
// or `sizeText` becomes a space.
std::string HeaderLine(std::string_view fontName, int code, std::string_view sizeText);

// The header line, `notes` after it on the same line (glyphnotes/: the stroke and width
// notes, or nothing), the count, the points, and a line "pen up" before each point that
// `lifts` names (SourceGlyph::lifts); every line ends in a line feed.
std::string GlyphFileText(std::string_view header, const std::vector<UnitPoint>& points,
                          std::string_view notes = {}, const std::vector<std::size_t>& lifts = {});

}  // namespace glyphdot::fontimport
