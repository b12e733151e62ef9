// The header line of an imported glyph file, which names where the glyph came from; the file
// is GlyphFileText's, the layout of the sample files, with this line before the count.
#pragma once

#include <string>
#include <string_view>

namespace glyphdot::fontimport {

// "character 65 'A'", "character 32 (space)"; the character itself is shown for 33 to 126
// but "#", so that the name can stand in a header line.
std::string CharacterName(int code);

// "DejaVu Sans Book, character 65 'A', 12 px". A "#" or a control character in `fontName`
// or `sizeText` becomes a space.
std::string HeaderLine(std::string_view fontName, int code, std::string_view sizeText);

}  // namespace glyphdot::fontimport
