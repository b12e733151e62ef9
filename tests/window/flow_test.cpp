// The program as a user meets it: press Command1 over a glyph folder, dismiss each "ok",
// watch the glyphs appear; errors, a second press during a load, closing mid-load.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

#include "box_answerer.h"
#include "pixels.h"
#include "platform/qt/glyph_window.h"
#include "qt_test_main.h"
#include "shown_window.h"
#include "support/temp_folder.h"

Q_DECLARE_METATYPE(glyphdot::testing::Dismiss)

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testing::BoxAnswerer;
using testing::CountColor;
using testing::HasCircle;
using testing::SeenBox;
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
struct Viewer : testing::ShownWindow {
  void Write(int number, const std::string& bytes) { testing::WriteGlyph(app.Path(), number, bytes); }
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
    QTest::addColumn<testing::Dismiss>("dismiss");
    QTest::newRow("Return") << testing::PressKey(Qt::Key_Return);
    QTest::newRow("Enter") << testing::PressKey(Qt::Key_Enter);
    QTest::newRow("Space") << testing::PressKey(Qt::Key_Space);
    QTest::newRow("Escape") << testing::PressKey(Qt::Key_Escape);
    QTest::newRow("a click on OK") << testing::Dismiss(testing::ClickOk);
  }

  void dismissingTheBox() {
    QFETCH(testing::Dismiss, dismiss);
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
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::FlowTest)
#include "flow_test.moc"
