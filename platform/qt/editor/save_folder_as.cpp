// File > Save Folder As: the folder's glyph files, with the unsaved edits, written whole as a
// new or empty folder, which the editor then works on; the old folder is left as it was.
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>

#include <string_view>
#include <system_error>

#include "foldercheck/finding_text.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/files/path_names.h"
#include "platform/qt/files/whole_folder.h"
#include "platform/qt/window/glyph_window.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

constexpr int kMessageTime = 8000;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool EditorWindow::SaveFolderAs() {
  std::error_code ec;
  const fs::path here = fs::absolute(Folder().path, ec).parent_path();
  const QString start = !ec && QtCanName(here) ? QtText(here) : QString();
  const QString chosen = QFileDialog::getExistingDirectory(
      this, tr("Save Folder As: pick a new or empty folder"), start, QFileDialog::ShowDirsOnly);
  activateWindow();
  if (chosen.isEmpty()) {
    statusBar()->showMessage(tr("Nothing saved."), kMessageTime);
    return false;
  }
  return SaveFolderTo(QtPath(chosen));
}

std::optional<QString> EditorWindow::WhyNotSaveFolderTo(const fs::path& target) const {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target, ec);
  if (!fs::exists(status)) {
    const fs::path holder = fs::absolute(target, ec).parent_path();
    if (ec || !fs::is_directory(holder, ec)) return tr("the folder that would hold it is not there");
    return std::nullopt;
  }
  if (fs::is_symlink(status)) return tr("it is a link; pick the folder itself");
  if (!fs::is_directory(status)) return tr("it is a file, not a folder");
  if (fs::equivalent(target, Folder().path, ec)) return tr("it is the folder being edited");
  if (!fs::is_empty(target, ec) || ec) return tr("it is not empty; pick a new or empty folder");
  return std::nullopt;
}

void EditorWindow::RefuseSaveFolderAs(const QString& target, const QString& why) {
  statusBar()->showMessage(tr("Not saved to %1: %2.").arg(target, why), kMessageTime);
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                  tr("Could not save the folder as %1: %2.").arg(target, why), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("saveFolderAsRefused"));
  box.setInformativeText(tr("Nothing was written; the edits are still here, unsaved."));
  box.exec();
  activateWindow();
}

bool EditorWindow::SaveFolderTo(const fs::path& target) {
  const QString shown = QtText(target);
  if (const std::optional<QString> why = WhyNotSaveFolderTo(target)) {
    RefuseSaveFolderAs(shown, *why);
    return false;
  }
  std::vector<int> unreadable;
  const std::vector<CopiedGlyph> copied = folder_.CopyFiles(&unreadable);
  if (!unreadable.empty()) {
    RefuseSaveFolderAs(shown, tr("%1 could not be read, so the copy would not be whole")
                                  .arg(FromUtf8(Folder().Shown(Document(unreadable.front()).Path()))));
    return false;
  }
  std::vector<FolderFile> files;
  files.reserve(copied.size());
  for (const CopiedGlyph& file : copied) {
    files.push_back({file.name, std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size())});
  }
  if (const std::optional<FolderWriteFailure> failure = WriteWholeFolder(target, files, "save")) {
    RefuseSaveFolderAs(shown, failure->file.empty() ? failure->reason
                                                    : QStringLiteral("%1: %2").arg(FromUtf8(failure->file), failure->reason));
    return false;
  }

  // The copy is the folder now: its files are followed, the old ones no longer.
  const std::vector<GlyphPoint> before = current_ >= 0 ? Document(current_).Points() : std::vector<GlyphPoint>{};
  folder_.MovedTo(GlyphFolder::AsGiven(target));
  installedSamples_ = false;
  for (QUndoStack* stack : stacks_) stack->setClean();
  diskTimer_.stop();
  touchedOnDisk_.clear();
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  names_.Name(target);
  Watch();
  for (int k = 0; k < kGlyphCount; ++k) PictureChanged(k);
  if (current_ >= 0) {
    view_->PointsChanged(before, Document(current_).Editable());
    ShowGlyphState();
  }
  UpdateTitle();
  statusBar()->showMessage(tr("Saved the folder as %1 (%2); editing it now.")
                               .arg(shown, FromUtf8(Counted(static_cast<long>(files.size()), "file", "files"))),
                           kMessageTime);
  return true;
}

QPushButton* EditorWindow::OfferSaveFolderAs(QMessageBox& box) {
  QPushButton* button = box.addButton(tr("Save Folder &As..."), QMessageBox::ActionRole);
  button->setObjectName(QStringLiteral("saveFolderAs"));
  return button;
}

}  // namespace glyphdot
