// The editor's Transform menu through its real widgets: each transform on the whole glyph, or
// on the selected points only, gives the bytes expected with only the moved numbers' text new;
// Scale... and Shift... answered in their dialogs; one Ctrl+Z gives back the bytes; a refused
// transform changes nothing and the status bar says why. Shift (whole folder)... moves every
// glyph as one step, refused whole, and its undo leaves a glyph edited since with that edit.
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
};

}  // namespace glyphdot

#include "editor_transform_test.moc"

GLYPHDOT_QTEST_MAIN(glyphdot::EditorTransformTest)
