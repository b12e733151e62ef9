#include "platform/qt/cli/window_start.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/window/glyph_window.h"

namespace glyphdot {

// A window's Qt opens descriptors of its own as it goes (its event loops' wake-ups, the
// display's connection, fonts, the folder's watch) and some of its libraries end the program
// with a signal when one cannot be had. Fewer than this many free is said at the start.
constexpr int kWindowDescriptors = 32;

std::optional<int> WindowCannotStart(int argc, char** argv, const CommandLine& line) {
  if (line.folder) {
    if (const auto problem = FolderProblem(FolderFor(line))) {
      PrintProblem(std::cerr, *problem);
      return kExitProblem;
    }
  }
  if (const int free = FreeDescriptors(kWindowDescriptors); free < kWindowDescriptors) {
    PrintProblem(std::cerr, "stopped, the system is short of resources: only " + std::to_string(free) +
                                " of the " + std::to_string(kWindowDescriptors) +
                                " file descriptors a window needs are free (ulimit -n)");
    return kExitProblem;
  }
  if (DisplayMissing(argc, argv)) {
    std::fprintf(stderr, "%s\n", kNoDisplayLine);
    return 1;
  }
  return std::nullopt;
}

std::unique_ptr<QApplication> StartQt(int& argc, char** argv) {
  StartupGuard guard;
  auto app = std::make_unique<QApplication>(argc, argv);
  guard.Release();
  QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  return app;
}

}  // namespace glyphdot
