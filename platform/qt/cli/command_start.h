// What the commands share as they start: the folder they work on, Qt's arguments for a
// command without a window, and a shortage of the program's own ending in one line.
#pragma once

#include <iostream>
#include <new>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_line.h"
#include "platform/runtime/file_error.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// The folder a command works on: FOLDER as given, or GLYFS beside the executable. Needs a
// QCoreApplication.
GlyphFolder FolderFor(const CommandLine& line);

// The arguments Qt is given by a command without a window: the program's name alone, so
// that no -platform or -display on the command line reaches it.
struct WindowlessArguments {
  explicit WindowlessArguments(char* program) : argv{program, nullptr} {}
  int argc = 1;
  char* argv[2];
};

// Starts Qt on its offscreen platform, whatever display there is, for a command that draws
// pictures only (a sheet). The application is kept to the end of the process, never destroyed:
// its font database, when it goes, loads fontconfig's configuration if nothing did before,
// unchecked, and a sheet refused for want of memory would crash on its way out. Held by a
// static, it is still reachable, and no leak. The caller holds a QuietQt for the command.
void StartOffscreenQt(char* program);

// Runs a command's work. A shortage of the program's own (file descriptors, memory) is no
// finding about the files: the run ends with one line and status 2, and nothing else.
template <class Command>
int WithoutShortage(const GlyphFolder& folder, Command command) {
  try {
    return command();
  } catch (const ResourceError& error) {
    PrintProblem(std::cerr, "stopped, the system is short of resources: " + error.Describe(folder.base));
  } catch (const std::bad_alloc&) {
    PrintProblem(std::cerr, "stopped, out of memory");
  }
  return kExitProblem;
}

}  // namespace glyphdot
