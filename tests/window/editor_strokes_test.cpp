// The editor's strokes through its real widgets: the stroke view's lines between the points
// of a stroke and none across a lift, making a glyph strokes or dots and lifting the pen as
// one step to undo each, and copy and paste carrying the lifts.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pixels.h"
#include "platform/qt/editor/editor_window.h"
#include "child_widget.h"
#include "scratch_editor.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Child;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct Editor : testkit::ScratchEditor {
  using ScratchEditor::ScratchEditor;
  GlyphView& View() { return *Child<GlyphView>(*window, QStringLiteral("view")); }
  QAction& Action(const char* name) { return *Child<QAction>(*window, QString::fromLatin1(name)); }
  QUndoStack& Stack(int k) { return *Child<QUndoStack>(*window, QStringLiteral("undo %1").arg(k)); }
  std::string Bytes(int k) const { return Text(window->Document(k).Bytes()); }
  // Whether the viewport shows the stroke colour halfway between points a and b.
  bool LineBetween(const QImage& shown, GlyphPoint a, GlyphPoint b) {
    const QPointF middle = (View().ScreenOf(a) + View().ScreenOf(b)) / 2;
    return testkit::ColorNear(shown, middle, GlyphView::StrokeInk(), 1.5);
  }
};

// Three points: a stroke of two across, lifted, then one below the second.
constexpr char kLifted[] = "lifted [glyphdot strokes]\r\n#3\r\n#30 #40\r\n#70 #40\r\npen up\r\n#70 #70\r\n";
constexpr char kDots[] = "dots\r\n#3\r\n#30 #40\r\n#70 #40\r\npen up\r\n#70 #70\r\n";

}  // namespace

class EditorStrokesTest : public QObject {
  Q_OBJECT

private slots:
  void theStrokeViewJoinsAStrokesPointsAndNotAcrossALift() {
    Editor e({{65, kLifted}, {66, kDots}});
    EditorWindow& editor = e.Open(65);
    e.View().SetZoom(3);
    QCoreApplication::processEvents();
    const QImage before = e.View().viewport()->grab().toImage();
    QVERIFY(!e.LineBetween(before, {30, 40}, {70, 40}));  // off until asked for

    QTest::keyClick(&e.View(), Qt::Key_L);  // the key, as the menu item's
    QVERIFY(e.Action("strokeLines").isChecked());
    QVERIFY(e.View().StrokesShown());
    const QImage shown = e.View().viewport()->grab().toImage();
    QVERIFY(e.LineBetween(shown, {30, 40}, {70, 40}));
    QVERIFY(!e.LineBetween(shown, {70, 40}, {70, 70}));  // the pen is up there

    // A glyph of dots shows no line, though its file holds the same "pen up".
    editor.GoTo(66);
    e.View().SetZoom(3);
    QCoreApplication::processEvents();
    const QImage dots = e.View().viewport()->grab().toImage();
    QVERIFY(!e.LineBetween(dots, {30, 40}, {70, 40}));
    QCOMPARE(testkit::BoundsOf(dots, GlyphView::StrokeInk()), QRect());

    // Lowering the pen joins the stroke at once.
    editor.GoTo(65);
    e.View().SetZoom(3);
    e.View().Select({1});
    QTest::keyClick(&e.View(), Qt::Key_U);
    QCoreApplication::processEvents();
    const QImage joined = e.View().viewport()->grab().toImage();
    QVERIFY(e.LineBetween(joined, {70, 40}, {70, 70}));
    e.Action("strokeLines").trigger();
    QVERIFY(!e.View().StrokesShown());
  }

  void strokesOrDotsAndEachLiftIsOneStep() {
    Editor e({{65, kDots}});
    EditorWindow& editor = e.Open(65);
    QVERIFY(!e.Action("strokes").isChecked());

    e.Action("strokes").trigger();  // the glyph is drawn in strokes
    const std::string strokes = "dots [glyphdot strokes]\r\n#3\r\n#30 #40\r\n#70 #40\r\npen up\r\n#70 #70\r\n";
    QCOMPARE(e.Bytes(65), strokes);
    QVERIFY(e.Action("strokes").isChecked());
    QCOMPARE(e.Stack(65).count(), 1);

    e.View().Select({0});
    QTest::keyClick(&e.View(), Qt::Key_U);  // lift after point 1
    const std::string lifted = "dots [glyphdot strokes]\r\n#3\r\n#30 #40\r\npen up\r\n#70 #40\r\npen up\r\n#70 #70\r\n";
    QCOMPARE(e.Bytes(65), lifted);
    QCOMPARE(e.Stack(65).count(), 2);
    e.View().Select({1});
    QTest::keyClick(&e.View(), Qt::Key_U);  // lower it after point 2
    const std::string lowered = "dots [glyphdot strokes]\r\n#3\r\n#30 #40\r\npen up\r\n#70 #40\r\n#70 #70\r\n";
    QCOMPARE(e.Bytes(65), lowered);
    QCOMPARE(e.Stack(65).count(), 3);

    // After the last point there is nothing to lift before: refused, no step.
    e.View().Select({2});
    QTest::keyClick(&e.View(), Qt::Key_U);
    QCOMPARE(e.Stack(65).count(), 3);
    QCOMPARE(e.Bytes(65), lowered);

    e.Stack(65).undo();
    QCOMPARE(e.Bytes(65), lifted);
    e.Stack(65).undo();
    QCOMPARE(e.Bytes(65), strokes);
    e.Stack(65).undo();
    QCOMPARE(e.Bytes(65), std::string(kDots));
    QVERIFY(!e.Action("strokes").isChecked());
    QVERIFY(!editor.Unsaved(65));
    e.Stack(65).redo();
    QCOMPARE(e.Bytes(65), strokes);
    QVERIFY(e.Action("strokes").isChecked());

    // And back to dots: the note alone goes, the lifts stay.
    e.Action("strokes").trigger();
    QCOMPARE(e.Bytes(65), std::string(kDots));
    QCOMPARE(e.Stack(65).count(), 2);
  }

  void copyAndPasteCarryTheLifts() {
    // Six points, the pen lifted between points 4 and 5.
    const std::string six = "[glyphdot strokes]\n#6\n#10 #10\n#20 #10\n#30 #10\n#40 #10\npen up\n#50 #10\n#60 #10\n";
    Editor e({{65, six}, {66, "[glyphdot strokes]\r\n#1\r\n#5 #5\r\n"}, {67, "#1\r\n#5 #5\r\n"}});
    EditorWindow& editor = e.Open(65);
    QApplication::clipboard()->clear();
    e.View().Select({2, 3, 4, 5});
    editor.Copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#30 #10\n#40 #10\npen up\n#50 #10\n#60 #10\n"));

    editor.GoTo(66);
    e.View().Select({0});
    editor.Paste();
    QCOMPARE(e.Bytes(66), std::string("[glyphdot strokes]\r\n#5\r\n#5 #5\r\n#30 #10\r\n#40 #10\r\npen up\r\n#50 #10\r\n#60 #10\r\n"));
    QCOMPARE(editor.Document(66).Notes().lifts, std::vector<std::size_t>{3});
    QCOMPARE(e.Stack(66).count(), 1);
    e.Stack(66).undo();
    QCOMPARE(e.Bytes(66), std::string("[glyphdot strokes]\r\n#1\r\n#5 #5\r\n"));

    // A glyph of dots takes the points and no lift.
    editor.GoTo(67);
    e.View().Select({0});
    editor.Paste();
    QCOMPARE(e.Bytes(67), std::string("#5\r\n#5 #5\r\n#30 #10\r\n#40 #10\r\n#50 #10\r\n#60 #10\r\n"));
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::EditorStrokesTest)
#include "editor_strokes_test.moc"
