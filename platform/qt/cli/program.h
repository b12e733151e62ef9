// The program as the command line runs it: the process made ready, each action's command,
// and the report's last check. main() reads the command line and hands over to these.
#pragma once

#include "platform/qt/cli/command_line.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// Before anything is opened: a standard stream the caller closed (`>&-`) gets /dev/null,
// read-only, in its place, so that no file the program opens later takes its number and
// receives the report, and a write to it still fails, as it would have. A write past
// `ulimit -f` fails with EFBIG, reported as any failed write is, instead of killing the
// program with SIGXFSZ.
void PrepareProcess();

// The report must reach standard output (a full disk, a closed pipe): flushed and checked at
// the end, a failure is one line on stderr and status 2, as a failed write of a file is.
// Returns `status`, or 2 when the report was lost.
int FinishOutput(int status);

// The folder a command works on: FOLDER as given, or GLYFS beside the executable. Needs a
// QCoreApplication.
GlyphFolder FolderFor(const CommandLine& line);

// The window on the folder; Qt takes its own options (-display, -platform) from `argv`.
int RunWindowCommand(int argc, char** argv, const CommandLine& line);
// The glyph editor on the folder, asking for one when there is none; Qt takes its own
// options from `argv`.
int RunEditCommand(int argc, char** argv, const CommandLine& line);
// --check, without a display or any platform.
int RunCheckCommand(char* program, const CommandLine& line);
// --sheet, drawn on Qt's offscreen platform whatever display there is.
int RunSheetCommand(char* program, const CommandLine& line);
// --import, without a display.
int RunImportCommand(char* program, const CommandLine& line);
// --export, without a display.
int RunExportCommand(char* program, const CommandLine& line);
// --text, drawn on Qt's offscreen platform as the sheet is.
int RunTextCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
