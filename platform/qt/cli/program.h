// The program's process: made ready before anything is opened, and the report's last check.
// main() does these around the command the command line asks for (the *_command.h files).
#pragma once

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

}  // namespace glyphdot
