// glyphdot --export: the folder written as a font others read (an SVG font, BDF, a C header
// or a Hershey font, by OUT's ending), whole or not at all as the sheet is, with the check's
// findings and the export's own printed on the way.
#pragma once

#include <QString>

#include <iosfwd>
#include <optional>

#include "platform/qt/cli/command_line.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// Writes the export of `folder` to `path` (as the command line gave it), `pitch` the units
// a pixel of the bitmaps when given. Returns the exit status: 1 when a glyph was left out
// for an error, 2 when the folder, the file or the memory is the problem.
int RunExport(const GlyphFolder& folder, const QString& path, std::optional<int> pitch,
              std::ostream& out, std::ostream& err);

// The command: without a display or any platform, RunExport of the folder `line` names.
int RunExportCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
