// The check's findings and summary as a glyph author reads them, in the line form editors
// and CI logs jump to.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// "1 point", "2 points", "1,311 points".
std::string Counted(long n, const char* one, const char* many);
// The number alone, as Counted writes it: "1,311".
std::string Grouped(long n);

// "glyphs/65:3:5: error: <text>", or "glyphs/65: warning: <text>" without a position.
// The line and column are counted in the file as it is on disk now.
std::string FormatFinding(const Finding& finding, const GlyphFolder& folder);
// The same, the line and column counted in `bytes`, the file's text held in memory.
std::string FormatFinding(const Finding& finding, const GlyphFolder& folder,
                          std::span<const std::uint8_t> bytes);

// The lines of `findings`, all of one file whose text is `bytes`, placed in one pass over it.
std::vector<std::string> FormatFindings(std::span<const Finding> findings, const GlyphFolder& folder,
                                        std::span<const std::uint8_t> bytes);

// "glyphs: 95 glyphs, 1,311 points, 33 files missing; 1 error, 2 warnings".
std::string FormatSummary(const CheckResult& result, const GlyphFolder& folder);

// The findings, one a line, then the summary, on `out`.
void PrintFindings(const CheckResult& result, const GlyphFolder& folder, std::ostream& out);

}  // namespace glyphdot
