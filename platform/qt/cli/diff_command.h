// glyphdot --diff A B: two glyph folders compared as they load, without a window.
#pragma once

#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// Compares the folders FOLDER (A) and the other folder (B) of `line`, printing on stdout and a
// problem on stderr. Needs no display and no application object. Returns the exit status.
int RunDiffCommand(const CommandLine& line);

}  // namespace glyphdot
