// The check of a glyph folder: every file "0" to "127" run through the loader without a
// window, creating and changing nothing, each file on its own, and what a glyph author
// should hear about each: the errors a press would stop at, and the slips it passes over.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "viewer/form.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

enum class Severity { Warning, Error };

struct Finding {
  std::filesystem::path file;
  std::optional<std::uint64_t> offset;  // the "#" of the number it is about; none: the whole file
  Severity severity = Severity::Error;
  std::string text;
};

// What became of one glyph file.
enum class GlyphState {
  Missing,  // no file (or a link to nothing): an empty glyph
  Loaded,   // read to its end, drawn if it had points
  Failed,   // stopped at an error; what was drawn before it stays
};

struct CheckResult {
  std::vector<Finding> findings;  // in file order
  std::array<GlyphState, 128> states{};
  int glyphs = 0;   // the files that are there
  long points = 0;  // the circles drawn
  int missing = 0;
  int errors = 0;
  int warnings = 0;
};

// Checks the files of `folder` in order through the loader a press uses, but creates no
// file, shows no box and stops no file at another's error. When `draw` is given, the
// glyphs are drawn on it as a press would draw them (Cls before each shown glyph, then
// its circles), and `beforeGlyph(k)` is called before file k is read.
CheckResult CheckGlyphs(const GlyphFolder& folder, Form* draw = nullptr,
                        const std::function<void(int)>& beforeGlyph = {});

// Why `folder` cannot be checked at all (it does not exist, or is no folder); none when it can.
std::optional<std::string> FolderProblem(const GlyphFolder& folder);

// "glyphs/65:3:5: error: <text>", or "glyphs/65: warning: <text>" without a position.
std::string FormatFinding(const Finding& finding, const GlyphFolder& folder);

// "glyphs: 95 glyphs, 1,311 points, 33 files missing; 1 error, 2 warnings".
std::string FormatSummary(const CheckResult& result, const GlyphFolder& folder);

// The findings and the summary on `out`. Returns the exit status: 0 without errors, 1 with.
int PrintFindings(const CheckResult& result, const GlyphFolder& folder, std::ostream& out);

// The whole command: the findings and the summary on `out`, a folder problem on `err`.
// Returns the exit status: 0 without errors, 1 with errors, 2 when there is no folder.
int PrintCheck(const GlyphFolder& folder, std::ostream& out, std::ostream& err);

}  // namespace glyphdot
