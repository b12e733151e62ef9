// The editor's text line through its real widgets: what is typed is drawn in the folder's
// glyphs, an edit shows in it before any save, the glyph being edited is framed, a click on
// a letter goes to its glyph, the text is remembered in the program's settings, and nothing
// of it is written to the folder.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/qt/editor/editor_actions.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "child_widget.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::FolderBytes;
using testkit::Child;
using testkit::TempFolder;

// The pixels of `image` of `colour`, and the columns they span.
struct Spread {
  int count = 0;
  int left = -1;
  int right = -1;
};
Spread Pixels(const QImage& image, QColor colour) {
  Spread found;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).rgb() != colour.rgb()) continue;
      ++found.count;
      if (found.left < 0 || x < found.left) found.left = x;
      found.right = std::max(found.right, x);
    }
  }
  return found;
}

// The pixels of `image` nearer `ink` than `paper`, but for those of `frame`: the circles
// are drawn smooth, so few are of the ink itself.
int InkPixels(const QImage& image, QColor ink, QColor paper, QColor frame) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.rgb() == frame.rgb()) continue;
      if (std::abs(qGray(pixel.rgb()) - qGray(ink.rgb())) < std::abs(qGray(pixel.rgb()) - qGray(paper.rgb()))) ++count;
    }
  }
  return count;
}

// Two glyphs of dots, A a caret and B a bar, and a space that has no point.
constexpr char kA[] = "#3\r\n#10 #40\r\n#16 #10\r\n#22 #40\r\n";
constexpr char kB[] = "#3\r\n#10 #10\r\n#10 #25\r\n#10 #40\r\n";
constexpr char kSpace[] = "#0\r\n";

}  // namespace

class EditorTextLineTest : public QObject {
  Q_OBJECT

  TempFolder scratch_;
  fs::path settings_ = scratch_ / "settings";
  TempFolder place_;
  fs::path folder_ = place_ / "GLYFS";
  std::unique_ptr<EditorWindow> window_;
  std::map<std::string, std::string> before_;

  EditorWindow& Open() {
    window_ = std::make_unique<EditorWindow>(GlyphFolder::AsGiven(folder_), 65);
    window_->show();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the editor did not become active");
    return *window_;
  }
  QLineEdit& Field() { return *Child<QLineEdit>(*window_, "textField"); }
  QWidget& Line() { return *Child<QWidget>(*window_, "textLine"); }
  QImage Shot() { return Line().grab().toImage().convertToFormat(QImage::Format_RGB32); }
  int Ink() {
    const SheetColours colours = SheetColours::From(QApplication::palette());
    return InkPixels(Shot(), colours.ink, colours.paper, Frame());
  }
  QColor Frame() { return Line().palette().color(QPalette::Highlight); }
  void Type(const QString& text) {
    Field().clear();
    QTest::keyClicks(&Field(), text);
  }

private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings_.string()));
    fs::create_directory(folder_);
    testkit::WriteFile(folder_ / "65", kA);
    testkit::WriteFile(folder_ / "66", kB);
    testkit::WriteFile(folder_ / "32", kSpace);
    before_ = FolderBytes(folder_);
  }
  void cleanup() {
    window_.reset();
    // Nothing of the text line is ever written to the folder.
    QCOMPARE(FolderBytes(folder_), before_);
    fs::remove_all(settings_);
  }

  // Typing draws the text in the glyphs; an empty field draws none, and a letter with no
  // glyph draws a box, not ink of a glyph.
  void typedTextIsDrawn() {
    Open();
    QCOMPARE(Ink(), 0);
    Type(QStringLiteral("A"));
    const int one = Ink();
    QVERIFY(one > 0);
    Type(QStringLiteral("AB"));
    QVERIFY(Ink() > one);
    Type(QStringLiteral("AA"));
    QVERIFY(Ink() > one);
  }

  // An edit of a glyph in the text shows in the line once the edit pauses, before a save.
  void anEditShowsBeforeSaving() {
    Open();
    Type(QStringLiteral("AB"));
    const QImage before = Shot();
    auto& view = *Child<GlyphView>(*window_, "view");
    view.SetZoom(6);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.ScreenOf({16, 30}).toPoint());
    QCOMPARE(window_->Document(65).Points().size(), std::size_t{4});
    QVERIFY(window_->Unsaved(65));
    QTRY_VERIFY(Shot() != before);
    // Undone, it is drawn as it was.
    window_->findChild<QAction*>(QStringLiteral("undo"))->trigger();
    QTRY_COMPARE(Shot(), before);
    // A glyph made wider widens the line, so that none of it is cut off.
    const int width = Line().minimumWidth();
    view.Select({2});
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(window_->Document(65).Points()[2], (GlyphPoint{32, 40}));
    QTRY_VERIFY(Line().minimumWidth() > width);
  }

  // The glyph being edited is framed where it stands, and only it; a click on a letter goes
  // to its glyph.
  void theCurrentGlyphIsFramedAndAClickGoesToIt() {
    Open();
    Type(QStringLiteral("AB"));
    const Spread a = Pixels(Shot(), Frame());
    QVERIFY(a.count > 0);
    window_->GoTo(66);
    const Spread b = Pixels(Shot(), Frame());
    QVERIFY(b.count > 0);
    QVERIFY(b.left > a.right - 2);
    window_->GoTo(67);
    QCOMPARE(Pixels(Shot(), Frame()).count, 0);
    QTest::mouseClick(&Line(), Qt::LeftButton, {}, QPoint((b.left + b.right) / 2, Line().height() / 2));
    QCOMPARE(window_->Current(), 66);
    QTest::mouseClick(&Line(), Qt::LeftButton, {}, QPoint((a.left + a.right) / 2, Line().height() / 2));
    QCOMPARE(window_->Current(), 65);
    // Help > Keyboard Shortcuts and the man page, made from the one table, say so.
    const std::vector<EditorAction> actions = EditorWindow::Actions();
    QVERIFY(std::any_of(actions.begin(), actions.end(), [](const EditorAction& action) {
      return action.place == QStringLiteral("Text line") && action.keysTaken == QStringLiteral("Click a letter");
    }));
  }

  // A glyph with no point is a blank, not the box of a glyph that is not there: "A A" has
  // the ink of "AA", and "A C", C missing, the ink of a box more.
  void aGlyphWithNoPointIsABlank() {
    Open();
    Type(QStringLiteral("AA"));
    const int two = Ink();
    Type(QStringLiteral("A"));
    const int one = Ink();
    Type(QStringLiteral("A A"));
    const int blank = Ink();
    Type(QStringLiteral("A C"));
    const int box = Ink();
    QVERIFY2(std::abs(blank - two) <= one / 4, qPrintable(QStringLiteral("%1 and %2").arg(blank).arg(two)));
    QVERIFY2(box > two + one / 2, qPrintable(QStringLiteral("%1 and %2").arg(box).arg(two)));
  }

  // A line longer than the strip scrolls: typing keeps the caret in sight, and going to a
  // glyph brings its letter into sight; none of the line is cut off.
  void aLongLineScrollsToWhatIsTypedAndEdited() {
    Open();
    auto& scroll = *Child<QScrollArea>(*window_, "textScroll");
    QScrollBar& bar = *scroll.horizontalScrollBar();
    Type(QStringLiteral("AB"));
    QCOMPARE(bar.maximum(), 0);
    const int ab = Ink();
    Type(QString(60, QChar('A')) + QStringLiteral("B"));
    QVERIFY(Line().width() > scroll.viewport()->width());
    QVERIFY(bar.maximum() > 0);
    QCOMPARE(bar.value(), bar.maximum());
    // The whole line is drawn, the last letter too.
    QVERIFY(Ink() > 30 * ab);
    QTest::keyClick(&Field(), Qt::Key_Home);
    QCOMPARE(bar.value(), 0);
    // The B at the end is framed and brought into sight once B is edited.
    window_->GoTo(66);
    QVERIFY(bar.value() > bar.maximum() / 2);
    const QImage seen = scroll.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(Pixels(seen, Frame()).count > 0);
    // A and its letters in sight stay where they are.
    QTest::keyClick(&Field(), Qt::Key_End);
    const int end = bar.value();
    window_->GoTo(65);
    QCOMPARE(bar.value(), end);
    // The wheel scrolls it sideways.
    QWheelEvent wheel(QPointF(10, 10), scroll.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll.viewport(), &wheel);
    QVERIFY(bar.value() < end);
  }

  // The text is remembered for the next editor, in the program's settings.
  void theTextIsRemembered() {
    Open();
    Type(QStringLiteral("BA"));
    window_.reset();
    Open();
    QCOMPARE(Field().text(), QStringLiteral("BA"));
    QVERIFY(Ink() > 0);
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::EditorTextLineTest)
#include "editor_text_line_test.moc"
