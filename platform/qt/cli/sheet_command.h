// glyphdot --sheet: the folder's contact sheet written to OUT, whole or not at all, with the
// check's findings printed on the way.
#pragma once

#include <QString>

#include <iosfwd>

#include "platform/qt/cli/command_line.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// Draws the sheet of `folder` in memory, then writes it to `path` (as the command line gave
// it: see ArgumentPath) as a regular file, never through a link. Prints the check's findings
// and summary on `out` and a problem on `err`. Needs a QGuiApplication. Returns the exit
// status: the check's, and 2 when the folder, the file or the memory is the problem.
int RunSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
             std::ostream& err);

// The command: Qt started on its offscreen platform whatever display there is, then RunSheet
// on the folder `line` names, to its OUT.
int RunSheetCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
