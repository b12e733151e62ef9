// glyphdot --sheet: the folder's contact sheet written to OUT, whole or not at all, with the
// check's findings printed on the way.
#pragma once

#include <QString>

#include <iosfwd>
#include <optional>
#include <string>

#include "viewer/glyph_folder.h"

namespace glyphdot {

// Why a file cannot be written at `path` as the sheet is (a link, a folder, not writable, ...);
// none when it can. Looks without creating anything.
std::optional<QString> OutProblem(const QString& path);

// Writes `bytes` to `path` as the sheet is written: a regular file, whole or not at all, never
// through a link. Returns why it could not.
std::optional<QString> WriteSheet(const QString& path, const std::string& bytes);

// Draws the sheet of `folder` in memory, then writes it to `path` (as the command line gave
// it: see ArgumentPath) as a regular file, never through a link. Prints the check's findings
// and summary on `out` and a problem on `err`. Needs a QGuiApplication. Returns the exit
// status: the check's, and 2 when the folder, the file or the memory is the problem.
int RunSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
             std::ostream& err);

}  // namespace glyphdot
