// glyphdot --edit [FOLDER]: the glyph editor on the folder.
#pragma once

#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// The glyph editor on the folder `line` names, asking for one when there is none, until it
// is closed; Qt takes its own options from `argv`. Returns the exit status.
int RunEditCommand(int argc, char** argv, const CommandLine& line);

}  // namespace glyphdot
