/*
 * Runs the editor's main window, which shows one glyph at a time out of a folder of documents and
 * carries edits, saves and disk changes between that folder and the widgets. An edit goes through
 * Edit, which changes the document, records the bytes before and after on the glyph's own undo
 * stack and ends in Changed, which refreshes what shows the glyph. Changes on disk are gathered
 * behind a timer, put to the folder and spread by Follow; a glyph that takes its file's version
 * loses its undo history. The view has to hear of changed points before the findings and counts
 * are shown again, because those read its selection.
 */
#include "platform/qt/editor/editor_window.h"

#include <QAction>
#include <QActionGroup>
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
#include <QSplitter>
#include <QStyle>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "foldercheck/finding_text.h"
#include "glyphdot/version.h"
#include "platform/qt/editor/glyph_file_write.h"
#include "platform/qt/editor/glyph_grid.h"
#include "platform/qt/editor/grid_dialog.h"
#include "platform/qt/editor/glyph_key.h"
#include "platform/qt/editor/message_status_bar.h"
#include "platform/qt/editor/steady_toolbar.h"
#include "platform/qt/editor/program_settings.h"
#include "platform/qt/editor/shortcut_window.h"
#include "platform/qt/editor/text_strip.h"
#include "platform/qt/window/glyph_window.h"
#include "platform/runtime/installed_samples.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

// A change on disk is looked at once the watcher has been quiet this long, so that a burst
// of changes (an editor's save: write, rename) is read once...
constexpr int kDiskQuiet = 120;
// ...but no later than this after the first change not yet looked at, so that a file that
// keeps being rewritten is still shown as it goes.
constexpr int kDiskLongest = 400;
// The pictures of edited glyphs are drawn again once the edits pause this long.
constexpr int kPictureDelay = 200;
// In milliseconds, as the status bar takes it; the hint shown on opening stays twice as long.
constexpr int kMessageTime = 8000;
// The setting that keeps the size of the glyph list's pictures, a percentage.
constexpr char kThumbnailSetting[] = "editor/thumbnailPercent";

// Text the core made (UTF-8: findings, counts, the escaped names of files) for a widget.
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The glyph a changed path belongs to, when its file name is a whole decimal number in range. "65"
// gives 65, while "65.tmp" or "-1" gives none, and the touch is then passed on without a glyph.
std::optional<int> GlyphNumberOfFile(const QString& path) {
  bool ok = false;
  const int k = QFileInfo(path).fileName().toInt(&ok);
  if (!ok || k < 0 || k >= kGlyphCount) return std::nullopt;
  return k;
}

// The pictures' size the user chose last time, where it is one on offer.
int ThumbnailPercentChosen() {
  // A stored value that is not a number reads as 0 and has to pass the same test against the sizes
  // on offer as the others.
  const int percent = ProgramSettings()->value(QString::fromLatin1(kThumbnailSetting), kDefaultThumbnailPercent).toInt();
  const auto& sizes = ThumbnailSizes();
  const bool offered = std::any_of(sizes.begin(), sizes.end(), [percent](const ThumbnailSize& size) { return size.percent == percent; });
  return offered ? percent : kDefaultThumbnailPercent;
}

// What the watcher is started with. An empty list is right for a folder that is not there or that
// Qt cannot name; Watch tries a nameable one again later, so a folder made after opening is still
// followed.
QStringList FolderToWatch(const WatchedNames& names) {
  const QString folder = names.Folder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
  return {folder};
}

}  // namespace

// names_ reads the path out of the argument before folder_ moves it away, watcher_ needs names_,
// and installedSamples_ needs folder_. Members are initialised in the order the class declares
// them, not the order written here, so moving a declaration can break this.
EditorWindow::EditorWindow(GlyphFolder folder, std::optional<int> glyph, const fs::path& appFolder,
                           QWidget* parent)
    : QMainWindow(parent),
      names_(folder.path),
      watcher_(FolderToWatch(names_)),
      folder_(std::move(folder)),
      installedSamples_(!appFolder.empty() && IsInstalledSamples(folder_.Folder().path, appFolder)) {
  // The order matters. BuildMenus connects to view_ and fills the action members that BuildToolBar
  // puts on the bar, ShowThumbnailPercent looks for an action the menus have made, and the SetGrid
  // call further down needs both the view and the pitch label of the status bar.
  BuildUndoStacks();
  BuildCentralWidget();
  BuildMenus();
  ShowThumbnailPercent();
  BuildToolBar();
  BuildStatusBar();
  BuildDiskWatch();

  pictureTimer_.setSingleShot(true);
  pictureTimer_.setInterval(kPictureDelay);
  connect(&pictureTimer_, &QTimer::timeout, this, [this] {
    // The set is emptied as it is taken, so a glyph edited after this point is due again for the
    // next round.
    for (const int k : std::exchange(picturesDue_, {})) pictures_->Changed(k);
    textStrip_->FolderChanged();
  });

  // The glyph asked for, else the first one that has points; a folder with no points at all opens
  // at glyph 0.
  int first = 0;
  if (glyph) {
    first = *glyph;
  } else {
    for (int k = 0; k < kGlyphCount; ++k) {
      if (!Document(k).Points().empty()) {
        first = k;
        break;
      }
    }
  }
  // The grid at the folder's pitch, through its origin or else its first point, as the user
  // last chose it for this folder.
  gridNotes_ = GridNotesOf(folder_);
  std::optional<GlyphPoint> firstPoint;
  // Searched only when the notes give no origin. The loop stops at the first glyph with points,
  // and firstPoint stays empty when there is none.
  for (int k = 0; k < kGlyphCount && !gridNotes_.origin && !firstPoint; ++k) {
    if (!Document(k).Points().empty()) firstPoint = Document(k).Points().front();
  }
  SetGrid(RememberedGrid(Folder().path, StartingGrid(gridNotes_, firstPoint)));

  resize(980, 680);
  // The first GoTo reaches the list, the text strip, the banner and the status fields, so it comes
  // after all of them are built.
  GoTo(first);
  view_->setFocus();
  statusBar()->showMessage(tr("Click to add a point, drag one to move it, Tab to select the next; "
                              "arrows move, Ctrl+S saves."),
                           2 * kMessageTime);
}

EditorWindow::~EditorWindow() {
  // The stacks go first, unheard: by the time the window's children go, the members their
  // handlers use are gone.
  disconnect(undo_, nullptr, this, nullptr);
  // A QUndoStack clears itself and leaves its group while it is destroyed, and both can emit
  // signals, hence the disconnect before each delete. The exchange nulls the member first, so that
  // stacks_ does not hold a pointer to a stack that is going.
  for (QUndoStack*& stack : stacks_) {
    disconnect(stack, nullptr, this, nullptr);
    delete std::exchange(stack, nullptr);
  }
  disconnect(folderSteps_, nullptr, this, nullptr);
  delete std::exchange(folderSteps_, nullptr);
}

// Makes one undo stack for each glyph, held in a group whose active stack GoTo switches, so that
// undo works on the glyph shown and the others keep their history.
void EditorWindow::BuildUndoStacks() {
  undo_ = new QUndoGroup(this);
  undo_->setObjectName(QStringLiteral("undo"));
  for (int k = 0; k < kGlyphCount; ++k) {
    // A stack whose parent is a QUndoGroup joins that group by itself, so there is no addStack
    // call.
    QUndoStack* stack = new QUndoStack(undo_);
    stack->setObjectName(QStringLiteral("undo %1").arg(k));
    stacks_[static_cast<std::size_t>(k)] = stack;
  }
  // Its parent is the window and not the group, so this stack does not become the active one when
  // the glyph changes; its signal is therefore connected separately below.
  folderSteps_ = new QUndoStack(this);
  folderSteps_->setObjectName(QStringLiteral("undo folder"));
  connect(undo_, &QUndoGroup::indexChanged, this, &EditorWindow::ShowUndoSteps);
  connect(undo_, &QUndoGroup::activeStackChanged, this, &EditorWindow::ShowUndoSteps);
  connect(folderSteps_, &QUndoStack::indexChanged, this, &EditorWindow::ShowUndoSteps);
}

QWidget* EditorWindow::BuildGlyphList() {
  pictures_ = new GlyphPictures(folder_, this);
  pictures_->setObjectName(QStringLiteral("pictures"));
  pictures_->SetPercent(ThumbnailPercentChosen());
  // A grid, as many pictures to a row as the pane's width takes, and more as it widens.
  list_ = new GlyphGrid;
  list_->setObjectName(QStringLiteral("glyphs"));
  // The model is set before the connection below, because setModel gives the list a new selection
  // model and a handler connected to an earlier one would hear nothing.
  list_->setModel(pictures_);
  list_->setIconSize(GlyphPictureSize(pictures_->Percent()));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setFocusPolicy(Qt::ClickFocus);
  list_->setMinimumWidth(GlyphListWidth(1));
  list_->setAccessibleName(tr("Glyphs"));
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) GoTo(index.row());
          });
  // After a click in the list the keys go on working on the points.
  connect(list_, &QListView::clicked, this, [this] { view_->setFocus(); });
  return list_;
}

// The width of the glyph list with room for `columns` pictures in a row.
int EditorWindow::GlyphListWidth(int columns) const {
  // The part besides the columns is the frame on both sides, the scroll bar and 2 pixels. With
  // items 60 wide, a frame of 1 and a scroll bar of 16, one column takes 60 + 2 + 16 + 2 = 80, and
  // GlyphListWidth(0) gives the fixed 20.
  return columns * GlyphItemSize(pictures_->Percent()).width() + 2 * list_->frameWidth() +
         list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_) + 2;
}

// The bar that offers to reload a glyph changed on disk while it has unsaved edits.
QWidget* EditorWindow::BuildReloadBar() {
  reloadBar_ = new QWidget;
  reloadBar_->setObjectName(QStringLiteral("reloadBar"));
  reloadBar_->setAutoFillBackground(true);
  reloadBar_->setStyleSheet(QStringLiteral("QWidget { background: #fff4d0; }"));
  auto* barLayout = new QHBoxLayout(reloadBar_);
  barLayout->setContentsMargins(8, 4, 8, 4);
  reloadText_ = new QLabel;
  reloadText_->setWordWrap(true);
  auto* reload = new QPushButton(tr("&Reload from disk"));
  reload->setObjectName(QStringLiteral("reload"));
  auto* keep = new QPushButton(tr("&Keep my edits"));
  keep->setObjectName(QStringLiteral("keep"));
  barLayout->addWidget(reloadText_, 1);
  barLayout->addWidget(reload);
  barLayout->addWidget(keep);
  // ShowGlyphState shows and hides the bar from here on, each time it asks whether the current
  // glyph has changed on disk.
  reloadBar_->hide();
  connect(reload, &QPushButton::clicked, this, &EditorWindow::ReloadCurrent);
  connect(keep, &QPushButton::clicked, this, &EditorWindow::KeepCurrent);
  return reloadBar_;
}

// The line that says the glyph cannot be edited, and why.
QWidget* EditorWindow::BuildBanner() {
  banner_ = new QLabel;
  banner_->setObjectName(QStringLiteral("banner"));
  banner_->setWordWrap(true);
  banner_->setStyleSheet(QStringLiteral("QLabel { background: #fbe3e3; color: #8a0000; padding: 6px; }"));
  banner_->hide();
  return banner_;
}

QWidget* EditorWindow::BuildFindings() {
  findings_ = new QListWidget;
  findings_->setObjectName(QStringLiteral("findings"));
  findings_->setAccessibleName(tr("Findings"));
  findings_->setFocusPolicy(Qt::ClickFocus);
  // Room for four findings; a file has more only when the check finds many slips.
  findings_->setFixedHeight(findings_->fontMetrics().height() * 4 + 12);
  // A finding chosen selects the point it is about, where it is about one.
  connect(findings_, &QListWidget::itemActivated, this, &EditorWindow::SelectFindingsPoint);
  // What activates an item differs between platforms, so a plain click is connected as well. One
  // gesture may then run the slot twice, which only selects the same point again.
  connect(findings_, &QListWidget::itemClicked, this, &EditorWindow::SelectFindingsPoint);
  return findings_;
}

void EditorWindow::BuildCentralWidget() {
  view_ = new GlyphView(*this);
  view_->setObjectName(QStringLiteral("view"));
  QWidget* glyphs = BuildGlyphList();

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(0);
  rightLayout->addWidget(BuildReloadBar());
  rightLayout->addWidget(BuildBanner());
  rightLayout->addWidget(view_, 1);
  textStrip_ = new TextStrip(folder_);
  connect(textStrip_, &TextStrip::GlyphClicked, this, &EditorWindow::GoTo);
  rightLayout->addWidget(textStrip_);
  rightLayout->addWidget(BuildFindings());

  // The list's pane widens as its edge is dragged; the view takes the rest.
  split_ = new QSplitter(Qt::Horizontal);
  split_->setObjectName(QStringLiteral("split"));
  split_->setChildrenCollapsible(false);
  split_->addWidget(glyphs);
  split_->addWidget(right);
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  // Room for two pictures of the usual size to a row (more of smaller ones), one larger one.
  const int usual = 2 * GlyphItemSize(kDefaultThumbnailPercent).width();
  // The wider of the two needs wins. With a fixed part of 20 and usual items 60 wide, two of them
  // need 140; a chosen size with items 150 wide needs 170 for a single column, and the pane starts
  // at 170.
  split_->setSizes({std::max(GlyphListWidth(1), GlyphListWidth(0) + usual), 1 << 16});
  setCentralWidget(split_);
}

// The menus, from the table of actions.
void EditorWindow::BuildMenus() {
  std::map<QString, QActionGroup*> groups;  // of the exclusive items, a menu each
  for (const EditorAction& entry : Actions()) {
    // Entries without a menu describe keys and mouse gestures that are handled elsewhere; no
    // QAction is made for them.
    if (entry.menu.isEmpty()) continue;
    QMenu* menu = MenuAt(entry.menu);
    if (entry.separatorBefore) menu->addSeparator();
    QAction* action = entry.make ? entry.make(*this) : new QAction(this);
    if (!entry.make) {
      // Qt draws what follows a tab in the shortcut column without making it a shortcut. The menu
      // can so show a key the view takes itself, and the action does not take that key away from
      // the view.
      action->setText(entry.keysTaken.isEmpty() ? entry.text : entry.text + QStringLiteral("\t") + entry.keysTaken);
    }
    action->setObjectName(entry.name);
    if (!entry.keys.isEmpty()) action->setShortcuts(entry.keys);
    if (!entry.tip.isEmpty()) action->setToolTip(entry.tip);
    // An exclusive entry is made checkable even where the table does not say so, since its group
    // works by checks.
    action->setCheckable(entry.checkable || entry.exclusive);
    if (entry.exclusive) {
      // Groups are kept by menu path, so the exclusive entries of one menu switch each other off
      // and leave those of another menu alone. The reference stands for the map's own slot, which
      // is null the first time a path is met.
      QActionGroup*& group = groups[entry.menu];
      if (group == nullptr) group = new QActionGroup(this);
      group->addAction(action);
    }
    if (entry.run) {
      // Triggered, not toggled: only the user's choice runs it, never a check set to show.
      connect(action, &QAction::triggered, this, [this, run = entry.run](bool checked) { run(*this, checked); });
    }
    // Writes the action into the window member the entry names. play_ is filled this way, so the
    // connection after the loop, like the tool bar, relies on the table having an entry that keeps
    // it.
    if (entry.keep != nullptr) this->*entry.keep = action;
    menu->addAction(action);
  }
  connect(view_, &GlyphView::playingChanged, play_, [this](bool playing) {
    play_->setText(playing ? tr("Stop &playing") : tr("&Play"));
  });
}

// The menu `path` names ("&View/&Thumbnail size"), made on first use.
QMenu* EditorWindow::MenuAt(const QString& path) {
  // Walks the path one title at a time, starting at the menu bar: "&View/&Thumbnail size" finds or
  // adds "&View" in the bar, then "&Thumbnail size" inside that menu. Titles are compared with
  // their & marks, so the same word with its mark elsewhere makes a second menu.
  QWidget* parent = menuBar();
  QMenu* menu = nullptr;
  for (const QString& title : path.split(u'/')) {
    QMenu* found = nullptr;
    for (QAction* item : parent->actions()) {
      if (item->menu() != nullptr && item->text() == title) found = item->menu();
    }
    if (found == nullptr) {
      found = menu == nullptr ? menuBar()->addMenu(title) : menu->addMenu(title);
    }
    menu = found;
    parent = menu;
  }
  return menu;
}

void EditorWindow::BuildToolBar() {
  QToolBar* tools = addToolBar(tr("Tools"));
  tools->setObjectName(QStringLiteral("tools"));
  tools->setMovable(false);
  tools->addAction(save_);
  // Undo and Redo keep short names here, what they would do in their tooltips, so that the
  // buttons after them stay put.
  tools->addAction(SteadyTwin(undoAction_, tr("Undo")));
  tools->addAction(SteadyTwin(redoAction_, tr("Redo")));
  tools->addSeparator();
  tools->addAction(zoomOut_);
  tools->addAction(fit_);
  tools->addAction(zoomIn_);
  tools->addSeparator();
  tools->addAction(numbers_);
  tools->addAction(play_);
  tools->addAction(previous_);
  tools->addAction(next_);
  // These are the two texts the handler in BuildMenus switches between; a change to one there has
  // to be made here too.
  KeepButtonWidth(tools, play_, {tr("&Play"), tr("Stop &playing")});
}

void EditorWindow::BuildStatusBar() {
  cursor_ = new QLabel;
  count_ = new QLabel;
  summary_ = new QLabel;
  zoom_ = new QLabel;
  cursor_->setObjectName(QStringLiteral("cursor"));
  count_->setObjectName(QStringLiteral("count"));
  summary_->setObjectName(QStringLiteral("findingsSummary"));
  zoom_->setObjectName(QStringLiteral("zoom"));
  pitch_ = new QLabel;
  pitch_->setObjectName(QStringLiteral("pitch"));
  // ShowCursor empties this label while the pointer is outside the view, and the least width keeps
  // the field from shrinking to nothing then.
  cursor_->setMinimumWidth(110);
  // Every message whole: the fields give way to a long one, which wraps where it must.
  auto* bar = new MessageStatusBar;
  // Set before the first call of statusBar(), which would make a plain QStatusBar if the window
  // had none.
  setStatusBar(bar);
  bar->AddField(summary_);
  bar->AddField(zoom_);
  bar->AddField(pitch_);
  bar->AddField(count_);
  bar->AddField(cursor_);
  connect(view_, &GlyphView::cursorMoved, this, &EditorWindow::ShowCursor);
  connect(view_, &GlyphView::selectionChanged, this, &EditorWindow::UpdateCount);
  // The view reports the zoom as a factor: 1.25 is shown as 125%.
  connect(view_, &GlyphView::zoomChanged, this, [this](double zoom) {
    zoom_->setText(tr("zoom %1%").arg(qRound(zoom * 100)));
  });
}

void EditorWindow::BuildDiskWatch() {
  diskTimer_.setSingleShot(true);
  connect(&diskTimer_, &QTimer::timeout, this, &EditorWindow::LookAtTouched);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this,
          [this](const QString& path) { DiskTouched(GlyphNumberOfFile(path)); });
  // A change of the folder itself names no file. It still starts the timer, and the folder is then
  // asked with the glyphs gathered so far, which may be none.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { DiskTouched(std::nullopt); });
  Watch();
}

// Takes only a size on offer and leaves everything as it is for another number, so that the
// setting written at the end is one ThumbnailPercentChosen will accept.
void EditorWindow::SetThumbnailPercent(int percent) {
  const auto& sizes = ThumbnailSizes();
  if (std::none_of(sizes.begin(), sizes.end(), [percent](const ThumbnailSize& size) { return size.percent == percent; })) {
    return;
  }
  // The pictures get the new size first, because GlyphListWidth and ShowThumbnailPercent read it
  // back from them.
  pictures_->SetPercent(percent);
  list_->setIconSize(GlyphPictureSize(percent));
  list_->setMinimumWidth(GlyphListWidth(1));
  // Pictures of another size flow into other rows, which can carry the current glyph out of sight.
  if (current_ >= 0) list_->scrollTo(pictures_->index(current_));
  ShowThumbnailPercent();
  ProgramSettings()->setValue(QString::fromLatin1(kThumbnailSetting), percent);
}

void EditorWindow::AskGrid() {
  GridDialog dialog(view_->Grid(), gridNotes_.pitch, FolderLattice(folder_), this);
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // The keys go back to the view whether the dialog was accepted or cancelled, so this stands
  // before the early return.
  activateWindow();
  view_->setFocus();
  if (!chosen) return;
  SetGrid(dialog.Chosen());
  RememberGrid(Folder().path, view_->Grid());
}

void EditorWindow::SetGrid(const PitchGrid& grid) {
  view_->SetGrid(grid);
  // Read back from the view rather than taken from the argument, so that the label tells what the
  // view really holds. AskGrid remembers the grid from the same place.
  const PitchGrid& now = view_->Grid();
  pitch_->setText(now.snap ? tr("pitch %1").arg(now.pitch) : tr("pitch %1, no snap").arg(now.pitch));
}

void EditorWindow::ShowThumbnailPercent() {
  // The menu items are found by object name, "thumbnails100" for 100 percent. Setting the check
  // does not emit triggered, so the item's own action is not run by this.
  const QString name = QStringLiteral("thumbnails%1").arg(pictures_->Percent());
  if (auto* item = findChild<QAction*>(name)) item->setChecked(true);
}

void EditorWindow::ShowShortcuts() {
  // Made on first use and then kept as a child of the window; later calls only bring the same one
  // to the front.
  if (shortcuts_ == nullptr) shortcuts_ = new ShortcutWindow(Actions(), this);
  shortcuts_->show();
  shortcuts_->raise();
  shortcuts_->activateWindow();
}

void EditorWindow::ShowAbout() {
  QMessageBox box(QMessageBox::NoIcon, tr("About glyphdot"),
                  QStringLiteral("glyphdot %1").arg(QString::fromLatin1(kVersion)), QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("about"));
  if (!windowIcon().isNull()) box.setIconPixmap(windowIcon().pixmap(64));
  // Wide enough for its title to show whole.
  box.setStyleSheet(QStringLiteral("QLabel { min-width: 22em; }"));
  box.setInformativeText(tr("Shows, checks, draws and edits folders of glyph point files.\n"
                            "Built with Qt %1, running on Qt %2.")
                             .arg(QString::fromLatin1(QT_VERSION_STR), QString::fromLatin1(qVersion())));
  box.exec();
  activateWindow();
}

// Makes glyph k the current one and brings the undo group, view, list, strip, findings and title
// into line with it. A number out of range is ignored. Going to the glyph already shown does not
// hand it to the view again, but the rest still runs.
void EditorWindow::GoTo(int k) {
  if (k < 0 || k >= kGlyphCount) return;
  const bool same = k == current_;
  current_ = k;
  undo_->setActiveStack(stacks_[static_cast<std::size_t>(k)]);
  if (!same) view_->Show(&Document(k), Document(k).Editable());
  const QModelIndex index = pictures_->index(k);
  // Setting the index makes the list report a new current item, which calls GoTo again with the
  // same k. That inner call finds the index already in place and sets nothing, so the two do not
  // chase each other.
  if (list_->currentIndex() != index) list_->setCurrentIndex(index);
  list_->scrollTo(index);
  textStrip_->SetCurrent(k);
  ShowGlyphState();
  UpdateTitle();
}

void EditorWindow::UpdateTitle() {
  if (current_ < 0) return;
  // Qt puts its mark for unsaved changes where the title has [*], and setWindowModified turns it
  // on and off. The mark stands for the whole folder, so it shows for unsaved edits in another
  // glyph as well.
  setWindowTitle(QStringLiteral("%1 \u2014 %2[*] \u2014 glyphdot")
                     .arg(FromUtf8(Folder().Shown()), GlyphName(current_)));
  setWindowModified(AnyUnsaved());
}

void EditorWindow::SelectFindingsPoint(QListWidgetItem* item) {
  // The line that stands in for an empty list of findings carries no index and is passed over
  // here.
  if (item == nullptr || !item->data(Qt::UserRole).isValid()) return;
  const GlyphDocument& document = Document(current_);
  const auto i = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
  const std::vector<Finding>& findings = document.Check().findings;
  // The row's index is looked up in the check as it is now, so it is tested against the size
  // first. A finding without an offset is about no place in the file, and an offset that belongs
  // to no point selects nothing either.
  if (i >= findings.size() || !findings[i].offset) return;
  if (const std::optional<int> point = document.PointAt(*findings[i].offset)) {
    view_->Select({*point});
    view_->setFocus();
  }
}

// Shows again what depends on the current glyph's document: findings, summary, banner, stroke
// check, reload bar and count. It reads everything afresh, so callers can use it after an edit, a
// save or a change on disk alike.
void EditorWindow::ShowGlyphState() {
  const GlyphDocument& document = Document(current_);
  findings_->clear();
  int errors = 0;
  int warnings = 0;
  const std::vector<std::string> lines = document.FindingLines(Folder());
  const std::vector<Finding>& findings = document.Check().findings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(FromUtf8(lines[i]), findings_);
    item->setData(Qt::UserRole, static_cast<int>(i));
    // The lines and the findings are matched by position; a line past the end of the findings has
    // no severity to read and counts as a warning.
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
                        : FromUtf8(Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings")));
  summary_->setToolTip(lines.empty() ? QString() : FromUtf8(lines.front()));

  if (!document.Editable()) {
    banner_->setText(tr("%1 has an error and cannot be edited until its file is fixed. It is shown "
                        "up to the error: %2")
                         .arg(GlyphName(current_), lines.empty() ? QString() : FromUtf8(lines.front())));
    banner_->show();
  } else {
    banner_->hide();
  }
  // Brings the check into line after an undo, another glyph or a refused edit. BuildMenus connects
  // triggered, which setChecked does not emit, so this does not start an edit of its own.
  if (strokesNote_ != nullptr) strokesNote_->setChecked(document.Notes().strokes);
  if (ChangedOnDisk(current_)) {
    reloadText_->setText(tr("%1 changed on disk, and you have unsaved edits of it. Reload it from "
                            "disk (your edits are lost) or keep your edits (saving writes over it)?")
                             .arg(FromUtf8(Folder().Shown(document.Path()))));
    reloadBar_->show();
  } else {
    reloadBar_->hide();
  }
  // The points can change while the selection stays the same, and the view's selection signal
  // alone would then leave the count stale.
  UpdateCount();
}

void EditorWindow::UpdateCount() {
  if (current_ < 0) return;
  const GlyphDocument& document = Document(current_);
  QString text = FromUtf8(Counted(static_cast<long>(document.Points().size()), "point", "points"));
  const std::vector<int>& selection = view_->Selection();
  if (selection.size() == 1) {
    // The index is not tested, so the selection must already fit the document. Changed, GoTo and
    // FilesVersionTaken tell the view before they call ShowGlyphState for this reason. The text
    // counts from 1: index 0 is point 1.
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

// Does one step that can be undone on the current glyph. `edit` is run on the document through the
// folder; when the glyph cannot be edited or the change is refused, the reason goes to the status
// bar, no step is recorded and the answer is false. `text` names the step in the undo texts and in
// a refusal, and `drag` is handed on to the command.
template <class EditFn>
bool EditorWindow::Edit(const QString& text, EditFn&& edit, int drag) {
  const GlyphDocument& document = Document(current_);
  if (!document.Editable()) {
    Refuse(tr("%1 cannot be edited until the error in its file is fixed.").arg(GlyphName(current_)));
    return false;
  }
  // These are copies taken before the change. `document` is a reference to what Change alters, so
  // after that call the same document.Bytes() gives the new bytes for the command.
  const std::vector<std::uint8_t> before = document.Bytes();
  const ContentDigest beforeContent = ContentOf(current_);
  const std::vector<GlyphPoint> points = document.Points();
  if (const std::optional<std::string> why = folder_.Change(current_, edit)) {
    Refuse(tr("%1: not done, %2.").arg(text, FromUtf8(*why)));
    return false;
  }
  statusBar()->clearMessage();
  // push() takes ownership of the command and calls its redo() at once, while the document already
  // holds the new bytes. It also drops the steps that had been undone.
  stacks_[static_cast<std::size_t>(current_)]->push(
      new EditCommand(*this, current_, text, before, beforeContent, document.Bytes(), drag));
  // Comes after the push, so that the undo texts refreshed in Changed already count this step.
  Changed(current_, points);
  return true;
}

bool EditorWindow::MovePoints(const std::vector<int>& indices, int dx, int dy, int drag) {
  // Only a list of exactly one reads front(); an empty one takes the plural form and does not
  // touch it.
  const QString text = indices.size() == 1 ? tr("Move point %1").arg(indices.front() + 1)
                                           : tr("Move %1 points").arg(indices.size());
  return Edit(text, [&](GlyphDocument& d) { return d.MovePoints(indices, dx, dy); }, drag);
}

bool EditorWindow::InsertPoints(int after, const std::vector<GlyphPoint>& points) {
  // `after` is an index from 0, or -1 for the very start. The new point gets the index after + 1,
  // which the user reads one higher: with after = 4 the new point has index 5 and is called point
  // 6.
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

// Replaces a glyph's bytes without recording a step, unlike Edit, and for a glyph that need not be
// the current one. The old points are copied first because the view is told what was there before.
void EditorWindow::PutBytes(int k, const std::vector<std::uint8_t>& bytes) {
  const std::vector<GlyphPoint> before = Document(k).Points();
  folder_.Put(k, bytes);
  Changed(k, before);
}

// Follows every change of a glyph's bytes made by Edit or PutBytes. The view and findings are
// refreshed only for the current glyph, while the picture and the title concern the others too.
void EditorWindow::Changed(int k, const std::vector<GlyphPoint>& before) {
  if (k == current_) {
    view_->PointsChanged(before, Document(k).Editable());
    ShowGlyphState();
    ShowUndoSteps();
  }
  picturesDue_.insert(k);
  // Each change starts the wait afresh, so a drag that makes many edits has its picture drawn
  // once, after it pauses.
  pictureTimer_.start();
  UpdateTitle();
  if (folder_.OutdatedByDisk(k)) {
    // Undone to where it began while the file changed: the file's version is shown, once the
    // undo that led here has finished with the stack.
    QTimer::singleShot(0, this, [this, k] {
      // Asked a second time because this runs from the event loop, and by then another edit or
      // save may have settled the matter. Taking the version at once would clear the undo stack in
      // the middle of its own undo.
      if (!folder_.OutdatedByDisk(k)) return;
      const std::vector<GlyphPoint> shown = Document(k).Points();
      folder_.TakeFilesVersion(k);
      FilesVersionTaken(k, shown);
      statusBar()->showMessage(tr("%1 is shown as it now is on disk.").arg(FromUtf8(Folder().Shown(Document(k).Path()))),
                               kMessageTime);
    });
  }
}

// Draws one glyph's picture at once, for a save or a change on disk, and takes it off the waiting
// set so that the timer does not draw it again.
void EditorWindow::PictureChanged(int k) {
  picturesDue_.erase(k);
  pictures_->Changed(k);
  textStrip_->FolderChanged();
}

void EditorWindow::Copy() {
  const std::vector<int>& selection = view_->Selection();
  if (selection.empty()) {
    Refuse(tr("Select the points to copy first."));
    return;
  }
  std::vector<GlyphPoint> points;
  for (const int i : selection) points.push_back(Document(current_).Points()[static_cast<std::size_t>(i)]);
  // A lift anywhere between two copied points goes with them, as the line it is.
  std::vector<std::size_t> lifts;
  // Relies on the selection being in rising order. With indices 2 and 5 selected and a lift after
  // 3, j runs over 2 and 3, finds the lift and records 1: the position, among the copied points,
  // of the one the lift comes before. Several lifts in one gap are recorded once.
  for (std::size_t i = 1; i < selection.size(); ++i) {
    for (int j = selection[i - 1]; j < selection[i]; ++j) {
      if (Document(current_).LiftedAfter(j)) {
        lifts.push_back(i);
        break;
      }
    }
  }
  QApplication::clipboard()->setText(FromUtf8(PointsText(points, lifts)));
  statusBar()->showMessage(tr("Copied %1.").arg(FromUtf8(Counted(static_cast<long>(points.size()), "point", "points"))),
                           kMessageTime);
}

void EditorWindow::Cut() {
  // A copy, unlike in Copy, because RemovePoints goes on using the list while the view is told
  // that the points have changed.
  const std::vector<int> selection = view_->Selection();
  if (selection.empty()) {
    Refuse(tr("Select the points to cut first."));
    return;
  }
  Copy();
  // The points are on the clipboard by now even when removing them is refused; they then stay in
  // the glyph, still selected.
  if (RemovePoints(selection)) view_->Select({});
}

void EditorWindow::Paste() {
  const QString text = QApplication::clipboard()->text();
  std::string why;
  std::vector<std::size_t> lifts;
  const std::optional<std::vector<GlyphPoint>> points = ReadPointsText(text.toStdString(), &why, &lifts);
  if (!points) {
    Refuse(tr("Nothing to paste: %1.").arg(FromUtf8(why)));
    return;
  }
  const std::vector<int>& selection = view_->Selection();
  // The points go after the last one selected, or at the end. An empty glyph gives 0 - 1 = -1,
  // which places them from index 0.
  const int after = selection.empty() ? static_cast<int>(Document(current_).Points().size()) - 1
                                      : selection.back();
  const QString label = tr("Paste %1").arg(FromUtf8(Counted(static_cast<long>(points->size()), "point", "points")));
  if (Edit(label, [&](GlyphDocument& d) { return d.InsertPoints(after, *points, lifts); })) {
    std::vector<int> pasted;
    // The new points follow `after` directly: three points pasted after index 4 have the indices
    // 5, 6 and 7. They are selected so that the next key moves them as a group.
    for (std::size_t i = 0; i < points->size(); ++i) pasted.push_back(after + 1 + static_cast<int>(i));
    view_->Select(std::move(pasted));
  }
}

void EditorWindow::SetStrokes(bool strokes) {
  if (!Edit(strokes ? tr("Draw in strokes") : tr("Draw in dots"),
            [&](GlyphDocument& d) { return d.SetStrokes(strokes); })) {
    ShowGlyphState();  // the check shows the glyph as it still is
  }
}

void EditorWindow::ToggleLift() {
  const std::vector<int>& selection = view_->Selection();
  if (selection.size() != 1) {
    Refuse(tr("Select the one point to lift or lower the pen after."));
    return;
  }
  const int after = selection.front();
  // The state to bring about, the opposite of the present one; the step's name and the edit both
  // go by it.
  const bool lifted = !Document(current_).LiftedAfter(after);
  Edit(lifted ? tr("Lift the pen after point %1").arg(after + 1) : tr("Lower the pen after point %1").arg(after + 1),
       [&](GlyphDocument& d) { return d.SetLift(after, lifted); });
}

void EditorWindow::TransformPoints(const Transform& transform, const QString& text) {
  const std::vector<int> selection = view_->Selection();
  GlyphDocument trial = Document(current_);  // a glyph the transform leaves is no step to undo
  // Only a transform that succeeds on the copy and leaves the same bytes stops here. One that
  // fails, or a glyph that cannot be edited, goes on to Edit, which refuses it and gives the
  // reason.
  if (trial.Editable() && !glyphdot::ApplyTransform(trial, selection, transform) &&
      trial.Bytes() == Document(current_).Bytes()) {
    Refuse(tr("%1: nothing moves.").arg(text));
    return;
  }
  Edit(text, [&](GlyphDocument& d) { return glyphdot::ApplyTransform(d, selection, transform); });
}

void EditorWindow::AskGoTo() {
  bool ok = false;
  const QString text = QInputDialog::getText(
      this, tr("Go to glyph"),
      tr("Glyph number (0 to 127) or character.\nA lone digit is a number: 5 is glyph 5, the digit 5 is 53."),
      QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  if (const std::optional<int> k = GlyphKeyOf(text)) {
    GoTo(*k);
    if (const std::optional<QString> note = GlyphKeyNote(text)) statusBar()->showMessage(*note, kMessageTime);
  } else {
    Refuse(tr("There is no glyph \"%1\": give a number from 0 to 127 or one character.").arg(text));
  }
  // The keys go back to the points, in this window (not every platform gives it back).
  activateWindow();
  view_->setFocus();
}

// Writes one glyph's file and only then marks the glyph as saved. On failure it fills `problem`
// with the file's name and the reason and leaves the document and its undo stack as they were, so
// the edits still count as unsaved.
bool EditorWindow::SaveOne(int k, QString* problem) {
  const GlyphDocument& document = Document(k);
  std::optional<QString> why;
  try {
    why = WriteGlyphFile(document.Path(), document.Bytes());
  } catch (const std::exception& error) {
    // A name the writer cannot pass on (bytes that are not text): the file is not touched.
    why = tr("its name cannot be written to (%1)").arg(QString::fromLocal8Bit(error.what()));
  }
  if (why) {
    *problem = QStringLiteral("%1: %2").arg(FromUtf8(Folder().Shown(document.Path())), *why);
    return false;
  }
  // Read before Saved, which changes the answer. The points are needed only for a file that is
  // new, so they are not copied otherwise.
  const bool existed = document.Exists();
  const std::vector<GlyphPoint> before = existed ? std::vector<GlyphPoint>{} : document.Points();
  folder_.Saved(k);
  // The file is there now; the document says so from here on.
  if (!existed && k == current_) view_->PointsChanged(before, document.Editable());
  // The stack remembers this step as the saved one and can tell when undo or redo comes back to
  // it.
  stacks_[static_cast<std::size_t>(k)]->setClean();
  PictureChanged(k);
  return true;
}

bool EditorWindow::SaveAll() { return Save(folder_.UnsavedGlyphs()); }

// True when no write failed, which includes having nothing to save; false after a cancel, a failed
// write or a refusal for the installed samples. closeEvent closes the window only on true. The
// list is taken by value because glyphs may be struck from it.
bool EditorWindow::Save(std::vector<int> glyphs) {
  // With nothing to save the samples need no explaining, and the call runs on to the plain
  // message.
  if (installedSamples_ && !glyphs.empty()) {
    ExplainInstalledSamples();
    return false;
  }
  // Asked before anything is written: a cancel leaves every file as it was.
  const std::vector<int> conflicts = folder_.ConflictsAmong(glyphs);
  if (!conflicts.empty()) {
    switch (AskAboutConflicts(conflicts)) {
      case ConflictAnswer::KeepMine:
        for (const int k : conflicts) folder_.KeepMine(k);
        break;
      case ConflictAnswer::TakeFiles:
        for (const int k : conflicts) {
          const std::vector<GlyphPoint> before = Document(k).Points();
          folder_.TakeFilesVersion(k);
          FilesVersionTaken(k, before);
        }
        // A glyph that took its file's version has nothing left to write. If 3, 7 and 9 were to be
        // saved and 7 took its file's version, 3 and 9 remain.
        std::erase_if(glyphs, [this](int k) { return !Unsaved(k); });
        break;
      case ConflictAnswer::Cancel:
        statusBar()->showMessage(tr("Nothing saved."), kMessageTime);
        return false;
    }
  }
  QStringList problems;
  int saved = 0;
  // One failure does not stop the rest; the problems are gathered and told together at the end.
  for (const int k : glyphs) {
    QString problem;
    if (SaveOne(k, &problem)) {
      ++saved;
    } else {
      problems << problem;
    }
  }
  // Files created by this save were not there to be watched before.
  Watch();
  if (current_ >= 0) ShowGlyphState();
  UpdateTitle();
  if (problems.isEmpty()) {
    statusBar()->showMessage(saved == 0 ? tr("Nothing to save.")
                                        : tr("Saved %1.").arg(FromUtf8(Counted(saved, "glyph", "glyphs"))),
                             kMessageTime);
    return true;
  }
  ReportSaveProblems(problems);
  return false;
}

void EditorWindow::ReportSaveProblems(const QStringList& problems) {
  statusBar()->showMessage(tr("Could not save %1").arg(problems.join(QStringLiteral("; "))), kMessageTime);
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                  problems.size() == 1 ? tr("Could not save %1.").arg(problems.front())
                                       : tr("Could not save %1 glyphs:\n%2.")
                                             .arg(problems.size())
                                             .arg(problems.join(QStringLiteral("\n"))),
                  QMessageBox::Ok, this);
  box.setInformativeText(tr("The edits are still here, unsaved; the file is as it was. Save Folder As "
                            "writes the whole folder, with them, where you choose."));
  const QPushButton* saveAs = OfferSaveFolderAs(box);
  box.exec();
  activateWindow();
  // Whatever comes of this, Save still returns false, and a window that was being closed stays
  // open.
  if (box.clickedButton() == saveAs) SaveFolderAs();
}

EditorWindow::ConflictAnswer EditorWindow::AskAboutConflicts(const std::vector<int>& glyphs) {
  QStringList names;
  for (const int k : glyphs) names << GlyphName(k);
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                  glyphs.size() == 1
                      ? tr("Glyph %1 changed on disk since you began editing it.").arg(names.front())
                      : tr("%1 glyphs changed on disk since you began editing them: %2.")
                            .arg(glyphs.size())
                            .arg(names.join(QStringLiteral(", "))),
                  QMessageBox::NoButton, this);
  box.setInformativeText(tr("Keep your edits and write them over the file, or take the file as it is "
                            "on disk now and drop your edits of it?"));
  QPushButton* keep = box.addButton(tr("&Keep mine (overwrite)"), QMessageBox::AcceptRole);
  keep->setObjectName(QStringLiteral("keepMine"));
  QPushButton* take = box.addButton(tr("&Take the file's"), QMessageBox::DestructiveRole);
  take->setObjectName(QStringLiteral("takeFiles"));
  QPushButton* cancel = box.addButton(QMessageBox::Cancel);
  // Pressing Enter without reading must not write over a file or drop edits.
  box.setDefaultButton(cancel);
  box.exec();
  activateWindow();
  if (box.clickedButton() == keep) return ConflictAnswer::KeepMine;
  if (box.clickedButton() == take) return ConflictAnswer::TakeFiles;
  // Reached by whatever is not one of the two buttons above, closing the box included.
  return ConflictAnswer::Cancel;
}

void EditorWindow::ExplainInstalledSamples() {
  const QString folder = FromUtf8(Folder().Shown());
  statusBar()->showMessage(tr("Not saved: %1 is the installed sample folder, which is never changed.").arg(folder),
                           kMessageTime);
  QMessageBox box(QMessageBox::Information, QString::fromLatin1(kApplicationTitle),
                  tr("%1 is the sample folder installed with glyphdot, which the editor never "
                     "changes.").arg(folder),
                  QMessageBox::NoButton, this);
  box.setInformativeText(tr("Your edits are still here, unsaved. To make the samples your own, save "
                            "them with your edits as a folder of your own (Save Folder As), and go on "
                            "editing there; or copy the folder and edit the copy:\n\n"
                            "cp -r %1 ~/my-glyphs\nglyphdot --edit ~/my-glyphs")
                             .arg(folder));
  const QPushButton* saveAs = OfferSaveFolderAs(box);
  box.addButton(QMessageBox::Ok);
  box.exec();
  activateWindow();
  if (box.clickedButton() == saveAs) SaveFolderAs();
}

// Closes at once when nothing is unsaved. Otherwise the window goes only after a save that
// succeeded or a clear choice to discard; a cancelled or failed save keeps it open with the edits
// in it.
void EditorWindow::closeEvent(QCloseEvent* event) {
  const std::vector<int> unsaved = folder_.UnsavedGlyphs();
  if (unsaved.empty()) {
    event->accept();
    return;
  }
  QStringList names;
  for (const int k : unsaved) names << GlyphName(k);
  QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle),
                  names.size() == 1 ? tr("Save the changes to glyph %1 before closing?").arg(names.front())
                                    : tr("Save the changes to %1 glyphs before closing?").arg(names.size()),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setInformativeText(tr("Unsaved: %1. Without saving, the changes are lost.")
                             .arg(names.join(QStringLiteral(", "))));
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      if (Save(unsaved)) {
        event->accept();
      } else {
        event->ignore();
      }
      return;
    case QMessageBox::Discard: event->accept(); return;
    // Cancel, and also Escape or closing the box.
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
  // A window can be shown many times, and the flag keeps the handler from being connected again
  // each time. The handle is tested first, so a show without one leaves the flag unset for the
  // next.
  if (windowHandle() && !std::exchange(screenWatched_, true)) {
    connect(windowHandle(), &QWindow::screenChanged, this,
            [this] { pictures_->SetRatio(devicePixelRatioF()); });
  }
}

// Brings the watcher up to date with the folder. It can be called as often as wanted, since it
// adds only what is not watched yet.
void EditorWindow::Watch() {
  const QString folder = names_.Folder();
  if (folder.isEmpty()) return;  // no name Qt can hold: changes on disk are not followed
  if (!watcher_.directories().contains(folder) && QFileInfo(folder).isDir()) watcher_.addPath(folder);
  // An editor that saves by renaming a new file over the old one leaves the watcher on the
  // old one: every file there now is watched again.
  const QStringList watched = watcher_.files();
  QStringList wanted;
  for (int k = 0; k < kGlyphCount; ++k) {
    const QString path = names_.Glyph(k);
    // QFileSystemWatcher cannot take a path that does not exist, so glyphs without a file are left
    // out until they have one.
    if (!watched.contains(path) && folder_.OnDisk(k)) wanted << path;
  }
  // addPaths prints a warning when it is given an empty list.
  if (!wanted.isEmpty()) watcher_.addPaths(wanted);
}

// Notes a change and puts off the look at it. A change without a number, from the folder itself,
// only moves the timer.
void EditorWindow::DiskTouched(std::optional<int> k) {
  if (k) touchedOnDisk_.insert(*k);
  // Each change waits for a quiet moment, but none waits longer than kDiskLongest.
  if (!diskTimer_.isActive()) firstTouch_.start();
  // With touches at 0, 100, 200 and 300 ms, the first three set the timer for 120 ms more. At 300
  // only 100 ms are left of the 400, so the look comes at 400 however many touches follow. A
  // negative rest becomes 0.
  const qint64 left = kDiskLongest - firstTouch_.elapsed();
  diskTimer_.start(static_cast<int>(std::clamp<qint64>(left, 0, kDiskQuiet)));
}

void EditorWindow::LookAtTouched() {
  if (current_ < 0) return;
  // Copied before the look, which may replace the current glyph's points with those of its file;
  // the view is told the former ones. LookAtDisk does the same.
  const std::vector<GlyphPoint> before = Document(current_).Points();
  Follow(folder_.LookAtDisk(std::exchange(touchedOnDisk_, {})), before);
}

void EditorWindow::LookAtDisk() {
  // This look is made at once, so the waiting timer and its touches are dropped and no delayed
  // look follows for them.
  diskTimer_.stop();
  touchedOnDisk_.clear();
  if (current_ < 0) return;
  const std::vector<GlyphPoint> before = Document(current_).Points();
  Follow(folder_.LookAtDisk({}, true), before);
}

// Spreads what a look at the disk found. `currentBefore` holds the old points of the current glyph
// only; it is passed along for other glyphs too, which is harmless because FilesVersionTaken reads
// it just for the current one.
void EditorWindow::Follow(const std::vector<std::pair<int, DiskNews>>& news,
                          const std::vector<GlyphPoint>& currentBefore) {
  for (const auto& [k, found] : news) {
    switch (found) {
      case DiskNews::Adopted: FilesVersionTaken(k, currentBefore); break;
      case DiskNews::Conflict:
        statusBar()->showMessage(tr("%1 changed on disk; you have unsaved edits of it.")
                                     .arg(FromUtf8(Folder().Shown(Document(k).Path()))),
                                 kMessageTime);
        [[fallthrough]];
      case DiskNews::Settled:
      case DiskNews::Nothing:
        // After a conflict this is what brings up the reload bar; after a settled one it takes the
        // bar away again.
        if (k == current_) ShowGlyphState();
        PictureChanged(k);
        break;
    }
  }
  Watch();
  UpdateTitle();
}

// Glyph k is its file's version now: its history no longer applies.
void EditorWindow::FilesVersionTaken(int k, const std::vector<GlyphPoint>& before) {
  // The steps hold bytes from before the file's version was taken, and undoing one would put those
  // back over it.
  stacks_[static_cast<std::size_t>(k)]->clear();
  ForgetSteps(k);
  if (k == current_) {
    view_->PointsChanged(before, Document(k).Editable());
    ShowGlyphState();
  }
  PictureChanged(k);
  UpdateTitle();
}

void EditorWindow::ReloadCurrent() {
  // The points are copied while they are still the edited ones, as the next call replaces them.
  const std::vector<GlyphPoint> before = Document(current_).Points();
  folder_.TakeFilesVersion(current_);
  FilesVersionTaken(current_, before);
  Watch();
  view_->setFocus();
}

void EditorWindow::KeepCurrent() {
  // No file is written and the points stay as they are, so the view is not told of a change.
  // ShowGlyphState asks again whether the glyph counts as changed on disk and hides the bar if it
  // does not.
  folder_.KeepMine(current_);
  ShowGlyphState();
  PictureChanged(current_);
  view_->setFocus();
}

}  // namespace glyphdot
