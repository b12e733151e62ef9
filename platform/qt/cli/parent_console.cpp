#include "platform/qt/cli/parent_console.h"

#ifdef _WIN32
#include <cstdio>

#ifndef NOMINMAX
#define NOMINMAX  // keeps min and max for std::
#endif
#include <windows.h>
#endif

namespace glyphdot {

void AttachParentConsole() {
#ifdef _WIN32
  // Without a console, the C run time leaves a stream with no file (number below 0).
  const bool outLost = _fileno(stdout) < 0;
  const bool errLost = _fileno(stderr) < 0;
  if (!outLost && !errLost) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // not started from a console
  std::FILE* reopened = nullptr;
  if (outLost) freopen_s(&reopened, "CONOUT$", "w", stdout);
  if (errLost) freopen_s(&reopened, "CONOUT$", "w", stderr);
#endif
}

}  // namespace glyphdot
