// The table directory of a TrueType or OpenType font (and of each font of a collection)
// held to the file's size: FreeType drops a table that runs past the end and says nothing,
// so a truncated font would be imported as if it were whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphdot::fontimport {

// Why `bytes`, a font file's, are cut short: a directory or a table that runs past their
// end. None when every table lies inside, and for a file that is no TrueType, OpenType or
// collection of them (other kinds are left to FreeType).
std::optional<std::string> SfntTruncation(std::string_view bytes);

}  // namespace glyphdot::fontimport
