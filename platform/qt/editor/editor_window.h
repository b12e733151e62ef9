// The glyph editor: a main window with the 128 glyphs as small pictures, one glyph large in
// the view, its findings, and every edit undoable, saved whole or not at all, following the
// files as they change on disk. Opening, browsing and closing create and change nothing.
// The folder's documents and what its files hold on disk are the EditedFolder's; the window
// keeps the widgets, the undo stacks, the watcher and the timers. Its widgets have object
// names ("glyphs", "findings", "reloadBar", ...) to be found by.
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "glyphedit/edited_folder.h"
#include "glyphedit/glyph_transform.h"
#include "platform/qt/editor/edit_command.h"
#include "platform/qt/editor/editor_actions.h"
#include "platform/qt/editor/glyph_pictures.h"
#include "platform/qt/editor/glyph_view.h"
#include "platform/qt/editor/watched_names.h"
#include "viewer/glyph_folder.h"

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QMessageBox;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QUndoGroup;
class QUndoStack;

namespace glyphdot {

class TextStrip;

class EditorWindow : public QMainWindow, public GlyphEdits, public GlyphBytesSink {
  Q_OBJECT

public:
  // The editor on `folder`, showing glyph `glyph`, or without one the first glyph that has
  // points. `appFolder` is the executable's folder: the installed samples beside it are
  // never written.
  explicit EditorWindow(GlyphFolder folder, std::optional<int> glyph = std::nullopt,
                        const std::filesystem::path& appFolder = {}, QWidget* parent = nullptr);
  ~EditorWindow() override;

  // Shows glyph `k` large.
  void GoTo(int k);
  int Current() const { return current_; }
  const GlyphFolder& Folder() const { return folder_.Folder(); }

  // Saves every glyph with unsaved changes, asking first about those whose file changed on
  // disk meanwhile. Returns false when one failed or the author cancelled; the author has
  // been told which and why, and the edits stay, unsaved.
  bool SaveAll();
  // Writes every glyph file of the folder, with the unsaved edits, as a new or empty folder
  // the author picks, whole or not at all, and edits that one from then on; the old folder
  // is left as it was. Returns false when the author picked none, or it was refused or
  // failed (the author has been told why; nothing was written).
  bool SaveFolderAs();
  bool SaveFolderTo(const std::filesystem::path& target);
  // Reads every file of the folder again now, as a change on disk would.
  void LookAtDisk();

  const GlyphDocument& Document(int k) const { return folder_.Document(k); }
  bool Unsaved(int k) const { return folder_.Unsaved(k); }
  bool AnyUnsaved() const { return folder_.AnyUnsaved(); }
  // Whether glyph k's file changed on disk under its unsaved edits: marked in the list.
  bool ChangedOnDisk(int k) const { return folder_.Unsaved(k) && folder_.Conflicted(k); }

  // GlyphEdits, for the view.
  bool MovePoints(const std::vector<int>& indices, int dx, int dy, int drag) override;
  bool InsertPoints(int after, const std::vector<GlyphPoint>& points) override;
  bool RemovePoints(const std::vector<int>& indices) override;
  void Refuse(const QString& why) override;

  void Copy();
  void Cut();
  void Paste();
  // The glyph drawn in strokes or in dots, by its first line's note; the pen lifted after
  // the selected point, or lowered. One step to undo each.
  void SetStrokes(bool strokes);
  void ToggleLift();
  void AskGoTo();

  // Every key and mouse action, in the order the menus and the shortcut window show them.
  static std::vector<EditorAction> Actions();
  // Help: the Keyboard Shortcuts window, and the About box with the version.
  void ShowShortcuts();
  void ShowAbout();
  // The glyph list's pictures at `percent` of the window's drawing area (one of the
  // ThumbnailSizes), remembered in the program's settings for the next time.
  void SetThumbnailPercent(int percent);
  // View > Grid...: asks for the grid's pitch and snapping, remembered for the folder.
  void AskGrid();
  // The Transform menu: `transform` applied to the selected points, or to the whole glyph
  // when none are selected, as one step to undo named `text`; a refusal says why.
  void TransformPoints(const Transform& transform, const QString& text);
  // Ask for the factor, or for x and y; scale or shift the selection or the glyph, or every
  // glyph of the folder.
  void AskScale(bool wholeFolder = false);
  void AskShift(bool wholeFolder = false);
  // Applies `transform` to every glyph of the folder about one centre (FolderTransform), as
  // one step to undo on the folder's stack; refused whole, nothing changed, when one glyph's
  // result cannot be drawn or a note would leave 16 bits, the glyph and the reason said.
  void TransformFolder(const Transform& transform, const QString& text);
  // Edit > Undo and Redo on the glyph shown: of the glyph's own steps and the folder's that
  // changed it, the one done last (undone last), undone (redone) wherever it reaches.
  void UndoStep();
  void RedoStep();
  // Draws and snaps to `grid`, and says its pitch in the status bar; remembers nothing.
  void SetGrid(const PitchGrid& grid);

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  // What the author chose for glyphs changed on disk under their edits.
  enum class ConflictAnswer { KeepMine, TakeFiles, Cancel };

  // What Undo or Redo would take on the glyph shown (undo_steps.cpp).
  struct StepChoice {
    enum class Kind {
      None,
      Own,      // the glyph's own step, on its stack
      Folder,   // the folder's step, last on the folder's stack: undone in every glyph
      InGlyph,  // the folder's step, undone before but kept here under an edit since undone
      Blocked,  // the folder's step, under a later one of the folder's that left this glyph
    };
    Kind kind = Kind::None;
    OrderedStep* step = nullptr;
    QString after;  // Blocked: the folder's later step, to be undone first
  };
  // `now`: the digest of the glyph's bytes as they are.
  StepChoice UndoChoice(const ContentDigest& now) const;
  StepChoice RedoChoice(const ContentDigest& now) const;
  // The Undo and Redo actions' texts and whether they are enabled, for the glyph shown.
  void ShowUndoSteps();
  // Glyph k's history no longer applies: the folder's steps leave it too.
  void ForgetSteps(int k);

  // The layout, piece by piece.
  void BuildUndoStacks();
  QWidget* BuildGlyphList();
  int GlyphListWidth(int columns) const;
  QWidget* BuildReloadBar();
  QWidget* BuildBanner();
  QWidget* BuildFindings();
  void BuildCentralWidget();
  void BuildMenus();
  QMenu* MenuAt(const QString& path);
  void ShowThumbnailPercent();
  void BuildToolBar();
  void BuildStatusBar();
  void BuildDiskWatch();

  template <class EditFn>
  bool Edit(const QString& text, EditFn&& edit, int drag = 0);
  const std::vector<std::uint8_t>& BytesOf(int k) const override;
  const ContentDigest& ContentOf(int k) const override { return folder_.Content(k); }
  void PutBytes(int k, const std::vector<std::uint8_t>& bytes) override;
  void Changed(int k, const std::vector<GlyphPoint>& before);
  void ShowGlyphState();
  // Selects the point the finding of `item` is about.
  void SelectFindingsPoint(QListWidgetItem* item);
  void UpdateTitle();
  void UpdateCount();
  void ShowCursor(bool inside, int x, int y);
  void PictureChanged(int k);

  // Saving: `glyphs`, after asking about those changed on disk; none into the samples.
  bool Save(std::vector<int> glyphs);
  bool SaveOne(int k, QString* problem);
  ConflictAnswer AskAboutConflicts(const std::vector<int>& glyphs);
  void ExplainInstalledSamples();
  void ReportSaveProblems(const QStringList& problems);
  // Why `target` cannot be the folder saved as; none when it can.
  std::optional<QString> WhyNotSaveFolderTo(const std::filesystem::path& target) const;
  void RefuseSaveFolderAs(const QString& target, const QString& why);
  // The button that offers Save Folder As in a box that refuses a save.
  QPushButton* OfferSaveFolderAs(QMessageBox& box);

  // Following the disk.
  void Watch();
  void DiskTouched(std::optional<int> k);
  void LookAtTouched();
  void Follow(const std::vector<std::pair<int, DiskNews>>& news,
              const std::vector<GlyphPoint>& currentBefore);
  void FilesVersionTaken(int k, const std::vector<GlyphPoint>& before);
  void ReloadCurrent();
  void KeepCurrent();

  // In this order: the folder is watched before its files are read, so that no change made
  // meanwhile goes unseen.
  WatchedNames names_;
  QFileSystemWatcher watcher_;
  EditedFolder folder_;
  bool installedSamples_ = false;  // the installed samples: never written
  int current_ = -1;
  QUndoGroup* undo_ = nullptr;
  std::array<QUndoStack*, kGlyphCount> stacks_{};
  QUndoStack* folderSteps_ = nullptr;  // the steps that changed many glyphs at once

  GlyphView* view_ = nullptr;
  QListView* list_ = nullptr;
  QSplitter* split_ = nullptr;
  QDialog* shortcuts_ = nullptr;
  GlyphPictures* pictures_ = nullptr;
  TextStrip* textStrip_ = nullptr;  // the text line under the view
  QListWidget* findings_ = nullptr;
  QLabel* banner_ = nullptr;
  QWidget* reloadBar_ = nullptr;
  QLabel* reloadText_ = nullptr;
  QLabel* cursor_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* zoom_ = nullptr;
  QLabel* pitch_ = nullptr;
  GridNotes gridNotes_;  // what the folder's notes said of its grid at the opening

  // The actions the tool bar shows again.
  QAction* save_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* fit_ = nullptr;
  QAction* numbers_ = nullptr;
  QAction* strokesNote_ = nullptr;  // checked while the glyph is drawn in strokes
  QAction* play_ = nullptr;
  QAction* previous_ = nullptr;
  QAction* next_ = nullptr;

  QTimer diskTimer_;             // gathers a burst of changes on disk into one look
  QElapsedTimer firstTouch_;     // since the first change not yet looked at
  std::set<int> touchedOnDisk_;  // files the watcher named
  QTimer pictureTimer_;          // redraws the pictures of edited glyphs once an edit pauses
  std::set<int> picturesDue_;
  bool screenWatched_ = false;
};

}  // namespace glyphdot
