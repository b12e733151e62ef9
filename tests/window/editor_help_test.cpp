// The editor's Help menu and its glyph list as a grid, through the real widgets: the shortcut
// window lists every item of the menus with the keys the item really takes, F1 opens it,
// About gives the version; the grid takes more pictures to a row as its pane widens, and the
// thumbnail size changes the pictures, is remembered in the program's settings and nowhere
// in the glyph folder.
#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "glyphdot/version.h"
#include "pixels.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_pictures.h"
#include "platform/qt/editor/shortcut_window.h"
#include "child_widget.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Child;
using testkit::TempFolder;

// A menu text as read: "Cu&t" is "Cut"; what follows a tab is the keys it shows.
QString Read(const QString& text) {
  QString plain = text.section(u'\t', 0, 0);
  plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  plain.remove(u'&');
  plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return plain;
}

// The keys a menu item takes, as a user would read them off the item: its shortcuts, or the
// keys it names after a tab, for those the view takes itself.
QString KeysOf(const QAction& action) {
  QStringList keys;
  for (const QKeySequence& key : action.shortcuts()) keys << key.toString(QKeySequence::NativeText);
  if (!keys.isEmpty()) return keys.join(QStringLiteral(", "));
  return action.text().contains(u'\t') ? action.text().section(u'\t', 1) : QString();
}

// Every item of the menu bar, as "text | menu > submenu | keys".
QStringList MenuItems(const QMenuBar& bar) {
  QStringList items;
  std::function<void(const QMenu&, const QString&)> walk = [&](const QMenu& menu, const QString& path) {
    for (const QAction* action : menu.actions()) {
      if (action->isSeparator()) continue;
      if (action->menu() != nullptr) {
        walk(*action->menu(), path + QStringLiteral(" > ") + Read(action->text()));
      } else {
        items << Read(action->text()) + QStringLiteral(" | ") + path + QStringLiteral(" | ") + KeysOf(*action);
      }
    }
  };
  for (const QAction* top : bar.actions()) {
    if (top->menu() != nullptr) walk(*top->menu(), Read(top->text()));
  }
  return items;
}

// The rows of the shortcut window, in the same form.
QStringList Rows(const QTreeWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem& row = *list.topLevelItem(i);
    rows << row.text(ShortcutWindow::Action) + QStringLiteral(" | ") + row.text(ShortcutWindow::Where) +
                QStringLiteral(" | ") + row.text(ShortcutWindow::Keys);
  }
  return rows;
}

// The menu items the shortcut window has no row for, with their menu and keys.
QStringList Unlisted(const QMenuBar& bar, const QTreeWidget& list) {
  const QStringList rows = Rows(list);
  QStringList missing;
  for (const QString& item : MenuItems(bar)) {
    if (!rows.contains(item)) missing << item;
  }
  return missing;
}

// How many pictures the first row of the grid holds.
int Columns(const QListView& list) {
  const int top = list.visualRect(list.model()->index(0, 0)).top();
  int columns = 0;
  for (int k = 0; k < list.model()->rowCount(); ++k) {
    if (list.visualRect(list.model()->index(k, 0)).top() == top) ++columns;
  }
  return columns;
}

// Answers the next modal box with `answer`, once it is up.
void AnswerNextBox(std::function<void(QMessageBox&)> answer) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*box);
  });
  timer->start(1);
}

constexpr char kTwoPoints[] = "#2\r\n#60 #70\r\n#64 #72\r\n";

}  // namespace

class EditorHelpTest : public QObject {
  Q_OBJECT

  TempFolder scratch_;
  fs::path folder_ = scratch_ / "GLYFS";
  // The program's settings, here instead of the user's.
  fs::path settings_ = scratch_ / "settings";
  std::unique_ptr<EditorWindow> window_;

  EditorWindow& Open() {
    window_ = std::make_unique<EditorWindow>(GlyphFolder::AsGiven(folder_), 65);
    window_->resize(1600, 700);
    window_->show();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the editor did not become active");
    return *window_;
  }
  fs::path SettingsFile() const { return settings_ / "glyphdot" / "glyphdot.conf"; }
  QTreeWidget& ShortcutList(EditorWindow& editor) {
    editor.ShowShortcuts();
    return *Child<QTreeWidget>(editor, QStringLiteral("shortcutList"));
  }

private slots:
  void initTestCase() {
    fs::create_directory(folder_);
    testkit::WriteFile(folder_ / "65", kTwoPoints);
    testkit::WriteFile(folder_ / "66", kTwoPoints);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings_.string()));
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(settings_);
  }

  // Every item of every menu is in the shortcut window, under its menu, with the keys the
  // item takes; and the window claims no menu item the menus do not have.
  void theShortcutWindowListsEveryMenuItem() {
    EditorWindow& editor = Open();
    const QTreeWidget& list = ShortcutList(editor);
    const QStringList items = MenuItems(*editor.menuBar());
    QVERIFY(items.size() > 20);
    QCOMPARE(Unlisted(*editor.menuBar(), list), QStringList());
    for (const QString& row : Rows(list)) {
      const QString where = row.section(QStringLiteral(" | "), 1, 1);
      const bool aMenu = std::any_of(items.begin(), items.end(), [&](const QString& item) {
        return item.section(QStringLiteral(" | "), 1, 1) == where;
      });
      if (aMenu) QVERIFY2(items.contains(row), qPrintable(row));
    }
    // Some rows as a user looks them up.
    for (const char* row : {"Save | File | Ctrl+S", "Keyboard Shortcuts | Help | F1", "About glyphdot | Help | ",
                            "Select next point | Points | Tab", "Medium (half the window) | View > Thumbnail size | ",
                            "Zoom in and out about the mouse | Glyph view | Ctrl+wheel",
                            "Add a point there, after the selected point | Glyph view | Click an empty place",
                            "Clear the selection, or stop playing | Glyph view | Escape"}) {
      QVERIFY2(Rows(list).contains(QString::fromLatin1(row)), row);
    }
  }

  // The check above sees a menu item added past the table, and keys changed on an item.
  void aMenuItemPastTheTableIsSeen() {
    EditorWindow& editor = Open();
    const QTreeWidget& list = ShortcutList(editor);
    QMenu* view = nullptr;
    for (QAction* top : editor.menuBar()->actions()) {
      if (Read(top->text()) == QStringLiteral("View")) view = top->menu();
    }
    QVERIFY(view != nullptr);
    view->addAction(QStringLiteral("&Grid..."))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    Child<QAction>(editor, QStringLiteral("save"))->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QCOMPARE(Unlisted(*editor.menuBar(), list),
             (QStringList{QStringLiteral("Save | File | Ctrl+Shift+S"), QStringLiteral("Grid... | View | Ctrl+Shift+G")}));
  }

  // F1 opens the shortcut window over the editor, from the glyph view where the keys go.
  void f1OpensTheShortcutWindow() {
    EditorWindow& editor = Open();
    QVERIFY(editor.findChild<QDialog*>(QStringLiteral("shortcuts")) == nullptr);
    QTest::keyClick(Child<QWidget>(editor, QStringLiteral("view")), Qt::Key_F1);
    auto* shortcuts = Child<QDialog>(editor, QStringLiteral("shortcuts"));
    QTRY_VERIFY(shortcuts->isVisible());
    QVERIFY(!shortcuts->isModal());
    // Pressed again, the same window comes up, not a second one.
    shortcuts->close();
    QTest::keyClick(Child<QWidget>(editor, QStringLiteral("view")), Qt::Key_F1);
    QTRY_VERIFY(shortcuts->isVisible());
    QCOMPARE(editor.findChildren<QDialog*>(QStringLiteral("shortcuts")).size(), 1);
  }

  // Help > About glyphdot names the program and its version, as --version does.
  void aboutGivesTheVersion() {
    EditorWindow& editor = Open();
    QString title;
    QString text;
    AnswerNextBox([&](QMessageBox& box) {
      title = box.windowTitle();
      text = box.text();
      box.accept();
    });
    Child<QAction>(editor, QStringLiteral("about"))->trigger();
    QCOMPARE(title, QStringLiteral("About glyphdot"));
    QCOMPARE(text, QStringLiteral("glyphdot ") + QString::fromLatin1(kVersion));
  }

  // The grid takes as many pictures to a row as its pane is wide, at each size.
  void theGridReflowsAsItsPaneWidens_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("columns");
    QTest::newRow("one at half size") << 50 << 1;
    QTest::newRow("two at half size") << 50 << 2;
    QTest::newRow("four at half size") << 50 << 4;
    QTest::newRow("three at a quarter") << 25 << 3;
    QTest::newRow("seven at a quarter") << 25 << 7;
    QTest::newRow("two at the window's size") << 100 << 2;
  }
  void theGridReflowsAsItsPaneWidens() {
    QFETCH(int, percent);
    QFETCH(int, columns);
    EditorWindow& editor = Open();
    editor.SetThumbnailPercent(percent);
    auto& list = *Child<QListView>(editor, QStringLiteral("glyphs"));
    auto& split = *Child<QSplitter>(editor, QStringLiteral("split"));
    const int item = list.model()->index(0, 0).data(Qt::SizeHintRole).toSize().width();
    const int room = list.width() - list.viewport()->width();  // the frame and the scroll bar
    split.setSizes({columns * item + room + item / 2, 1600});
    QTRY_COMPARE(Columns(list), columns);
    // Every picture is in the grid, row after row.
    const QModelIndex last = list.model()->index(kGlyphCount - 1, 0);
    QCOMPARE(list.visualRect(last).top() - list.visualRect(list.model()->index(0, 0)).top(),
             (kGlyphCount - 1) / columns * list.visualRect(last).height());
    split.setSizes({(columns + 1) * item + room + item / 2, 1600});
    QTRY_COMPARE(Columns(list), columns + 1);
    // The glyph being edited is still in view, wherever the reflow took it.
    QTRY_VERIFY(list.viewport()->rect().contains(list.visualRect(list.currentIndex())));
    QCOMPARE(list.currentIndex().row(), 65);
  }

  // View > Thumbnail size: the pictures take the size chosen, each still the glyph's cell and
  // its label, and the choice is kept in the settings for the next editor; the glyph folder
  // is not touched, and merely opening writes no settings.
  void theThumbnailSizeChangesThePictures_data() {
    QTest::addColumn<int>("percent");
    for (const ThumbnailSize& size : ThumbnailSizes()) {
      QTest::newRow(qPrintable(QStringLiteral("%1%").arg(size.percent))) << size.percent;
    }
  }
  void theThumbnailSizeChangesThePictures() {
    QFETCH(int, percent);
    const std::vector<fs::path> before = testkit::Listing(folder_);
    EditorWindow& editor = Open();
    QVERIFY(!fs::exists(SettingsFile()));
    auto& list = *Child<QListView>(editor, QStringLiteral("glyphs"));
    auto* item = Child<QAction>(editor, QStringLiteral("thumbnails%1").arg(percent));
    if (percent == kDefaultThumbnailPercent) {
      QVERIFY(item->isChecked());
      Child<QAction>(editor, QStringLiteral("thumbnails25"))->trigger();
    }
    item->trigger();
    QVERIFY(item->isChecked());
    const QPixmap picture = list.model()->index(65, 0).data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(picture.deviceIndependentSize().toSize(), GlyphPictureSize(percent));
    QTRY_COMPARE(list.visualRect(list.model()->index(65, 0)).size(), GlyphItemSize(percent));
    // The window's drawing area, smaller: 312 x 213 pixels at the size chosen.
    QCOMPARE(GlyphPictureSize(percent).width(), qRound(312 * percent / 100.0) + 6);
    // The cell shows the glyph's circles, the strip under it its label.
    const QImage image = picture.toImage();
    const int cellHeight = GlyphPictureSize(percent).height() - 20 - 6;
    const QRect cell(3, 3, image.width() - 6, cellHeight);
    const QRect label(3, 3 + cellHeight, image.width() - 6, 20);
    const auto dark = [&](const QRect& rect) {
      int count = 0;
      for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
      }
      return count;
    };
    QVERIFY2(dark(cell) > 0, "no circles in the cell");
    QVERIFY2(dark(label) > 0, "no label under the cell");

    window_.reset();
    QCOMPARE(QSettings(QString::fromStdString(SettingsFile().string()), QSettings::NativeFormat)
                 .value(QStringLiteral("editor/thumbnailPercent"))
                 .toInt(),
             percent);
    EditorWindow& again = Open();
    QVERIFY(Child<QAction>(again, QStringLiteral("thumbnails%1").arg(percent))->isChecked());
    QCOMPARE(Child<QListView>(again, QStringLiteral("glyphs"))->model()->index(0, 0).data(Qt::SizeHintRole).toSize(),
             GlyphItemSize(percent));
    QCOMPARE(testkit::Listing(folder_), before);
  }

  // The list opens as wide as two pictures of the usual size, whatever size they have.
  void theListOpensAsWideAsTwoUsualPictures_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("columns");
    QTest::newRow("half") << 50 << 2;
    QTest::newRow("a quarter") << 25 << 3;
    QTest::newRow("three quarters") << 75 << 1;
    QTest::newRow("the window's size") << 100 << 1;
  }
  void theListOpensAsWideAsTwoUsualPictures() {
    QFETCH(int, percent);
    QFETCH(int, columns);
    fs::create_directories(SettingsFile().parent_path());
    testkit::WriteFile(SettingsFile(), "[editor]\nthumbnailPercent=" + std::to_string(percent) + "\n");
    EditorWindow& editor = Open();
    auto& list = *Child<QListView>(editor, QStringLiteral("glyphs"));
    QTRY_COMPARE(Columns(list), columns);
    QVERIFY(list.viewport()->width() >= GlyphItemSize(percent).width());
  }

  // A size the settings hold that is not on offer (an older or a hand-edited file) gives
  // the usual size.
  void aSizeNotOnOfferIsTheUsualOne() {
    fs::create_directories(SettingsFile().parent_path());
    testkit::WriteFile(SettingsFile(), "[editor]\nthumbnailPercent=33\n");
    EditorWindow& editor = Open();
    QVERIFY(Child<QAction>(editor, QStringLiteral("thumbnails50"))->isChecked());
    QCOMPARE(Child<QListView>(editor, QStringLiteral("glyphs"))->model()->index(0, 0).data(Qt::SizeHintRole).toSize(),
             GlyphItemSize(50));
  }
};

}  // namespace glyphdot

#include "editor_help_test.moc"

GLYPHDOT_QTEST_MAIN(glyphdot::EditorHelpTest)
