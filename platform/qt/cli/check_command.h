// glyphdot --check: the folder's findings and summary, without a display or any platform.
#pragma once

#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// Starts Qt's core alone (the folder of the executable is all it is needed for) and runs
// the check (RunCheck) on the folder `line` names. Returns the exit status.
int RunCheckCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
