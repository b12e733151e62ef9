// The viewer window as it opens: caption, client area, the button and its readable caption.
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include "platform/qt/caption_fit.h"
#include "platform/qt/glyph_window.h"
#include "qt_test_main.h"
#include "support/temp_folder.h"

namespace glyphdot {
namespace {

using testing::TempFolder;

bool CaptionFits(const QPushButton& button) {
  return QFontMetrics(button.font()).horizontalAdvance(button.text()) <= CaptionRoom(button);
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

  void fitCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<bool>("shrinks");

    QTest::newRow("ample room keeps the font") << "OK" << 200 << true << false;
    QTest::newRow("a long caption on a narrow button") << "Command1 Command1" << 100 << true << true;
    QTest::newRow("no size fits: stops at the smallest") << "Command1" << 8 << false << true;
  }

  void fitCaption() {
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, fits);
    QFETCH(bool, shrinks);

    QPushButton button(caption);
    button.resize(width, 33);
    const qreal before = QFontInfo(button.font()).pointSizeF();
    FitCaption(button);
    QCOMPARE(CaptionFits(button), fits);
    QCOMPARE(button.font().pointSizeF() < before, shrinks);
    QVERIFY(button.font().pointSizeF() >= 5.0);
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::WindowTest)
#include "window_test.moc"
