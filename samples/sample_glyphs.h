// The sample glyph folder: a 5 by 7 dot-matrix font of the printable characters 32 to 126.
#pragma once

#include <filesystem>
#include <string>

namespace glyphdot {

inline constexpr int kFirstSampleGlyph = 32;
inline constexpr int kLastSampleGlyph = 126;

// The bytes of sample glyph file `code` (kFirstSampleGlyph to kLastSampleGlyph).
std::string SampleGlyphText(int code);

// Writes the files "32" to "126" into `folder`, making the folder if it is missing and
// replacing those files; other files in it are left alone. Throws std::runtime_error.
void WriteSampleGlyphs(const std::filesystem::path& folder);

}  // namespace glyphdot
