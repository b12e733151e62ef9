// glyphdot [FOLDER]: the viewer's window on the folder.
#pragma once

#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// The window on the folder `line` names, until it is closed; Qt takes its own options
// (-display, -platform) from `argv`. Returns the exit status.
int RunWindowCommand(int argc, char** argv, const CommandLine& line);

}  // namespace glyphdot
