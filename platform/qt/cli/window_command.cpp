/*
 * Runs the viewer's window: it looks for what would stop a window while Qt has not started, then
 * starts Qt, shows the window and stays in the event loop until that ends.
 */
#include "platform/qt/cli/window_command.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/window_start.h"
#include "platform/qt/files/path_names.h"
#include "platform/qt/window/glyph_window.h"

namespace glyphdot {

int RunWindowCommand(int argc, char** argv, const CommandLine& line) {
  if (const auto status = WindowCannotStart(argc, argv, line)) return *status;
  // Made before the window and so destroyed after it, as Qt needs: no widget may outlive the
  // application.
  const std::unique_ptr<QApplication> app = StartQt(argc, argv);
  const std::optional<GlyphFolder> folder =
      line.folder ? std::optional(FolderFor(line)) : std::nullopt;

  const std::filesystem::path appFolder = QtPath(QCoreApplication::applicationDirPath());
  GlyphWindow window(appFolder, folder);
  window.show();
  return QApplication::exec();
}

}  // namespace glyphdot
