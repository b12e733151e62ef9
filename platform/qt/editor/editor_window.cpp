#include "platform/qt/editor/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <system_error>

#include "platform/qt/editor/glyph_file_write.h"
#include "platform/qt/editor/glyph_key.h"
#include "platform/qt/window/glyph_window.h"
#include "foldercheck/finding_text.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

// A change on disk is looked at this long after the watcher tells of it, so that a burst of
// changes (an editor's save: write, rename) is read once; well within half a second.
constexpr int kDiskDelay = 120;
// The pictures of edited glyphs are drawn again once the edits pause this long.
constexpr int kPictureDelay = 200;
constexpr int kMessageTime = 8000;

QString Text(const std::string& text) { return QString::fromStdString(text); }

std::optional<int> GlyphNumberOfFile(const QString& path) {
  bool ok = false;
  const int k = QFileInfo(path).fileName().toInt(&ok);
  if (!ok || k < 0 || k >= kGlyphCount) return std::nullopt;
  return k;
}

}  // namespace

DiskState DiskStateOf(const fs::path& path) {
  DiskState state;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return state;
  state.exists = true;
  state.regular = fs::is_regular_file(status);
  if (state.regular) {
    state.size = fs::file_size(path, ec);
    const auto modified = fs::last_write_time(path, ec);
    if (!ec) state.modified = modified.time_since_epoch().count();
  }
  state.readable = QFileInfo(QString::fromStdU16String(path.u16string())).isReadable();
  return state;
}

EditorWindow::EditorWindow(GlyphFolder folder, std::optional<int> glyph, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(folder)) {
  // The editor reads; nothing is created until the author saves.
  folder_.missing = MissingFile::ReadAsEmpty;
  // Watched before anything is read, so that no change made meanwhile goes unseen.
  const QString folderName = QString::fromStdU16String(folder_.path.u16string());
  if (QFileInfo(folderName).isDir()) watcher_.addPath(folderName);

  for (int k = 0; k < kGlyphCount; ++k) {
    Slot& slot = slots_[static_cast<std::size_t>(k)];
    slot.disk = DiskStateOf(folder_.Glyph(k));
    slot.document.emplace(GlyphDocument::Read(folder_, k));
    slot.diskBytes = slot.document->Bytes();
    slot.diskExists = slot.document->Exists();
    slot.diskFailed = !slot.document->Editable();
    slot.stack = new QUndoStack(&undo_);
    connect(slot.stack, &QUndoStack::cleanChanged, this, [this, k] {
      PictureChanged(k);
      UpdateTitle();
    });
  }

  view_ = new GlyphView(*this);
  pictures_ = new GlyphPictures(*this, this);
  list_ = new QListView;
  list_->setModel(pictures_);
  list_->setIconSize(GlyphPictureSize());
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setFocusPolicy(Qt::ClickFocus);
  list_->setFixedWidth(GlyphPictureSize().width() + 36);
  list_->setAccessibleName(tr("Glyphs"));
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) GoTo(index.row());
          });
  // After a click in the list the keys go on working on the points.
  connect(list_, &QListView::clicked, this, [this] { view_->setFocus(); });

  banner_ = new QLabel;
  banner_->setWordWrap(true);
  banner_->setStyleSheet(QStringLiteral("QLabel { background: #fbe3e3; color: #8a0000; padding: 6px; }"));
  banner_->hide();

  reloadBar_ = new QWidget;
  reloadBar_->setAutoFillBackground(true);
  reloadBar_->setStyleSheet(QStringLiteral("QWidget { background: #fff4d0; }"));
  auto* barLayout = new QHBoxLayout(reloadBar_);
  barLayout->setContentsMargins(8, 4, 8, 4);
  reloadText_ = new QLabel;
  reloadText_->setWordWrap(true);
  reloadButton_ = new QPushButton(tr("&Reload from disk"));
  keepButton_ = new QPushButton(tr("&Keep my edits"));
  barLayout->addWidget(reloadText_, 1);
  barLayout->addWidget(reloadButton_);
  barLayout->addWidget(keepButton_);
  reloadBar_->hide();
  connect(reloadButton_, &QPushButton::clicked, this, &EditorWindow::ReloadCurrent);
  connect(keepButton_, &QPushButton::clicked, this, &EditorWindow::KeepCurrent);

  findings_ = new QListWidget;
  findings_->setAccessibleName(tr("Findings"));
  findings_->setFocusPolicy(Qt::ClickFocus);
  // Room for four findings; a file has more only when the check finds many slips.
  findings_->setFixedHeight(findings_->fontMetrics().height() * 4 + 12);

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(reloadBar_);
  rightLayout->addWidget(banner_);
  rightLayout->addWidget(view_, 1);
  rightLayout->addWidget(findings_);
  // A finding chosen selects the point it is about, where it is about one.
  connect(findings_, &QListWidget::itemActivated, this, &EditorWindow::SelectFindingsPoint);
  connect(findings_, &QListWidget::itemClicked, this, &EditorWindow::SelectFindingsPoint);

  auto* central = new QWidget;
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(list_);
  layout->addWidget(right, 1);
  setCentralWidget(central);

  BuildMenus();
  BuildStatusBar();
  connect(view_, &GlyphView::cursorMoved, this, &EditorWindow::ShowCursor);
  connect(view_, &GlyphView::selectionChanged, this, &EditorWindow::UpdateCount);
  connect(view_, &GlyphView::zoomChanged, this, [this](double zoom) {
    zoom_->setText(tr("zoom %1%").arg(qRound(zoom * 100)));
  });

  diskTimer_.setSingleShot(true);
  diskTimer_.setInterval(kDiskDelay);
  connect(&diskTimer_, &QTimer::timeout, this, &EditorWindow::LookAtDisk);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
    if (const auto k = GlyphNumberOfFile(path)) touchedOnDisk_.insert(*k);
    diskTimer_.start();
  });
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { diskTimer_.start(); });
  Watch();

  pictureTimer_.setSingleShot(true);
  pictureTimer_.setInterval(kPictureDelay);
  connect(&pictureTimer_, &QTimer::timeout, this, [this] {
    for (const int k : std::exchange(picturesDue_, {})) pictures_->Changed(k);
  });

  int first = 0;
  if (glyph) {
    first = *glyph;
  } else {
    for (int k = 0; k < kGlyphCount; ++k) {
      if (!slots_[static_cast<std::size_t>(k)].document->Points().empty()) {
        first = k;
        break;
      }
    }
  }
  resize(980, 680);
  GoTo(first);
  view_->setFocus();
  statusBar()->showMessage(tr("Click to add a point, drag one to move it, Tab to select the next; "
                              "arrows move, Ctrl+S saves."),
                           2 * kMessageTime);
}

EditorWindow::~EditorWindow() {
  // A stack that goes with unsaved steps says it is clean no more; by the time the window's
  // children go, the members its handlers use are gone. The stacks go first, unheard.
  for (Slot& slot : slots_) {
    disconnect(slot.stack, nullptr, this, nullptr);
    delete std::exchange(slot.stack, nullptr);
  }
}

void EditorWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* save = file->addAction(tr("&Save"), this, [this] { SaveAll(); });
  save->setShortcut(QKeySequence::Save);
  file->addSeparator();
  QAction* close = file->addAction(tr("&Close"), this, &QWidget::close);
  close->setShortcuts({QKeySequence::Close, QKeySequence::Quit});

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  QAction* undo = undo_.createUndoAction(this, tr("&Undo"));
  undo->setShortcut(QKeySequence::Undo);
  QAction* redo = undo_.createRedoAction(this, tr("&Redo"));
  // The platform's redo keys, and Ctrl+Y wherever the platform does not list it.
  QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
  if (!redoKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Y))) redoKeys << QKeySequence(Qt::CTRL | Qt::Key_Y);
  redo->setShortcuts(redoKeys);
  edit->addAction(undo);
  edit->addAction(redo);
  edit->addSeparator();
  edit->addAction(tr("Cu&t"), this, &EditorWindow::Cut)->setShortcut(QKeySequence::Cut);
  edit->addAction(tr("&Copy"), this, &EditorWindow::Copy)->setShortcut(QKeySequence::Copy);
  edit->addAction(tr("&Paste"), this, &EditorWindow::Paste)->setShortcut(QKeySequence::Paste);

  // The view's own keys, listed here to be found; the view takes them itself.
  QMenu* points = menuBar()->addMenu(tr("&Points"));
  points->addAction(tr("Select &next point\tTab"), view_, [this] { view_->StepSelection(1); });
  points->addAction(tr("Select &previous point\tShift+Tab"), view_, [this] { view_->StepSelection(-1); });
  points->addAction(tr("Select &all points\tCtrl+A"), view_, &GlyphView::SelectAll);
  points->addSeparator();
  points->addAction(tr("&Add a point right of the selection\tIns"), view_, &GlyphView::InsertRightOfSelection);
  points->addAction(tr("&Delete the selected points\tDel"), view_, &GlyphView::DeleteSelection);
  points->addAction(tr("Move &right one unit\tRight (Shift: ten)"), view_, [this] { view_->MoveSelection(1, 0); });
  points->addAction(tr("Move &left one unit\tLeft"), view_, [this] { view_->MoveSelection(-1, 0); });
  points->addAction(tr("Move &up one unit\tUp"), view_, [this] { view_->MoveSelection(0, -1); });
  points->addAction(tr("Move do&wn one unit\tDown"), view_, [this] { view_->MoveSelection(0, 1); });

  QMenu* view = menuBar()->addMenu(tr("&View"));
  QAction* zoomIn = view->addAction(tr("Zoom &in"), view_, &GlyphView::ZoomIn);
  zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  QAction* zoomOut = view->addAction(tr("Zoom &out"), view_, &GlyphView::ZoomOut);
  zoomOut->setShortcut(QKeySequence::ZoomOut);
  QAction* fit = view->addAction(tr("&Fit to window"), view_, &GlyphView::FitToWindow);
  fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  view->addSeparator();
  QAction* numbers = view->addAction(tr("Point &numbers"));
  numbers->setCheckable(true);
  numbers->setShortcut(QKeySequence(Qt::Key_N));
  connect(numbers, &QAction::toggled, view_, &GlyphView::SetNumbersShown);
  QAction* play = view->addAction(tr("&Play"));
  play->setShortcut(QKeySequence(Qt::Key_P));
  play->setToolTip(tr("Draw the glyph point by point, as a press draws it (P)"));
  connect(play, &QAction::triggered, this, [this] {
    if (view_->Playing()) {
      view_->StopPlay();
    } else {
      view_->Play();
    }
  });
  connect(view_, &GlyphView::playingChanged, play, [play](bool playing) {
    play->setText(playing ? tr("Stop &playing") : tr("&Play"));
  });

  QMenu* go = menuBar()->addMenu(tr("&Go"));
  QAction* next = go->addAction(tr("&Next glyph"), this, [this] { GoTo((current_ + 1) % kGlyphCount); });
  next->setShortcut(QKeySequence(Qt::Key_PageDown));
  QAction* previous = go->addAction(tr("&Previous glyph"), this,
                                    [this] { GoTo((current_ + kGlyphCount - 1) % kGlyphCount); });
  previous->setShortcut(QKeySequence(Qt::Key_PageUp));
  go->addAction(tr("&Go to glyph..."), this, &EditorWindow::AskGoTo)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

  QToolBar* tools = addToolBar(tr("Tools"));
  tools->setMovable(false);
  tools->addAction(save);
  tools->addAction(undo);
  tools->addAction(redo);
  tools->addSeparator();
  tools->addAction(zoomOut);
  tools->addAction(fit);
  tools->addAction(zoomIn);
  tools->addSeparator();
  tools->addAction(numbers);
  tools->addAction(play);
  tools->addAction(previous);
  tools->addAction(next);
}

void EditorWindow::BuildStatusBar() {
  cursor_ = new QLabel;
  count_ = new QLabel;
  summary_ = new QLabel;
  zoom_ = new QLabel;
  cursor_->setMinimumWidth(110);
  statusBar()->addPermanentWidget(summary_);
  statusBar()->addPermanentWidget(zoom_);
  statusBar()->addPermanentWidget(count_);
  statusBar()->addPermanentWidget(cursor_);
}

QUndoStack* EditorWindow::Stack(int k) const { return slots_[static_cast<std::size_t>(k)].stack; }

const GlyphDocument& EditorWindow::Document(int k) const {
  return *slots_[static_cast<std::size_t>(k)].document;
}

bool EditorWindow::Unsaved(int k) const { return !Stack(k)->isClean(); }

bool EditorWindow::AnyUnsaved() const {
  for (int k = 0; k < kGlyphCount; ++k) {
    if (Unsaved(k)) return true;
  }
  return false;
}

void EditorWindow::GoTo(int k) {
  if (k < 0 || k >= kGlyphCount) return;
  const bool same = k == current_;
  current_ = k;
  Slot& slot = slots_[static_cast<std::size_t>(k)];
  undo_.setActiveStack(slot.stack);
  if (!same) view_->Show(&*slot.document, slot.document->Editable());
  const QModelIndex index = pictures_->index(k);
  if (list_->currentIndex() != index) list_->setCurrentIndex(index);
  list_->scrollTo(index);
  ShowGlyphState();
  UpdateTitle();
}

void EditorWindow::UpdateTitle() {
  if (current_ < 0) return;
  setWindowTitle(QStringLiteral("%1 \u2014 %2[*] \u2014 glyphdot")
                     .arg(Text(folder_.Shown()), GlyphName(current_)));
  setWindowModified(AnyUnsaved());
}

void EditorWindow::SelectFindingsPoint(QListWidgetItem* item) {
  if (item == nullptr || !item->data(Qt::UserRole).isValid()) return;
  const GlyphDocument& document = *slots_[static_cast<std::size_t>(current_)].document;
  const auto i = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
  const std::vector<Finding>& findings = document.Check().findings;
  if (i >= findings.size() || !findings[i].offset) return;
  if (const std::optional<int> point = document.PointAt(*findings[i].offset)) {
    View()->Select({*point});
    View()->setFocus();
  }
}

void EditorWindow::ShowGlyphState() {
  const Slot& slot = slots_[static_cast<std::size_t>(current_)];
  const GlyphDocument& document = *slot.document;
  findings_->clear();
  int errors = 0;
  int warnings = 0;
  const std::vector<std::string> lines = document.FindingLines(folder_);
  const std::vector<Finding>& findings = document.Check().findings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(Text(lines[i]), findings_);
    item->setData(Qt::UserRole, static_cast<int>(i));
    const bool error = i < findings.size() && findings[i].severity == Severity::Error;
    item->setForeground(error ? ErrorMark() : WarningMark().darker(130));
    (error ? errors : warnings) += 1;
  }
  if (lines.empty()) {
    auto* item = new QListWidgetItem(document.Exists() ? tr("No findings.")
                                                       : tr("No file yet: it is created when you save this glyph."),
                                     findings_);
    item->setForeground(palette().color(QPalette::PlaceholderText));
  }
  summary_->setText(errors + warnings == 0
                        ? tr("no findings")
                        : Text(Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings")));
  summary_->setToolTip(lines.empty() ? QString() : Text(lines.front()));

  if (!document.Editable()) {
    banner_->setText(tr("%1 has an error and cannot be edited until its file is fixed. It is shown "
                        "up to the error: %2")
                         .arg(GlyphName(current_), lines.empty() ? QString() : Text(lines.front())));
    banner_->show();
  } else {
    banner_->hide();
  }
  if (slot.changedOnDisk) {
    reloadText_->setText(tr("%1 changed on disk, and you have unsaved edits of it. Reload it from "
                            "disk (your edits are lost) or keep your edits (saving writes over it)?")
                             .arg(Text(folder_.Shown(document.Path()))));
    reloadBar_->show();
  } else {
    reloadBar_->hide();
  }
  UpdateCount();
}

void EditorWindow::UpdateCount() {
  if (current_ < 0) return;
  const GlyphDocument& document = Document(current_);
  QString text = Text(Counted(static_cast<long>(document.Points().size()), "point", "points"));
  const std::vector<int>& selection = view_->Selection();
  if (selection.size() == 1) {
    const GlyphPoint p = document.Points()[static_cast<std::size_t>(selection.front())];
    text += tr(", point %1 at (%2, %3)").arg(selection.front() + 1).arg(p.x).arg(p.y);
    if (layout::SightOf(p) != layout::Sight::Seen) text += tr(", unseen");
  } else if (!selection.empty()) {
    text += tr(", %1 selected").arg(selection.size());
  }
  count_->setText(text);
}

void EditorWindow::ShowCursor(bool inside, int x, int y) {
  cursor_->setText(inside ? QStringLiteral("x %1, y %2").arg(x).arg(y) : QString());
}

void EditorWindow::Refuse(const QString& why) { statusBar()->showMessage(why, kMessageTime); }

template <class EditFn>
bool EditorWindow::Edit(const QString& text, EditFn&& edit, int drag) {
  Slot& slot = slots_[static_cast<std::size_t>(current_)];
  GlyphDocument& document = *slot.document;
  if (!document.Editable()) {
    Refuse(tr("%1 cannot be edited until the error in its file is fixed.").arg(GlyphName(current_)));
    return false;
  }
  const std::vector<std::uint8_t> before = document.Bytes();
  const std::vector<GlyphPoint> points = document.Points();
  if (const std::optional<std::string> why = edit(document)) {
    Refuse(tr("%1: not done, %2.").arg(text, Text(*why)));
    return false;
  }
  statusBar()->clearMessage();
  slot.stack->push(new EditCommand(*this, current_, text, before, document.Bytes(), drag));
  Changed(current_, points);
  return true;
}

bool EditorWindow::MovePoints(const std::vector<int>& indices, int dx, int dy, int drag) {
  const QString text = indices.size() == 1 ? tr("Move point %1").arg(indices.front() + 1)
                                           : tr("Move %1 points").arg(indices.size());
  return Edit(text, [&](GlyphDocument& d) { return d.MovePoints(indices, dx, dy); }, drag);
}

bool EditorWindow::InsertPoints(int after, const std::vector<GlyphPoint>& points) {
  const QString text = points.size() == 1 ? tr("Add point %1").arg(after + 2)
                                          : tr("Add %1 points").arg(points.size());
  return Edit(text, [&](GlyphDocument& d) { return d.InsertPoints(after, points); });
}

bool EditorWindow::RemovePoints(const std::vector<int>& indices) {
  const QString text = indices.size() == 1 ? tr("Delete point %1").arg(indices.front() + 1)
                                           : tr("Delete %1 points").arg(indices.size());
  return Edit(text, [&](GlyphDocument& d) { return d.RemovePoints(indices); });
}

const std::vector<std::uint8_t>& EditorWindow::BytesOf(int k) const { return Document(k).Bytes(); }

void EditorWindow::PutBytes(int k, const std::vector<std::uint8_t>& bytes) {
  GlyphDocument& document = *slots_[static_cast<std::size_t>(k)].document;
  const std::vector<GlyphPoint> before = document.Points();
  document.SetBytes(bytes);
  Changed(k, before);
}

void EditorWindow::Changed(int k, const std::vector<GlyphPoint>& before) {
  if (k == current_) {
    view_->PointsChanged(before, Document(k).Editable());
    ShowGlyphState();
  }
  picturesDue_.insert(k);
  pictureTimer_.start();
  UpdateTitle();
}

void EditorWindow::PictureChanged(int k) {
  picturesDue_.erase(k);
  pictures_->Changed(k);
}

void EditorWindow::Copy() {
  const std::vector<int>& selection = view_->Selection();
  if (selection.empty()) {
    Refuse(tr("Select the points to copy first."));
    return;
  }
  std::vector<GlyphPoint> points;
  for (const int i : selection) points.push_back(Document(current_).Points()[static_cast<std::size_t>(i)]);
  QApplication::clipboard()->setText(Text(PointsText(points)));
  statusBar()->showMessage(tr("Copied %1.").arg(Text(Counted(static_cast<long>(points.size()), "point", "points"))),
                           kMessageTime);
}

void EditorWindow::Cut() {
  const std::vector<int> selection = view_->Selection();
  if (selection.empty()) {
    Refuse(tr("Select the points to cut first."));
    return;
  }
  Copy();
  if (RemovePoints(selection)) view_->Select({});
}

void EditorWindow::Paste() {
  const QString text = QApplication::clipboard()->text();
  std::string why;
  const std::optional<std::vector<GlyphPoint>> points = ReadPointsText(text.toStdString(), &why);
  if (!points || points->empty()) {
    Refuse(tr("Nothing to paste: the clipboard holds no points (\"#x #y\" lines)%1.")
               .arg(why.empty() ? QString() : QStringLiteral(", ") + Text(why)));
    return;
  }
  const std::vector<int>& selection = view_->Selection();
  const int after = selection.empty() ? static_cast<int>(Document(current_).Points().size()) - 1
                                      : selection.back();
  const QString label = tr("Paste %1").arg(Text(Counted(static_cast<long>(points->size()), "point", "points")));
  if (Edit(label, [&](GlyphDocument& d) { return d.InsertPoints(after, *points); })) {
    std::vector<int> pasted;
    for (std::size_t i = 0; i < points->size(); ++i) pasted.push_back(after + 1 + static_cast<int>(i));
    view_->Select(std::move(pasted));
  }
}

void EditorWindow::AskGoTo() {
  bool ok = false;
  const QString text = QInputDialog::getText(this, tr("Go to glyph"),
                                             tr("Glyph number (0 to 127) or character:"),
                                             QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  if (const std::optional<int> k = GlyphKeyOf(text)) {
    GoTo(*k);
  } else {
    Refuse(tr("There is no glyph \"%1\": give a number from 0 to 127 or one character.").arg(text));
  }
  // The keys go back to the points, in this window (not every platform gives it back).
  activateWindow();
  view_->setFocus();
}

bool EditorWindow::SaveOne(int k, QString* problem) {
  Slot& slot = slots_[static_cast<std::size_t>(k)];
  const GlyphDocument& document = *slot.document;
  if (const std::optional<QString> why = WriteGlyphFile(document.Path(), document.Bytes())) {
    *problem = QStringLiteral("%1: %2").arg(Text(folder_.Shown(document.Path())), *why);
    return false;
  }
  slot.diskBytes = document.Bytes();
  slot.diskExists = true;
  slot.diskFailed = !document.Editable();
  slot.disk = DiskStateOf(document.Path());
  slot.changedOnDisk = false;
  if (!document.Exists()) {
    // The file is there now; the document says so from here on.
    const std::vector<GlyphPoint> before = document.Points();
    const fs::path path = document.Path();  // the document goes in the emplace
    slot.document.emplace(path, k, slot.diskBytes, true);
    if (k == current_) view_->PointsChanged(before, slot.document->Editable());
  }
  slot.stack->setClean();
  return true;
}

bool EditorWindow::SaveAll() {
  QStringList problems;
  int saved = 0;
  for (int k = 0; k < kGlyphCount; ++k) {
    if (!Unsaved(k)) continue;
    QString problem;
    if (SaveOne(k, &problem)) {
      ++saved;
    } else {
      problems << problem;
    }
  }
  Watch();
  if (current_ >= 0) ShowGlyphState();
  UpdateTitle();
  if (problems.isEmpty()) {
    statusBar()->showMessage(saved == 0 ? tr("Nothing to save.")
                                        : tr("Saved %1.").arg(Text(Counted(saved, "glyph", "glyphs"))),
                             kMessageTime);
    return true;
  }
  statusBar()->showMessage(tr("Could not save %1").arg(problems.join(QStringLiteral("; "))), kMessageTime);
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                  problems.size() == 1 ? tr("Could not save %1.").arg(problems.front())
                                       : tr("Could not save %1 glyphs:\n%2.")
                                             .arg(problems.size())
                                             .arg(problems.join(QStringLiteral("\n"))),
                  QMessageBox::Ok, this);
  box.setInformativeText(tr("The edits are still here, unsaved; the file is as it was."));
  box.exec();
  activateWindow();
  return false;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  if (!AnyUnsaved()) {
    event->accept();
    return;
  }
  QStringList names;
  for (int k = 0; k < kGlyphCount; ++k) {
    if (Unsaved(k)) names << GlyphName(k);
  }
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                  names.size() == 1 ? tr("Save the changes to glyph %1 before closing?").arg(names.front())
                                    : tr("Save the changes to %1 glyphs before closing?").arg(names.size()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setInformativeText(tr("Unsaved: %1. Without saving, the changes are lost.")
                             .arg(names.join(QStringLiteral(", "))));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      if (SaveAll()) {
        event->accept();
      } else {
        event->ignore();
      }
      return;
    case QMessageBox::Discard: event->accept(); return;
    default:
      event->ignore();
      activateWindow();
      return;
  }
}

void EditorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The pictures at the screen's own density, once the window knows its screen.
  pictures_->SetRatio(devicePixelRatioF());
  if (windowHandle() && !std::exchange(screenWatched_, true)) {
    connect(windowHandle(), &QWindow::screenChanged, this,
            [this] { pictures_->SetRatio(devicePixelRatioF()); });
  }
}

void EditorWindow::Watch() {
  const QString folder = QString::fromStdU16String(folder_.path.u16string());
  if (!watcher_.directories().contains(folder) && QFileInfo(folder).isDir()) watcher_.addPath(folder);
  // An editor that saves by renaming a new file over the old one leaves the watcher on the
  // old one: every file there now is watched again.
  const QStringList watched = watcher_.files();
  QStringList wanted;
  for (int k = 0; k < kGlyphCount; ++k) {
    const QString path = QString::fromStdU16String(folder_.Glyph(k).u16string());
    if (!watched.contains(path) && slots_[static_cast<std::size_t>(k)].disk.exists) wanted << path;
  }
  if (!wanted.isEmpty()) watcher_.addPaths(wanted);
}

void EditorWindow::LookAtDisk() {
  const std::set<int> touched = std::exchange(touchedOnDisk_, {});
  for (int k = 0; k < kGlyphCount; ++k) {
    Slot& slot = slots_[static_cast<std::size_t>(k)];
    const DiskState now = DiskStateOf(folder_.Glyph(k));
    if (now == slot.disk && !touched.contains(k)) continue;
    slot.disk = now;
    GlyphDocument read = GlyphDocument::Read(folder_, k);
    const bool failed = !read.Editable();
    if (read.Bytes() == slot.diskBytes && read.Exists() == slot.diskExists && failed == slot.diskFailed) {
      continue;  // the same content: a save of ours, or a touch
    }
    slot.diskBytes = read.Bytes();
    slot.diskExists = read.Exists();
    slot.diskFailed = failed;
    if (Unsaved(k)) {
      slot.changedOnDisk = true;
      if (k == current_) ShowGlyphState();
      statusBar()->showMessage(tr("%1 changed on disk.").arg(Text(folder_.Shown(read.Path()))), kMessageTime);
      continue;
    }
    Adopt(k, std::move(read));
  }
  Watch();
}

void EditorWindow::Adopt(int k, GlyphDocument document) {
  Slot& slot = slots_[static_cast<std::size_t>(k)];
  const std::vector<GlyphPoint> before = slot.document->Points();
  slot.document.emplace(std::move(document));
  slot.changedOnDisk = false;
  slot.stack->clear();
  if (k == current_) {
    view_->PointsChanged(before, slot.document->Editable());
    ShowGlyphState();
  }
  PictureChanged(k);
  UpdateTitle();
}

void EditorWindow::ReloadCurrent() {
  Slot& slot = slots_[static_cast<std::size_t>(current_)];
  GlyphDocument read = GlyphDocument::Read(folder_, current_);
  slot.disk = DiskStateOf(read.Path());
  slot.diskBytes = read.Bytes();
  slot.diskExists = read.Exists();
  slot.diskFailed = !read.Editable();
  Adopt(current_, std::move(read));
  view_->setFocus();
}

void EditorWindow::KeepCurrent() {
  slots_[static_cast<std::size_t>(current_)].changedOnDisk = false;
  ShowGlyphState();
  view_->setFocus();
}

}  // namespace glyphdot
