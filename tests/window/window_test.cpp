// The viewer window as it opens: caption, client area, the button and its readable caption.
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <QtTest>

#include "platform/qt/window/caption_fit.h"
#include "platform/qt/window/glyph_window.h"
#include "platform/qt/window/paced_repaint.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

using testkit::TempFolder;

bool CaptionFits(const QPushButton& button) {
  return QFontMetrics(button.font()).horizontalAdvance(button.text()) <= CaptionRoom(button);
}

// The font's size in points, also for a font sized in pixels.
qreal PointSize(const QFont& font) {
  return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

// The width of the style's contents rectangle of `button`, inside its frame and margins,
// asked of the style here on its own.
int ContentsWidth(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

// The largest size, from `start` down in half points to 5, at which `caption` is at most
// `room` pixels wide; 5 where none is.
qreal LargestFittingSize(QFont font, const QString& caption, qreal start, int room) {
  for (qreal size = start; size > 5.0; size -= 0.5) {
    font.setPointSizeF(size);
    if (QFontMetrics(font).horizontalAdvance(caption) <= room) return size;
  }
  return 5.0;
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
  }

  void opensAsForm1() {
    TempFolder app;
    GlyphWindow window(app.Path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(window.windowHandle()->title(), QStringLiteral("Form1"));
    QCOMPARE(window.size(), QSize(312, 213));
    QCOMPARE(window.DrawingSurface().Size(), QSize(312, 213));
    QCOMPARE(window.ApplicationFolder(), app.Path());
    QVERIFY(!window.IsClosing());
    for (const auto& entry : window.View().Glyphs) QVERIFY(entry.Coords.empty());
  }

  void command1() {
    TempFolder app;
    GlyphWindow window(app.Path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QPushButton* button = window.Command1();
    QCOMPARE(button->parentWidget(), &window);
    QCOMPARE(button->objectName(), QStringLiteral("Command1"));
    QCOMPARE(button->text(), QStringLiteral("Command1"));
    QCOMPARE(button->geometry(), QRect(224, 24, 57, 33));
    QVERIFY(button->isVisible());
    QVERIFY2(CaptionFits(*button),
             qPrintable(QStringLiteral("caption %1 px wide, room %2 px")
                            .arg(QFontMetrics(button->font()).horizontalAdvance(button->text()))
                            .arg(CaptionRoom(*button))));
  }

  // Every width of button from too narrow for any size to ample: the caption takes the
  // largest half-point size that fits inside the contents rectangle, not inside the whole
  // button and not a whole point smaller.
  void fitCaptionTakesTheLargestHalfPointSizeInsideTheContents() {
    for (int width = 30; width <= 90; ++width) {
      QPushButton button(QStringLiteral("Command1"));
      button.resize(width, 33);
      const qreal start = PointSize(button.font());
      const qreal expected = LargestFittingSize(button.font(), button.text(), start, ContentsWidth(button));
      FitCaption(button);
      QVERIFY2(PointSize(button.font()) == expected,
               qPrintable(QStringLiteral("%1 px wide: %2 pt, not %3 pt")
                              .arg(width)
                              .arg(PointSize(button.font()))
                              .arg(expected)));
    }
  }

  void frameInterval_data() {
    QTest::addColumn<qreal>("hertz");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("60 Hz: 16.7 ms rounded up, not down") << 60.0 << 17;
    QTest::newRow("59.94 Hz") << 59.94 << 17;
    QTest::newRow("50 Hz, exactly 20 ms") << 50.0 << 20;
    QTest::newRow("144 Hz") << 144.0 << 7;
    QTest::newRow("1000 Hz") << 1000.0 << 1;
    QTest::newRow("unknown: 0") << 0.0 << 16;
    QTest::newRow("below 1 Hz") << 0.5 << 16;
    QTest::newRow("negative") << -60.0 << 16;
    QTest::newRow("not a number") << qQNaN() << 16;
  }

  void frameInterval() {
    QFETCH(qreal, hertz);
    QFETCH(int, milliseconds);
    QCOMPARE(FrameIntervalAt(hertz).count(), milliseconds);
  }

  void theWindowsFrameIsItsScreens() {
    TempFolder app;
    GlyphWindow window(app.Path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.FrameInterval(), FrameIntervalAt(window.screen()->refreshRate()));
  }

  void fitCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pixelSize");  // of the font given to the button; 0: the default font
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("shrinks");

    QTest::newRow("ample room keeps the font") << "OK" << 200 << 0 << true << false;
    QTest::newRow("a long caption on a narrow button") << "Command1 Command1" << 100 << 0 << true << true;
    QTest::newRow("no size fits: stops at the smallest") << "Command1" << 8 << 0 << false << true;
    // A style or the user may size the font in pixels, which has no point size to start from.
    QTest::newRow("a font in pixels with ample room") << "OK" << 200 << 12 << true << false;
    QTest::newRow("a font in pixels on a narrow button") << "Command1 Command1" << 100 << 24 << true << true;
    QTest::newRow("a font in pixels where no size fits") << "Command1" << 8 << 24 << false << true;
  }

  void fitCaption() {
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(int, pixelSize);
    QFETCH(bool, fits);
    QFETCH(bool, shrinks);

    QPushButton button(caption);
    if (pixelSize > 0) {
      QFont font = button.font();
      font.setPixelSize(pixelSize);
      button.setFont(font);
    }
    button.resize(width, 33);
    const qreal before = QFontInfo(button.font()).pointSizeF();
    FitCaption(button);
    QCOMPARE(CaptionFits(button), fits);
    QCOMPARE(PointSize(button.font()) < before, shrinks);
    QVERIFY(PointSize(button.font()) >= 5.0);
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::WindowTest)
#include "window_test.moc"
