// A font import planned whole before anything is written: the font read, its glyphs made
// points and placed, and the text of every glyph file, with a warning for each glyph that
// does not fit.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "fontimport/import_options.h"

namespace glyphdot::fontimport {

struct PlannedGlyph {
  int code = 0;      // the file's name
  std::string text;  // its bytes
  std::size_t points = 0;
};

struct ImportWarning {
  int code = 0;  // the glyph it is about
  std::string text;
};

struct ImportPlan {
  std::vector<PlannedGlyph> files;  // by ascending code
  std::vector<ImportWarning> warnings;
};

// Whether `font` is read as a Hershey font: its name ends in ".jhf", in any case.
bool IsHersheyFont(const std::filesystem::path& font);

// Reads `font` (a Hershey font by its name, else through FreeType) and plans its glyph
// files, at `options.size`, or with `options.fitSize` at the largest size at which every glyph
// fits. A glyph that does not fit is a warning; the first also names the largest size at
// which every glyph would. Throws FileError, naming `font`, when it cannot be read, is no
// font, has no visible character 0 to 127, has a glyph too large for a file, or `options` do
// not suit it.
ImportPlan PlanImport(const std::filesystem::path& font, const ImportOptions& options);

}  // namespace glyphdot::fontimport
