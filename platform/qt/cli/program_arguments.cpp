#include "platform/qt/cli/program_arguments.h"

#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keeps min and max for std::
#endif
#include <windows.h>
#include <shellapi.h>
#endif

namespace glyphdot {

#ifdef _WIN32

QStringList ProgramArguments(int, char**) {
  // argv holds the arguments in the ANSI code page, which loses every letter outside it.
  QStringList arguments;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int k = 0; k < count; ++k) arguments << QString::fromWCharArray(wide[k]);
    LocalFree(wide);
  }
  return arguments;
}

#else

QStringList ProgramArguments(int argc, char** argv) {
  QStringList arguments;
  for (int k = 0; k < argc; ++k) arguments << DecodeArgument(argv[k]);
  return arguments;
}

#endif

std::filesystem::path ArgumentPath(const QString& argument) { return QtPath(argument); }

}  // namespace glyphdot
