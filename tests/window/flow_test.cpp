// The program as a user meets it: press Command1 over a glyph folder, dismiss each "ok",
// watch the glyphs appear; errors, a second press during a load, closing mid-load.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "box_answerer.h"
#include "drawing_watch.h"
#include "pixels.h"
#include "platform/qt/window/glyph_window.h"
#include "qt_test_main.h"
#include "shown_window.h"
#include "testkit/temp_folder.h"

Q_DECLARE_METATYPE(glyphdot::testkit::Dismiss)

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::BoxAnswerer;
using testkit::CountColor;
using testkit::HasCircle;
using testkit::SeenBox;
using Coords = std::vector<Int16>;

const char* const kWorkedExample = "#2\n#10 #40\n#20 #50\n";
// Where the worked example's circles land, in pixels, and their radius.
const QPointF kFirst(800 / 15.0, 700 / 15.0);
const QPointF kSecond(1100 / 15.0, 1000 / 15.0);
const char* const kOnePoint = "#1 #30 #30 ";
const QPointF kOnePointAt(1400 / 15.0, 400 / 15.0);
constexpr qreal kRadius = 50 / 15.0;
// The part of the window left of the button: drawing only, no caption.
const QRect kLeftPart(0, 0, 220, 213);

// A glyph of `count` points in a row at y = 40, x = 1, 6, 11, ... 91, then again from 1;
// 10 pixels apart on the window, so that the circles do not touch.
int RowX(int k) { return k % 19 * 5 + 1; }
std::string Row(int count) {
  std::string text = "#" + std::to_string(count) + "\n";
  for (int k = 0; k < count; ++k) text += "#" + std::to_string(RowX(k)) + " #40\n";
  return text;
}
QPointF RowPoint(int k) { return QPointF((RowX(k) * 30 + 500) / 15.0, 700 / 15.0); }

// A shown window over a scratch application folder, and what the tests ask of it.
struct Viewer : testkit::ShownWindow {
  void Write(int number, const std::string& bytes) { testkit::WriteGlyph(app.Path(), number, bytes); }
  bool Exists(int number) const { return fs::exists(app / "GLYFS" / std::to_string(number)); }
  const Coords& Entry(int number) { return window.View().Glyphs[static_cast<std::size_t>(number)].Coords; }
  // A click on Command1 through the window system, which holds it back while a modal box
  // is up, as the screen would.
  void Press() {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      window.Command1()->geometry().center());
  }
  QColor Ink() const { return window.palette().color(QPalette::WindowText); }
};

// A glyph of `count` points on a grid from the top left, 19 columns 10 pixels apart and
// 20 rows 8 pixels apart: up to kGridPoints points, each on a spot of its own.
constexpr int kGridPoints = 19 * 20;
int GridX(int k) { return k % 19 * 5 + 1; }
int GridY(int k) { return k / 19 % 20 * 4 + 20; }
std::string Grid(int count) {
  std::string text = "#" + std::to_string(count) + "\n";
  for (int k = 0; k < count; ++k) {
    text += "#" + std::to_string(GridX(k)) + " #" + std::to_string(GridY(k)) + "\n";
  }
  return text;
}
QPointF GridPoint(int k) {
  return QPointF((GridX(k) * 30 + 500) / 15.0, (GridY(k) * 30 - 500) / 15.0);
}
// The pixels a grid point's circle may touch.
QRect GridCircleBounds(int k) {
  const QPointF c = GridPoint(k);
  return QRectF(c.x() - kRadius - 1, c.y() - kRadius - 1, 2 * kRadius + 2, 2 * kRadius + 2)
      .toAlignedRect();
}
// How many points of a grid glyph loaded into `coords` have been read so far (and, at a
// yield, drawn): a grid point's x is never 0.
int PointsRead(const Coords& coords) {
  int k = 0;
  while (static_cast<std::size_t>(2 * k + 1) < coords.size() && coords[2 * k + 1] != 0) ++k;
  return k;
}

// A click on Command1 left for the next event pass, the way a click the window system
// delivers arrives while the program is busy; Viewer::Press hands it over at once.
void QueueClick(GlyphWindow& window) {
  QPushButton* button = window.Command1();
  const QPointF at = QRectF(button->rect()).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(button, new QMouseEvent(type, at, button->mapToGlobal(at),
                                                        Qt::LeftButton, held, Qt::NoModifier));
  }
}

bool IsOk(const SeenBox& box) {
  return box.text == "ok" && box.title == "glyphdot" && box.icon == QMessageBox::NoIcon &&
         box.buttons == QMessageBox::Ok && box.modality == Qt::ApplicationModal &&
         box.informativeText.isEmpty();
}

}  // namespace

class FlowTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
  }

  void onePressShowsEveryGlyph() {
    Viewer v;
    v.Write(0, kWorkedExample);
    v.Write(3, kOnePoint);
    v.Write(5, "#3");  // nothing after the count: stored, not shown
    BoxAnswerer answerer(v.window);
    v.Press();

    QCOMPARE(answerer.boxes.size(), 2u);
    for (const SeenBox& box : answerer.boxes) {
      QVERIFY(IsOk(box));
      QVERIFY2(!box.coversWindow, "the box hides the glyph");
    }
    // Before the first glyph the window is blank; while the second one's box is up,
    // the first glyph is still on the window.
    QCOMPARE(CountColor(answerer.boxes[0].window, kLeftPart, v.Ink()), 0);
    const QImage& between = answerer.boxes[1].window;
    QVERIFY(HasCircle(between, kFirst, kRadius, v.Ink()));
    QVERIFY(HasCircle(between, kSecond, kRadius, v.Ink()));
    QVERIFY(!HasCircle(between, kOnePointAt, kRadius, v.Ink()));

    const QImage last = v.Screen();
    QVERIFY(HasCircle(last, kOnePointAt, kRadius, v.Ink()));
    QCOMPARE(CountColor(last, QRect(40, 35, 50, 45), v.Ink()), 0);  // the first glyph cleared

    QCOMPARE(v.Entry(0), (Coords{2, 10, 40, 20, 50, 0}));
    QCOMPARE(v.Entry(3), (Coords{1, 30, 30, 0}));
    QCOMPARE(v.Entry(5), (Coords{3, 0, 0, 0, 0, 0, 0, 0}));
    for (int i = 0; i <= 127; ++i) {
      QVERIFY2(v.Exists(i), qPrintable(QStringLiteral("file %1 missing").arg(i)));
      if (i != 0 && i != 3 && i != 5) QCOMPARE(v.Entry(i), (Coords{0, 0}));
    }
    QVERIFY(v.Entry(128).empty());
    QVERIFY(!v.window.IsClosing());
  }

  void dismissingTheBox_data() {
    QTest::addColumn<testkit::Dismiss>("dismiss");
    QTest::newRow("Return") << testkit::PressKey(Qt::Key_Return);
    QTest::newRow("Enter") << testkit::PressKey(Qt::Key_Enter);
    QTest::newRow("Space") << testkit::PressKey(Qt::Key_Space);
    QTest::newRow("Escape") << testkit::PressKey(Qt::Key_Escape);
    QTest::newRow("a click on OK") << testkit::Dismiss(testkit::ClickOk);
  }

  void dismissingTheBox() {
    QFETCH(testkit::Dismiss, dismiss);
    Viewer v;
    v.Write(0, kWorkedExample);
    BoxAnswerer answerer(v.window, dismiss);
    v.Press();
    QCOMPARE(answerer.boxes.size(), 1u);
    QVERIFY(HasCircle(v.Screen(), kSecond, kRadius, v.Ink()));
    QVERIFY(v.Exists(127));
  }

  void theWindowTakesNoInputWhileABoxIsUp() {
    Viewer v;
    v.Write(0, kWorkedExample);
    v.Write(1, kOnePoint);
    BoxAnswerer answerer(v.window);
    answerer.whileUp = [&](int) { v.Press(); };
    v.Press();
    QCOMPARE(answerer.boxes.size(), 2u);  // a nested load would have shown more
  }

  void aPressDuringALoadStartsANestedLoad() {
    Viewer v;
    v.Write(0, Row(30));
    BoxAnswerer answerer(v.window);
    answerer.afterDismissed = [&](int number) {
      if (number == 0) QTimer::singleShot(0, &v.window, [&] { v.Press(); });
    };
    v.Press();

    QCOMPARE(answerer.boxes.size(), 2u);  // glyph 0 of the outer load, then of the nested one
    QVERIFY(IsOk(answerer.boxes[1]));
    // The nested load began while the outer one was drawing its points.
    QVERIFY(HasCircle(answerer.boxes[1].window, RowPoint(0), kRadius, v.Ink()));
    QCOMPARE(v.Entry(0).size(), 62u);
    QCOMPARE(v.Entry(0)[59], Int16(RowX(29)));
    QCOMPARE(v.Entry(0)[60], Int16{40});
    QVERIFY(HasCircle(v.Screen(), RowPoint(29), kRadius, v.Ink()));
    QVERIFY(v.Exists(127));
  }

  void closingDuringALoadStopsIt() {
    Viewer v;
    v.Write(0, Row(200));
    v.Write(1, kWorkedExample);
    BoxAnswerer answerer(v.window);
    answerer.afterDismissed = [&](int) {
      QTimer::singleShot(0, &v.window, [&] { v.window.close(); });
    };
    v.Press();

    QVERIFY(v.window.IsClosing());
    QVERIFY(!v.window.isVisible());
    QCOMPARE(answerer.boxes.size(), 1u);
    QCOMPARE(v.Entry(0)[1], Int16{1});   // the first point was read
    QCOMPARE(v.Entry(0)[400], Int16{0}); // the last was not
    QVERIFY(v.Entry(1).empty());
    QVERIFY(!v.Exists(2));
  }

  // The application told to quit while a box is up: quit() closes the box and then the
  // windows, exit() (a session ending, say) ends the box's event loop as it is. Either way
  // every later box would return at once, so the load must stop at this one instead of
  // running through the rest of the folder.
  void quittingWhileABoxIsUpStopsTheLoad_data() {
    QTest::addColumn<int>("code");  // -1 for quit(), else exit(code)
    QTest::newRow("quit()") << -1;
    QTest::newRow("exit(3)") << 3;
  }

  void quittingWhileABoxIsUpStopsTheLoad() {
    QFETCH(int, code);
    Viewer v;
    v.Write(0, kWorkedExample);
    v.Write(1, kOnePoint);
    int boxes = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &v.window, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || boxes++ > 0) return;
      if (code < 0) {
        QCoreApplication::quit();
      } else {
        QCoreApplication::exit(code);
      }
    });
    watch.start(1);
    QTimer::singleShot(0, &v.window, [&] { v.Press(); });
    // The application's own event loop, as in main(), which the quit ends.
    QCOMPARE(QApplication::exec(), code < 0 ? 0 : code);

    QCOMPARE(boxes, 1);
    QCOMPARE(v.Entry(0), (Coords{2, 0, 0, 0, 0, 0}));  // not one point read after the box
    QVERIFY(v.Entry(1).empty());
    QVERIFY(!v.Exists(2));
    QVERIFY(v.window.IsClosing());
  }

  // The "ok" box and the error box alike come up clear of the window, also with the window
  // in a corner of the screen, where the box's usual place below it has no room.
  void theBoxesLeaveTheWindowInView_data() {
    QTest::addColumn<QByteArray>("glyph");
    QTest::addColumn<bool>("inTheCorner");  // the window in the screen's bottom right corner
    QTest::newRow("ok") << QByteArray(kOnePoint) << false;
    QTest::newRow("error") << QByteArray("# 5") << false;
    QTest::newRow("ok, the window in the bottom right corner") << QByteArray(kOnePoint) << true;
    QTest::newRow("error, the window in the bottom right corner") << QByteArray("# 5") << true;
  }

  void theBoxesLeaveTheWindowInView() {
    QFETCH(QByteArray, glyph);
    QFETCH(bool, inTheCorner);
    Viewer v;
    v.Write(0, glyph.toStdString());
    if (inTheCorner) {
      const QRect screen = v.window.screen()->availableGeometry();
      const QRect frame = v.window.frameGeometry();
      v.window.move(v.window.pos() + screen.bottomRight() - frame.bottomRight());
      QTRY_COMPARE(v.window.frameGeometry().bottomRight(), screen.bottomRight());
    }
    BoxAnswerer answerer(v.window);
    v.Press();
    QCOMPARE(answerer.boxes.size(), 1u);
    QVERIFY2(!answerer.boxes[0].coversWindow, "the box hides the window");
  }

  void anErrorIsShownAndTheWindowGoesOn() {
    Viewer v;
    v.Write(0, kWorkedExample);
    v.Write(4, "# 5");  // a "#" with no digits after it
    BoxAnswerer answerer(v.window);
    v.Press();

    QCOMPARE(answerer.boxes.size(), 2u);
    QVERIFY(IsOk(answerer.boxes[0]));
    const SeenBox& error = answerer.boxes[1];
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.title, QStringLiteral("glyphdot"));
    QCOMPARE(error.text, QStringLiteral("The glyphs could not be loaded."));
    QVERIFY2(error.informativeText.startsWith("GLYFS/4, line 1, column 1: "), qPrintable(error.informativeText));
    QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(error.modality, Qt::ApplicationModal);
    QVERIFY2(!error.coversWindow, "the error box hides the window");
    QVERIFY(!v.Exists(5));
    QVERIFY(HasCircle(v.Screen(), kSecond, kRadius, v.Ink()));

    v.Write(4, kOnePoint);
    v.Press();
    QCOMPARE(answerer.boxes.size(), 4u);
    QVERIFY(IsOk(answerer.boxes[2]));
    QVERIFY(IsOk(answerer.boxes[3]));
    QVERIFY(HasCircle(answerer.boxes[3].window, kSecond, kRadius, v.Ink()));  // glyph 0 again
    QVERIFY(HasCircle(v.Screen(), kOnePointAt, kRadius, v.Ink()));
    QVERIFY(v.Exists(127));
  }

  // The box after a glyph comes up over all of it on the screen, however little of it a
  // frame has shown yet: the "ok" of the next glyph and an error box alike.
  void theWholeGlyphIsOnTheScreenWhenTheNextBoxComesUp_data() {
    QTest::addColumn<QByteArray>("next");
    QTest::newRow("an ok box") << QByteArray(kOnePoint);
    QTest::newRow("an error box") << QByteArray("# 5");
  }

  void theWholeGlyphIsOnTheScreenWhenTheNextBoxComesUp() {
    QFETCH(QByteArray, next);
    Viewer v;
    v.Write(0, Grid(kGridPoints));
    v.Write(1, next.toStdString());
    testkit::ScreenAtEachBox atBox(v.window);
    BoxAnswerer answerer(v.window);
    v.Press();

    QCOMPARE(atBox.screens.size(), 2u);
    QCOMPARE(CountColor(atBox.screens[0], kLeftPart, v.Ink()), 0);
    for (int k = 0; k < kGridPoints; ++k) {
      QVERIFY2(HasCircle(atBox.screens[1], GridPoint(k), kRadius, v.Ink()),
               qPrintable(QStringLiteral("point %1 of %2 is not on the screen").arg(k + 1)
                              .arg(kGridPoints)));
    }
  }

  // A glyph whose drawing spans several frames shows on the screen as it grows: more than
  // one repaint while it is drawn, each covering every circle drawn since the one before,
  // and no more than one a frame.
  void aLongGlyphGrowsOnTheScreenFrameByFrame() {
    Viewer v;
    v.Write(0, Grid(kGridPoints));
    v.Write(1, kOnePoint);
    const auto frame = v.window.FrameInterval().count();
    // Pauses of two frames at three points of the glyph, so that its drawing spans frames
    // however fast the machine is.
    std::vector<int> pauseAt{100, 200, 300};
    QTimer pauses;
    connect(&pauses, &QTimer::timeout, [&] {
      if (!pauseAt.empty() && PointsRead(v.Entry(0)) >= pauseAt.front()) {
        pauseAt.erase(pauseAt.begin());
        QTest::qSleep(static_cast<int>(2 * frame));
      }
    });
    std::optional<testkit::PaintLog> log;
    QElapsedTimer drawing;
    qint64 drawingMs = 0;
    BoxAnswerer answerer(v.window);
    answerer.afterDismissed = [&](int number) {
      if (number != 0) return;
      log.emplace(v.window, [&] { return PointsRead(v.Entry(0)); });
      drawing.start();
      pauses.start(0);
    };
    answerer.whileUp = [&](int number) {
      if (number != 1) return;
      drawingMs = drawing.elapsed();
      pauses.stop();
    };
    v.Press();

    QCOMPARE(answerer.boxes.size(), 2u);
    QVERIFY(pauseAt.empty());
    QVERIFY(log.has_value());
    const QRect button = v.window.Command1()->geometry();
    int drawnBefore = 0;  // circles drawn by the repaint before
    int whileDrawn = 0;
    for (const testkit::PaintLog::Paint& paint : log->paints) {
      // The button's own repaints show the window beneath it.
      if (button.contains(paint.area.boundingRect())) continue;
      for (int k = drawnBefore; k < paint.note && k < kGridPoints; ++k) {
        QVERIFY2((QRegion(GridCircleBounds(k)) - paint.area).isEmpty(),
                 qPrintable(QStringLiteral("point %1 was drawn but not repainted").arg(k + 1)));
      }
      QVERIFY(paint.note >= drawnBefore);
      drawnBefore = paint.note;
      if (paint.note > 0 && paint.note < kGridPoints) ++whileDrawn;
    }
    QCOMPARE(drawnBefore, kGridPoints);
    QVERIFY2(whileDrawn > 1, qPrintable(QString::number(whileDrawn)));
    // The first point shows at once, then one repaint a frame at the most.
    QVERIFY2(whileDrawn <= drawingMs / frame + 2,
             qPrintable(QStringLiteral("%1 repaints in %2 ms").arg(whileDrawn).arg(drawingMs)));
  }

  // A click that comes while a long glyph is drawn is taken at the next point: the nested
  // load it starts shows its box over the outer glyph drawn just as far as the click.
  void aClickDuringALongGlyphIsTakenDuringIt() {
    Viewer v;
    v.Write(0, Grid(kGridPoints));
    int clickedAt = 0;  // points drawn when the click came
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
      const int read = PointsRead(v.Entry(0));
      if (read < kGridPoints / 2) return;
      watch.stop();
      clickedAt = read;
      QueueClick(v.window);
    });
    testkit::ScreenAtEachBox atBox(v.window);
    BoxAnswerer answerer(v.window);
    answerer.afterDismissed = [&](int number) {
      if (number == 0) watch.start(0);
    };
    v.Press();

    QCOMPARE(answerer.boxes.size(), 2u);  // glyph 0 of the outer load, then of the nested one
    QCOMPARE(atBox.screens.size(), 2u);
    QVERIFY(clickedAt > 0);
    const QImage& nested = atBox.screens[1];
    for (int k = 0; k < clickedAt; ++k) {
      QVERIFY2(HasCircle(nested, GridPoint(k), kRadius, v.Ink()), qPrintable(QString::number(k)));
    }
    // Taken within a point or two, not once the glyph was finished.
    for (int k = clickedAt + 3; k < kGridPoints; ++k) {
      QVERIFY2(!HasCircle(nested, GridPoint(k), kRadius, v.Ink()), qPrintable(QString::number(k)));
    }
    QCOMPARE(PointsRead(v.Entry(0)), kGridPoints);  // the outer load went on to the end
  }

  // With no box after it, a glyph is shown in full from the event loop the program returns
  // to, within a frame of its last point.
  void theLastGlyphIsShownInFullOnceTheLoadIsOver() {
    Viewer v;
    v.Write(0, Grid(kGridPoints));
    BoxAnswerer answerer(v.window);
    v.Press();
    QCOMPARE(answerer.boxes.size(), 1u);
    QVERIFY(v.Exists(127));
    QTRY_VERIFY(HasCircle(testkit::OnScreen(v.window), GridPoint(kGridPoints - 1), kRadius, v.Ink()));
    const QImage screen = testkit::OnScreen(v.window);
    for (int k = 0; k < kGridPoints; ++k) {
      QVERIFY2(HasCircle(screen, GridPoint(k), kRadius, v.Ink()), qPrintable(QString::number(k)));
    }
  }

  // The window on a folder given by name: its glyphs are shown, its errors named as the
  // folder was written; GLYFS beside the executable is left alone.
  void aFolderGivenByName() {
    testkit::TempFolder app;
    const fs::path other = app / "my glyphs";
    fs::create_directory(other);
    testkit::WriteFile(other / "0", kWorkedExample);
    testkit::WriteFile(other / "1", "#1 #x ");
    GlyphWindow window(app.Path(), GlyphFolder::AsGiven(other));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BoxAnswerer answerer(window);
    QTest::mouseClick(window.Command1(), Qt::LeftButton);

    QCOMPARE(answerer.boxes.size(), 3u);  // "ok" for each glyph, then the error in the second
    QVERIFY(IsOk(answerer.boxes[0]));
    QVERIFY(HasCircle(answerer.boxes[1].window, kSecond, kRadius,
                      window.palette().color(QPalette::WindowText)));
    QCOMPARE(answerer.boxes[2].informativeText,
             QString::fromStdString((other / "1").generic_string() +
                                    ", line 1, column 4: \"#\" is not followed by a number"));
    QVERIFY(!fs::exists(other / "2"));  // the load stopped at the bad file
    QVERIFY(!fs::exists(app / "GLYFS"));
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::FlowTest)
#include "flow_test.moc"
