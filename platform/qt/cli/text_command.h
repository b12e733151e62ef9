// glyphdot --text: a text set in the folder's glyphs, written to OUT as a PNG or an SVG, whole
// or not at all as the sheet is, with the check's findings and a warning for each character
// that has no glyph.
#pragma once

#include <QString>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/cli/command_line.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// The lines of a --text argument: ASCII, "\n" (a backslash and an n) or a line feed starting
// a new line, "\\" a backslash. None when it holds anything else.
std::optional<std::vector<std::string>> TextLines(const QString& text);

// Sets `lines` in `folder`'s glyphs and writes the picture to `path` (as the command line
// gave it), `scale` times the window's size. Needs a QGuiApplication. Returns the check's exit
// status, and 2 when the folder, the file or the memory is the problem.
int RunText(const GlyphFolder& folder, const std::vector<std::string>& lines, const QString& path,
            double scale, std::ostream& out, std::ostream& err);

// The command: Qt started on its offscreen platform whatever display there is, then RunText
// of the folder `line` names.
int RunTextCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
