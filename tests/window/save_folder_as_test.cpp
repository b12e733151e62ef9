// File > Save Folder As through the editor's widgets: the folder's glyph files, with the
// unsaved edits, written as a new or empty folder the author picks, the editor editing and
// following that one from then on, and the old folder left as it was; a folder that will
// not do refused with nothing written; the box that refuses a save in the installed samples
// offering it.
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "box_answerer.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_view.h"
#include "qt_test_main.h"
#include "scratch_editor.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using Files = std::map<std::string, std::string>;

// Every entry of `folder`, a file with its bytes.
Files Listing(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = entry.is_regular_file() ? testkit::ReadFile(entry.path()) : "(folder)";
  }
  return files;
}

GlyphView* ViewOf(const EditorWindow& editor) { return editor.findChild<GlyphView*>(QStringLiteral("view")); }

// Answers the next modal dialog of type `Dialog` with `answer`, once it is up.
template <class Dialog, class Answer>
void AnswerNext(Answer answer) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start(1);
}

// Picks `folder` in the folder dialog, as a user who went there and pressed the button.
void PickFolder(const fs::path& folder) {
  AnswerNext<QFileDialog>([folder](QFileDialog& dialog) {
    dialog.setDirectory(QString::fromStdString(folder.string()));
    QMetaObject::invokeMethod(&dialog, "accept");
  });
}

// An author's layout: text before the count, comments, LF and CR LF mixed.
constexpr char kTwoPoints[] = "two points\r\n#2\r\n#60 #70 (first)\n#64 #72\r\n";
constexpr char kTwoPointsMoved[] = "two points\r\n#2\r\n#61 #70 (first)\n#64 #72\r\n";
constexpr char kTwoPointsMovedTwice[] = "two points\r\n#2\r\n#62 #70 (first)\n#64 #72\r\n";
constexpr char kOnePoint[] = "#1\r\n#20 #20\r\n";

const Files kFolder = {{"65", kTwoPoints}, {"66", kOnePoint}, {"notes.txt", "not a glyph"}, {"200", kOnePoint}};

struct Editor : testkit::ScratchEditor {
  Editor() {
    for (const auto& [name, bytes] : kFolder) testkit::WriteFile(folder / name, bytes);
  }
  EditorWindow& Open(const fs::path& appFolder = {}) { return ScratchEditor::Open(65, appFolder); }
  // Point 0 of glyph 65 one unit right, from the keyboard.
  void MoveFirstPoint() {
    QTest::keyClick(ViewOf(*window), Qt::Key_Tab);
    QTest::keyClick(ViewOf(*window), Qt::Key_Right);
  }
};

class SaveFolderAsTest : public QObject {
  Q_OBJECT

private slots:
  // Ctrl+Shift+S writes the glyphs, the edited one with only its number changed, the others
  // byte for byte, nothing that is not a glyph; the editor then edits the new folder, saves
  // there and follows its files; the old folder keeps every byte.
  void writesTheFolderAndEditsThere() {
    Editor e;
    EditorWindow& editor = e.Open();
    e.MoveFirstPoint();
    QVERIFY(editor.Unsaved(65));
    const fs::path target = e.scratch / "mine";
    fs::create_directory(target);
    PickFolder(target);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(Listing(target), (Files{{"65", kTwoPointsMoved}, {"66", kOnePoint}}));
    QCOMPARE(Listing(e.folder), kFolder);
    QCOMPARE(Listing(e.scratch.Path()), (Files{{"GLYFS", "(folder)"}, {"mine", "(folder)"}}));  // no temporary left
    QCOMPARE(editor.Folder().path, target);
    QVERIFY(!editor.AnyUnsaved());
    QVERIFY(!editor.isWindowModified());
    QVERIFY2(editor.windowTitle().contains(QString::fromStdString(target.string())), qPrintable(editor.windowTitle()));
    QVERIFY2(editor.statusBar()->currentMessage().contains(QStringLiteral("editing it now")),
             qPrintable(editor.statusBar()->currentMessage()));

    // Edits and saves go to the new folder.
    QTest::keyClick(ViewOf(editor), Qt::Key_Right);
    QVERIFY(editor.Unsaved(65));
    QVERIFY(editor.SaveAll());
    QCOMPARE(testkit::ReadFile(target / "65"), std::string(kTwoPointsMovedTwice));
    QCOMPARE(Listing(e.folder), kFolder);
    // Undo goes on, from the new folder's version.
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor.Unsaved(65));
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor.Unsaved(65));
    QCOMPARE(editor.Document(65).Points().front(), (GlyphPoint{60, 70}));

    // The new folder's files are watched: a change there is shown.
    const std::string outside = "#1\r\n#30 #30\r\n";
    testkit::WriteFile(target / "66", outside);
    QTRY_COMPARE(std::string(editor.Document(66).Bytes().begin(), editor.Document(66).Bytes().end()), outside);
  }

  // A folder not there yet is made, whole: what a name typed for it gives.
  void aNewFolderIsMade() {
    Editor e;
    EditorWindow& editor = e.Open();
    e.MoveFirstPoint();
    const fs::path target = e.scratch / "new";
    QVERIFY(editor.SaveFolderTo(target));
    QCOMPARE(Listing(target), (Files{{"65", kTwoPointsMoved}, {"66", kOnePoint}}));
    QCOMPARE(Listing(e.scratch.Path()), (Files{{"GLYFS", "(folder)"}, {"new", "(folder)"}}));
    QCOMPARE(Listing(e.folder), kFolder);
    QCOMPARE(editor.Folder().path, target);
  }

  // In the folder dialog, a new folder's name typed where the dialog is, and chosen with its
  // button, is that folder; a name in a folder that is not there is not taken.
  void aNameTypedInTheDialogIsTheNewFolder() {
    Editor e;
    EditorWindow& editor = e.Open();
    e.MoveFirstPoint();
    bool usable = false;
    bool refusedElsewhere = false;
    AnswerNext<QFileDialog>([&](QFileDialog& dialog) {
      dialog.setDirectory(QString::fromStdString(e.scratch.Path().string()));
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QPushButton* choose = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
      // Once the dialog has read the folder and put its name in the field, as it does.
      QTest::qWait(200);
      name->clear();
      QTest::keyClicks(name, QStringLiteral("nowhere/new"));
      refusedElsewhere = !choose->isEnabled();
      name->clear();
      QTest::keyClicks(name, QStringLiteral("new"));
      usable = choose->isEnabled();
      QTest::mouseClick(choose, Qt::LeftButton);
      // Where the button did nothing, the dialog is given up, so that the test goes on.
      if (dialog.isVisible()) dialog.reject();
    });
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(refusedElsewhere);
    QVERIFY(usable);
    const fs::path target = e.scratch / "new";
    QVERIFY(fs::is_directory(target));
    QCOMPARE(Listing(target), (Files{{"65", kTwoPointsMoved}, {"66", kOnePoint}}));
    QCOMPARE(editor.Folder().path, target);
    QCOMPARE(Listing(e.folder), kFolder);
  }

  // A folder that will not do is refused, in words that say why, before anything is written.
  void aFolderThatWillNotDoIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("not empty") << "full" << "not empty";
    QTest::newRow("a file") << "file" << "a file, not a folder";
    QTest::newRow("the folder itself") << "itself" << "being edited";
    QTest::newRow("a link to an empty folder") << "link" << "a link";
    QTest::newRow("in a folder not there") << "nowhere" << "not there";
  }
  void aFolderThatWillNotDoIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    Editor e;
    EditorWindow& editor = e.Open();
    e.MoveFirstPoint();
    fs::path target = e.scratch / "target";
    if (kind == "full") {
      fs::create_directory(target);
      testkit::WriteFile(target / "keep", "mine");
    } else if (kind == "file") {
      testkit::WriteFile(target, "mine");
    } else if (kind == "itself") {
      target = e.folder;
    } else if (kind == "link") {
      fs::create_directory(e.scratch / "empty");
      fs::create_directory_symlink(e.scratch / "empty", target);
    } else {
      target = e.scratch / "nowhere" / "target";
    }
    const Files scratchBefore = Listing(e.scratch.Path());
    const Files targetBefore = fs::is_directory(target) ? Listing(target) : Files{};
    testkit::BoxAnswerer answerer(editor, testkit::ClickOk);
    QVERIFY(!editor.SaveFolderTo(target));
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QVERIFY2(answerer.boxes[0].text.contains(said), qPrintable(answerer.boxes[0].text));
    QCOMPARE(Listing(e.scratch.Path()), scratchBefore);
    if (fs::is_directory(target)) QCOMPARE(Listing(target), targetBefore);
    QCOMPARE(Listing(e.folder), kFolder);
    QCOMPARE(editor.Folder().path, e.folder);
    QVERIFY(editor.Unsaved(65));
  }

  // Saving in the installed samples is refused by a box that offers Save Folder As; taking
  // it saves the edits in a folder of the author's own, where saving then works.
  void theSamplesBoxOffersSaveFolderAs() {
    TempFolder install;
    const fs::path bin = install / "bin";
    const fs::path samples = install / "share" / "glyphdot" / "samples" / "GLYFS";
    fs::create_directories(bin);
    fs::create_directories(samples);
    testkit::WriteFile(samples / "65", kTwoPoints);
    EditorWindow editor(GlyphFolder::AsGiven(samples), 65, bin);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(ViewOf(editor), Qt::Key_Tab);
    QTest::keyClick(ViewOf(editor), Qt::Key_Right);

    const fs::path mine = install / "my-glyphs";
    fs::create_directory(mine);
    bool offered = false;
    AnswerNext<QMessageBox>([&offered](QMessageBox& box) {
      auto* button = box.findChild<QPushButton*>(QStringLiteral("saveFolderAs"));
      offered = button != nullptr && button->isVisible() && button->text().contains(QStringLiteral("Save Folder"));
      if (button != nullptr) {
        button->click();
      } else {
        box.reject();
      }
    });
    PickFolder(mine);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(offered);
    QCOMPARE(testkit::ReadFile(samples / "65"), std::string(kTwoPoints));
    QCOMPARE(Listing(mine), (Files{{"65", kTwoPointsMoved}}));
    QCOMPARE(editor.Folder().path, mine);
    QVERIFY(!editor.AnyUnsaved());
    // The copy is the author's own: a save there is not refused.
    QTest::keyClick(ViewOf(editor), Qt::Key_Right);
    QVERIFY(editor.SaveAll());
    QCOMPARE(testkit::ReadFile(mine / "65"), std::string(kTwoPointsMovedTwice));
  }

  // A save that fails (here a folder put where glyph 66's file was) is told in a box that
  // offers Save Folder As too: taking it writes the edits, glyph 66 as the editor holds it.
  void theFailedSaveBoxOffersSaveFolderAs() {
    Editor e;
    EditorWindow& editor = e.Open();
    e.MoveFirstPoint();
    editor.GoTo(66);
    QTest::keyClick(ViewOf(editor), Qt::Key_Tab);
    QTest::keyClick(ViewOf(editor), Qt::Key_Left);
    QVERIFY(editor.Unsaved(66));
    fs::remove(e.folder / "66");
    fs::create_directory(e.folder / "66");
    const fs::path mine = e.scratch / "mine";
    fs::create_directory(mine);
    bool offered = false;
    AnswerNext<QMessageBox>([&offered](QMessageBox& box) {
      auto* button = box.findChild<QPushButton*>(QStringLiteral("saveFolderAs"));
      offered = button != nullptr && box.text().contains(QStringLiteral("Could not save"));
      if (button != nullptr) {
        button->click();
      } else {
        box.reject();
      }
    });
    PickFolder(mine);
    QVERIFY(!editor.SaveAll());
    QVERIFY(offered);
    QCOMPARE(Listing(mine), (Files{{"65", kTwoPointsMoved}, {"66", "#1\r\n#19 #20\r\n"}}));
    QCOMPARE(editor.Folder().path, mine);
    QVERIFY(!editor.AnyUnsaved());
  }

  // The menu item is in File, with its key, from the table of actions.
  void theMenuItemIsThere() {
    Editor e;
    EditorWindow& editor = e.Open();
    auto* action = editor.findChild<QAction*>(QStringLiteral("saveFolderAs"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
  }
};

}  // namespace
}  // namespace glyphdot

#include "save_folder_as_test.moc"

GLYPHDOT_QTEST_MAIN(glyphdot::SaveFolderAsTest)
