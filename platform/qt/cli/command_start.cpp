/*
 * Settles which folder a command works on and, for commands that draw pictures, starts the
 * offscreen Qt application they need first.
 */
#include "platform/qt/cli/command_start.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"

namespace glyphdot {

GlyphFolder FolderFor(const CommandLine& line) {
  if (line.folder) return GlyphFolder::AsGiven(ArgumentPath(*line.folder));
  return GlyphFolder::BesideExecutable(QtPath(QCoreApplication::applicationDirPath()));
}

void StartOffscreenQt(char* program) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps references to argc and argv, which must live as long as
  // it does.
  static WindowlessArguments qt(program);
  [[maybe_unused]] static QGuiApplication* app = nullptr;
  const NoRuntimeFolder noFolder;
  const CommandStartGuard guard;
  app = new QGuiApplication(qt.argc, qt.argv);
}

}  // namespace glyphdot
