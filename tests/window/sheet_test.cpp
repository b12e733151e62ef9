// glyphdot --sheet, run as a user runs it, with no display: each cell is what the window
// draws, the SVG holds a circle for every point drawn, errors and empty glyphs show as they
// should, usage and write problems end with one line and leave no file. Also run with
// QT_SCALE_FACTOR=2, where the window draws at two device pixels a pixel.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QProcess>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "box_answerer.h"
#include "pixels.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "qt_test_main.h"
#include "samples/sample_glyphs.h"
#include "shown_window.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testing::BoxAnswerer;
using testing::TempFolder;

QString Text(const fs::path& path) { return QString::fromStdString(path.string()); }

struct Run {
  int status = -1;  // -1: the program did not exit by itself
  QString out;
  QString err;
};

// How glyphdot is run beyond its arguments.
struct Setting {
  QStringList environment;      // "NAME=VALUE" to set, "NAME" to remove
  std::function<void()> inChild;  // runs in the child before the program starts
  fs::path folder;                // the working folder; empty: this one's
};

// glyphdot with `arguments`, in an environment that names no display.
Run Glyphdot(const QStringList& arguments, const Setting& setting = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"}) {
    env.remove(QString::fromLatin1(name));
  }
  for (const QString& variable : setting.environment) {
    if (variable.contains(QChar('='))) {
      env.insert(variable.section(QChar('='), 0, 0), variable.section(QChar('='), 1));
    } else {
      env.remove(variable);
    }
  }
  QProcess process;
  process.setProcessEnvironment(env);
  if (setting.inChild) process.setChildProcessModifier(setting.inChild);
  if (!setting.folder.empty()) process.setWorkingDirectory(Text(setting.folder));
  process.start(QStringLiteral(GLYPHDOT_EXECUTABLE), arguments);
  Run run;
  if (!process.waitForFinished(120000)) return run;
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

bool IsOneLine(const QString& text) { return text.endsWith(QChar('\n')) && text.count(QChar('\n')) == 1; }

QStringList Listing(const fs::path& folder) {
  QStringList names = QDir(Text(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  names.sort();
  return names;
}

// A glyph file of the points (x, y), as the loader reads them.
struct Point {
  int x;
  int y;
};
std::string GlyphOf(const std::vector<Point>& points) {
  std::string text = "#" + std::to_string(points.size()) + "\n";
  for (const Point& p : points) text += "#" + std::to_string(p.x) + " #" + std::to_string(p.y) + "\n";
  return text;
}
// Where the loader draws the point, in the window's pixels.
QPointF Centre(const Point& p) { return {(p.x * 30 + 500) / 15.0, (p.y * 30 - 500) / 15.0}; }

// Circles cut by each edge of the window, one in the middle and one under Command1, which
// the window's surface holds though the button hides it.
const std::vector<Point> kAtTheEdges{{-17, 60}, {139, 60}, {60, 17}, {60, 123}, {60, 60}, {100, 30}};

// The first pixel where two images differ, for the failure message; empty when they match.
QString FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) {
    return QStringLiteral("sizes %1x%2 and %3x%4")
        .arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
  }
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return QStringLiteral("at %1,%2: #%3 and #%4")
            .arg(x).arg(y).arg(a.pixel(x, y), 8, 16, QChar('0')).arg(b.pixel(x, y), 8, 16, QChar('0'));
      }
    }
  }
  return {};
}

QImage Plain(const QImage& image) {
  QImage plain = image.convertToFormat(QImage::Format_RGB32);
  plain.setDevicePixelRatio(1);
  return plain;
}

bool IsErrorRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; }

int CountIf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixel(x, y));
  }
  return count;
}

// What an SVG sheet holds: every circle's centre and radius on the sheet, and every text.
struct SvgContent {
  std::vector<QPointF> centres;
  std::vector<qreal> radii;
  QStringList texts;
  QString width;
  QString height;
  QString viewBox;
};

// The translation of a transform="matrix(a,b,c,d,e,f)"; Qt writes no other kind here.
QPointF Translation(const QString& transform) {
  const QString inside = transform.section(QChar('('), 1).section(QChar(')'), 0, 0);
  const QStringList numbers = inside.split(QChar(','));
  if (!transform.startsWith(QStringLiteral("matrix(")) || numbers.size() != 6 ||
      numbers[0].toDouble() != 1 || numbers[1].toDouble() != 0 || numbers[2].toDouble() != 0 ||
      numbers[3].toDouble() != 1) {
    QTest::qFail(qPrintable(QStringLiteral("a transform other than a shift: ") + transform), __FILE__, __LINE__);
    return {};
  }
  return {numbers[4].toDouble(), numbers[5].toDouble()};
}

SvgContent ReadSvg(const fs::path& path) {
  QFile file(Text(path));
  SvgContent content;
  if (!file.open(QIODevice::ReadOnly)) return content;
  QXmlStreamReader xml(&file);
  std::vector<QPointF> shifts{QPointF()};  // one per open element
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      shifts.pop_back();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    QPointF shift = shifts.back();
    if (a.hasAttribute(QStringLiteral("transform"))) {
      shift += Translation(a.value(QStringLiteral("transform")).toString());
    }
    shifts.push_back(shift);
    const auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    if (xml.name() == QLatin1String("svg")) {
      content.width = a.value(QStringLiteral("width")).toString();
      content.height = a.value(QStringLiteral("height")).toString();
      content.viewBox = a.value(QStringLiteral("viewBox")).toString();
    } else if (xml.name() == QLatin1String("circle")) {
      content.centres.push_back(shift + QPointF(number("cx"), number("cy")));
      content.radii.push_back(number("r"));
    } else if (xml.name() == QLatin1String("ellipse")) {
      content.centres.push_back(shift + QPointF(number("cx"), number("cy")));
      content.radii.push_back(number("rx") == number("ry") ? number("rx") : -1);
    } else if (xml.name() == QLatin1String("text")) {
      content.texts << xml.readElementText();
      shifts.pop_back();  // readElementText read the end of the element
    }
  }
  if (xml.hasError()) QTest::qFail(qPrintable(xml.errorString()), __FILE__, __LINE__);
  return content;
}

// A scratch folder with glyph folder "glyphs" and room for the sheets.
struct Scratch {
  TempFolder root;
  fs::path glyphs = root / "glyphs";
  Scratch() { fs::create_directory(glyphs); }
  void Write(int k, const std::string& text) { testing::WriteFile(glyphs / std::to_string(k), text); }
  Run Sheet(const QString& name, const QStringList& more = {}) {
    return Glyphdot(QStringList{QStringLiteral("--sheet"), Text(root / name.toStdString()), Text(glyphs)} + more);
  }
};

}  // namespace

class SheetTest : public QObject {
  Q_OBJECT

private slots:
  // The sheets at scale 2 are larger than Qt reads by default.
  void initTestCase() { QImageReader::setAllocationLimit(1024); }
  void cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

  void cellsStandInRowsOfSixteen() {
    for (const qreal scale : {0.25, 1.0, 2.0, 8.0}) {
      const SheetLayout layout(scale);
      const QRect sheet(QPoint(0, 0), layout.Size());
      QRegion cells;
      for (int k = 0; k < kSheetGlyphs; ++k) {
        const QRect cell = layout.Cell(k);
        QCOMPARE(cell.size(), QSize(312, 213) * scale);  // the window's surface at that ratio
        QCOMPARE(cell.left(), layout.Cell(k % 16).left());
        QCOMPARE(cell.top(), layout.Cell(k / 16 * 16).top());
        if (k % 16 != 0) QVERIFY(cell.left() > layout.Cell(k - 1).right());
        if (k >= 16) QVERIFY(layout.Label(k - 16).bottom() < cell.top());
        QCOMPARE(layout.Label(k).top(), cell.bottom() + 1);
        QVERIFY(sheet.contains(cell | layout.Label(k)));
        QVERIFY(!cells.intersects(cell));
        cells += cell;
      }
      // The gutters cover the rest and no cell; the grid lies in them.
      QRegion gutters;
      for (const QRect& gutter : layout.Gutters()) gutters += gutter;
      QVERIFY(!gutters.intersects(cells));
      QCOMPARE(gutters + cells, QRegion(sheet));
      for (const QRect& line : layout.GridLines()) QVERIFY(gutters.contains(line));
    }
  }

  // What the window holds once a press has drawn the glyph, pixel for pixel, at the
  // window's pixel ratio.
  void aCellIsTheWindowsDrawing_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("glyph");
    QTest::newRow("the sample A, in cell 65") << 65 << QByteArray::fromStdString(SampleGlyphText(65));
    QTest::newRow("the worked example, in cell 0") << 0 << QByteArray("#2\n#10 #40\n#20 #50\n");
    QTest::newRow("cut by every edge, in cell 127") << 127 << QByteArray::fromStdString(GlyphOf(kAtTheEdges));
    QTest::newRow("in the second row and column: cell 17")
        << 17 << QByteArray::fromStdString(GlyphOf({{0, 20}, {10, 30}, {20, 40}, {30, 50}}));
    QTest::newRow("what an error left, in cell 40") << 40 << QByteArray("#3\n#10 #40\n#20 #50\n#x");
  }

  void aCellIsTheWindowsDrawing() {
    QFETCH(int, number);
    QFETCH(QByteArray, glyph);
    testing::ShownWindow shown;
    testing::WriteGlyph(shown.app.Path(), number, glyph.toStdString());
    const qreal ratio = shown.window.devicePixelRatioF();
    const fs::path sheet = shown.app / "sheet.png";
    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(sheet), QStringLiteral("--scale"),
                              QString::number(ratio), Text(shown.app / "GLYFS")});
    QVERIFY2(run.status == 0 || run.status == 1, qPrintable(run.err));

    BoxAnswerer answerer(shown.window);
    QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {},
                      shown.window.Command1()->geometry().center());
    QVERIFY(!answerer.boxes.empty());

    const QImage image(Text(sheet));
    QCOMPARE(image.size(), SheetLayout(ratio).Size());
    const QImage cell = Plain(image.copy(SheetLayout(ratio).Cell(number)));
    const QImage window = Plain(shown.window.DrawingSurface().Image());
    QVERIFY(testing::CountColor(window, window.rect(), QApplication::palette().color(QPalette::WindowText)) > 0);
    const QString difference = FirstDifference(cell, window);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  void anErrorAndEmptyGlyphs() {
    Scratch s;
    s.Write(3, "#3\n#10 #40\n#20 #50\n#x");  // two circles, then an error
    s.Write(4, "#0\n");                     // shown, nothing drawn
    s.Write(5, "#3");                       // stored, never shown
    s.Write(6, GlyphOf({{10, 40}}));
    // 7 is missing
    const Run run = s.Sheet(QStringLiteral("sheet.png"));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QString());
    const Run check = Glyphdot({QStringLiteral("--check"), Text(s.glyphs)});
    QCOMPARE(run.out, check.out);  // the same findings and summary

    const QImage image = Plain(QImage(Text(s.root / "sheet.png")));
    const SheetLayout layout(1);
    const QColor paper = QApplication::palette().color(QPalette::Window);
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    QVERIFY(testing::HasCircle(image, layout.Cell(3).topLeft() + Centre({10, 40}), 50 / 15.0, ink));
    QVERIFY(testing::HasCircle(image, layout.Cell(3).topLeft() + Centre({20, 50}), 50 / 15.0, ink));
    QVERIFY(testing::HasCircle(image, layout.Cell(6).topLeft() + Centre({10, 40}), 50 / 15.0, ink));
    for (const int blank : {0, 4, 5, 7}) {
      QVERIFY2(testing::AllOf(image, layout.Cell(blank), paper), qPrintable(QString::number(blank)));
    }
    for (int k = 0; k < kSheetGlyphs; ++k) {
      const QRect label = layout.Label(k);
      const int red = CountIf(image, label, IsErrorRed);
      const int written = CountIf(image, label, [&](QRgb p) { return qGray(p) < 160; });
      QVERIFY2(written > 0, qPrintable(QStringLiteral("label %1 is blank").arg(k)));
      QVERIFY2((red > 0) == (k == 3), qPrintable(QStringLiteral("label %1: %2 red pixels").arg(k).arg(red)));
    }
    // The failed glyph's cell is framed in the error colour, the others not.
    const QRect around3 = (layout.Cell(3) | layout.Label(3)).adjusted(-3, -3, 3, 3);
    QVERIFY(CountIf(image, QRect(around3.left(), around3.top(), around3.width(), 3), IsErrorRed) > 300);
    const QRect around6 = (layout.Cell(6) | layout.Label(6)).adjusted(-3, -3, 3, 3);
    QCOMPARE(CountIf(image, around6, IsErrorRed), 0);
  }

  // One circle element per point drawn, at its place on the sheet; the points the window
  // cannot show are left out, as its surface leaves them out.
  void theSvgHoldsEveryCircleDrawn() {
    Scratch s;
    std::vector<Point> points = kAtTheEdges;
    s.Write(20, GlyphOf(points));
    s.Write(21, GlyphOf({{0, 0}, {-1000, 1000}, {30, 40}}));  // the first two off the window
    s.Write(22, "#3\n#10 #40\n#20 #50\n#x");
    const Run run = s.Sheet(QStringLiteral("sheet.svg"));
    QCOMPARE(run.status, 1);

    const SvgContent svg = ReadSvg(s.root / "sheet.svg");
    const SheetLayout layout(1);
    std::vector<QPointF> expected;
    for (const Point& p : points) expected.push_back(layout.Cell(20).topLeft() + Centre(p));
    expected.push_back(layout.Cell(21).topLeft() + Centre({30, 40}));
    expected.push_back(layout.Cell(22).topLeft() + Centre({10, 40}));
    expected.push_back(layout.Cell(22).topLeft() + Centre({20, 50}));
    QCOMPARE(svg.centres.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QVERIFY2(QLineF(svg.centres[i], expected[i]).length() < 0.01,
               qPrintable(QStringLiteral("circle %1 at %2,%3, not %4,%5").arg(i)
                              .arg(svg.centres[i].x()).arg(svg.centres[i].y())
                              .arg(expected[i].x()).arg(expected[i].y())));
      QVERIFY(qAbs(svg.radii[i] - 50 / 15.0) < 0.001);
    }
    for (const char* label : {"0", "20", "32  space", "65  A", "126  ~", "127", "22  error"}) {
      QVERIFY2(svg.texts.contains(QString::fromLatin1(label)), label);
    }
    QCOMPARE(svg.texts.size(), kSheetGlyphs);
    QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(layout.Size().width()).arg(layout.Size().height()));
  }

  // Qt's SVG output cannot clip; the gutters are painted over whatever reached into them.
  void svgCirclesEndAtTheirCell() {
    Scratch s;
    s.Write(0, GlyphOf(kAtTheEdges));
    QCOMPARE(s.Sheet(QStringLiteral("sheet.svg")).status, 0);
    QCOMPARE(s.Sheet(QStringLiteral("sheet.png")).status, 0);

    const SheetLayout layout(1);
    QSvgRenderer renderer(Text(s.root / "sheet.svg"));
    QVERIFY(renderer.isValid());
    QImage drawn(layout.Size(), QImage::Format_RGB32);
    drawn.fill(Qt::magenta);
    {
      QPainter painter(&drawn);
      renderer.render(&painter, QRectF(QPointF(0, 0), layout.Size()));
    }
    const QImage png = Plain(QImage(Text(s.root / "sheet.png")));
    const QRect cell = layout.Cell(0);
    const QColor page = QApplication::palette().color(QPalette::Base);
    // Around the cell, up to the grid line and down to the label's text, as on the PNG.
    for (const QRect& ring : {QRect(cell.left() - 3, cell.top() - 3, cell.width() + 6, 3),
                              QRect(cell.left() - 3, cell.top(), 3, cell.height()),
                              QRect(cell.right() + 1, cell.top(), 3, cell.height()),
                              QRect(cell.left() + 40, cell.bottom() + 1, cell.width() - 40, 5)}) {
      QVERIFY(testing::AllOf(png, ring, page));
      QVERIFY(testing::AllOf(drawn, ring, page));
    }
    // The cut circles are there inside the cell.
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    const QRect leftCut(cell.left(), cell.top() + 82, 3, 10);  // the circle at -0.7, 86.7
    QVERIFY(testing::CountColor(png, leftCut, ink) > 0);
    QVERIFY(CountIf(drawn, leftCut, [](QRgb p) { return qGray(p) < 160; }) > 0);
  }

  void theSizeFollowsTheScale_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<qreal>("factor");
    QTest::newRow("default") << QString() << 1.0;
    QTest::newRow("2") << QStringLiteral("2") << 2.0;
    QTest::newRow("0.25") << QStringLiteral("0.25") << 0.25;
    QTest::newRow("1.5") << QStringLiteral("1.5") << 1.5;
  }

  void theSizeFollowsTheScale() {
    QFETCH(QString, scale);
    QFETCH(qreal, factor);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    const QStringList more = scale.isEmpty() ? QStringList() : QStringList{QStringLiteral("--scale"), scale};
    QCOMPARE(s.Sheet(QStringLiteral("sheet.png"), more).status, 0);
    QCOMPARE(s.Sheet(QStringLiteral("sheet.svg"), more).status, 0);

    const QSize one = SheetLayout(1).Size();
    const QImage png(Text(s.root / "sheet.png"));
    QCOMPARE(png.size(), SheetLayout(factor).Size());
    if (factor == 2) QCOMPARE(png.size(), one * 2);
    // The SVG keeps its drawing in the window's pixels and shows it `factor` times as large;
    // its size is in millimetres at 96 pixels an inch.
    const SvgContent svg = ReadSvg(s.root / "sheet.svg");
    QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(one.width()).arg(one.height()));
    QVERIFY(svg.width.endsWith(QStringLiteral("mm")));
    QVERIFY(qAbs(svg.width.chopped(2).toDouble() - one.width() * factor * 25.4 / 96) < 0.5);
    QVERIFY(qAbs(svg.height.chopped(2).toDouble() - one.height() * factor * 25.4 / 96) < 0.5);
  }

  // Whatever the environment says of displays, the sheet is drawn offscreen and says
  // nothing but its check.
  void noDisplayNeeded_data() {
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("no display named") << QStringList();
    QTest::newRow("a display that is not there") << QStringList{QStringLiteral("DISPLAY=:4711")};
    QTest::newRow("another platform named")
        << QStringList{QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=:4711")};
    QTest::newRow("no runtime folder") << QStringList{QStringLiteral("XDG_RUNTIME_DIR")};
  }

  void noDisplayNeeded() {
    QFETCH(QStringList, environment);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    for (const QString& name : {QStringLiteral("sheet.png"), QStringLiteral("sheet.svg")}) {
      const Run run = Glyphdot({QStringLiteral("--sheet"), Text(s.root / name.toStdString()), Text(s.glyphs)},
                               {environment, {}, {}});
      QCOMPARE(run.status, 0);
      QCOMPARE(run.err, QString());
      QVERIFY(IsOneLine(run.out));
      QVERIFY(run.out.startsWith(Text(s.glyphs) + QStringLiteral(": 1 glyph, 18 points, 127 files missing; 0 errors, 0 warnings\n")));
      QVERIFY(fs::file_size(s.root / name.toStdString()) > 1000);
    }
  }

  void usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    const auto row = [](const char* name, QStringList arguments, const char* says) {
      QTest::newRow(name) << arguments << QString::fromLatin1(says);
    };
    row("another ending", {"--sheet", "OUT.jpg"}, "must end in .png or .svg");
    row("no ending", {"--sheet", "OUT"}, "must end in .png or .svg");
    row("png not at the end", {"--sheet", "OUT.png.txt"}, "must end in .png or .svg");
    row("no file named", {"--sheet"}, "--sheet");
    row("two sheets", {"--sheet", "a.png", "--sheet", "b.png"}, "one --sheet");
    row("a scale below 0.25", {"--sheet", "OUT.png", "--scale", "0.2"}, "from 0.25 to 8");
    row("a scale above 8", {"--sheet", "OUT.png", "--scale", "8.5"}, "from 0.25 to 8");
    row("a scale of 0", {"--sheet", "OUT.svg", "--scale", "0"}, "from 0.25 to 8");
    row("a negative scale", {"--sheet", "OUT.png", "--scale=-1"}, "from 0.25 to 8");
    row("a scale that is no number", {"--sheet", "OUT.png", "--scale", "big"}, "from 0.25 to 8");
    row("a scale of nan", {"--sheet", "OUT.png", "--scale", "nan"}, "from 0.25 to 8");
    row("a scale of inf", {"--sheet", "OUT.png", "--scale", "inf"}, "from 0.25 to 8");
    row("--scale without --sheet", {"--scale", "2"}, "--scale goes with --sheet");
    row("--scale with --check", {"--check", "--scale", "2"}, "--scale goes with --sheet");
    row("--sheet with --check", {"--check", "--sheet", "OUT.png"}, "do not go together");
    row("two folders", {"--sheet", "OUT.png", "a", "b"}, "one folder only");
  }

  void usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    TempFolder here;  // the files named are relative to it
    const Run run = Glyphdot(arguments, {{}, {}, here.Path()});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(IsOneLine(run.err) && run.err.startsWith(QStringLiteral("glyphdot: ")) &&
                 run.err.contains(says) && run.err.contains(QStringLiteral("--help")),
             qPrintable(run.err));
    QCOMPARE(Listing(here.Path()), QStringList());
  }

  void anUnwritableSheet_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("in a folder that does not exist") << QStringLiteral("none/sheet.png");
    QTest::newRow("where a folder is") << QStringLiteral("folder.png");
    QTest::newRow("in a read-only folder") << QStringLiteral("read-only/sheet.svg");
  }

  void anUnwritableSheet() {
    QFETCH(QString, where);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    fs::create_directory(s.root / "folder.png");
    fs::create_directory(s.root / "read-only");
    fs::permissions(s.root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    if (where.startsWith(QStringLiteral("read-only")) && geteuid() == 0) {
      QSKIP("root writes into read-only folders");
    }
    const QStringList before = Listing(s.root.Path());
    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(s.root / where.toStdString()), Text(s.glyphs)});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());  // nothing checked before the sheet can be written
    QVERIFY2(IsOneLine(run.err) && run.err.startsWith(QStringLiteral("glyphdot: cannot write the sheet \"")),
             qPrintable(run.err));
    QCOMPARE(Listing(s.root.Path()), before);
    QCOMPARE(Listing(s.root / "folder.png"), QStringList());
    QCOMPARE(Listing(s.root / "read-only"), QStringList());
  }

  // The sheet is written beside OUT and renamed into place: a write that fails leaves no
  // OUT, and an OUT that was there stays as it was. Past the file size limit the write
  // fails with EFBIG, also where the signal the system sends then (SIGXFSZ) is left at its
  // default, which would kill the program: the program ignores it itself.
  void aFailedWriteLeavesNoSheet_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("signalAtDefault");
    QTest::addColumn<bool>("oldSheet");
    QTest::newRow("png, the write fails") << QStringLiteral("sheet.png") << false << false;
    QTest::newRow("svg, the write fails") << QStringLiteral("sheet.svg") << false << false;
    QTest::newRow("png, SIGXFSZ at its default") << QStringLiteral("sheet.png") << true << false;
    QTest::newRow("png, over an old sheet") << QStringLiteral("sheet.png") << false << true;
    QTest::newRow("svg, SIGXFSZ at its default, over an old sheet") << QStringLiteral("sheet.svg") << true << true;
  }

  void aFailedWriteLeavesNoSheet() {
    QFETCH(QString, name);
    QFETCH(bool, signalAtDefault);
    QFETCH(bool, oldSheet);
    Scratch s;
    for (int k = 32; k <= 126; ++k) s.Write(k, SampleGlyphText(k));
    const fs::path sheet = s.root / name.toStdString();
    if (oldSheet) testing::WriteFile(sheet, "the old sheet");
    const QStringList before = Listing(s.root.Path());

    // Files may grow to 16 KiB, less than the sheet; past it a write fails.
    Setting limited;
    limited.inChild = [signalAtDefault] {
      const rlimit size{16 * 1024, 16 * 1024};
      setrlimit(RLIMIT_FSIZE, &size);
      const rlimit core{0, 0};
      setrlimit(RLIMIT_CORE, &core);
      std::signal(SIGXFSZ, signalAtDefault ? SIG_DFL : SIG_IGN);
    };
    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(sheet), Text(s.glyphs)}, limited);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.endsWith(QChar('\n')) && run.err.count(QChar('\n')) == 1 &&
                 run.err.startsWith(QStringLiteral("glyphdot: cannot write the sheet \"")),
             qPrintable(run.err));
    const QStringList after = Listing(s.root.Path());
    QCOMPARE(after, before);
    if (oldSheet) {
      QFile old(Text(sheet));
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.readAll(), QByteArray("the old sheet"));
    }
  }

  // The largest PNG takes 640 MB. Where the system will not give it, the sheet is refused;
  // the same limit lets a sheet at scale 1 through.
  void notTheMemoryForALargeSheet() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves more address space than the limit");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer reserves more address space than the limit");
#endif
#endif
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    Setting limited;
    limited.inChild = [] {
      const rlimit space{600L << 20, 600L << 20};
      setrlimit(RLIMIT_AS, &space);
    };
    const auto sheet = [&](const char* scale) {
      return Glyphdot({QStringLiteral("--sheet"), Text(s.root / "sheet.png"), QStringLiteral("--scale"),
                       QString::fromLatin1(scale), Text(s.glyphs)},
                      limited);
    };
    if (sheet("1").status != 0) QSKIP("this system needs more than 600 MB of address space for Qt");
    fs::remove(s.root / "sheet.png");
    const Run run = sheet("8");
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(IsOneLine(run.err) && run.err.contains(QStringLiteral("not the memory for a sheet of 41096 x 15496 pixels")),
             qPrintable(run.err));
    QVERIFY(!fs::exists(s.root / "sheet.png"));
  }

  void aFolderThatIsNotThere() {
    TempFolder here;
    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(here / "sheet.png"), Text(here / "none")});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(IsOneLine(run.err) && run.err.contains(QStringLiteral("does not exist")), qPrintable(run.err));
    QCOMPARE(Listing(here.Path()), QStringList());
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::SheetTest)
#include "sheet_test.moc"
