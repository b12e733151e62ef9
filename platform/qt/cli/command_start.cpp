#include "platform/qt/cli/command_start.h"

#include <QCoreApplication>

#include "platform/qt/cli/program_arguments.h"

namespace glyphdot {

GlyphFolder FolderFor(const CommandLine& line) {
  if (line.folder) return GlyphFolder::AsGiven(ArgumentPath(*line.folder));
  return GlyphFolder::BesideExecutable(QtPath(QCoreApplication::applicationDirPath()));
}

}  // namespace glyphdot
