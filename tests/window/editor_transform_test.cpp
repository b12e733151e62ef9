// The editor's Transform menu through its real widgets: each transform on the whole glyph, or
// on the selected points only, gives the bytes expected with only the moved numbers' text new;
// Scale... and Shift... answered in their dialogs; one Ctrl+Z gives back the bytes; a refused
// transform changes nothing and the status bar says why. Each transform of the whole folder
// moves every glyph as one step on the folder's stack, refused whole; Ctrl+Z and Ctrl+Y on any
// glyph it changed undo and redo it in every glyph, the menu naming it; a glyph edited since
// keeps its later edit, and the glyph's own steps and the folder's are taken newest first.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QSpinBox>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/editor/editor_window.h"
#include "child_widget.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Child;
using testkit::TempFolder;

// Answers the modal dialog named `name` with `answer`, once it is up.
void AnswerDialog(const char* name, std::function<void(QDialog&)> answer) {
  auto* timer = new QTimer;
  const QString wanted = QString::fromLatin1(name);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, wanted] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || dialog->objectName() != wanted) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start(1);
}

// A note, a comment, a pen lift, a number written "20.0" and a number after the points.
const std::string kGlyph =
    "A [glyphdot strokes] [glyphdot width 24 origin 30 71]\r\n#3\r\n#10 #40 ; stem\r\n"
    "#20.0 #50\r\npen up\r\n#30 #61\r\n#9\r\n";
std::string Glyph(const char* p1, const char* p2, const char* p3,
                  const char* note = "[glyphdot width 24 origin 30 71]") {
  return std::string("A [glyphdot strokes] ") + note + "\r\n#3\r\n" + p1 + " ; stem\r\n" +
         p2 + "\r\npen up\r\n" + p3 + "\r\n#9\r\n";
}

}  // namespace

class EditorTransformTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TempFolder> place_;
  std::unique_ptr<EditorWindow> window_;

  EditorWindow& Open(const std::string& bytes, const std::vector<std::pair<int, std::string>>& others = {}) {
    window_.reset();
    place_ = std::make_unique<TempFolder>();
    const fs::path folder = *place_ / "GLYFS";
    fs::create_directory(folder);
    testkit::WriteFile(folder / "65", bytes);
    for (const auto& [k, text] : others) testkit::WriteFile(folder / std::to_string(k), text);
    window_ = std::make_unique<EditorWindow>(GlyphFolder::AsGiven(folder), 65);
    window_->show();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the editor did not become active");
    View().SetZoom(6);
    return *window_;
  }
  std::string Bytes(int k = 65) const {
    const auto& bytes = window_->Document(k).Bytes();
    return {bytes.begin(), bytes.end()};
  }
  GlyphView& View() { return *Child<GlyphView>(*window_, "view"); }
  void Trigger(const char* name) { Child<QAction>(*window_, name)->trigger(); }
  // Ctrl+Z, once the editor is the active window again after a dialog.
  void Undo() {
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the editor did not become active");
    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
  }
  // Ctrl+Y likewise.
  void Redo() {
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the editor did not become active");
    QTest::keyClick(window_.get(), Qt::Key_Y, Qt::ControlModifier);
  }
  // What Edit > Undo and Redo say, "" when they are disabled.
  QString UndoText() {
    const QAction& undo = *Child<QAction>(*window_, "undo");
    return undo.isEnabled() ? undo.text() : QString();
  }
  QString RedoText() {
    const QAction& redo = *Child<QAction>(*window_, "redo");
    return redo.isEnabled() ? redo.text() : QString();
  }
  QString Message() const { return window_->statusBar()->currentMessage(); }
  // Clicks the first point, Shift+clicks the rest.
  void Select(std::initializer_list<GlyphPoint> points) {
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    for (const GlyphPoint p : points) {
      QTest::mouseClick(View().viewport(), Qt::LeftButton, modifiers, View().ScreenOf(p).toPoint());
      modifiers = Qt::ShiftModifier;
    }
    QCOMPARE(View().Selection().size(), points.size());
  }

private slots:
  void cleanup() { window_.reset(); }

  // Each transform of the whole glyph, then one Ctrl+Z back to the file's bytes.
  void eachTransformOfTheGlyphIsOneStep_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("after");
    // The box is 10..30 by 40..61.
    QTest::newRow("mirror left-right") << "mirrorLeftRight" << QString::fromStdString(Glyph("#30 #40", "#20.0 #50", "#10 #61"));
    QTest::newRow("mirror top-bottom") << "mirrorTopBottom" << QString::fromStdString(Glyph("#10 #61", "#20.0 #51", "#30 #40"));
    // Lines at 30 + 4n and 71 + 4n: 10 stays, 40 -> 39, 50 -> 51; 20 and 61 are half steps,
    // to the even step: 22 and 63.
    QTest::newRow("round to grid") << "roundToGrid" << QString::fromStdString(Glyph("#10 #39", "#22 #51", "#30 #63"));
  }
  void eachTransformOfTheGlyphIsOneStep() {
    QFETCH(QString, action);
    QFETCH(QString, after);
    Open(kGlyph);
    View().SetGrid({4, {30, 71}, true});
    Trigger(action.toLatin1().constData());
    QCOMPARE(QString::fromStdString(Bytes()), after);
    Undo();
    QCOMPARE(Bytes(), kGlyph);
  }

  // Scale... asks for the factor; with points selected, only they move, about their box.
  void scaleAsksForTheFactor() {
    Open(kGlyph);
    AnswerDialog("scaleDialog", [](QDialog& dialog) {
      static_cast<QInputDialog&>(dialog).setDoubleValue(2);
      dialog.accept();
    });
    Trigger("scale");
    // About (20, 50.5): 40 -> 29.5 -> 30, 50 -> 49.5 -> 50 (kept), 61 -> 71.5 -> 72. The whole
    // glyph's notes scale too: the width 24 -> 48, the origin (30, 71) -> (40, 91.5 -> 92).
    QCOMPARE(Bytes(), Glyph("#0 #30", "#20.0 #50", "#40 #72", "[glyphdot width 48 origin 40 92]"));
    Undo();
    QCOMPARE(Bytes(), kGlyph);

    Select({{10, 40}, {20, 50}});
    AnswerDialog("scaleDialog", [](QDialog& dialog) {
      static_cast<QInputDialog&>(dialog).setDoubleValue(3);
      dialog.accept();
    });
    Trigger("scale");
    // About (15, 45): the third point stays.
    QCOMPARE(Bytes(), Glyph("#0 #30", "#30 #60", "#30 #61"));
    Undo();
    QCOMPARE(Bytes(), kGlyph);
  }

  // Shift... asks for x and y; a shift off the drawing area is refused, says why, and leaves
  // the bytes and the undo stack.
  void shiftAsksForXAndY() {
    Open(kGlyph);
    const auto shift = [this](int x, int y) {
      AnswerDialog("shiftDialog", [x, y](QDialog& dialog) {
        Child<QSpinBox>(dialog, "shiftX")->setValue(x);
        Child<QSpinBox>(dialog, "shiftY")->setValue(y);
        dialog.accept();
      });
      Trigger("shift");
    };
    Select({{30, 61}});
    shift(0, -2);
    QCOMPARE(Bytes(), Glyph("#10 #40", "#20.0 #50", "#30 #59"));
    Undo();
    QCOMPARE(Bytes(), kGlyph);

    QTest::keyClick(&View(), Qt::Key_Escape);
    shift(1050, 0);
    QCOMPARE(Bytes(), kGlyph);
    QVERIFY2(Message().contains("not done, point 3 would go to (1080, 61)"), qPrintable(Message()));
    // Nothing was pushed: the undone shift is still there to redo.
    const QUndoStack& stack = *Child<QUndoStack>(*window_, "undo 65");
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.index(), 0);

    // A shift by nothing is no step either.
    shift(0, 0);
    QCOMPARE(Bytes(), kGlyph);
    QVERIFY2(Message().contains("nothing moves"), qPrintable(Message()));
    QCOMPARE(stack.count(), 1);

    // The whole glyph takes its origin note along, in the same step.
    shift(1, -1);
    QCOMPARE(Bytes(), Glyph("#11 #39", "#21 #49", "#31 #60", "[glyphdot width 24 origin 31 70]"));
    Undo();
    QCOMPARE(Bytes(), kGlyph);
  }

  // Shift (whole folder)... moves every glyph with points by the same amount, origin notes
  // too, as one step that one Ctrl+Z takes back; refused whole when one glyph would leave the
  // area; a glyph edited after the step keeps its edit when the step is undone.
  void folderShiftIsOneStepAcrossGlyphs() {
    const std::string b = "B\n#1\n#1000 #6\n";
    Open(kGlyph, {{66, b}, {67, "#0\n"}});
    const auto shift = [this](int x, int y) {
      AnswerDialog("shiftDialog", [x, y](QDialog& dialog) {
        Child<QSpinBox>(dialog, "shiftX")->setValue(x);
        Child<QSpinBox>(dialog, "shiftY")->setValue(y);
        dialog.accept();
      });
      Trigger("shiftFolder");
    };
    shift(1, -1);
    QCOMPARE(Bytes(), Glyph("#11 #39", "#21 #49", "#31 #60", "[glyphdot width 24 origin 31 70]"));
    QCOMPARE(Bytes(66), "B\n#1\n#1001 #5\n");
    QCOMPARE(Bytes(67), "#0\n");
    QVERIFY(window_->Unsaved(65) && window_->Unsaved(66) && !window_->Unsaved(67));
    Undo();
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(Bytes(66), b);
    QVERIFY(!window_->AnyUnsaved());

    // Glyph 65 could go 80 right; glyph 66's point cannot: nothing changes.
    shift(80, 0);
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(Bytes(66), b);
    QVERIFY2(Message().contains("not done, 66 B: point 1 would go to (1080, 6)"), qPrintable(Message()));

    // Glyph 66 edited after the step keeps that edit when the step is undone.
    shift(1, 0);
    QCOMPARE(Bytes(66), "B\n#1\n#1001 #6\n");
    Trigger("nextGlyph");
    AnswerDialog("shiftDialog", [](QDialog& dialog) {
      Child<QSpinBox>(dialog, "shiftY")->setValue(1);
      dialog.accept();
    });
    Trigger("shift");  // glyph 66 alone
    QCOMPARE(QString::fromStdString(Bytes(66)), QString("B\n#1\n#1001 #7\n"));
    Trigger("previousGlyph");
    Undo();
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(QString::fromStdString(Bytes(66)), QString("B\n#1\n#1001 #7\n"));
    QVERIFY2(Message().contains("glyph 66 was edited since and keeps its later edit"), qPrintable(Message()));
  }

  // Every transform of the whole folder, about the middle of all its points (52, 45.5): each
  // glyph's bytes after it, then Ctrl+Z on another glyph it changed gives every file's bytes
  // back, and Ctrl+Y there does it again; the menu names the step each time.
  void eachFolderTransformIsUndoneAndRedoneFromAnotherGlyph() {
    const std::string b = "B [glyphdot width 8 origin 90 71]\n#2\n#90 #20\n#94 #71\n";
    const std::string space = "[glyphdot width 6 origin 0 71]\n#0\n";
    const std::map<int, std::string> before = {{32, space}, {65, kGlyph}, {66, b}, {67, "#0\n"}};
    struct Case {
      const char* action;
      std::function<void()> answer;  // the dialog's, if it asks
      QString step;
      std::map<int, std::string> after;  // the glyphs it changes
    };
    const auto scale = [](double factor) {
      return [factor] {
        AnswerDialog("scaleDialog", [factor](QDialog& dialog) {
          static_cast<QInputDialog&>(dialog).setDoubleValue(factor);
          dialog.accept();
        });
      };
    };
    const auto shift = [](int x, int y) {
      return [x, y] {
        AnswerDialog("shiftDialog", [x, y](QDialog& dialog) {
          Child<QSpinBox>(dialog, "shiftX")->setValue(x);
          Child<QSpinBox>(dialog, "shiftY")->setValue(y);
          dialog.accept();
        });
      };
    };
    const std::vector<Case> cases = {
        // x to 104 - x; each origin goes as far as its glyph's box (A's 20 units right, B's 80
        // left), so that the glyph sits in its advance box as before; the widths stay.
        {"mirrorLeftRightFolder", {}, "Mirror the folder left-right",
         {{65, Glyph("#94 #40", "#84 #50", "#74 #61", "[glyphdot width 24 origin 94 71]")},
          {66, "B [glyphdot width 8 origin 10 71]\n#2\n#14 #20\n#10 #71\n"}}},
        // y to 91 - y; the baseline stays.
        {"mirrorTopBottomFolder", {}, "Mirror the folder top-bottom",
         {{65, Glyph("#10 #51", "#20.0 #41", "#30 #30")}, {66, "B [glyphdot width 8 origin 90 71]\n#2\n#90 #71\n#94 #20\n"}}},
        // Every width halves, every origin (the space's too) comes half way to the centre: one
        // baseline, 71 -> 58.25 -> 58, as before.
        {"scaleFolder", scale(0.5), "Scale the folder by 0.5",
         {{32, "[glyphdot width 3 origin 26 58]\n#0\n"},
          {65, Glyph("#31 #43", "#36 #48", "#41 #53", "[glyphdot width 12 origin 41 58]")},
          {66, "B [glyphdot width 4 origin 71 58]\n#2\n#71 #33\n#73 #58\n"}}},
        {"shiftFolder", shift(0, 2), "Shift the folder by (0, 2)",
         {{32, "[glyphdot width 6 origin 0 73]\n#0\n"},
          {65, Glyph("#10 #42", "#20.0 #52", "#30 #63", "[glyphdot width 24 origin 30 73]")},
          {66, "B [glyphdot width 8 origin 90 73]\n#2\n#90 #22\n#94 #73\n"}}},
        // The view's grid, 4 units through (30, 71).
        {"roundToGridFolder", {}, "Round the folder to the grid",
         {{65, Glyph("#10 #39", "#22 #51", "#30 #63")}, {66, "B [glyphdot width 8 origin 90 71]\n#2\n#90 #19\n#94 #71\n"}}},
    };
    for (const Case& c : cases) {
      Open(kGlyph, {{32, space}, {66, b}, {67, "#0\n"}});
      View().SetGrid({4, {30, 71}, true});
      if (c.answer) c.answer();
      Trigger(c.action);
      std::map<int, std::string> now;
      for (const auto& [k, text] : before) now[k] = Bytes(k);
      std::map<int, std::string> expected = before;
      for (const auto& [k, text] : c.after) expected[k] = text;
      QVERIFY2(now == expected, c.action);
      QVERIFY2(Message().isEmpty(), qPrintable(Message()));

      window_->GoTo(66);
      QCOMPARE(UndoText(), "&Undo " + c.step);
      QCOMPARE(RedoText(), QString());
      Undo();
      for (const auto& [k, text] : before) QCOMPARE(Bytes(k), text);
      QVERIFY(!window_->AnyUnsaved());
      QCOMPARE(UndoText(), QString());
      QCOMPARE(RedoText(), "&Redo " + c.step);
      // A glyph the step did not change has nothing to redo.
      window_->GoTo(67);
      QCOMPARE(RedoText(), QString());

      window_->GoTo(66);
      Redo();
      for (const auto& [k, text] : expected) QCOMPARE(Bytes(k), text);
      window_->GoTo(65);
      QCOMPARE(UndoText(), "&Undo " + c.step);
      Undo();
      for (const auto& [k, text] : before) QCOMPARE(Bytes(k), text);
      // Nothing was written meanwhile.
      for (const auto& [k, text] : before) {
        QCOMPARE(testkit::ReadFile(*place_ / "GLYFS" / std::to_string(k)), text);
      }
    }
  }

  // A folder transform refused, for a point out of the area or a note out of 16 bits, changes
  // no glyph, pushes no step and says which glyph and why.
  void aRefusedFolderTransformChangesNothing() {
    const std::string b = "B\n#1\n#94 #20\n";
    Open(kGlyph, {{66, b}, {32, "[glyphdot width 20000]\n#0\n"}});
    AnswerDialog("scaleDialog", [](QDialog& dialog) {
      static_cast<QInputDialog&>(dialog).setDoubleValue(30);
      dialog.accept();
    });
    Trigger("scaleFolder");
    // The space's width would go past 16 bits: refused before any glyph is changed.
    QVERIFY2(Message().contains("Scale the folder by 30: not done, 32") &&
                 Message().contains("the note's width 20000 would leave 16 bits"),
             qPrintable(Message()));
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(Bytes(66), b);
    QCOMPARE(Child<QUndoStack>(*window_, "undo folder")->count(), 0);

    Open(kGlyph, {{66, b}});
    AnswerDialog("scaleDialog", [](QDialog& dialog) {
      static_cast<QInputDialog&>(dialog).setDoubleValue(30);
      dialog.accept();
    });
    Trigger("scaleFolder");
    // About (52, 40.5): A's first point, x 10, to 52 - 42 x 30.
    QVERIFY2(Message().contains("not done, 65 A: point 1 would go to (-1208, 26)"), qPrintable(Message()));
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(Bytes(66), b);
    QCOMPARE(UndoText(), QString());
    QVERIFY(!window_->AnyUnsaved());
  }

  // A glyph edited after a folder step keeps that edit when the step is undone from another
  // glyph; undone there too, its own edit first and then the folder step's part in it, it is
  // as it began; Ctrl+Y then redoes the folder step everywhere, and then its own edit.
  void aGlyphEditedSinceKeepsItsEditAndUndoesTheRestLater() {
    const std::string b = "B\n#1\n#90 #20\n";
    Open(kGlyph, {{66, b}});
    const auto shift = [this](const char* action, int x, int y) {
      AnswerDialog("shiftDialog", [x, y](QDialog& dialog) {
        Child<QSpinBox>(dialog, "shiftX")->setValue(x);
        Child<QSpinBox>(dialog, "shiftY")->setValue(y);
        dialog.accept();
      });
      Trigger(action);
    };
    shift("shiftFolder", 0, 2);
    window_->GoTo(66);
    shift("shift", 1, 0);
    QCOMPARE(Bytes(66), "B\n#1\n#91 #22\n");
    window_->GoTo(65);
    QCOMPARE(UndoText(), QString("&Undo Shift the folder by (0, 2)"));
    Undo();
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(Bytes(66), "B\n#1\n#91 #22\n");
    QVERIFY2(Message().contains("glyph 66 was edited since and keeps its later edit"), qPrintable(Message()));

    window_->GoTo(66);
    QCOMPARE(UndoText(), QString("&Undo Shift by (1, 0)"));
    Undo();
    QCOMPARE(Bytes(66), "B\n#1\n#90 #22\n");
    QCOMPARE(UndoText(), QString("&Undo Shift the folder by (0, 2) in this glyph"));
    Undo();
    QCOMPARE(Bytes(66), b);
    QCOMPARE(Bytes(), kGlyph);
    QVERIFY(!window_->AnyUnsaved());
    QCOMPARE(UndoText(), QString());

    QCOMPARE(RedoText(), QString("&Redo Shift the folder by (0, 2)"));
    Redo();
    QCOMPARE(Bytes(66), "B\n#1\n#90 #22\n");
    QCOMPARE(Bytes(), Glyph("#10 #42", "#20.0 #52", "#30 #63", "[glyphdot width 24 origin 30 73]"));
    QCOMPARE(RedoText(), QString("&Redo Shift by (1, 0)"));
    Redo();
    QCOMPARE(Bytes(66), "B\n#1\n#91 #22\n");
    QCOMPARE(RedoText(), QString());
  }

  // The glyph's own step and the folder's are undone newest first, whichever stack holds
  // them, and redone in the order they were undone.
  void theNewestStepOfTheGlyphGoesFirst() {
    const std::string b = "B\n#1\n#90 #20\n";
    Open(kGlyph, {{66, b}});
    window_->GoTo(66);
    AnswerDialog("shiftDialog", [](QDialog& dialog) {
      Child<QSpinBox>(dialog, "shiftX")->setValue(1);
      dialog.accept();
    });
    Trigger("shift");
    window_->GoTo(65);
    Trigger("mirrorTopBottomFolder");  // about y 40.5
    QCOMPARE(Bytes(66), "B\n#1\n#91 #61\n");
    window_->GoTo(66);
    QCOMPARE(UndoText(), QString("&Undo Mirror the folder top-bottom"));
    Undo();
    QCOMPARE(Bytes(66), "B\n#1\n#91 #20\n");
    QCOMPARE(Bytes(), kGlyph);
    QCOMPARE(UndoText(), QString("&Undo Shift by (1, 0)"));
    Undo();
    QCOMPARE(Bytes(66), b);
    QCOMPARE(RedoText(), QString("&Redo Shift by (1, 0)"));
    Redo();
    QCOMPARE(RedoText(), QString("&Redo Mirror the folder top-bottom"));
    Redo();
    QCOMPARE(Bytes(66), "B\n#1\n#91 #61\n");
    QCOMPARE(Bytes(), Glyph("#10 #41", "#20.0 #31", "#30 #20"));
  }

  // A folder step under a later one that left this glyph is not undone from it: the menu
  // says which to undo first, and nothing changes; undone from a glyph the later step
  // changed, the earlier one can be undone here.
  void aFolderStepUnderALaterOneWaits() {
    const std::string a = "#2\n#10 #10\n#20 #20\n";
    const std::string b = "#1\n#31 #30\n";
    Open(a, {{66, b}});
    AnswerDialog("shiftDialog", [](QDialog& dialog) {
      Child<QSpinBox>(dialog, "shiftX")->setValue(2);
      dialog.accept();
    });
    Trigger("shiftFolder");
    View().SetGrid({2, {0, 0}, true});
    Trigger("roundToGridFolder");  // glyph 65 is on the grid already
    QCOMPARE(Bytes(), "#2\n#12 #10\n#22 #20\n");
    QCOMPARE(Bytes(66), "#1\n#32 #30\n");
    const QAction& undo = *Child<QAction>(*window_, "undo");
    QVERIFY(!undo.isEnabled());
    QCOMPARE(undo.text(), QString("&Undo Shift the folder by (2, 0) (first undo Round the folder to the grid, "
                                  "from a glyph it changed)"));
    Undo();
    QCOMPARE(Bytes(), "#2\n#12 #10\n#22 #20\n");
    window_->GoTo(66);
    Undo();
    QCOMPARE(Bytes(66), "#1\n#33 #30\n");
    window_->GoTo(65);
    QCOMPARE(UndoText(), QString("&Undo Shift the folder by (2, 0)"));
    Undo();
    QCOMPARE(Bytes(), a);
    QCOMPARE(Bytes(66), b);
  }

  // A glyph's own step undone before a folder step changed the glyph is not redone over it:
  // Redo is disabled there, and Ctrl+Y leaves every byte.
  void anOwnStepIsNotRedoneOverAFolderStep() {
    Open(kGlyph);
    Trigger("mirrorLeftRight");
    Undo();
    QCOMPARE(RedoText(), QString("&Redo Mirror left-right"));
    AnswerDialog("shiftDialog", [](QDialog& dialog) {
      Child<QSpinBox>(dialog, "shiftY")->setValue(2);
      dialog.accept();
    });
    Trigger("shiftFolder");
    const std::string shifted = Glyph("#10 #42", "#20.0 #52", "#30 #63", "[glyphdot width 24 origin 30 73]");
    QCOMPARE(Bytes(), shifted);
    QCOMPARE(RedoText(), QString());
    Redo();
    QCOMPARE(Bytes(), shifted);
    QCOMPARE(UndoText(), QString("&Undo Shift the folder by (0, 2)"));
    Undo();
    QCOMPARE(Bytes(), kGlyph);
  }
};

}  // namespace glyphdot

#include "editor_transform_test.moc"

GLYPHDOT_QTEST_MAIN(glyphdot::EditorTransformTest)
