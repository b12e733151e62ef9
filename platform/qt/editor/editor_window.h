// The glyph editor: a main window with the 128 glyphs as small pictures, one glyph large in
// the view, its findings, and every edit undoable, saved whole or not at all, following the
// files as they change on disk. Opening, browsing and closing create and change nothing.
#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>
#include <QUndoGroup>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "platform/qt/editor/edit_command.h"
#include "platform/qt/editor/glyph_pictures.h"
#include "platform/qt/editor/glyph_view.h"
#include "glyphedit/glyph_document.h"
#include "viewer/glyph_folder.h"

class QLabel;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QUndoStack;

namespace glyphdot {

// What a glyph file looked like on disk when last looked at, to notice a change cheaply.
struct DiskState {
  bool exists = false;
  bool regular = false;
  bool readable = false;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // in the file clock's ticks
  friend bool operator==(const DiskState&, const DiskState&) = default;
};
DiskState DiskStateOf(const std::filesystem::path& path);

class EditorWindow : public QMainWindow,
                     public GlyphEdits,
                     public GlyphShelf,
                     public GlyphBytesSink {
  Q_OBJECT

public:
  // The editor on `folder`, showing glyph `glyph`, or without one the first glyph that has
  // points.
  explicit EditorWindow(GlyphFolder folder, std::optional<int> glyph = std::nullopt,
                        QWidget* parent = nullptr);
  ~EditorWindow() override;

  // Shows glyph `k` large.
  void GoTo(int k);
  int Current() const { return current_; }
  const GlyphFolder& Folder() const { return folder_; }

  // Saves every glyph with unsaved changes. Returns false when one failed; the author has
  // been told which and why, and its edits stay, unsaved.
  bool SaveAll();
  // Reads the folder's files again now, as a change on disk would.
  void LookAtDisk();

  const GlyphDocument& Document(int k) const override;
  bool Unsaved(int k) const override;
  bool AnyUnsaved() const;

  GlyphView* View() const { return view_; }
  QListView* List() const { return list_; }
  QListWidget* Findings() const { return findings_; }
  // The bar that offers to reload a glyph changed on disk while it has unsaved edits.
  QWidget* ReloadBar() const { return reloadBar_; }
  QPushButton* ReloadButton() const { return reloadButton_; }
  QPushButton* KeepButton() const { return keepButton_; }
  // The line that says the glyph cannot be edited, and why.
  QLabel* Banner() const { return banner_; }
  QLabel* CursorLabel() const { return cursor_; }
  QLabel* CountLabel() const { return count_; }
  QLabel* FindingsLabel() const { return summary_; }
  QUndoGroup& Undo() { return undo_; }
  QUndoStack* Stack(int k) const;
  const GlyphPictures& Pictures() const { return *pictures_; }

  // GlyphEdits, for the view.
  bool MovePoints(const std::vector<int>& indices, int dx, int dy, int drag) override;
  bool InsertPoints(int after, const std::vector<GlyphPoint>& points) override;
  bool RemovePoints(const std::vector<int>& indices) override;
  void Refuse(const QString& why) override;

  void Copy();
  void Cut();
  void Paste();
  void AskGoTo();

protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  struct Slot {
    std::optional<GlyphDocument> document;
    QUndoStack* stack = nullptr;
    DiskState disk;                      // as last looked at
    std::vector<std::uint8_t> diskBytes;  // what the file held when last read
    bool diskExists = false;
    bool diskFailed = false;
    bool changedOnDisk = false;  // while it had unsaved edits: the bar asks
  };

  void BuildMenus();
  void BuildStatusBar();
  template <class EditFn>
  bool Edit(const QString& text, EditFn&& edit, int drag = 0);
  const std::vector<std::uint8_t>& BytesOf(int k) const override;
  void PutBytes(int k, const std::vector<std::uint8_t>& bytes) override;
  void Changed(int k, const std::vector<GlyphPoint>& before);
  void ShowGlyphState();
  // Selects the point the finding of `item` is about.
  void SelectFindingsPoint(QListWidgetItem* item);
  void UpdateTitle();
  void UpdateCount();
  void ShowCursor(bool inside, int x, int y);
  void PictureChanged(int k);
  bool SaveOne(int k, QString* problem);
  void Adopt(int k, GlyphDocument document);  // the file as now read from disk
  void Watch();
  void ReloadCurrent();
  void KeepCurrent();

  GlyphFolder folder_;
  std::array<Slot, kGlyphCount> slots_;
  int current_ = -1;
  QUndoGroup undo_;

  GlyphView* view_ = nullptr;
  QListView* list_ = nullptr;
  GlyphPictures* pictures_ = nullptr;
  QListWidget* findings_ = nullptr;
  QLabel* banner_ = nullptr;
  QWidget* reloadBar_ = nullptr;
  QLabel* reloadText_ = nullptr;
  QPushButton* reloadButton_ = nullptr;
  QPushButton* keepButton_ = nullptr;
  QLabel* cursor_ = nullptr;
  QLabel* count_ = nullptr;
  QLabel* summary_ = nullptr;
  QLabel* zoom_ = nullptr;

  QFileSystemWatcher watcher_;
  QTimer diskTimer_;      // gathers a burst of changes on disk into one look
  std::set<int> touchedOnDisk_;  // files the watcher named
  QTimer pictureTimer_;   // redraws the pictures of edited glyphs once an edit pauses
  std::set<int> picturesDue_;
  bool screenWatched_ = false;
};

}  // namespace glyphdot
