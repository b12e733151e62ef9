#include "platform/qt/cli/check_command.h"

#include <QCoreApplication>

#include <iostream>
#include <optional>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/startup.h"

namespace glyphdot {

int RunCheckCommand(char* program, const CommandLine& line) {
  // No display is needed, nor any platform: only the folder of the executable. (Unlike a
  // QGuiApplication, a QCoreApplication looks for no runtime folder.)
  WindowlessArguments qt(program);
  std::optional<QCoreApplication> app;
  {
    const CommandStartGuard guard;
    app.emplace(qt.argc, qt.argv);
  }
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] { return RunCheck(folder, std::cout, std::cerr); });
}

}  // namespace glyphdot
