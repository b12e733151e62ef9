// The glyph editor through its real widgets: clicks, drags and keys landing on the right
// unit at two zoom levels (and, run again with QT_SCALE_FACTOR=2, at two device pixels a
// pixel), every kind of edit undone and redone to the byte, saving that fails without
// losing anything, closing with unsaved edits, following the files on disk, a file with an
// error left alone, and opening that creates nothing.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QUndoGroup>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef __unix__
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "box_answerer.h"
#include "pixels.h"
#include "platform/qt/editor/editor_folder.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_key.h"
#include "platform/qt/window/surface.h"
#include "child_widget.h"
#include "scratch_editor.h"
#include "qt_test_main.h"
#include "testkit/process_limits.h"
#include "testkit/temp_folder.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Child;
using testkit::TempFolder;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Every file of `folder` with its bytes: what opening and failing must leave alone.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = entry.is_regular_file() ? ReadBytes(entry.path())
                                              : entry.is_directory() ? "(folder)"
                                                                     : "(not a file)";
  }
  return files;
}

// Puts `bytes` in place as editors save: a new file renamed over the old one.
void ReplaceByRename(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.parent_path().parent_path() / (path.filename().string() + ".new");
  testkit::WriteFile(temporary, bytes);
  fs::rename(temporary, path);
}

#ifdef __unix__
using testkit::FileSizeLimit;
#endif

std::vector<GlyphPoint> PointsOf(const EditorWindow& editor, int k) { return editor.Document(k).Points(); }

GlyphView* ViewOf(const EditorWindow& editor) { return Child<GlyphView>(editor, "view"); }
QUndoStack* StackOf(const EditorWindow& editor, int k) {
  return Child<QUndoStack>(editor, ("undo " + std::to_string(k)).c_str());
}

// A glyph folder in a scratch folder, and the editor on it.
struct Editor : testkit::ScratchEditor {
  using ScratchEditor::ScratchEditor;
  GlyphView& View() { return *ViewOf(*window); }
  QWidget* Viewport() { return ViewOf(*window)->viewport(); }
  QPoint At(GlyphPoint unit) { return View().ScreenOf(unit).toPoint(); }
};

// Glyphs A and B of one point each, in the samples' layout.
constexpr char kOnePoint[] = "#1\r\n#10 #10\r\n";
constexpr char kOtherPoint[] = "#1\r\n#20 #20\r\n";

// Two points near the middle of the drawing area, where every zoom shows them.
constexpr char kTwoPoints[] = "two points\r\n#2\r\n#60 #70 (first)\r\n#64 #72\r\n";
// One point each, in the samples' layout.
constexpr char kSixtyFive[] = "#1\r\n#10 #10\r\n";
constexpr char kSixtySix[] = "#1\r\n#20 #20\r\n";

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

void Key(Editor& e, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(ViewOf(*e.window), key, modifiers);
}

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

private slots:
  void glyphKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("glyph");  // -1: none
    QTest::newRow("a number") << "65" << 65;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("the last") << "127" << 127;
    QTest::newRow("a lone digit is a number") << "7" << 7;
    QTest::newRow("a letter") << "A" << 65;
    QTest::newRow("a space") << " " << 32;
    QTest::newRow("a tilde") << "~" << 126;
    QTest::newRow("past the last") << "128" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("a sign") << "+5" << -1;
    QTest::newRow("two letters") << "AB" << -1;
    QTest::newRow("not printable") << QString(QChar(9)) << -1;
    QTest::newRow("not ASCII") << QString(QChar(0xe9)) << -1;
    QTest::newRow("nothing") << "" << -1;
  }
  void glyphKeys() {
    QFETCH(QString, text);
    QFETCH(int, glyph);
    const std::optional<int> key = GlyphKeyOf(text);
    QCOMPARE(key.value_or(-1), glyph);
  }

  // An undo step keeps only the bytes that differ, and gives back both versions from it.
  void byteChanges_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("kept");  // bytes the change holds, both versions together
    QTest::newRow("the same") << QByteArray("#1\n#2 #3\n") << QByteArray("#1\n#2 #3\n") << 0;
    QTest::newRow("a digit changed") << QByteArray("#1\n#29 #3\n") << QByteArray("#1\n#30 #3\n") << 4;
    QTest::newRow("added at the end") << QByteArray("#1\n#2 #3\n") << QByteArray("#1\n#2 #3\n#4 #5\n") << 6;
    QTest::newRow("added at the start") << QByteArray("#2 #3\n") << QByteArray("x#2 #3\n") << 1;
    QTest::newRow("removed in the middle") << QByteArray("#2\n#1 #1\n#5 #5\n") << QByteArray("#1\n#5 #5\n") << 6;
    QTest::newRow("a run grown") << QByteArray("aaaa") << QByteArray("aaaaaa") << 2;
    QTest::newRow("a run shrunk to nothing") << QByteArray("abab") << QByteArray("") << 4;
    QTest::newRow("from nothing") << QByteArray("") << QByteArray("#1\r\n#0 #0\r\n") << 11;
  }
  void byteChanges() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, kept);
    const std::vector<std::uint8_t> a(before.begin(), before.end());
    const std::vector<std::uint8_t> b(after.begin(), after.end());
    const ByteChange change = ByteChange::Between(a, b);
    QCOMPARE(static_cast<int>(change.before.size() + change.after.size()), kept);
    QCOMPARE(change.Undone(b), a);
    QCOMPARE(change.Redone(a), b);
    QCOMPARE(change.None(), before == after);
  }

  // A click, a drag and a key each land on the unit they aim at, at the fitted zoom and
  // zoomed in (and at two device pixels a pixel when run with QT_SCALE_FACTOR=2).
  void inputLandsOnTheRightUnit_data() {
    QTest::addColumn<double>("zoom");  // 0: fitted to the window
    QTest::newRow("fitted") << 0.0;
    QTest::newRow("zoomed in 5 times") << 5.0;
  }
  void inputLandsOnTheRightUnit() {
    QFETCH(double, zoom);
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == "2") QCOMPARE(e.Viewport()->devicePixelRatioF(), 2.0);
    if (zoom > 0) e.View().SetZoom(zoom);
    QCOMPARE(e.View().Fitted(), zoom == 0);
    QVERIFY(e.View().Zoom() >= 1);

    // A click on an empty place adds a point there, at the end.
    const GlyphPoint empty{56, 66};
    QVERIFY(e.Viewport()->rect().contains(e.At(empty)));
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At(empty));
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{60, 70}, {64, 72}, {56, 66}}));
    QCOMPARE(e.View().Selection(), std::vector<int>{2});

    // A click a little off a unit snaps to the nearest; between two circles, it is empty.
    const QPointF offUnit = e.View().ScreenOf({70, 60}) + QPointF(0.6, -0.6) * e.View().Zoom();
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, offUnit.toPoint());
    QCOMPARE(PointsOf(editor, 65).back(), (GlyphPoint{70, 60}));

    // A drag moves a point by whole units, and is one step to undo.
    const int steps = StackOf(editor, 65)->count();
    QTest::mousePress(e.Viewport(), Qt::LeftButton, {}, e.At({60, 70}));
    QTest::mouseMove(e.Viewport(), e.At({59, 72}));
    QTest::mouseMove(e.Viewport(), e.At({58, 75}));
    QTest::mouseRelease(e.Viewport(), Qt::LeftButton, {}, e.At({58, 75}));
    QCOMPARE(PointsOf(editor, 65).front(), (GlyphPoint{58, 75}));
    QCOMPARE(StackOf(editor, 65)->count(), steps + 1);

    // The keys move the selection, one unit or ten.
    QCOMPARE(e.View().Selection(), std::vector<int>{0});
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_Up);
    QCOMPARE(PointsOf(editor, 65).front(), (GlyphPoint{59, 74}));
    Key(e, Qt::Key_Down, Qt::ShiftModifier);
    Key(e, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(PointsOf(editor, 65).front(), (GlyphPoint{49, 84}));

    // The status bar says where the mouse is, in file units.
    // Sent as the window system would: QTest's moves without a button go through the
    // cursor, which the offscreen platform does not scale.
    const QPointF hover = e.View().ScreenOf({52, 80});
    QMouseEvent move(QEvent::MouseMove, hover, e.Viewport()->mapToGlobal(hover), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(e.Viewport(), &move);
    QCOMPARE(Child<QLabel>(editor, "cursor")->text(), QStringLiteral("x 52, y 80"));
  }

  // Shift+click adds a point to the selection or takes it out; a rubber band from an empty
  // place selects what it covers, with Shift added to what was selected.
  void selectingSeveralPoints() {
    Editor e({{65, "#3\n#60 #70\n#64 #72\n#80 #60\n"}});
    EditorWindow& editor = e.Open(65);
    e.View().SetZoom(4);
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At({60, 70}));
    QCOMPARE(e.View().Selection(), std::vector<int>{0});
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, Qt::ShiftModifier, e.At({80, 60}));
    QCOMPARE(e.View().Selection(), (std::vector<int>{0, 2}));
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, Qt::ShiftModifier, e.At({60, 70}));
    QCOMPARE(e.View().Selection(), std::vector<int>{2});

    const auto band = [&](GlyphPoint from, GlyphPoint to, Qt::KeyboardModifiers modifiers) {
      QTest::mousePress(e.Viewport(), Qt::LeftButton, modifiers, e.At(from));
      QTest::mouseMove(e.Viewport(), e.At({static_cast<Int16>((from.x + to.x) / 2), static_cast<Int16>((from.y + to.y) / 2)}));
      QTest::mouseMove(e.Viewport(), e.At(to));
      QTest::mouseRelease(e.Viewport(), Qt::LeftButton, modifiers, e.At(to));
    };
    band({57, 67}, {66, 74}, Qt::NoModifier);
    QCOMPARE(e.View().Selection(), (std::vector<int>{0, 1}));
    band({78, 58}, {82, 62}, Qt::ShiftModifier);
    QCOMPARE(e.View().Selection(), (std::vector<int>{0, 1, 2}));
    QCOMPARE(PointsOf(editor, 65).size(), std::size_t{3});  // a band adds no point
    Key(e, Qt::Key_Down);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{60, 71}, {64, 73}, {80, 61}}));
    QCOMPARE(StackOf(editor, 65)->count(), 1);
  }

  // Ctrl+wheel zooms about the mouse, the place under it staying put; Ctrl++, Ctrl+- and
  // Ctrl+0 zoom in, out and fit the window again.
  void zooming() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    const double fitted = e.View().Zoom();
    const QPointF under = e.View().ScreenOf({64, 72});
    QWheelEvent wheel(under, e.Viewport()->mapToGlobal(under), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(e.Viewport(), &wheel);
    QVERIFY(e.View().Zoom() > fitted * 1.5);
    QVERIFY(!e.View().Fitted());
    const QPointF now = e.View().ScreenOf({64, 72});
    QVERIFY2(std::abs(now.x() - under.x()) <= 1 && std::abs(now.y() - under.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 moved to %3,%4").arg(under.x()).arg(under.y()).arg(now.x()).arg(now.y())));
    const double wheeled = e.View().Zoom();
    QTest::keyClick(ViewOf(editor), Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(e.View().Zoom() < wheeled);
    QTest::keyClick(ViewOf(editor), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(e.View().Zoom(), wheeled);
    QTest::keyClick(ViewOf(editor), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(e.View().Fitted());
    QCOMPARE(e.View().Zoom(), fitted);
    QCOMPARE(StackOf(editor, 65)->count(), 0);
  }

  // The view draws the circles exactly as the window's surface does, at the view's scale.
  void theViewDrawsTheCirclesAsTheWindow() {
    // Clear of Command1 and its label, and one outside the area, drawn in the unseen colour.
    Editor e({{3, "#3\n#0 #20\n#40 #55\n#-30 #40\n"}});
    e.Open(3);
    e.View().SetZoom(2);
    e.View().horizontalScrollBar()->setValue(0);
    e.View().verticalScrollBar()->setValue(0);
    const QImage shown = e.Viewport()->grab().toImage();
    const QPointF corner = e.View().Geometry().ToScreen(QPointF(0, 0));
    QCOMPARE(corner, corner.toPoint().toPointF());  // whole pixels, so that both raster alike

    Surface surface;
    const QColor paper = e.View().palette().color(QPalette::Window);
    const QColor ink = e.View().palette().color(QPalette::WindowText);
    surface.Fit(QSize(312, 213), 2 * shown.devicePixelRatio(), paper);
    SurfaceCanvas canvas(surface, paper, ink);
    for (const GlyphPoint p : e.window->Document(3).Points()) {
      const layout::Twips c = layout::CentreOf(p);
      canvas.Circle(float(c.x), float(c.y), layout::kCircleRadius);
    }
    const qreal ratio = shown.devicePixelRatio();
    int inked = 0;
    for (int y = 0; y < surface.Image().height(); ++y) {
      for (int x = 0; x < surface.Image().width(); ++x) {
        const bool drawn = surface.Image().pixelColor(x, y) == ink;
        const QColor there = shown.pixelColor(qRound(corner.x() * ratio) + x, qRound(corner.y() * ratio) + y);
        if (drawn != (there == ink)) QFAIL(qPrintable(QStringLiteral("pixel %1, %2 differs").arg(x).arg(y)));
        inked += drawn;
      }
    }
    QVERIFY(inked > 0);
    // The point left of the area is there too, marked as unseen.
    const QPointF unseen = e.View().ScreenOf({-30, 40});
    QVERIFY(testkit::ColorNear(shown, unseen + QPointF(3.33 * 2, 0), GlyphView::OutOfSightInk(), 1.5));
  }

  // After an edit the view draws again only where points left and arrived, or all of it
  // when many moved; either way it shows what drawing everything afresh shows.
  void aRedrawAfterAnEditIsTheWholeDrawing_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("all");  // move every point, not one
    QTest::newRow("one of a few, among circles it overlaps") << 40 << false;
    QTest::newRow("all of many, drawn again whole") << 600 << true;
  }
  void aRedrawAfterAnEditIsTheWholeDrawing() {
    QFETCH(int, points);
    QFETCH(bool, all);
    std::string text = "#" + std::to_string(points) + "\n";
    // Three units apart, so that each circle just overlaps its neighbours.
    for (int k = 0; k < points; ++k) {
      text += "#" + std::to_string(20 + 3 * (k % 30)) + " #" + std::to_string(30 + 3 * (k / 30)) + "\n";
    }
    Editor e({{65, text}});
    EditorWindow& editor = e.Open(65);
    e.View().SetZoom(3);
    QCoreApplication::processEvents();
    Key(e, Qt::Key_Tab);
    for (int k = 0; k < 7; ++k) Key(e, Qt::Key_Tab);
    if (all) Key(e, Qt::Key_A, Qt::ControlModifier);
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_Down);
    e.View().Select({});
    QCOMPARE(StackOf(editor, 65)->count(), 1);  // the two presses in a row are one step
    const QImage edited = e.Viewport()->grab().toImage();
    e.View().SetZoom(e.View().Zoom());  // everything drawn afresh
    const QImage afresh = e.Viewport()->grab().toImage();
    QCOMPARE(edited, afresh);
  }

  // Each kind of edit is one step, undone and redone to the byte.
  void undoAndRedoEveryKindOfEdit() {
    const std::string original = "header ; a comment\n#3\n#60 #70 first\n#62 #72\n#64 #74 // end\n#9 #9 never read\n";
    Editor e({{65, original}});
    EditorWindow& editor = e.Open(65);
    QApplication::clipboard()->clear();

    std::vector<std::string> states{original};
    std::vector<QString> names;
    const auto done = [&] {
      const std::string now = Text(editor.Document(65).Bytes());
      QVERIFY2(now != states.back(), qPrintable(StackOf(editor, 65)->text(StackOf(editor, 65)->count() - 1)));
      states.push_back(now);
      names.push_back(StackOf(editor, 65)->undoText());
    };

    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At({50, 60}));  // add
    done();
    Key(e, Qt::Key_Tab);  // the selection wraps to the first point
    Key(e, Qt::Key_Right);  // move by key
    done();
    QTest::mousePress(e.Viewport(), Qt::LeftButton, {}, e.At({62, 72}));  // drag
    QTest::mouseMove(e.Viewport(), e.At({63, 72}));
    QTest::mouseMove(e.Viewport(), e.At({66, 69}));
    QTest::mouseRelease(e.Viewport(), Qt::LeftButton, {}, e.At({66, 69}));
    done();
    Key(e, Qt::Key_Insert);  // insert right of the selection
    done();
    Key(e, Qt::Key_Delete);  // delete
    done();
    Key(e, Qt::Key_Tab, Qt::ShiftModifier);
    editor.Copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#66 #69\n"));
    editor.Paste();  // paste
    done();
    editor.Cut();  // cut
    done();
    Key(e, Qt::Key_A, Qt::ControlModifier);  // every point at once
    Key(e, Qt::Key_Down, Qt::ShiftModifier);
    done();
    QCOMPARE(StackOf(editor, 65)->count(), static_cast<int>(states.size()) - 1);
    QVERIFY(editor.Unsaved(65));

    for (std::size_t i = states.size() - 1; i > 0; --i) {
      QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(Text(editor.Document(65).Bytes()), states[i - 1]);
    }
    QVERIFY(!editor.Unsaved(65));
    QVERIFY(!editor.isWindowModified());
    for (std::size_t i = 1; i < states.size(); ++i) {
      if (i % 2 == 0) {
        QTest::keyClick(ViewOf(editor), Qt::Key_Y, Qt::ControlModifier);
      } else {
        QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      }
      QCOMPARE(Text(editor.Document(65).Bytes()), states[i]);
    }
    QCOMPARE(ReadBytes(e.Glyph(65)), original);  // nothing saved meanwhile
  }

  // A drag is one step however far it goes, and none when it comes back to where it began.
  void aDragIsOneStep() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    e.View().SetZoom(4);
    const auto drag = [&](std::vector<GlyphPoint> path) {
      QTest::mousePress(e.Viewport(), Qt::LeftButton, {}, e.At(path.front()));
      for (std::size_t i = 1; i < path.size(); ++i) QTest::mouseMove(e.Viewport(), e.At(path[i]));
      QTest::mouseRelease(e.Viewport(), Qt::LeftButton, {}, e.At(path.back()));
    };
    drag({{64, 72}, {66, 72}, {70, 75}, {71, 80}});
    QCOMPARE(PointsOf(editor, 65).back(), (GlyphPoint{71, 80}));
    QCOMPARE(StackOf(editor, 65)->count(), 1);
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor.Document(65).Bytes()), std::string(kTwoPoints));
    drag({{60, 70}, {62, 70}, {63, 73}, {60, 70}});
    QCOMPARE(Text(editor.Document(65).Bytes()), std::string(kTwoPoints));
    QVERIFY(!Child<QUndoGroup>(editor, "undo")->canUndo());
    QVERIFY(!editor.Unsaved(65));
  }

  // Two drags of one point, each released, are two steps: one Ctrl+Z takes back the second.
  void twoDragsAreTwoSteps() {
    Editor e({{65, kOnePoint}, {66, kOtherPoint}});
    EditorWindow& editor = e.Open(65);
    e.View().SetZoom(4);
    const auto drag = [&](Int16 from, Int16 to) {
      QTest::mousePress(e.Viewport(), Qt::LeftButton, {}, e.At({from, 10}));
      QTest::mouseMove(e.Viewport(), e.At({static_cast<Int16>(from + 1), 10}));
      QTest::mouseMove(e.Viewport(), e.At({to, 10}));
      QTest::mouseRelease(e.Viewport(), Qt::LeftButton, {}, e.At({to, 10}));
    };
    drag(10, 12);
    drag(12, 15);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{15, 10}}));
    QCOMPARE(StackOf(editor, 65)->count(), 2);
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{12, 10}}));
  }

  // Arrow presses in a row on one selection are one step to undo, as a drag is; a new
  // selection, another edit, an undo or a save starts another. The moved point stays in
  // sight, the view scrolling after it.
  void arrowPressesInARowAreOneStepAndStayInView() {
    Editor e({{65, kTwoPoints}, {66, kOtherPoint}});
    EditorWindow& editor = e.Open(65);
    e.View().SetZoom(4.16);
    Key(e, Qt::Key_Tab);
    QVERIFY(e.Viewport()->rect().contains(e.At({60, 70})));
    for (int i = 0; i < 8; ++i) {
      Key(e, Qt::Key_Down, Qt::ShiftModifier);
      const GlyphPoint now = PointsOf(editor, 65).front();
      const QRect reach = e.View().Geometry().Reach(now).toAlignedRect();
      QVERIFY2(e.Viewport()->rect().contains(reach),
               qPrintable(QStringLiteral("after press %1, point at %2, %3 out of sight").arg(i + 1).arg(reach.x()).arg(reach.y())));
    }
    QCOMPARE(PointsOf(editor, 65).front(), (GlyphPoint{60, 150}));
    Key(e, Qt::Key_Left);
    QCOMPARE(StackOf(editor, 65)->count(), 1);
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor.Document(65).Bytes()), std::string(kTwoPoints));
    QTest::keyClick(ViewOf(editor), Qt::Key_Y, Qt::ControlModifier);
    // After an undo and a redo, the next press is a step of its own.
    Key(e, Qt::Key_Right);
    QCOMPARE(StackOf(editor, 65)->count(), 2);
    // So after another selection, even of the same point again.
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Tab, Qt::ShiftModifier);
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_Right);
    QCOMPARE(StackOf(editor, 65)->count(), 3);
    // And after a save.
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    Key(e, Qt::Key_Right);
    QCOMPARE(StackOf(editor, 65)->count(), 4);
    // And after a drag.
    QTest::mousePress(e.Viewport(), Qt::LeftButton, {}, e.At({64, 72}));
    QTest::mouseMove(e.Viewport(), e.At({65, 72}));
    QTest::mouseMove(e.Viewport(), e.At({66, 72}));
    QTest::mouseRelease(e.Viewport(), Qt::LeftButton, {}, e.At({66, 72}));
    QCOMPARE(StackOf(editor, 65)->count(), 5);
    Key(e, Qt::Key_Up);
    QCOMPARE(StackOf(editor, 65)->count(), 6);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{63, 150}, {66, 71}}));
  }

  // The toolbar's buttons stay where they are whatever Undo, Redo and Play would do; the
  // Undo button's tooltip says what it would undo.
  void theToolbarButtonsStayPut() {
    Editor e({{65, kTwoPoints}, {66, kOtherPoint}});
    EditorWindow& editor = e.Open(65);
    const auto buttons = [&] {
      std::map<QString, int> at;
      for (QToolButton* button : editor.findChildren<QToolButton*>()) {
        if (button->defaultAction() != nullptr && button->isVisible()) {
          at[button->defaultAction()->text()] = button->mapTo(&editor, QPoint()).x();
        }
      }
      return at;
    };
    const std::map<QString, int> before = buttons();
    QVERIFY2(before.count("Zoom &out") == 1 && before.count("&Next glyph") == 1, qPrintable(QStringList(
        [&] { QStringList names; for (const auto& [name, x] : before) names << name; return names; }()).join(", ")));
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    e.View().Play();
    QCoreApplication::processEvents();
    const std::map<QString, int> after = buttons();
    for (const char* name : {"Zoom &out", "&Fit to window", "Zoom &in", "&Previous glyph", "&Next glyph"}) {
      QCOMPARE(after.at(name), before.at(name));
    }
    e.View().StopPlay();
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(buttons(), before);
    QTest::keyClick(ViewOf(editor), Qt::Key_Y, Qt::ControlModifier);
    for (QToolButton* button : editor.findChildren<QToolButton*>()) {
      if (button->defaultAction() != nullptr && button->defaultAction()->text() == "Undo") {
        QVERIFY2(button->toolTip().contains("Move point 1"), qPrintable(button->toolTip()));
        QVERIFY(button->isEnabled());
      }
    }
  }

  // Every status-bar message is shown whole: beside the fields on the right when it fits,
  // else with the room it needs (the fields giving way, the lines wrapped), and as the bar's
  // tooltip; once it goes, the fields are back and the bar as it was.
  void everyMessageShowsWhole() {
    Editor e({{65, kTwoPoints}, {66, kOtherPoint}});
    EditorWindow& editor = e.Open(65);
    QStatusBar* bar = editor.statusBar();
    bar->clearMessage();
    QCoreApplication::processEvents();
    const int height = bar->height();
    const QString path = QString::fromStdString((e.folder / "65").string());
    const QString saving = QStringLiteral("Could not save %1: Existing file %1 is not writable").arg(path);
    QString many;
    for (int i = 0; i < 6; ++i) many += saving + QStringLiteral("; ");
    const QList<QLabel*> fields = {Child<QLabel>(editor, "cursor"), Child<QLabel>(editor, "count"), Child<QLabel>(editor, "findingsSummary")};
    // Whether `message` is shown whole in the room left of the fields still shown, inside the
    // bar's margins.
    const auto shownWhole = [&](const QString& message) {
      int right = bar->width();
      for (QLabel* field : fields) {
        if (field->isVisible()) right = std::min(right, field->mapTo(bar, QPoint()).x());
      }
      const int room = right - 8;
      const QFontMetrics metrics = bar->fontMetrics();
      const bool oneLine = metrics.horizontalAdvance(message) <= room;
      const int needed = metrics.boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap, message).height();
      QVERIFY2(oneLine || needed <= bar->height() - 8,
               qPrintable(QStringLiteral("%1 px of text in %2 px beside the fields, %3 of %4 px high")
                              .arg(metrics.horizontalAdvance(message)).arg(room).arg(needed).arg(bar->height())));
    };
    for (const QString& message : {QStringLiteral("Saved 1 glyph."), saving, many}) {
      bar->showMessage(message, 60000);
      QCoreApplication::processEvents();
      QCOMPARE(bar->currentMessage(), message);
      QCOMPARE(bar->toolTip(), message);
      shownWhole(message);
      QVERIFY(bar->geometry().bottom() < editor.height());
      if (message == "Saved 1 glyph.") QVERIFY(Child<QLabel>(editor, "count")->isVisible());
    }
    // A field that grows while a message shows (the mouse moved, a point selected) leaves it
    // whole too.
    const QString hint = QStringLiteral("Saved 1 glyph.");
    bar->showMessage(hint, 60000);
    QCoreApplication::processEvents();
    QVERIFY(fields.front()->isVisible());
    QString wide;
    while (bar->fontMetrics().horizontalAdvance(wide) < bar->width() - 100) wide += QStringLiteral("x ");
    fields.front()->setText(wide);
    QCoreApplication::processEvents();
    shownWhole(hint);
    bar->clearMessage();
    QCoreApplication::processEvents();
    for (QLabel* field : fields) QVERIFY(field->isVisible());
    QCOMPARE(bar->height(), height);
    QVERIFY(bar->toolTip().isEmpty());
  }

  // Where points coincide, a click takes the one drawn last, which lies on top.
  void aClickTakesThePointOnTop() {
    Editor e({{65, "#2\r\n#50 #50\r\n#50 #50\r\n"}, {66, kOtherPoint}});
    e.Open(65);
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At({50, 50}));
    QCOMPARE(e.View().Selection(), std::vector<int>{1});
  }

  // With nothing selected, Tab selects the first point and Shift+Tab the last (as Qt::Key_Tab
  // with Shift, and as the Backtab a window system sends for it).
  void tabAndShiftTabFromNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("selected");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 0;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ShiftModifier) << 2;
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 2;
  }
  void tabAndShiftTabFromNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, selected);
    Editor e({{65, "#3\r\n#1 #1\r\n#2 #2\r\n#3 #3\r\n"}, {66, kOtherPoint}});
    e.Open(65);
    QVERIFY(e.View().Selection().empty());
    Key(e, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.View().Selection(), std::vector<int>{selected});
  }

  // Insert adds a point one unit right of the selected one, after it, and selects it.
  void insertAddsAPointRightOfTheSelection() {
    Editor e({{65, kOnePoint}, {66, kOtherPoint}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Insert);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{10, 10}, {11, 10}}));
    QCOMPARE(e.View().Selection(), std::vector<int>{1});
    QCOMPARE(Text(editor.Document(65).Bytes()), std::string("#2\r\n#10 #10\r\n#11 #10\r\n"));
  }

  // Ctrl+G asks for a glyph by number or character.
  void goingToAGlyphByItsName() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    for (const auto& [answer, glyph] : std::vector<std::pair<QString, int>>{{"B", 66}, {"7", 7}, {"200", 7}}) {
      AnswerNext<QInputDialog>([answer = answer](QInputDialog& dialog) {
        dialog.setTextValue(answer);
        dialog.accept();
      });
      QVERIFY(QTest::qWaitForWindowActive(&editor));
      QTest::keyClick(ViewOf(editor), Qt::Key_G, Qt::ControlModifier);
      QCOMPARE(editor.Current(), glyph);
      // A lone digit is a glyph's number; the status bar says so, and how to name the digit.
      if (answer == "7") {
        QVERIFY2(editor.statusBar()->currentMessage().contains("Glyph 7 (a control code)") &&
                     editor.statusBar()->currentMessage().contains("glyph 55"),
                 qPrintable(editor.statusBar()->currentMessage()));
      }
    }
    QVERIFY2(editor.statusBar()->currentMessage().contains("\"200\""), qPrintable(editor.statusBar()->currentMessage()));
    QCOMPARE(editor.focusWidget(), ViewOf(editor));
  }

  // Without a folder and without GLYFS beside the executable, the standard dialog asks for
  // one, starting at the installed samples; with GLYFS there, that is the folder.
  void theFolderToEdit() {
    TempFolder install;
    const fs::path bin = install / "bin";
    const fs::path samples = install / "share" / "glyphdot" / "samples" / "GLYFS";
    fs::create_directories(bin);
    fs::create_directories(samples);
    QString started;
    AnswerNext<QFileDialog>([&started](QFileDialog& dialog) {
      started = dialog.directory().absolutePath();
      dialog.reject();
    });
    QVERIFY(!EditorFolder(std::nullopt, bin));
    QCOMPARE(started, QString::fromStdString(fs::canonical(samples).string()));

    fs::create_directory(bin / "GLYFS");
    const std::optional<GlyphFolder> beside = EditorFolder(std::nullopt, bin);
    QVERIFY(beside);
    QCOMPARE(beside->path, bin / "GLYFS");
    QCOMPARE(EditorFolder(QStringLiteral("elsewhere"), bin)->path, fs::path("elsewhere"));
  }

  // A file that becomes unreadable shows why, and cannot be edited; readable again, it is.
  void anUnreadableFileIsFollowed() {
#ifdef __unix__
    if (geteuid() == 0) {
      RerunAsNobody("anUnreadableFileIsFollowed");
      return;
    }
#else
    QSKIP("no permission bits to make a file unreadable");
#endif
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    fs::permissions(e.Glyph(65), fs::perms::none);
    editor.LookAtDisk();
    QVERIFY(!editor.Document(65).Editable());
    QVERIFY(Child<QLabel>(editor, "banner")->isVisible());
    QVERIFY2(Child<QListWidget>(editor, "findings")->item(0)->text().contains("cannot be"), qPrintable(Child<QListWidget>(editor, "findings")->item(0)->text()));
    fs::permissions(e.Glyph(65), fs::perms::owner_read | fs::perms::owner_write);
    editor.LookAtDisk();
    QVERIFY(editor.Document(65).Editable());
    QCOMPARE(PointsOf(editor, 65).size(), std::size_t{2});
  }

  // The check's warnings follow the edits: a point moved out of sight is named, and no
  // longer once it is back; the picture in the list is marked meanwhile.
  void warningsFollowTheEdits() {
    Editor e({{65, "#1\n#10 #40\n"}});
    EditorWindow& editor = e.Open(65);
    QCOMPARE(Child<QLabel>(editor, "findingsSummary")->text(), QStringLiteral("no findings"));
    Key(e, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i) Key(e, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(PointsOf(editor, 65).front(), (GlyphPoint{10, 10}));
    QVERIFY2(Child<QListWidget>(editor, "findings")->item(0)->text().contains("lies wholly outside the 312 x 213 drawing area"),
             qPrintable(Child<QListWidget>(editor, "findings")->item(0)->text()));
    QCOMPARE(Child<QLabel>(editor, "findingsSummary")->text(), QStringLiteral("0 errors, 1 warning"));
    QVERIFY(Child<QLabel>(editor, "count")->text().contains("unseen"));
    const QImage marked = GlyphPicture(editor.Document(65), MarksOf(editor.Document(65), true), 1);
    QVERIFY(testkit::CountColor(marked, marked.rect(), WarningMark()) > 0);
    QVERIFY(testkit::CountColor(marked, marked.rect(), UnsavedMark()) > 0);
    QVERIFY(Child<QListView>(editor, "glyphs")->model()->index(65, 0).data(Qt::ToolTipRole).toString().contains("warning"));
    for (int i = 0; i < 3; ++i) Key(e, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Child<QLabel>(editor, "findingsSummary")->text(), QStringLiteral("no findings"));
  }

  // The status bar calls a selected point unseen exactly where the check names it: a circle
  // one pixel of whose pen still shows on the area, or beside Command1, is seen.
  void theStatusBarNamesHiddenPointsAsTheCheckDoes_data() {
    QTest::addColumn<QByteArray>("glyph");
    QTest::addColumn<int>("point");
    QTest::addColumn<bool>("unseen");
    const QByteArray rightEdge = "#2\r\n#141 #20\r\n#142 #20\r\n";
    QTest::newRow("the pen's pixel at the right edge") << rightEdge << 1 << false;
    QTest::newRow("past the right edge") << rightEdge << 2 << true;
    const QByteArray leftEdge = "#2\r\n#-18 #60\r\n#-19 #60\r\n";
    QTest::newRow("the pen's pixel at the left edge") << leftEdge << 1 << false;
    QTest::newRow("past the left edge") << leftEdge << 2 << true;
    const QByteArray bottom = "#2\r\n#50 #125\r\n#50 #126\r\n";
    QTest::newRow("the pen's pixel at the bottom") << bottom << 1 << false;
    QTest::newRow("below the area") << bottom << 2 << true;
    const QByteArray command1 = "#2\r\n#110 #42\r\n#110 #43\r\n";
    QTest::newRow("under Command1") << command1 << 1 << true;
    QTest::newRow("the pen's pixel below Command1") << command1 << 2 << false;
  }

  void theStatusBarNamesHiddenPointsAsTheCheckDoes() {
    QFETCH(QByteArray, glyph);
    QFETCH(int, point);
    QFETCH(bool, unseen);
    Editor e({{65, glyph.toStdString()}});
    EditorWindow& editor = e.Open(65);
    for (int i = 0; i < point; ++i) Key(e, Qt::Key_Tab);
    QCOMPARE(e.View().Selection(), std::vector<int>{point - 1});
    const QString count = Child<QLabel>(editor, "count")->text();
    QVERIFY2(count.contains(QStringLiteral(", point %1 at").arg(point)), qPrintable(count));
    QVERIFY2(count.contains("unseen") == unseen, qPrintable(count));
    // The check names the same points, and only them.
    const QString named = QStringLiteral("point %1 at").arg(point);
    bool checkNames = false;
    for (int i = 0; i < Child<QListWidget>(editor, "findings")->count(); ++i) {
      checkNames |= Child<QListWidget>(editor, "findings")->item(i)->text().contains(named);
    }
    QCOMPARE(checkNames, unseen);
  }

  // A finding clicked selects the point it is about: the hidden point, the glued letter.
  void aFindingSelectsItsPoint() {
    Editor e({{65, "#3\n#10 #40\n#1 #1\n#20 #50x\n"}});
    EditorWindow& editor = e.Open(65);
    QCOMPARE(Child<QListWidget>(editor, "findings")->count(), 2);
    QTest::mouseClick(Child<QListWidget>(editor, "findings")->viewport(), Qt::LeftButton, {},
                      Child<QListWidget>(editor, "findings")->visualItemRect(Child<QListWidget>(editor, "findings")->item(0)).center());
    QCOMPARE(e.View().Selection(), std::vector<int>{1});  // point 2, outside the area
    QTest::mouseClick(Child<QListWidget>(editor, "findings")->viewport(), Qt::LeftButton, {},
                      Child<QListWidget>(editor, "findings")->visualItemRect(Child<QListWidget>(editor, "findings")->item(1)).center());
    QCOMPARE(e.View().Selection(), std::vector<int>{2});  // point 3, "#50x"
  }

  // A file with an error has its picture framed in the error's colour, its label saying so.
  void anErrorIsMarkedInTheList() {
    Editor e({{66, "#2\n#10 #40\n#x"}});
    EditorWindow& editor = e.Open(65);
    const GlyphDocument& bad = editor.Document(66);
    const QImage picture = GlyphPicture(bad, MarksOf(bad, false), 1);
    QVERIFY(testkit::CountColor(picture, picture.rect(), ErrorMark()) > 0);
    QVERIFY(testkit::CountColor(picture, picture.rect(), UnsavedMark()) == 0);
    QVERIFY(Child<QListView>(editor, "glyphs")->model()->index(66, 0).data(Qt::ToolTipRole).toString().contains("error"));
  }

  // The triangle of a file changed on disk under unsaved edits leaves the label whole: the
  // glyph's number is read beside it, not under it, at every thumbnail size.
  void theChangedOnDiskMarkLeavesTheLabelWhole_data() {
    QTest::addColumn<int>("percent");
    for (const ThumbnailSize& size : ThumbnailSizes()) {
      QTest::newRow(qPrintable(QStringLiteral("%1%").arg(size.percent))) << size.percent;
    }
  }

  void theChangedOnDiskMarkLeavesTheLabelWhole() {
    QFETCH(int, percent);
    Editor e({{72, kTwoPoints}});
    EditorWindow& editor = e.Open(72);
    const GlyphDocument& document = editor.Document(72);
    PictureMarks marks = MarksOf(document, true);
    const QImage plain = GlyphPicture(document, marks, 1, percent);
    marks.changedOnDisk = true;
    const QImage marked = GlyphPicture(document, marks, 1, percent);
    QVERIFY(testkit::CountColor(marked, marked.rect(), ChangedOnDiskMark()) > 0);
    // The label's ink: its dark pixels, which neither mark has.
    const auto labelInk = [](const QImage& picture) {
      int ink = 0;
      const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
      for (int y = rgb.height() - 24; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) ink += qGray(rgb.pixel(x, y)) < 96 ? 1 : 0;
      }
      return ink;
    };
    QVERIFY(labelInk(plain) > 0);
    QCOMPARE(labelInk(marked), labelInk(plain));
  }

  // Pasting text that holds no points is refused, and says so.
  void pastingWhatIsNoPoints() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    for (const char* text : {"no numbers here", "#1 #2 #3", "#5000 #1"}) {
      QApplication::clipboard()->setText(QString::fromLatin1(text));
      QTest::keyClick(ViewOf(editor), Qt::Key_V, Qt::ControlModifier);
      QCOMPARE(Text(editor.Document(65).Bytes()), std::string(kTwoPoints));
      QVERIFY2(editor.statusBar()->currentMessage().startsWith("Nothing to paste"),
               qPrintable(editor.statusBar()->currentMessage()));
    }
    QApplication::clipboard()->setText("#1 #2\n#3 #4\n");
    QTest::keyClick(ViewOf(editor), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{60, 70}, {64, 72}, {1, 2}, {3, 4}}));
    QCOMPARE(ViewOf(editor)->Selection(), (std::vector<int>{2, 3}));
  }

  // A whole glyph file copied from a text editor, count line and all, pastes as its points;
  // a refusal says plainly what the clipboard holds.
  void pastingAWholeGlyphFile() {
    Editor e({{65, kOnePoint}, {66, kOtherPoint}});
    EditorWindow& editor = e.Open(65);
    std::string file = "#21\r\n";
    std::vector<GlyphPoint> expected = {{10, 10}};
    for (int i = 0; i < 21; ++i) {
      file += "#" + std::to_string(i) + " #" + std::to_string(2 * i) + "\r\n";
      expected.push_back({static_cast<Int16>(i), static_cast<Int16>(2 * i)});
    }
    QApplication::clipboard()->setText(QString::fromStdString(file));
    Key(e, Qt::Key_Tab);
    QTest::keyClick(ViewOf(editor), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(PointsOf(editor, 65), expected);
    QCOMPARE(StackOf(editor, 65)->count(), 1);
    // Cut short by one number: neither pairs nor the file it claims to be, and it says so.
    file.resize(file.rfind(" #"));
    QApplication::clipboard()->setText(QString::fromStdString(file));
    QTest::keyClick(ViewOf(editor), Qt::Key_V, Qt::ControlModifier);
    const QString said = editor.statusBar()->currentMessage();
    QVERIFY2(said.startsWith("Nothing to paste: the clipboard holds a glyph file whose count, 21, promises more "
                             "points than the 20 it holds"), qPrintable(said));
    QVERIFY2(!said.contains("no points"), qPrintable(said));
    QCOMPARE(StackOf(editor, 65)->count(), 1);
  }

  // A point that could not be drawn is refused, with the reason, and nothing changes.
  void anUndrawablePointIsRefused() {
    Editor e({{65, "#1\n#1075 #0\n"}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    QCOMPARE(PointsOf(editor, 65).front(), (GlyphPoint{1075, 0}));
    QCOMPARE(StackOf(editor, 65)->count(), 0);
    QVERIFY2(editor.statusBar()->currentMessage().contains("1075"), qPrintable(editor.statusBar()->currentMessage()));
  }

  // A glyph holds 16383 points at most: one more is refused, and the author told why.
  void aFullGlyphTakesNoMorePoints() {
    std::string text = "#16383\n";
    for (int k = 0; k < 16383; ++k) text += "#" + std::to_string(k % 140) + " #" + std::to_string(18 + k / 140 % 100) + "\n";
    Editor e({{65, text}});
    EditorWindow& editor = e.Open(65);
    QCOMPARE(PointsOf(editor, 65).size(), std::size_t{16383});
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Insert);
    QCOMPARE(PointsOf(editor, 65).size(), std::size_t{16383});
    QCOMPARE(StackOf(editor, 65)->count(), 0);
    QVERIFY2(editor.statusBar()->currentMessage().contains("at most 16,383 points"), qPrintable(editor.statusBar()->currentMessage()));
    Key(e, Qt::Key_Delete);
    Key(e, Qt::Key_Insert);
    QCOMPARE(PointsOf(editor, 65).size(), std::size_t{16383});
    QVERIFY(Child<QLabel>(editor, "count")->text().startsWith("16,383 points"));
  }

  // The title names the folder and the glyph, and marks unsaved changes the Qt way.
  void theTitleMarksUnsavedChanges() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    QVERIFY2(editor.windowTitle().contains("65 A[*]"), qPrintable(editor.windowTitle()));
    QVERIFY(editor.windowTitle().contains(QString::fromStdString(e.folder.string())));
    QVERIFY(!editor.isWindowModified());
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Down);
    QVERIFY(editor.isWindowModified());
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor.isWindowModified());
    QCOMPARE(ReadBytes(e.Glyph(65)), std::string("two points\r\n#2\r\n#60 #71 (first)\r\n#64 #72\r\n"));
  }

  // Page Down and Page Up go to the next and the previous glyph; the list follows.
  void goingFromGlyphToGlyph() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open();
    QCOMPARE(editor.Current(), 65);  // the first glyph with points
    QCOMPARE(editor.focusWidget(), ViewOf(editor));
    QTest::keyClick(ViewOf(editor), Qt::Key_PageDown);
    QCOMPARE(editor.Current(), 66);
    QCOMPARE(Child<QListView>(editor, "glyphs")->currentIndex().row(), 66);
    QTest::keyClick(ViewOf(editor), Qt::Key_PageUp);
    QTest::keyClick(ViewOf(editor), Qt::Key_PageUp);
    QCOMPARE(editor.Current(), 64);
    Child<QListView>(editor, "glyphs")->setCurrentIndex(Child<QListView>(editor, "glyphs")->model()->index(3, 0));
    QCOMPARE(editor.Current(), 3);
  }

  // Play draws the glyph again point by point, and ends with all of it.
  void playDrawsPointByPoint() {
    Editor e({{65, kTwoPoints}});
    e.Open(65);
    e.View().Play();
    QVERIFY(e.View().Playing());
    QCOMPARE(e.View().PlayedPoints(), 0);
    QTRY_COMPARE(e.View().PlayedPoints(), 1);
    QTRY_VERIFY(!e.View().Playing());
  }

  // A save that fails says which file and why, keeps the edits unsaved and leaves the
  // folder as it was.
  // A link, a FIFO or a device put at the glyph's name is refused, never written through or
  // replaced; past the file size limit, the write that stops part way (a glyph larger than
  // Qt's 16 KiB write buffer) and the write that would have waited for the flush (a smaller
  // one) both fail and say why.
  void aFailedSaveLosesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("says");
    QTest::newRow("read-only folder") << "read-only" << "ermission";
    QTest::newRow("the glyph became a folder") << "folder" << "folder";
    QTest::newRow("a link to a file outside the folder") << "link" << "it is a symbolic link";
    QTest::newRow("a link to nothing, outside the folder") << "dangling link" << "it is a symbolic link";
    QTest::newRow("a FIFO") << "fifo" << "it is not a regular file";
    QTest::newRow("a device") << "device" << "it is not a regular file";
    QTest::newRow("a short write at the file size limit") << "short write" << "File too large";
    QTest::newRow("the last bytes past the file size limit") << "flush" << "File too large";
  }
  void aFailedSaveLosesNothing() {
    QFETCH(QString, how);
    QFETCH(QString, says);
#ifdef __unix__
    if (how == "read-only" && geteuid() == 0) {
      RerunAsNobody("aFailedSaveLosesNothing:read-only folder");
      return;
    }
    if (how == "device" && geteuid() != 0) QSKIP("only root makes device nodes");
#else
    if (how != "folder") QSKIP("permission bits, links, FIFOs, devices and size limits are POSIX");
#endif
    std::string large = "#2000\r\n";
    for (int k = 0; k < 2000; ++k) large += "#60 #70\r\n";
    Editor e({{65, how == "short write" ? large : std::string(kTwoPoints)}, {66, "#1\n#5 #5\n"}});
    testkit::WriteFile(e.scratch / "outside", "the outside");
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    const std::string edited = Text(editor.Document(65).Bytes());
    if (how == "read-only") {
      fs::permissions(e.folder, fs::perms::owner_read | fs::perms::owner_exec);
    } else if (how == "folder" || how == "link" || how == "dangling link" || how == "fifo" || how == "device") {
      fs::remove(e.Glyph(65));
      if (how == "folder") fs::create_directory(e.Glyph(65));
      if (how == "link") fs::create_symlink("../outside", e.Glyph(65));
      if (how == "dangling link") fs::create_symlink("../made-outside", e.Glyph(65));
#ifdef __unix__
      if (how == "fifo") QCOMPARE(mkfifo(e.Glyph(65).c_str(), 0644), 0);
      if (how == "device") QCOMPARE(mknod(e.Glyph(65).c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
#endif
    }
    const auto before = Listing(e.folder);
    const auto scratchBefore = Listing(e.scratch.Path());

    testkit::BoxAnswerer answerer(editor, testkit::ClickOk);
    bool saved = true;
    {
#ifdef __unix__
      // Files may grow to 10 bytes less than the edited glyph, while the save is made.
      std::optional<FileSizeLimit> limit;
      if (how == "short write" || how == "flush") limit.emplace(edited.size() - 10);
#endif
      saved = editor.SaveAll();
    }
    QVERIFY(!saved);
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    const QString said = answerer.boxes[0].text;
    QVERIFY2(said.contains(QString::fromStdString(e.Glyph(65).string())), qPrintable(said));
    QVERIFY2(said.contains(says), qPrintable(said));
    QCOMPARE(Text(editor.Document(65).Bytes()), edited);
    QVERIFY(editor.Unsaved(65));
    QVERIFY(editor.isWindowModified());
    QCOMPARE(fs::symlink_status(e.Glyph(65)).type(),
             how == "link" || how == "dangling link" ? fs::file_type::symlink
             : how == "folder"                      ? fs::file_type::directory
             : how == "fifo"                        ? fs::file_type::fifo
             : how == "device"                      ? fs::file_type::character
                                                    : fs::file_type::regular);
    if (how != "fifo" && how != "device") QCOMPARE(Listing(e.folder), before);  // a FIFO is not read
    QCOMPARE(Listing(e.scratch.Path()), scratchBefore);
    QCOMPARE(ReadBytes(e.scratch / "outside"), std::string("the outside"));
    QVERIFY(!fs::exists(fs::symlink_status(e.scratch / "made-outside")));
    fs::permissions(e.folder, fs::perms::owner_all);
  }

  // A glyph that is a link to nothing when the editor opens reads as empty; a point added to
  // it and saved creates nothing where the link points: the save is refused, naming the file.
  void aDanglingLinkIsNeverSavedThrough() {
#ifndef __unix__
    QSKIP("links are made here with POSIX calls");
#else
    Editor e({{65, kTwoPoints}});
    fs::create_symlink("../made-outside", e.Glyph(66));
    EditorWindow& editor = e.Open(66);
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At({56, 66}));
    QCOMPARE(PointsOf(editor, 66), (std::vector<GlyphPoint>{{56, 66}}));
    const std::string edited = Text(editor.Document(66).Bytes());

    testkit::BoxAnswerer answerer(editor, testkit::ClickOk);
    QVERIFY(!editor.SaveAll());
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    const QString said = answerer.boxes[0].text;
    QVERIFY2(said.contains(QString::fromStdString(e.Glyph(66).string())) && said.contains("symbolic link"),
             qPrintable(said));
    QVERIFY(!fs::exists(fs::symlink_status(e.scratch / "made-outside")));
    QVERIFY(fs::is_symlink(fs::symlink_status(e.Glyph(66))));
    QCOMPARE(Text(editor.Document(66).Bytes()), edited);
    QVERIFY(editor.Unsaved(66));
#endif
  }

  // Closing with unsaved edits asks: saving writes them, discarding drops them, cancelling
  // keeps the window.
  void closingWithUnsavedEdits_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
  }
  void closingWithUnsavedEdits() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    const std::string edited = Text(editor.Document(65).Bytes());
    testkit::BoxAnswerer answerer(editor, [answer](QMessageBox& box) {
      box.button(static_cast<QMessageBox::StandardButton>(answer))->click();
    });
    QCOMPARE(editor.close(), closed);
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QVERIFY2(answerer.boxes[0].text.contains("65 A"), qPrintable(answerer.boxes[0].text));
    QCOMPARE(answerer.boxes[0].buttons,
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(ReadBytes(e.Glyph(65)), written ? edited : std::string(kTwoPoints));
    QCOMPARE(editor.isVisible(), !closed);
    if (!closed) QCOMPARE(Text(editor.Document(65).Bytes()), edited);
  }

  // Closing without unsaved edits asks nothing.
  void closingWithoutEditsAsksNothing() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    testkit::BoxAnswerer answerer(editor);
    QVERIFY(editor.close());
    QVERIFY(answerer.boxes.empty());
  }

  // A file changed on disk is shown again when it has no unsaved edits; with some, a bar
  // offers to reload it or to keep the edits. Files that appear and go are followed too.
  void followingTheFilesOnDisk() {
    Editor e({{65, kTwoPoints}});
    EditorWindow& editor = e.Open(65);
    ReplaceByRename(e.Glyph(65), "#1\n#10 #10\n");
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 65), (std::vector<GlyphPoint>{{10, 10}}), 5000);
    // Once more: the watch survives the file being replaced.
    ReplaceByRename(e.Glyph(65), "#1\n#11 #11\n");
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 65), (std::vector<GlyphPoint>{{11, 11}}), 5000);
    // Written in place, as some editors do.
    testkit::WriteFile(e.Glyph(65), "#1\n#12 #12\n");
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 65), (std::vector<GlyphPoint>{{12, 12}}), 5000);
    QVERIFY(!editor.Unsaved(65));

    // With unsaved edits: the bar asks, and keeping the edits keeps them.
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    ReplaceByRename(e.Glyph(65), "#1\n#20 #20\n");
    QTRY_VERIFY_WITH_TIMEOUT(Child<QWidget>(editor, "reloadBar")->isVisible(), 5000);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{13, 12}}));
    QTest::mouseClick(Child<QPushButton>(editor, "keep"), Qt::LeftButton);
    QVERIFY(!Child<QWidget>(editor, "reloadBar")->isVisible());
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{13, 12}}));
    QVERIFY(editor.Unsaved(65));
    // Changed again: asked again; reloading takes the file as it is now.
    ReplaceByRename(e.Glyph(65), "#1\n#21 #21\n");
    QTRY_VERIFY_WITH_TIMEOUT(Child<QWidget>(editor, "reloadBar")->isVisible(), 5000);
    QTest::mouseClick(Child<QPushButton>(editor, "reload"), Qt::LeftButton);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{21, 21}}));
    QVERIFY(!editor.Unsaved(65));
    QVERIFY(!Child<QWidget>(editor, "reloadBar")->isVisible());

    // A file that appears, and one that goes.
    testkit::WriteFile(e.Glyph(66), "#1\n#-5 #-5\n");
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 66), (std::vector<GlyphPoint>{{-5, -5}}), 5000);
    QVERIFY(editor.Document(66).Exists());
    fs::remove(e.Glyph(66));
    QTRY_VERIFY_WITH_TIMEOUT(!editor.Document(66).Exists(), 5000);
    QVERIFY(PointsOf(editor, 66).empty());
    // One that turns bad shows its error.
    testkit::WriteFile(e.Glyph(65), "#1\n#x\n");
    QTRY_VERIFY_WITH_TIMEOUT(!editor.Document(65).Editable(), 5000);
    QVERIFY(Child<QLabel>(editor, "banner")->isVisible());
    QVERIFY(Child<QListWidget>(editor, "findings")->item(0)->text().contains(":2:1: error:"));
  }

  // A file with an error is shown up to it, with the error, and is not edited.
  void anErrorFileStaysUneditable() {
    const std::string bad = "#3\n#60 #70\n#61 #71\n#62 #x\n";
    Editor e({{65, bad}});
    EditorWindow& editor = e.Open(65);
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{60, 70}, {61, 71}}));
    QVERIFY(Child<QLabel>(editor, "banner")->isVisible());
    QVERIFY2(Child<QLabel>(editor, "banner")->text().contains("cannot be edited"), qPrintable(Child<QLabel>(editor, "banner")->text()));
    QVERIFY2(Child<QListWidget>(editor, "findings")->item(0)->text().endsWith("65:4:5: error: \"#\" is not followed by a number"),
             qPrintable(Child<QListWidget>(editor, "findings")->item(0)->text()));
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_Delete);
    Key(e, Qt::Key_Insert);
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At({50, 50}));
    QTest::mousePress(e.Viewport(), Qt::LeftButton, {}, e.At({60, 70}));
    QTest::mouseMove(e.Viewport(), e.At({55, 75}));
    QTest::mouseRelease(e.Viewport(), Qt::LeftButton, {}, e.At({55, 75}));
    QApplication::clipboard()->setText("#1 #1\n");
    editor.Paste();
    QCOMPARE(Text(editor.Document(65).Bytes()), bad);
    QCOMPARE(StackOf(editor, 65)->count(), 0);
    QVERIFY(editor.statusBar()->currentMessage().contains("cannot be edited"));
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(e.Glyph(65)), bad);
  }

  // Opening, going through every glyph and closing create and change nothing.
  void openingCreatesNothing() {
    Editor e({{65, kTwoPoints}, {3, "#2"}, {7, ""}});
    const auto before = Listing(e.folder);
    const auto stamp = fs::last_write_time(e.Glyph(65));
    EditorWindow& editor = e.Open();
    for (int k = 0; k < kGlyphCount; ++k) QTest::keyClick(ViewOf(editor), Qt::Key_PageDown);
    ViewOf(editor)->Play();
    QTest::qWait(50);
    QVERIFY(editor.close());
    QCOMPARE(Listing(e.folder), before);
    QCOMPARE(fs::last_write_time(e.Glyph(65)), stamp);
    // The pictures are drawn as the list shows them, not all at once.
    QVERIFY2(Child<GlyphPictures>(editor, "pictures")->Drawn() < kGlyphCount, qPrintable(QString::number(Child<GlyphPictures>(editor, "pictures")->Drawn())));
  }

  // A missing glyph that is edited and saved becomes a file in the samples' layout.
  void aMissingGlyphIsCreatedOnSave() {
    Editor e;
    EditorWindow& editor = e.Open(66);
    QTest::mouseClick(e.Viewport(), Qt::LeftButton, {}, e.At({40, 50}));
    QVERIFY(!fs::exists(e.Glyph(66)));
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(e.Glyph(66)), GlyphFileText(std::vector<GlyphPoint>{{40, 50}}));
    QVERIFY(editor.Document(66).Exists());
    QCOMPARE(Listing(e.folder).size(), std::size_t{1});
  }

  // What a user of the sample folder does first: A, Tab, Right, Ctrl+S changes one number;
  // Ctrl+Z, Ctrl+S gives the file back byte for byte.
  void theSampleFolderRoundTrip() {
    Editor e;
    for (const auto& entry : fs::directory_iterator(GLYPHDOT_SAMPLE_GLYFS)) {
      fs::copy_file(entry.path(), e.folder / entry.path().filename());
    }
    const std::string original = ReadBytes(e.Glyph(65));
    const std::vector<GlyphPoint> points = GlyphDocument::Read(GlyphFolder::AsGiven(e.folder), 65).Points();
    EditorWindow& editor = e.Open(GlyphKeyOf("A"));
    QCOMPARE(editor.Current(), 65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);

    std::vector<GlyphPoint> moved = points;
    moved[0].x = static_cast<Int16>(moved[0].x + 1);
    QCOMPARE(GlyphDocument::Read(GlyphFolder::AsGiven(e.folder), 65).Points(), moved);
    const std::string saved = ReadBytes(e.Glyph(65));
    const std::string oldNumber = "#" + std::to_string(points[0].x);
    const std::string newNumber = "#" + std::to_string(moved[0].x);
    std::string expected = original;
    expected.replace(expected.find(oldNumber, expected.find('\n')), oldNumber.size(), newNumber);
    QCOMPARE(saved, expected);

    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(e.Glyph(65)), original);
  }

  // Ctrl+S saves every edited glyph, not only the one on view; closing asks about every one.
  void savingWritesEveryEditedGlyph() {
    Editor e({{65, kSixtyFive}, {66, kSixtySix}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_PageDown);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    QCOMPARE(editor.Current(), 66);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(e.Glyph(65)), std::string("#1\r\n#11 #10\r\n"));
    QCOMPARE(ReadBytes(e.Glyph(66)), std::string("#1\r\n#21 #20\r\n"));
    QVERIFY(!editor.AnyUnsaved());
  }
  void closingAsksAboutAGlyphNotOnView() {
    Editor e({{65, kSixtyFive}, {66, kSixtySix}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_PageDown);
    testkit::BoxAnswerer answerer(editor, [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    QVERIFY(!editor.close());
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QVERIFY2(answerer.boxes[0].text.contains("65 A"), qPrintable(answerer.boxes[0].text));
    QCOMPARE(ReadBytes(e.Glyph(65)), std::string(kSixtyFive));
  }

  // A file rewritten with its old size and time put back (cp -p, touch -r, rsync -t) is seen
  // by its content: shown when the watcher names it, and when the folder is looked at.
  void aRewriteUnderItsOldTimeIsShown_data() {
    QTest::addColumn<bool>("watched");
    QTest::newRow("the watcher names it") << true;
    QTest::newRow("a look at the whole folder") << false;
  }
  void aRewriteUnderItsOldTimeIsShown() {
    QFETCH(bool, watched);
    Editor e({{65, kSixtyFive}, {66, kSixtySix}});
    EditorWindow& editor = e.Open(65);
    const fs::file_time_type time = fs::last_write_time(e.Glyph(65));
    testkit::WriteFile(e.Glyph(65), "#1\r\n#30 #30\r\n");
    fs::last_write_time(e.Glyph(65), time);
    if (!watched) editor.LookAtDisk();
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 65), (std::vector<GlyphPoint>{{30, 30}}), 5000);
    QCOMPARE(Child<QLabel>(editor, "count")->text(), QStringLiteral("1 point"));
  }

  // The editor's own save is no change on disk: the history stays, and one Undo brings the
  // saved value back.
  void anOwnSaveKeepsTheHistory() {
    Editor e({{65, kSixtyFive}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadBytes(e.Glyph(65)), std::string("#1\r\n#11 #10\r\n"));
    QTest::qWait(1000);  // the watcher's news of the save has come and been looked at
    QCOMPARE(StackOf(editor, 65)->count(), 1);
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(editor.Document(65).Bytes()), std::string(kSixtyFive));
    QVERIFY(editor.Unsaved(65));
  }

  // A glyph changed on disk under its unsaved edits, while another is on view, is marked in
  // the list; saving it, with Ctrl+S or on closing, asks first: keep mine, take the file's,
  // or cancel.
  void aGlyphChangedOnDiskAsksBeforeSaving_data() {
    QTest::addColumn<QString>("answer");  // the button's object name, or "cancel"
    QTest::addColumn<bool>("onClose");
    QTest::addColumn<QString>("file");    // 65 afterwards
    QTest::addColumn<QString>("shown");   // the document afterwards
    QTest::addColumn<bool>("unsaved");
    const QString mine = "#2\n#11 #40\n#20 #50\n";
    const QString theirs = "#2\n#10 #40\n#25 #50\n";
    QTest::newRow("keep mine") << "keepMine" << false << mine << mine << false;
    QTest::newRow("take the file's") << "takeFiles" << false << theirs << theirs << false;
    QTest::newRow("cancel") << "cancel" << false << theirs << mine << true;
    QTest::newRow("on closing, keep mine") << "keepMine" << true << mine << mine << false;
    QTest::newRow("on closing, cancel") << "cancel" << true << theirs << mine << true;
  }
  void aGlyphChangedOnDiskAsksBeforeSaving() {
    QFETCH(QString, answer);
    QFETCH(bool, onClose);
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QFETCH(bool, unsaved);
    Editor e({{65, "#2\n#10 #40\n#20 #50\n"}});
    EditorWindow& editor = e.Open(GlyphKeyOf("A"));
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    Key(e, Qt::Key_PageDown);
    testkit::WriteFile(e.Glyph(65), "#2\n#10 #40\n#25 #50\n");  // as sed -i leaves it
    QTRY_VERIFY_WITH_TIMEOUT(editor.ChangedOnDisk(65), 5000);
    QVERIFY(!Child<QWidget>(editor, "reloadBar")->isVisible());  // 66 is on view
    const QModelIndex a = Child<QListView>(editor, "glyphs")->model()->index(65, 0);
    QVERIFY2(a.data(Qt::ToolTipRole).toString().contains("changed on disk"), qPrintable(a.data(Qt::ToolTipRole).toString()));
    const QImage marked = a.data(Qt::DecorationRole).value<QPixmap>().toImage();
    QVERIFY(testkit::CountColor(marked, marked.rect(), ChangedOnDiskMark()) > 0);

    std::vector<QString> asked;
    testkit::BoxAnswerer answerer(editor, [&](QMessageBox& box) {
      if (box.button(QMessageBox::Discard) != nullptr) {  // the close box: save
        box.button(QMessageBox::Save)->click();
        return;
      }
      asked.push_back(box.text());
      if (answer == "cancel") {
        box.button(QMessageBox::Cancel)->click();
      } else {
        box.findChild<QPushButton*>(answer)->click();
      }
    });
    if (onClose) {
      QCOMPARE(editor.close(), answer != "cancel");
    } else {
      QCOMPARE(editor.SaveAll(), answer != "cancel");
    }
    QCOMPARE(asked.size(), std::size_t{1});
    QVERIFY2(asked[0].contains("65 A"), qPrintable(asked[0]));
    QCOMPARE(QString::fromStdString(ReadBytes(e.Glyph(65))), file);
    QCOMPARE(QString::fromStdString(Text(editor.Document(65).Bytes())), shown);
    QCOMPARE(editor.Unsaved(65), unsaved);
    QCOMPARE(editor.ChangedOnDisk(65), answer == "cancel");
  }

  // Edits undone to where they began while the file changed on disk: nothing is unsaved, and
  // the file's version is shown, not the one it no longer holds.
  void undoingEveryEditOfAGlyphChangedOnDiskShowsTheFile() {
    Editor e({{65, kSixtyFive}});
    EditorWindow& editor = e.Open(65);
    Key(e, Qt::Key_Tab);
    Key(e, Qt::Key_Right);
    testkit::WriteFile(e.Glyph(65), "#1\r\n#30 #30\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(Child<QWidget>(editor, "reloadBar")->isVisible(), 5000);
    QTest::keyClick(ViewOf(editor), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{30, 30}}));
    QVERIFY(!editor.Unsaved(65));
    QVERIFY(!Child<QWidget>(editor, "reloadBar")->isVisible());
    QCOMPARE(StackOf(editor, 65)->count(), 0);
  }

  // The installed samples are never written, whoever runs the editor: saving says why and
  // where to copy them, and keeps the edits. Reached by another name (a link) just as well.
  void theInstalledSamplesAreNeverWritten_data() {
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("by their own name") << false;
    QTest::newRow("through a link") << true;
  }
  void theInstalledSamplesAreNeverWritten() {
    QFETCH(bool, throughALink);
    TempFolder install;
    const fs::path bin = install / "bin";
    const fs::path samples = install / "share" / "glyphdot" / "samples" / "GLYFS";
    fs::create_directories(bin);
    fs::create_directories(samples);
    testkit::WriteFile(samples / "65", kSixtyFive);
    fs::path opened = samples;
    if (throughALink) {
      opened = install / "mine";
      fs::create_directory_symlink(samples, opened);
    }
    EditorWindow editor(GlyphFolder::AsGiven(opened), 65, bin);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(ViewOf(editor), Qt::Key_Tab);
    QTest::keyClick(ViewOf(editor), Qt::Key_Right);
    testkit::BoxAnswerer answerer(editor, testkit::ClickOk);
    QTest::keyClick(ViewOf(editor), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(answerer.boxes.size(), std::size_t{1});
    QVERIFY2(answerer.boxes[0].text.contains("installed"), qPrintable(answerer.boxes[0].text));
    QVERIFY2(answerer.boxes[0].informativeText.contains("cp -r"), qPrintable(answerer.boxes[0].informativeText));
    QCOMPARE(testkit::ReadFile(samples / "65"), std::string(kSixtyFive));
    QVERIFY(editor.Unsaved(65));
    QCOMPARE(testkit::Listing(samples).size(), std::size_t{1});
    // The same folder copied elsewhere is the author's own.
    const fs::path copy = install / "copy";
    fs::copy(samples, copy);
    EditorWindow own(GlyphFolder::AsGiven(copy), 65, bin);
    QVERIFY(own.MovePoints({0}, 1, 0, 0));
    QVERIFY(own.SaveAll());
    QCOMPARE(testkit::ReadFile(copy / "65"), std::string("#1\r\n#11 #10\r\n"));
  }

  // A file rewritten again and again is shown as it goes, not only once the writes stop.
  void aFileRewrittenOnAndOnIsShownAsItGoes() {
    Editor e({{65, kSixtyFive}});
    EditorWindow& editor = e.Open(65);
    std::atomic<bool> writing = true;
    std::atomic<int> written = 0;
    std::thread writer([&] {
      // Every 10 ms for up to 6 s, each time the point one further, in place.
      for (int n = 100; n < 700 && writing; ++n) {
        testkit::WriteFile(e.Glyph(65), "#1\r\n#" + std::to_string(n) + " #0\r\n");
        written = n;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    // Stopped and joined however the test ends.
    const std::unique_ptr<std::thread, void (*)(std::thread*)> joined(&writer, [](std::thread* t) { t->join(); });
    const auto stop = qScopeGuard([&] { writing = false; });
    // Twice: the first look and a later one both come while the writer goes on.
    int seen = 0;
    for (int look = 0; look < 2; ++look) {
      QTRY_VERIFY_WITH_TIMEOUT(editor.Document(65).Points().size() == 1 &&
                                   editor.Document(65).Points().front().x > seen + 20,
                               5000);
      seen = editor.Document(65).Points().front().x;
    }
    QVERIFY2(written < 699, "the view changed only once the writes stopped");
  }

  // A folder named in bytes that are not UTF-8 opens, and its changes on disk are followed.
  void aFolderNamedInBytesThatAreNotText() {
#ifdef _WIN32
    QSKIP("Windows names are UTF-16");
#else
    TempFolder scratch;
    const fs::path folder = scratch / std::string("f\xff");
    fs::create_directory(folder);
    testkit::WriteFile(folder / "65", kSixtyFive);
    EditorWindow editor(GlyphFolder::AsGiven(folder), GlyphKeyOf("A"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QCOMPARE(PointsOf(editor, 65), (std::vector<GlyphPoint>{{10, 10}}));
    QVERIFY2(editor.windowTitle().contains("f\\xff"), qPrintable(editor.windowTitle()));
    ReplaceByRename(folder / "65", "#1\r\n#12 #12\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 65), (std::vector<GlyphPoint>{{12, 12}}), 5000);
    testkit::WriteFile(folder / "66", kSixtySix);
    QTRY_COMPARE_WITH_TIMEOUT(PointsOf(editor, 66), (std::vector<GlyphPoint>{{20, 20}}), 5000);
#endif
  }

private:
#ifdef __unix__
  // Runs `testAndRow` of this binary again as user 65534, for whom permission bits hold, in
  // a scratch folder that user owns; fails when the run fails, skips when it cannot run.
  void RerunAsNobody(const QString& testAndRow) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) QSKIP("running as root, and setpriv is not there");
    TempFolder home;
    const fs::path binary = home / "editor_test";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), binary);
    fs::permissions(home.Path(), fs::perms::all);
    if (chown(home.Path().c_str(), 65534, 65534) != 0) QSKIP("cannot hand a folder to user 65534");
    const std::string command = "cd '" + home.Path().string() + "' && setpriv --reuid=65534 --regid=65534 "
                                "--clear-groups env -u LSAN_OPTIONS HOME='" + home.Path().string() +
                                "' TMPDIR='" + home.Path().string() + "' XDG_RUNTIME_DIR='" +
                                home.Path().string() + "' QT_QPA_PLATFORM=offscreen '" + binary.string() +
                                "' '" + testAndRow.toStdString() + "' 2>&1";
    std::FILE* child = popen(command.c_str(), "r");
    QVERIFY(child != nullptr);
    std::string output;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, child)) > 0;) output.append(chunk, got);
    const int status = pclose(child);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, output.c_str());
    const std::string function = testAndRow.section(':', 0, 0).toStdString();
    const std::string row = testAndRow.section(':', 1).toStdString();
    const std::string passed = "PASS   : glyphdot::EditorTest::" + function + (row.empty() ? "()" : "(" + row + ")");
    QVERIFY2(output.find(passed) != std::string::npos, output.c_str());
  }
#endif
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::EditorTest)
#include "editor_test.moc"
