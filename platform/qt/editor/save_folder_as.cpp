// File > Save Folder As: the folder's glyph files, with the unsaved edits, written whole as a
// new or empty folder, which the editor then works on; the old folder is left as it was.
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QUndoStack>

#include <string_view>
#include <system_error>

#include "foldercheck/finding_text.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_view.h"
#include "platform/qt/editor/grid_dialog.h"
#include "platform/qt/files/path_names.h"
#include "platform/qt/files/whole_folder.h"
#include "platform/qt/window/glyph_window.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

constexpr int kMessageTime = 8000;

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The folder dialog of Save Folder As. Qt's own dialog for a folder takes only one that is
// there; this one also takes the name of a new one typed in a folder that is there, which the
// save then makes, as a Save As dialog takes a new file's name. Where the platform shows its
// own dialog instead, that one is used as it is.
class NewFolderDialog final : public QFileDialog {
public:
  NewFolderDialog(QWidget* parent, const QString& title, const QString& start) : QFileDialog(parent, title, start) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // After the dialog's own look at the name, which finds a new one not there and turns the
    // button off.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      connect(name, &QLineEdit::textChanged, this, [this] {
        if (NewName().isEmpty()) return;
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
          if (QPushButton* choose = buttons->button(QDialogButtonBox::Open)) choose->setEnabled(true);
        }
      });
    }
  }

  // The folder picked, or the new one named; empty when the dialog was cancelled.
  QString Chosen() const {
    if (result() != QDialog::Accepted) return {};
    return !named_.isEmpty() ? named_ : selectedFiles().value(0);
  }

  void accept() override {
    named_ = NewName();
    if (named_.isEmpty()) {
      QFileDialog::accept();
    } else {
      QDialog::accept();
    }
  }

private:
  // The name typed, where nothing has it yet and the folder it would be in is there.
  QString NewName() const {
    const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr || name->text().isEmpty()) return {};
    const QFileInfo info(directory().absoluteFilePath(name->text()));
    if (info.exists() || info.isSymLink() || !info.dir().exists()) return {};
    return info.absoluteFilePath();
  }

  QString named_;
};

}  // namespace

bool EditorWindow::SaveFolderAs() {
  std::error_code ec;
  const fs::path here = fs::absolute(Folder().path, ec).parent_path();
  const QString start = !ec && QtCanName(here) ? QtText(here) : QString();
  NewFolderDialog dialog(this, tr("Save Folder As: pick a new or empty folder, or name a new one"), start);
  dialog.exec();
  const QString chosen = dialog.Chosen();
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

  // The copy is the folder now: its files are followed, the old ones no longer; a grid
  // chosen for the old one goes with it.
  const std::vector<GlyphPoint> before = current_ >= 0 ? Document(current_).Points() : std::vector<GlyphPoint>{};
  const bool gridChosen = GridRemembered(Folder().path);
  folder_.MovedTo(GlyphFolder::AsGiven(target));
  if (gridChosen) RememberGrid(target, view_->Grid());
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
