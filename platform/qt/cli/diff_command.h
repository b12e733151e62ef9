// glyphdot --diff A B [--sheet OUT]: two glyph folders compared as they load, without a window,
// and, when asked, a picture of what differs.
#pragma once

#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// Compares FOLDER (A) and the other folder (B) of `line`, printing on stdout and a problem on
// stderr. With a sheet, it is drawn on Qt's offscreen platform and written to OUT, whole or not
// at all; without one no application object is made. Returns the exit status: --diff's, and 2
// when the folders, the sheet or the memory are the problem.
int RunDiffCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
