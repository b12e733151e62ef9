#include "platform/qt/cli/editor_command.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/window_start.h"
#include "platform/qt/editor/editor_folder.h"
#include "platform/qt/files/path_names.h"

namespace glyphdot {

int RunEditCommand(int argc, char** argv, const CommandLine& line) {
  if (const auto status = WindowCannotStart(argc, argv, line)) return *status;
  const std::unique_ptr<QApplication> app = StartQt(argc, argv);
  // FOLDER as given; else GLYFS beside the executable, or the folder the author picks.
  const std::filesystem::path appFolder = QtPath(QCoreApplication::applicationDirPath());
  const std::optional<GlyphFolder> folder =
      line.folder ? std::optional(FolderFor(line)) : EditorFolder(std::nullopt, appFolder);
  if (!folder) return 0;  // the author chose none
  return RunEditor(*folder, line.glyph, appFolder, line.glyphNote);
}

}  // namespace glyphdot
