// Drawing on the viewer window: circles land where their twips say, Cls erases, and the
// drawing survives repaints and a larger window. Also run with QT_SCALE_FACTOR=2.
#include <QApplication>
#include <QPaintEvent>
#include <QPalette>
#include <QRegion>
#include <QtTest>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "pixels.h"
#include "platform/qt/window/glyph_window.h"
#include "platform/qt/window/surface.h"
#include "qt_test_main.h"
#include "shown_window.h"
#include "testkit/temp_folder.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

using testkit::AllOf;
using testkit::BoundsOf;
using testkit::CountColor;
using testkit::HasCircle;

QColor Ink(const QWidget& w) { return w.palette().color(QPalette::WindowText); }
QColor Paper(const QWidget& w) { return w.palette().color(QPalette::Window); }

// A shown window on a scratch application folder, and its backing image.
struct Shown : testkit::ShownWindow {
  const QImage& Backing() const { return window.DrawingSurface().Image(); }
};

// A bare surface of the window's size at the application's pixel ratio.
Surface BlankSurface() {
  Surface surface;
  surface.Fit(QSize(312, 213), qApp->devicePixelRatio(), Qt::white);
  return surface;
}

// Collects the area of every paint event the widget gets while this lives.
class PaintedArea : public QObject {
public:
  explicit PaintedArea(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) area += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion area;
};

// One step of a drawing on a bare surface: a circle drawn now or noted for later, in
// `colour`, a Clear, a Fit to `size` at `ratio`, or a look at the image.
struct Step {
  enum Kind { kCircle, kNote, kClear, kFit, kLook } kind;
  float x = 0, y = 0, radius = 0;
  QColor colour = Qt::black;
  QSize size;
  qreal ratio = 1.0;
};

Step Drawn(float x, float y, float radius, QColor colour = Qt::black) {
  return {Step::kCircle, x, y, radius, colour, QSize(), 1.0};
}
Step Noted(float x, float y, float radius, QColor colour = Qt::black) {
  return {Step::kNote, x, y, radius, colour, QSize(), 1.0};
}
Step Cleared() { return {Step::kClear, 0, 0, 0, Qt::black, QSize(), 1.0}; }
Step Fitted(QSize size, qreal ratio) { return {Step::kFit, 0, 0, 0, Qt::black, size, ratio}; }
Step Looked() { return {Step::kLook, 0, 0, 0, Qt::black, QSize(), 1.0}; }

// `count` circles in a spiral from (1500, 1500) twips, overlapping one another; turned by
// `turn` radians.
std::vector<Step> Spiral(int count, bool noted, QColor colour = Qt::black, float turn = 0) {
  std::vector<Step> steps;
  for (int k = 0; k < count; ++k) {
    const float along = static_cast<float>(k) / static_cast<float>(count);
    const float x = 1500 + 1400 * std::cos(0.37f * static_cast<float>(k) + turn) * along;
    const float y = 1500 + 1400 * std::sin(0.37f * static_cast<float>(k) + turn) * along;
    steps.push_back(noted ? Noted(std::round(x), std::round(y), 50, colour)
                          : Drawn(std::round(x), std::round(y), 50, colour));
  }
  return steps;
}

// Runs `steps` on a bare surface, every circle drawn at once where `noted` is false; the
// image at the end and the area each circle step returned.
std::pair<QImage, std::vector<QRect>> Run(const std::vector<Step>& steps, bool noted) {
  Surface surface = BlankSurface();
  std::vector<QRect> areas;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kNote:
        if (noted) {
          areas.push_back(surface.NoteCircle(step.x, step.y, step.radius, step.colour));
          break;
        }
        [[fallthrough]];
      case Step::kCircle:
        areas.push_back(surface.Circle(step.x, step.y, step.radius, step.colour));
        break;
      case Step::kClear:
        surface.Clear(Qt::white);
        break;
      case Step::kFit:
        surface.Fit(step.size, step.ratio, Qt::white);
        break;
      case Step::kLook:
        (void)surface.Image();
        break;
    }
  }
  return {surface.Image(), areas};
}

void AddCircleColumns() {
  QTest::addColumn<float>("x");
  QTest::addColumn<float>("y");
  QTest::addColumn<float>("radius");
}

}  // namespace

class SurfaceTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void circle_data() {
    AddCircleColumns();
    QTest::newRow("100, 100 px, radius 10 px") << 1500.0f << 1500.0f << 150.0f;
    QTest::newRow("the worked example's first point") << 800.0f << 700.0f << 50.0f;
    QTest::newRow("the worked example's second point") << 1100.0f << 1000.0f << 50.0f;
    QTest::newRow("near the bottom right corner") << 4500.0f << 3000.0f << 75.0f;
  }

  void circle() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, radius);
    const QPointF centre(x / 15, y / 15);
    const qreal r = radius / 15;
    const QRect box = QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r)
                          .toAlignedRect()
                          .adjusted(-2, -2, 2, 2);

    Shown s;
    s.window.Circle(x, y, radius);
    s.window.Yield();
    QVERIFY(HasCircle(s.Backing(), centre, r, Ink(s.window)));
    QVERIFY(box.contains(BoundsOf(s.Backing(), Ink(s.window))));  // nothing far away
    // The screen shows what the image holds; the button's caption is ink too, so look
    // only around the circle there.
    const QImage screen = s.Screen();
    QVERIFY(HasCircle(screen, centre, r, Ink(s.window)));
    QCOMPARE(CountColor(screen, box, Ink(s.window)), CountColor(s.Backing(), box, Ink(s.window)));
  }

  // Pixels of the drawing colour outside a circle's repaint area would stay off the screen.
  void repaintAreaCoversTheCircle_data() {
    AddCircleColumns();
    QTest::newRow("whole") << 800.0f << 700.0f << 50.0f;
    QTest::newRow("large") << 2000.0f << 1500.0f << 1200.0f;
    QTest::newRow("off-grid centre") << 807.0f << 712.0f << 53.0f;
    QTest::newRow("cut by the top left corner") << 0.0f << 0.0f << 150.0f;
    QTest::newRow("cut by the bottom edge") << 2000.0f << 3195.0f << 150.0f;
    QTest::newRow("negative radius") << 1500.0f << 1500.0f << -150.0f;
  }

  void repaintAreaCoversTheCircle() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, radius);
    Surface surface = BlankSurface();
    const QRect touched = surface.Circle(x, y, radius, Qt::black);
    const QRect drawn = BoundsOf(surface.Image(), Qt::black);
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(touched.contains(drawn),
             qPrintable(QStringLiteral("repaint %1,%2 %3x%4, drawn %5,%6 %7x%8")
                            .arg(touched.x()).arg(touched.y()).arg(touched.width())
                            .arg(touched.height()).arg(drawn.x()).arg(drawn.y())
                            .arg(drawn.width()).arg(drawn.height())));
    QVERIFY(QRect(0, 0, 312, 213).contains(touched));
  }

  void offTheSurface_data() {
    AddCircleColumns();
    QTest::newRow("a point the file left out: 500, -500") << 500.0f << -500.0f << 50.0f;
    QTest::newRow("left of the window") << -1000.0f << 100.0f << 50.0f;
    QTest::newRow("right of the window") << 6000.0f << 100.0f << 50.0f;
    QTest::newRow("below the window") << 100.0f << 5000.0f << 50.0f;
    QTest::newRow("outside the image by more than the pen") << 4760.0f << 100.0f << 20.0f;
  }

  void offTheSurface() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, radius);
    Surface surface = BlankSurface();
    const QImage before = surface.Image();
    QCOMPARE(surface.Circle(x, y, radius, Qt::black), QRect());
    QCOMPARE(surface.Image(), before);
  }

  // The quick test that lets the sheet pass over the circles of a large glyph that fall far
  // outside a cell skips none that CircleReach finds on it, on every side, in whole twips as
  // the loader draws and between them; and it does skip those well past the reach.
  void circleMayReachSkipsOnlyWhatMisses_data() {
    QTest::addColumn<float>("radius");
    QTest::newRow("the loader's 50 twips") << 50.0f;
    QTest::newRow("no radius") << 0.0f;
    QTest::newRow("a negative radius") << -150.0f;
  }

  void circleMayReachSkipsOnlyWhatMisses() {
    QFETCH(float, radius);
    const QSize area(312, 213);
    const float width = 312 * 15.0f;
    const float height = 213 * 15.0f;
    const float reach = std::abs(radius);
    // A centre `out` twips outside each edge, at the middle of the other axis.
    const std::vector<std::function<QPointF(float)>> sides{
        [](float out) { return QPointF(-out, 1500); },
        [&](float out) { return QPointF(width + out, 1500); },
        [](float out) { return QPointF(2000, -out); },
        [&](float out) { return QPointF(2000, height + out); },
    };
    for (std::size_t side = 0; side < sides.size(); ++side) {
      int skipped = 0;
      int reaching = 0;
      // From inside the edge to well past the reach, in quarters of a twip.
      for (int quarter = -400; quarter <= 4 * (static_cast<int>(reach) + 150); ++quarter) {
        const float out = static_cast<float>(quarter) / 4;
        const QPointF centre = sides[side](out);
        const auto x = static_cast<float>(centre.x());
        const auto y = static_cast<float>(centre.y());
        const bool may = CircleMayReach(x, y, radius, area);
        const bool reaches = CircleReach(x, y, radius).intersects(QRect(QPoint(0, 0), area));
        const QString where = QStringLiteral("side %1, centre %2, %3").arg(side).arg(x).arg(y);
        QVERIFY2(may || !reaches, qPrintable(where + QStringLiteral(": skipped, yet it reaches in")));
        // Four pixels past the circle is beyond the pen, the rounding and the test's margin.
        if (out > reach + 4 * 15) QVERIFY2(!may, qPrintable(where + QStringLiteral(": not skipped")));
        skipped += may ? 0 : 1;
        reaching += reaches ? 1 : 0;
      }
      QVERIFY(skipped > 0);
      QVERIFY(reaching > 0);
    }
  }

  // Circles noted and drawn later, together, leave the pixels they would have left drawn one
  // by one at once, whatever comes between: another colour over them, circles drawn at once
  // among them, a Clear, a look at the image, a larger surface (a circle cut by the old edge
  // stays cut), another pixel ratio, more circles than are kept noted.
  void notedCirclesLeaveThePixelsOfCirclesDrawnAtOnce_data() {
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::newRow("one") << std::vector<Step>{Noted(1500, 1500, 150)};
    QTest::newRow("a spiral") << Spiral(300, true);
    std::vector<Step> colours = Spiral(100, true);
    for (const Step& step : Spiral(100, true, Qt::red)) colours.push_back(step);
    colours.push_back(Noted(1500, 1500, 600));
    QTest::newRow("another colour over them, and back") << colours;
    std::vector<Step> mixed = Spiral(50, true);
    for (const Step& step : Spiral(50, false, Qt::red)) mixed.push_back(step);
    for (const Step& step : Spiral(50, true, Qt::black, 0.2f)) mixed.push_back(step);
    QTest::newRow("drawn at once among them, in another colour") << mixed;
    std::vector<Step> cleared = Spiral(80, true);
    cleared.push_back(Cleared());
    cleared.push_back(Noted(800, 700, 50));
    QTest::newRow("cleared between") << cleared;
    QTest::newRow("looked at between")
        << std::vector<Step>{Noted(800, 700, 50), Looked(), Noted(810, 700, 50),
                             Noted(1100, 1000, 50)};
    QTest::newRow("cut by the right edge, then the surface grows")
        << std::vector<Step>{Noted(4670, 1500, 150), Noted(1500, 3190, 150),
                             Fitted(QSize(400, 300), qApp->devicePixelRatio()),
                             Noted(4670, 1700, 150)};
    QTest::newRow("another pixel ratio between")
        << std::vector<Step>{Noted(1500, 1500, 150), Noted(800, 700, 50),
                             Fitted(QSize(312, 213), 2 * qApp->devicePixelRatio()),
                             Noted(1100, 1000, 50)};
    QTest::newRow("more than are kept noted") << Spiral(9000, true);
    QTest::newRow("off the surface, among others")
        << std::vector<Step>{Noted(800, 700, 50), Noted(6000, 100, 50), Noted(1100, 1000, 50)};
  }

  void notedCirclesLeaveThePixelsOfCirclesDrawnAtOnce() {
    QFETCH(std::vector<Step>, steps);
    const auto [atOnce, atOnceAreas] = Run(steps, false);
    const auto [noted, notedAreas] = Run(steps, true);
    QCOMPARE(notedAreas, atOnceAreas);
    QCOMPARE(noted.size(), atOnce.size());
    QVERIFY(CountColor(atOnce, atOnce.rect(), Qt::white) < atOnce.width() * atOnce.height());
    QCOMPARE(noted, atOnce);
  }

  // The window's backing image holds every circle drawn, before the window has repainted.
  void theBackingImageHoldsEveryCircleBeforeARepaint() {
    Shown s;
    s.window.Yield();
    s.window.Circle(1500, 1500, 150);
    s.window.Circle(800, 700, 50);
    QVERIFY(HasCircle(s.Backing(), QPointF(100, 100), 10, Ink(s.window)));
    QVERIFY(HasCircle(s.Backing(), QPointF(800 / 15.0, 700 / 15.0), 50 / 15.0, Ink(s.window)));
  }

  // Each point of a glyph repaints only around its circle, not the whole window.
  void aCircleRepaintsOnlyItsArea() {
    Shown s;
    s.window.Yield();
    PaintedArea painted(s.window);
    s.window.Circle(1500, 1500, 150);
    s.window.Yield();
    QVERIFY(!painted.area.isEmpty());
    QVERIFY(QRect(88, 88, 25, 25).contains(painted.area.boundingRect()));
  }

  void clsErasesEverything() {
    Shown s;
    s.window.Circle(800, 700, 50);
    s.window.Circle(4000, 3000, 1000);
    s.window.Yield();
    QVERIFY(CountColor(s.Backing(), QRect(0, 0, 312, 213), Ink(s.window)) > 0);

    s.window.Cls();
    s.window.Yield();
    QVERIFY(AllOf(s.Backing(), QRect(0, 0, 312, 213), Paper(s.window)));
    QVERIFY(AllOf(s.Screen(), QRect(0, 0, 200, 213), Paper(s.window)));
  }

  // Cls asks for the whole window to be repainted, as the paint events it brings show: a
  // check built on grab() repaints the whole widget itself and could not tell, while a real
  // screen would keep an old dot wherever the repaint did not reach.
  void clsRepaintsTheWholeWindow_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("as it opens") << QSize(312, 213);
    QTest::newRow("made larger") << QSize(400, 300);
  }

  void clsRepaintsTheWholeWindow() {
    QFETCH(QSize, size);
    Shown s;
    s.window.resize(size);
    s.window.Circle(800, 700, 50);
    s.window.Circle(5400, 3900, 150);
    // Let every repaint asked for so far happen before the one that counts is watched.
    s.window.Yield();
    QTest::qWait(20);
    QCOMPARE(s.window.size(), size);

    PaintedArea painted(s.window);
    s.window.Cls();
    s.window.Yield();
    const auto unpainted = [&] { return (QRegion(s.window.rect()) - painted.area).boundingRect(); };
    QTRY_VERIFY2_WITH_TIMEOUT(unpainted().isEmpty(),
                              qPrintable(QStringLiteral("not repainted: %1,%2 %3x%4")
                                             .arg(unpainted().x())
                                             .arg(unpainted().y())
                                             .arg(unpainted().width())
                                             .arg(unpainted().height())),
                              1000);
  }

  void drawingSurvivesALargerWindow() {
    Shown s;
    s.window.Circle(1500, 1500, 150);
    s.window.resize(400, 300);
    s.window.Yield();
    QCOMPARE(s.window.DrawingSurface().Size(), QSize(400, 300));
    QVERIFY(HasCircle(s.Backing(), QPointF(100, 100), 10, Ink(s.window)));
    QVERIFY(HasCircle(s.Screen(), QPointF(100, 100), 10, Ink(s.window)));
    QVERIFY(AllOf(s.Screen(), QRect(0, 213, 400, 87), Paper(s.window)));

    s.window.Circle(5400, 3900, 150);  // in the new area
    s.window.Yield();
    QVERIFY(HasCircle(s.Screen(), QPointF(360, 260), 10, Ink(s.window)));

    s.window.resize(312, 213);  // smaller again: the image keeps its size and drawing
    s.window.resize(400, 300);
    s.window.Yield();
    QVERIFY(HasCircle(s.Screen(), QPointF(360, 260), 10, Ink(s.window)));
  }

  // What the drawing area says of a point's sight holds to what the surface shows of its
  // circle, a pixel allowed for the pen: a point outside leaves no pixel on the area, and one
  // it calls seen leaves one within a pixel of it; a point under Command1 leaves none beside
  // the button, and one it calls seen leaves one beside the button's inner pixel. Each edge
  // of the area and of Command1 is crossed, along the middle of the other axis.
  void sightIsWhatTheSurfaceShows() {
    // The area drawn a pixel in from the surface's edges, so that the pixel around it shows.
    const QRect area(1, 1, 312, 213);
    const QRect grown = area.adjusted(-1, -1, 1, 1);
    const QRect command1(1 + 224, 1 + 24, 57, 33);
    const QRect insideCommand1 = command1.adjusted(1, 1, -1, -1);
    struct Crossing {
      layout::Axis axis;
      int from, to;  // the values crossed
      int other;     // the other coordinate
    };
    const Crossing crossings[] = {
        {layout::Axis::X, -22, 145, 70},  // the area's left and right edges
        {layout::Axis::Y, 10, 130, 60},   // its top and bottom
        {layout::Axis::X, 94, 125, 37},   // Command1's left and right
        {layout::Axis::Y, 27, 46, 110},   // its top and bottom
    };
    for (const Crossing& c : crossings) {
      for (int v = c.from; v <= c.to; ++v) {
        const GlyphPoint p = c.axis == layout::Axis::X ? GlyphPoint{Int16(v), Int16(c.other)}
                                                       : GlyphPoint{Int16(c.other), Int16(v)};
        Surface surface;
        surface.Fit(grown.size(), qApp->devicePixelRatio(), Qt::white);
        const layout::Twips centre = layout::CentreOf(p);
        surface.Circle(float(centre.x + layout::kTwipsPerPixel), float(centre.y + layout::kTwipsPerPixel),
                       layout::kCircleRadius, Qt::black);
        const QImage& image = surface.Image();
        const int all = CountColor(image, grown, Qt::black);
        const int onArea = CountColor(image, area, Qt::black);
        const int besideCommand1 = onArea - CountColor(image, command1, Qt::black);
        const int besideItsInside = all - CountColor(image, insideCommand1, Qt::black);
        const layout::Sight sight = layout::SightOf(p);
        const QString at = QStringLiteral("(%1, %2): %3 pixels, %4 on the area, %5 beside Command1")
                               .arg(p.x).arg(p.y).arg(all).arg(onArea).arg(besideCommand1);
        if (sight == layout::Sight::Outside) {
          QVERIFY2(onArea == 0, qPrintable(at));
        } else {
          QVERIFY2(all > 0, qPrintable(at));
        }
        if (sight == layout::Sight::UnderCommand1) {
          QVERIFY2(besideCommand1 == 0, qPrintable(at));
        } else if (sight == layout::Sight::Seen) {
          QVERIFY2(besideItsInside > 0, qPrintable(at));
        }
      }
    }
  }

  void imageAtTheScreensPixelRatio() {
    Shown s;
    const qreal ratio = s.window.devicePixelRatioF();
    QCOMPARE(s.Backing().devicePixelRatio(), ratio);
    QCOMPARE(s.Backing().size(), QSize(312, 213) * ratio);
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::SurfaceTest)
#include "surface_test.moc"
