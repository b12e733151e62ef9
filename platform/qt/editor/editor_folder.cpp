/*
 * Settles which folder the editor works on and runs the editor window on it. A given folder comes
 * first, then GLYFS beside the executable, then the answer to a dialog, and a folder with a
 * problem is turned away before there is a window.
 */
#include "platform/qt/editor/editor_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStatusBar>

#include <cstdio>
#include <system_error>

#include "platform/qt/editor/editor_window.h"
#include "platform/qt/files/path_names.h"
#include "platform/runtime/installed_samples.h"
#include "foldercheck/glyph_check.h"
#include "viewer/program_name.h"

namespace glyphdot {
namespace fs = std::filesystem;

namespace {

// Long enough to be read on opening.
constexpr int kNoteTime = 20000;

}  // namespace

std::optional<GlyphFolder> EditorFolder(const std::optional<QString>& given, const fs::path& appFolder) {
  if (given) return GlyphFolder::AsGiven(QtPath(*given));
  std::error_code ec;
  // Given an error_code, is_directory answers false for a path that is missing or cannot be read,
  // where the plain form could throw.
  if (fs::is_directory(appFolder / "GLYFS", ec)) return GlyphFolder::BesideExecutable(appFolder);
  const std::optional<fs::path> samples = FindInstalledSamples(appFolder);
  // The folder the dialog starts at, by a name Qt can hold (else the dialog's own start).
  const QString start = samples ? (QtCanName(*samples) ? QtText(*samples) : QString()) : QDir::homePath();
  const QString chosen = QFileDialog::getExistingDirectory(
      nullptr, QObject::tr("Choose a glyph folder to edit"), start, QFileDialog::ShowDirsOnly);
  // A cancelled dialog returns an empty string.
  if (chosen.isEmpty()) return std::nullopt;
  return GlyphFolder::AsGiven(QtPath(chosen));
}

int RunEditor(const GlyphFolder& folder, std::optional<int> glyph, const fs::path& appFolder,
              const std::optional<QString>& note) {
  if (const std::optional<std::string> problem = FolderProblem(folder)) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, problem->c_str());
    return 2;
  }
  // The window lives in this frame, and exec() returns before it is destroyed.
  EditorWindow window(folder, glyph, appFolder);
  if (note) window.statusBar()->showMessage(*note, kNoteTime);
  window.show();
  return QApplication::exec();
}

}  // namespace glyphdot
