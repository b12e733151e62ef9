// glyphdot --sheet, run as a user runs it, with no display: each cell is what the window
// draws, the SVG holds a circle for every point drawn, errors and empty glyphs show as they
// should, usage and write problems end with one line and leave no file. Also run with
// QT_SCALE_FACTOR=2, where the window draws at two device pixels a pixel.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRegion>
#include <QProcess>
#include <QSvgRenderer>
#include <QThread>
#include <QXmlStreamReader>
#include <QtTest>

#ifdef Q_OS_UNIX  // limits, links, FIFOs and device nodes; their tests skip elsewhere
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>  // makedev; elsewhere in sys/types.h
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <utility>
#include <string>
#include <tuple>
#include <vector>

#include "box_answerer.h"
#include "pixels.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "qt_test_main.h"
#include "samples/sample_glyphs.h"
#include "shown_window.h"
#include "testkit/process_limits.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::BoxAnswerer;
using testkit::TempFolder;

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

// Starts glyphdot with `arguments`, in an environment that names no display.
void Start(QProcess& process, const QStringList& arguments, const Setting& setting) {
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
  process.setProcessEnvironment(env);
#ifdef Q_OS_UNIX
  if (setting.inChild) process.setChildProcessModifier(setting.inChild);
#else
  if (setting.inChild) QTest::qFail("a child process modifier is POSIX only", __FILE__, __LINE__);
#endif
  if (!setting.folder.empty()) process.setWorkingDirectory(Text(setting.folder));
  process.start(QStringLiteral(GLYPHDOT_EXECUTABLE), arguments);
}

// How a started glyphdot ends; one that has not ended in two minutes is killed.
Run Finish(QProcess& process) {
  Run run;
  if (!process.waitForFinished(120000)) return run;
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

Run Glyphdot(const QStringList& arguments, const Setting& setting = {}) {
  QProcess process;
  Start(process, arguments, setting);
  return Finish(process);
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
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

// Centres just outside each edge of a cell, a pixel or two apart: on the way out, circles
// whose pen still reaches in, then those that only CircleReach's margin reaches, then those
// the sheet passes over without working out a box.
const std::vector<Point> kJustOutside{
    {-17, 60}, {-18, 60}, {-19, 60}, {-20, 60}, {-21, 60},   // left
    {140, 60}, {141, 60}, {142, 60}, {143, 60}, {144, 60},   // right
    {60, 16},  {60, 15},  {60, 14},  {60, 13},  {60, 12},    // top
    {60, 124}, {60, 125}, {60, 126}, {60, 127}, {60, 128}};  // bottom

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

// The bounds of every pixel in `area` that is not `background`; empty when there is none.
QRect InkBounds(const QImage& image, const QRect& area, const QColor& background) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixel(x, y) != background.rgb()) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// The darkest pixel in `area`.
QRgb Darkest(const QImage& image, const QRect& area) {
  QRgb darkest = qRgb(255, 255, 255);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(image.pixel(x, y)) < qGray(darkest)) darkest = image.pixel(x, y);
    }
  }
  return darkest;
}

QString Hex(QRgb rgb) { return QStringLiteral("#%1").arg(rgb & 0xffffffu, 6, 16, QChar('0')); }

// What an SVG sheet holds: every circle's centre and radius on the sheet, and every text.
struct SvgContent {
  std::vector<QPointF> centres;
  std::vector<qreal> radii;
  QStringList texts;
  QString title;
  QStringList elements;  // every element's name, in order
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
    content.elements << xml.name().toString();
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
    } else if (xml.name() == QLatin1String("title")) {
      content.title = xml.readElementText();
      shifts.pop_back();
    }
  }
  if (xml.hasError()) QTest::qFail(qPrintable(xml.errorString()), __FILE__, __LINE__);
  return content;
}

// Every circle of an SVG sheet with the stroke colour it is drawn in ("#1f5fbf").
std::vector<std::pair<QPointF, QString>> SvgCircleColours(const fs::path& path) {
  QFile file(Text(path));
  std::vector<std::pair<QPointF, QString>> circles;
  if (!file.open(QIODevice::ReadOnly)) return circles;
  QXmlStreamReader xml(&file);
  std::vector<std::pair<QPointF, QString>> open{{QPointF(), QString()}};  // one per open element
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      open.pop_back();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    auto [shift, stroke] = open.back();
    if (a.hasAttribute(QStringLiteral("transform"))) {
      shift += Translation(a.value(QStringLiteral("transform")).toString());
    }
    if (a.hasAttribute(QStringLiteral("stroke"))) stroke = a.value(QStringLiteral("stroke")).toString();
    open.emplace_back(shift, stroke);
    if (xml.name() == QLatin1String("circle")) {
      circles.emplace_back(shift + QPointF(a.value(QStringLiteral("cx")).toDouble(),
                                           a.value(QStringLiteral("cy")).toDouble()),
                           stroke);
    }
  }
  return circles;
}

using testkit::kAddressSanitizer;

#ifdef Q_OS_UNIX
// A run whose address space is limited to `megabytes`.
Setting AddressSpace(int megabytes) {
  Setting setting;
  setting.inChild = [megabytes] {
    const rlimit space{rlim_t(megabytes) << 20, rlim_t(megabytes) << 20};
    setrlimit(RLIMIT_AS, &space);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
  };
  return setting;
}
#endif

// A scratch folder with glyph folder "glyphs" and room for the sheets.
struct Scratch {
  TempFolder root;
  fs::path glyphs = root / "glyphs";
  Scratch() { fs::create_directory(glyphs); }
  void Write(int k, const std::string& text) { testkit::WriteFile(glyphs / std::to_string(k), text); }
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
    for (const qreal scale : {0.25, 0.5, 1.0, 1.5, 2.0, 8.0}) {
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
    // As QSize(312, 213) * 1.5 and the window's surface round 319.5, not truncated.
    QCOMPARE(SheetLayout(1.5).Cell(0).height(), 320);
  }

  // What the window holds once a press has drawn the glyph, pixel for pixel, at the
  // window's pixel ratio.
  void aCellIsTheWindowsDrawing_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("glyph");
    QTest::newRow("the sample A, in cell 65") << 65 << QByteArray::fromStdString(SampleGlyphText(65));
    QTest::newRow("the worked example, in cell 0") << 0 << QByteArray("#2\n#10 #40\n#20 #50\n");
    QTest::newRow("cut by every edge, in cell 127") << 127 << QByteArray::fromStdString(GlyphOf(kAtTheEdges));
    QTest::newRow("centred just outside each edge, in cell 35") << 35 << QByteArray::fromStdString(GlyphOf(kJustOutside));
    QTest::newRow("in the second row and column: cell 17")
        << 17 << QByteArray::fromStdString(GlyphOf({{0, 20}, {10, 30}, {20, 40}, {30, 50}}));
    QTest::newRow("what an error left, in cell 40") << 40 << QByteArray("#3\n#10 #40\n#20 #50\n#x");
    // Circles whose areas add up to more than the cell: the cell is copied whole, not circle
    // by circle.
    std::vector<Point> dense;
    for (int y = 18; y <= 120; y += 3) {
      for (int x = -10; x <= 135; x += 3) dense.push_back({x, y});
    }
    QTest::newRow("so many circles that the whole cell is copied, in cell 90")
        << 90 << QByteArray::fromStdString(GlyphOf(dense));
  }

  void aCellIsTheWindowsDrawing() {
    QFETCH(int, number);
    QFETCH(QByteArray, glyph);
    testkit::ShownWindow shown;
    testkit::WriteGlyph(shown.app.Path(), number, glyph.toStdString());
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
    QVERIFY(testkit::CountColor(window, window.rect(), QApplication::palette().color(QPalette::WindowText)) > 0);
    const QString difference = FirstDifference(cell, window);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  // --diff's sheet holds the glyphs that differ and those that fail to load, in glyph order, in
  // the cells and with the labels of --sheet: a glyph that differs drawn with A's circles in
  // one colour and B's over them in another, where they fall on the same place B's; a glyph
  // that fails in B framed as an error; the glyphs the same in both (in bytes, or only in
  // filler) left out. PNG and SVG alike, at scales that draw the cells directly and reduced.
  void aSheetOfDifferences_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("scale");
    QTest::newRow("PNG") << QStringLiteral("diff.png") << 1.0;
    QTest::newRow("PNG, reduced") << QStringLiteral("diff.png") << 0.5;
    QTest::newRow("PNG, enlarged") << QStringLiteral("diff.png") << 1.5;
    QTest::newRow("SVG") << QStringLiteral("diff.svg") << 1.0;
  }

  void aSheetOfDifferences() {
    QFETCH(QString, name);
    QFETCH(double, scale);
    Scratch s;
    const fs::path other = s.root / "other";
    fs::create_directory(other);
    s.Write(65, "#2\n#10 #40\n#30 #40\n");
    testkit::WriteFile(other / "65", "#2\n#20 #40\n#30 #40\n");
    s.Write(66, "#1\n#10 #40\n");
    testkit::WriteFile(other / "66", "#1\r\n#10 #40\r\n");  // only filler differs
    s.Write(67, "#1\n#10 #40\n");
    testkit::WriteFile(other / "67", "#1\n#10 #x\n");
    s.Write(69, "#1\n#20 #50\n");  // the same in both
    testkit::WriteFile(other / "69", "#1\n#20 #50\n");
    s.Write(70, GlyphOf(kAtTheEdges));  // only in A
    const SheetColours colours = SheetColours::From(QApplication::palette());
    const std::vector<int> shown{65, 67, 70};
    const fs::path written = s.root / name.toStdString();
    const Run run = Glyphdot({QStringLiteral("--diff"), Text(s.glyphs), Text(other), QStringLiteral("--sheet"),
                              Text(written), QStringLiteral("--scale"), QString::number(scale)});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QString());
    // The text is --diff's own, the sheet adding nothing to it.
    const Run text = Glyphdot({QStringLiteral("--diff"), Text(s.glyphs), Text(other)});
    QCOMPARE(run.out, text.out);
    QVERIFY2(run.out.endsWith(QStringLiteral(": 125 glyphs the same, 2 differ, 1 fails to load\n")),
             qPrintable(run.out));

    if (name.endsWith(QStringLiteral(".svg"))) {
      const SheetLayout layout(1, shown);
      const SvgContent svg = ReadSvg(written);
      QCOMPARE(svg.texts, QStringList({QStringLiteral("65  A"), QStringLiteral("67  C  error"), QStringLiteral("70  F")}));
      QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(layout.Size().width()).arg(layout.Size().height()));
      QVERIFY(QString::fromStdString(ReadAll(written)).contains(QStringLiteral("<desc>The glyphs that differ or fail to load")));
      // A's circles in one colour, B's in the other, at their places in cells 65 and 70 only.
      std::vector<std::pair<QPointF, QString>> expected{
          {layout.Cell(65).topLeft() + Centre({10, 40}), colours.before.name()},
          {layout.Cell(65).topLeft() + Centre({30, 40}), colours.before.name()},
          {layout.Cell(65).topLeft() + Centre({20, 40}), colours.after.name()},
          {layout.Cell(65).topLeft() + Centre({30, 40}), colours.after.name()}};
      for (const Point& p : kAtTheEdges) expected.emplace_back(layout.Cell(70).topLeft() + Centre(p), colours.before.name());
      std::vector<std::pair<QPointF, QString>> found = SvgCircleColours(written);
      for (auto& [centre, stroke] : found) centre = QPointF(qRound(centre.x() * 3) / 3.0, qRound(centre.y() * 3) / 3.0);
      QCOMPARE(found.size(), expected.size());
      for (const auto& circle : expected) {
        const QPointF at(qRound(circle.first.x() * 3) / 3.0, qRound(circle.first.y() * 3) / 3.0);
        QVERIFY2(std::find(found.begin(), found.end(), std::pair{at, circle.second}) != found.end(),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(circle.second).arg(at.x()).arg(at.y())));
      }
      return;
    }

    const SheetLayout layout(scale, shown);
    const QImage image = Plain(QImage(Text(written)));
    QCOMPARE(image.size(), layout.Size());
    if (scale == 1) {
      const QPointF cell = layout.Cell(65).topLeft();
      QVERIFY(testkit::HasCircle(image, cell + Centre({10, 40}), 50 / 15.0, colours.before));
      QVERIFY(testkit::HasCircle(image, cell + Centre({20, 40}), 50 / 15.0, colours.after));
      QVERIFY(testkit::HasCircle(image, cell + Centre({30, 40}), 50 / 15.0, colours.after));
    }
    QVERIFY(testkit::AllOf(image, layout.Cell(67), colours.paper));
    // Each label in its slot: only the failed glyph's red, and it alone framed.
    for (const int k : shown) {
      QVERIFY2((CountIf(image, layout.Label(k), IsErrorRed) > 0) == (k == 67), qPrintable(QString::number(k)));
      int framed = 0;
      for (const QRect& side : layout.Outline(k)) framed += CountIf(image, side, IsErrorRed);
      int sides = 0;
      for (const QRect& side : layout.Outline(k)) sides += side.width() * side.height();
      QVERIFY2((framed == sides) == (k == 67), qPrintable(QStringLiteral("%1: %2 of %3").arg(k).arg(framed).arg(sides)));
    }
    // A glyph only in A is drawn as --sheet draws its cell, pixel for pixel, in A's colour.
    const fs::path alone = s.root / "alone.png";
    const Run sheet = Glyphdot({QStringLiteral("--sheet"), Text(alone), QStringLiteral("--scale"),
                                QString::number(scale), Text(s.glyphs)});
    QCOMPARE(sheet.status, 0);
    QImage cell = Plain(image.copy(layout.Cell(70)));
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x) {
        if (cell.pixel(x, y) == colours.before.rgb()) cell.setPixel(x, y, colours.ink.rgb());
      }
    }
    const QImage expected = Plain(QImage(Text(alone)).copy(SheetLayout(scale).Cell(70)));
    QVERIFY(testkit::CountColor(expected, expected.rect(), colours.ink) > 0);
    const QString difference = FirstDifference(cell, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  // When no glyph differs and none fails, the sheet is still written, and valid: one empty
  // slot saying so, in the grey of a missing glyph's label. The text and the status are those
  // of --diff without it.
  void aSheetOfNoDifferences_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << QStringLiteral("none.png");
    QTest::newRow("SVG") << QStringLiteral("none.svg");
  }

  void aSheetOfNoDifferences() {
    QFETCH(QString, name);
    Scratch s;
    const fs::path other = s.root / "other";
    fs::create_directory(other);
    s.Write(65, "#1\n#10 #40\n");
    testkit::WriteFile(other / "65", "#1\r\n#10 #40\r\n");  // only filler differs
    const fs::path written = s.root / name.toStdString();
    testkit::WriteFile(written, "an older sheet");  // replaced, not left standing
    const Run run = Glyphdot({QStringLiteral("--diff"), Text(s.glyphs), Text(other), QStringLiteral("--sheet"), Text(written)});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("%1 and %2: 128 glyphs the same, 0 differ, 0 fail to load\n")
                          .arg(Text(s.glyphs), Text(other)));
    const SheetLayout layout(1, std::vector<int>{});
    if (name.endsWith(QStringLiteral(".svg"))) {
      const SvgContent svg = ReadSvg(written);
      QCOMPARE(svg.texts, QStringList{QStringLiteral("no glyph differs")});
      QVERIFY(svg.centres.empty());
      QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(layout.Size().width()).arg(layout.Size().height()));
      return;
    }
    const SheetColours colours = SheetColours::From(QApplication::palette());
    QImageReader reader(Text(written), "png");
    const QImage image = Plain(reader.read());
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), layout.Size());
    QCOMPARE(Hex(Darkest(image, layout.Note())), Hex(colours.missing.rgb()));
  }

  // A sheet of a list of glyphs: as many columns as glyphs up to 16, then rows of 16, the
  // last one part empty; every pixel is a cell or lies under the gutters, the empty slots
  // included, so that nothing is left undrawn. The sheet of whole rows is laid out as before.
  void aSheetOfSomeGlyphs_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("scale");
    QTest::newRow("none") << 0 << 1.0;
    QTest::newRow("one") << 1 << 1.0;
    QTest::newRow("three, reduced") << 3 << 0.25;
    QTest::newRow("a row") << 16 << 1.0;
    QTest::newRow("a row and one, enlarged") << 17 << 2.0;
    QTest::newRow("all but one") << 127 << 0.5;
  }

  void aSheetOfSomeGlyphs() {
    QFETCH(int, count);
    QFETCH(double, scale);
    std::vector<int> glyphs;
    for (int n = 0; n < count; ++n) glyphs.push_back(127 - n * 127 / std::max(1, count - 1));  // 127 down to 0
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    QCOMPARE(static_cast<int>(glyphs.size()), count);
    const SheetLayout layout(scale, glyphs);
    const SheetLayout whole(scale);
    const int columns = std::clamp(count, 1, kSheetColumns);
    const int rows = std::max(1, (count + kSheetColumns - 1) / kSheetColumns);
    QCOMPARE(layout.Size(), QSize(whole.Cell(columns - 1).right() + whole.Cell(0).left() + 1,
                                  whole.Label(kSheetColumns * (rows - 1)).bottom() + whole.Cell(0).left() + 1));
    QRegion covered;
    for (std::size_t n = 0; n < glyphs.size(); ++n) {
      const int k = glyphs[n];
      QVERIFY(layout.Holds(k));
      // The n-th glyph where glyph n stands on the whole sheet, cell and label.
      QCOMPARE(layout.Cell(k), whole.Cell(static_cast<int>(n)));
      QCOMPARE(layout.Label(k), whole.Label(static_cast<int>(n)));
      covered += layout.Cell(k);
    }
    for (int k = 0; k < kGlyphCount; ++k) {
      QCOMPARE(layout.Holds(k), std::find(glyphs.begin(), glyphs.end(), k) != glyphs.end());
    }
    for (const QRect& gutter : layout.Gutters()) covered += gutter;
    QCOMPARE(covered, QRegion(QRect(QPoint(0, 0), layout.Size())));
    for (const QRect& cell : layout.Gutters()) {
      for (const int k : glyphs) QVERIFY(!cell.intersects(layout.Cell(k)));
    }
    if (count == 0) QCOMPARE(layout.Note(), (whole.Cell(0) | whole.Label(0)));
    // Whole rows, as the sheet of some rows lays them out.
    const SheetLayout part(scale, SheetRows{2, 3});
    QCOMPARE(part.Size(), SheetLayout(scale, SheetRows{2, 3}.Glyphs()).Size());
    QCOMPARE(part.Cell(32), whole.Cell(0));
    QVERIFY(!part.Holds(31) && part.Holds(32) && part.Holds(79) && !part.Holds(80));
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
    QVERIFY(testkit::HasCircle(image, layout.Cell(3).topLeft() + Centre({10, 40}), 50 / 15.0, ink));
    QVERIFY(testkit::HasCircle(image, layout.Cell(3).topLeft() + Centre({20, 50}), 50 / 15.0, ink));
    QVERIFY(testkit::HasCircle(image, layout.Cell(6).topLeft() + Centre({10, 40}), 50 / 15.0, ink));
    for (const int blank : {0, 4, 5, 7}) {
      QVERIFY2(testkit::AllOf(image, layout.Cell(blank), paper), qPrintable(QString::number(blank)));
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
    // The frame is closed: its bottom side is drawn at the bottom, not over its top.
    QVERIFY(CountIf(image, QRect(around3.left(), around3.bottom() - 2, around3.width(), 3), IsErrorRed) > 300);
    QVERIFY(CountIf(image, QRect(around3.left(), around3.top(), 3, around3.height()), IsErrorRed) > 200);
    QVERIFY(CountIf(image, QRect(around3.right() - 2, around3.top(), 3, around3.height()), IsErrorRed) > 200);
    const QRect around6 = (layout.Cell(6) | layout.Label(6)).adjusted(-3, -3, 3, 3);
    QCOMPARE(CountIf(image, around6, IsErrorRed), 0);
    // A missing file's label is grey: in the missing colour at its darkest, not in ink.
    const SheetColours colours = SheetColours::From(QApplication::palette());
    QCOMPARE(Hex(Darkest(image, layout.Label(7))), Hex(colours.missing.rgb()));
    QCOMPARE(Hex(Darkest(image, layout.Label(6))), Hex(colours.ink.rgb()));
  }

  // The grid lines are drawn over the gutters, whole, at every scale.
  // A picture of some rows only, as the sheet's fuzz target draws them, is those rows of the
  // whole sheet, pixel for pixel: the same cells, circles, labels, frames and grid, and
  // nothing of the glyphs whose rows it leaves out.
  void aPartIsTheWholeSheetsRows_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("the first row, scale 1") << 1.0 << 0 << 1;
    QTest::newRow("rows 2 and 3, scale 1") << 1.0 << 2 << 2;
    QTest::newRow("the last row, scale 1.5") << 1.5 << 7 << 1;
    QTest::newRow("rows 3 to 5, reduced at scale 0.5") << 0.5 << 3 << 3;
  }

  void aPartIsTheWholeSheetsRows() {
    QFETCH(double, scale);
    QFETCH(int, first);
    QFETCH(int, count);
    TempFolder app;
    // Glyphs in every row, cut by the cells' edges; a failed one in rows 3 and 5.
    for (int k = 0; k < kSheetGlyphs; k += 5) testkit::WriteGlyph(app.Path(), k, GlyphOf(kAtTheEdges));
    testkit::WriteGlyph(app.Path(), 49, "#3\n#10 #40\n#20 #50\n#x");
    testkit::WriteGlyph(app.Path(), 88, "#1\n#-17 #60\n");
    const GlyphFolder folder = GlyphFolder::BesideExecutable(app.Path());
    const SheetPicture whole = DrawSheet(folder, SheetFormat::Png, scale);
    const SheetPicture part = DrawSheet(folder, SheetFormat::Png, scale, SheetRows{first, count});
    QVERIFY(!whole.problem && !part.problem);
    QCOMPARE(part.check.errors, whole.check.errors);  // the check still reads every file
    const QImage wholeImage = QImage::fromData(QByteArray::fromStdString(whole.bytes), "PNG");
    const QImage partImage = QImage::fromData(QByteArray::fromStdString(part.bytes), "PNG");
    const SheetLayout partLayout(scale, SheetRows{first, count});
    QCOMPARE(partImage.size(), partLayout.Size());
    const int k = first * kSheetColumns;
    const int top = SheetLayout(scale).Cell(k).top() - partLayout.Cell(k).top();
    const QImage rows = wholeImage.copy(QRect(QPoint(0, top), partImage.size()));
    const QString difference = FirstDifference(Plain(partImage), Plain(rows));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
  }

  void theGridShows_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("0.25") << 0.25;
    QTest::newRow("1.5") << 1.5;
  }

  void theGridShows() {
    QFETCH(qreal, scale);
    Scratch s;
    s.Write(3, "#3\n#10 #40\n#20 #50\n#x");  // framed, in the gutter beside the grid
    s.Write(65, SampleGlyphText(65));
    QCOMPARE(s.Sheet(QStringLiteral("sheet.png"), {QStringLiteral("--scale"), QString::number(scale)}).status, 1);
    const QImage image = Plain(QImage(Text(s.root / "sheet.png")));
    const SheetLayout layout(scale);
    QCOMPARE(image.size(), layout.Size());
    const QColor grid = SheetColours::From(QApplication::palette()).grid;
    for (const QRect& line : layout.GridLines()) {
      QVERIFY2(testkit::AllOf(image, line, grid),
               qPrintable(QStringLiteral("the line at %1,%2 is not whole").arg(line.x()).arg(line.y())));
    }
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

  // Every text is escaped: the title names the folder whatever its name holds, the file
  // parses, and no name adds an element. Control characters, which XML cannot hold, read
  // back as C escapes, a backslash doubled.
  void theSvgTitleIsTheFoldersName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("readsBack");
    QTest::newRow("an ampersand") << QByteArray("Tom & Jerry") << QStringLiteral("Tom & Jerry");
    QTest::newRow("a closing title and a script")
        << QByteArray("x</title><script>alert(1)</script>") << QStringLiteral("x</title><script>alert(1)</script>");
    QTest::newRow("the end of a CDATA section") << QByteArray("a]]>b") << QStringLiteral("a]]>b");
    QTest::newRow("quotes") << QByteArray("\"it's\"") << QStringLiteral("\"it's\"");
    QTest::newRow("control bytes") << QByteArray("a\x01" "b\x1b[31mc\nd\te\x7f")
                                   << QStringLiteral("a\\x01b\\x1b[31mc\\nd\\te\\x7f");
    QTest::newRow("a backslash") << QByteArray("a\\x01") << QStringLiteral("a\\\\x01");
    QTest::newRow("letters beyond ASCII") << QByteArray("glyphs-\xc3\xa9-\xe6\x97\xa5") << QStringLiteral("glyphs-é-日");
  }

  void theSvgTitleIsTheFoldersName() {
#ifndef Q_OS_UNIX
    QSKIP("Windows allows none of <, >, \" and control characters in a folder's name");
#endif
    QFETCH(QByteArray, name);
    QFETCH(QString, readsBack);
    Scratch s;
    const fs::path folder = s.root / name.toStdString();
    fs::create_directories(folder);  // the slashes of a closing tag make folders in folders
    testkit::WriteFile(folder / "65", SampleGlyphText(65));
    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(s.root / "sheet.svg"), Text(folder)});
    QCOMPARE(run.status, 0);
    const SvgContent svg = ReadSvg(s.root / "sheet.svg");  // fails the test where it does not parse
    QCOMPARE(svg.title, QStringLiteral("glyphdot: ") + Text(s.root.Path()) + QChar('/') + readsBack);
    QVERIFY(!svg.elements.contains(QStringLiteral("script")));
    QCOMPARE(svg.elements.count(QStringLiteral("title")), 1);
    QVERIFY(QSvgRenderer(Text(s.root / "sheet.svg")).isValid());
    for (const char* label : {"34  \"", "38  &", "60  <", "62  >"}) {
      QVERIFY2(svg.texts.contains(QString::fromLatin1(label)), label);
    }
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
      QVERIFY(testkit::AllOf(png, ring, page));
      QVERIFY(testkit::AllOf(drawn, ring, page));
    }
    // The cut circles are there inside the cell.
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    const QRect leftCut(cell.left(), cell.top() + 82, 3, 10);  // the circle at -0.7, 86.7
    QVERIFY(testkit::CountColor(png, leftCut, ink) > 0);
    QVERIFY(CountIf(drawn, leftCut, [](QRgb p) { return qGray(p) < 160; }) > 0);
  }

  void theSizeFollowsTheScale_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<qreal>("factor");
    QTest::addColumn<QSize>("size");  // the PNG's, worked out by hand
    QTest::newRow("default") << QString() << 1.0 << QSize(5137, 1937);
    QTest::newRow("2") << QStringLiteral("2") << 2.0 << QSize(10274, 3874);
    QTest::newRow("0.25") << QStringLiteral("0.25") << 0.25 << QSize(1297, 489);
    // Cells of 468 x 320: a cell's height of 319.5 truncated would make the sheet 2906 high.
    QTest::newRow("1.5, the cell's height rounded, not truncated") << QStringLiteral("1.5") << 1.5 << QSize(7714, 2914);
  }

  void theSizeFollowsTheScale() {
    QFETCH(QString, scale);
    QFETCH(qreal, factor);
    QFETCH(QSize, size);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    const QStringList more = scale.isEmpty() ? QStringList() : QStringList{QStringLiteral("--scale"), scale};
    QCOMPARE(s.Sheet(QStringLiteral("sheet.png"), more).status, 0);
    QCOMPARE(s.Sheet(QStringLiteral("sheet.svg"), more).status, 0);

    const QSize one = SheetLayout(1).Size();
    const QImage png(Text(s.root / "sheet.png"));
    QCOMPARE(png.size(), SheetLayout(factor).Size());
    QCOMPARE(png.size(), size);
    if (factor == 2) QCOMPARE(png.size(), one * 2);
    // The SVG keeps its drawing in the window's pixels and shows it `factor` times as large;
    // its size is in millimetres at 96 pixels an inch.
    const SvgContent svg = ReadSvg(s.root / "sheet.svg");
    QCOMPARE(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(one.width()).arg(one.height()));
    QVERIFY(svg.width.endsWith(QStringLiteral("mm")));
    QVERIFY(qAbs(svg.width.chopped(2).toDouble() - one.width() * factor * 25.4 / 96) < 0.5);
    QVERIFY(qAbs(svg.height.chopped(2).toDouble() - one.height() * factor * 25.4 / 96) < 0.5);
  }

  // Below scale 1 a one-pixel pen is a fraction of a device pixel: every circle still shows,
  // at least as a dot, those cut by the cell's edges included.
  void everyCircleShowsBelowScale1_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("0.25") << 0.25;
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("0.75") << 0.75;
  }

  void everyCircleShowsBelowScale1() {
    QFETCH(qreal, scale);
    Scratch s;
    std::vector<Point> grid;  // 40 pixels apart at scale 1
    for (int x = -10; x <= 130; x += 20) {
      for (int y = 20; y <= 120; y += 20) grid.push_back({x, y});
    }
    s.Write(0, GlyphOf(grid));
    s.Write(127, GlyphOf(kAtTheEdges));
    QCOMPARE(s.Sheet(QStringLiteral("sheet.png"), {QStringLiteral("--scale"), QString::number(scale)}).status, 0);
    const QImage image = Plain(QImage(Text(s.root / "sheet.png")));
    const SheetLayout layout(scale);
    QCOMPARE(image.size(), layout.Size());
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    const int reach = qCeil(50 / 15.0 * scale) + 1;  // the radius, the pen and the rounding
    for (const auto& [k, points] : {std::pair{0, grid}, std::pair{127, kAtTheEdges}}) {
      const QRect cell = layout.Cell(k);
      int inked = 0;
      for (const Point& p : points) {
        const QPointF at = cell.topLeft() + Centre(p) * scale;
        const QRect around =
            QRect(qFloor(at.x()) - reach, qFloor(at.y()) - reach, 2 * reach + 1, 2 * reach + 1) & cell;
        QVERIFY2(testkit::CountColor(image, around, ink) > 0,
                 qPrintable(QStringLiteral("no circle at (%1, %2) in cell %3").arg(p.x).arg(p.y).arg(k)));
        inked += testkit::CountColor(image, around, ink);
      }
      // Nothing but the circles.
      QCOMPARE(testkit::CountColor(image, cell, ink), inked);
    }
  }

  // A label is the same text at every scale, scaled: whole below scale 1, where a font of a
  // few pixels loses strokes or whole letters, and twice its height at 2.
  void labelsFollowTheScale_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("0.25") << 0.25;
    QTest::newRow("0.5") << 0.5;
    QTest::newRow("2, the labels scaled") << 2.0;
  }

  void labelsFollowTheScale() {
    QFETCH(qreal, scale);
    Scratch s;
    s.Write(3, "#3\n#10 #40\n#20 #50\n#x");  // "3  error", in red
    s.Write(65, SampleGlyphText(65));
    const auto sheet = [&](qreal at) {
      const QString name = QStringLiteral("sheet-%1.png").arg(at);
      s.Sheet(name, {QStringLiteral("--scale"), QString::number(at)});
      return Plain(QImage(Text(s.root / name.toStdString())));
    };
    const QImage one = sheet(1);
    const QImage scaled = sheet(scale);
    QCOMPARE(scaled.size(), SheetLayout(scale).Size());
    const QColor page = QApplication::palette().color(QPalette::Base);
    for (const int k : {3, 65, 127}) {
      const QRect stripOne = SheetLayout(1).Label(k);
      const QRect strip = SheetLayout(scale).Label(k);
      const QRect textOne = InkBounds(one, stripOne, page).translated(-stripOne.topLeft());
      const QRect text = InkBounds(scaled, strip, page).translated(-strip.topLeft());
      const QString says = QStringLiteral("label %1: %2x%3 at %4,%5 at scale 1, %6x%7 at %8,%9")
                               .arg(k).arg(textOne.width()).arg(textOne.height()).arg(textOne.x())
                               .arg(textOne.y()).arg(text.width()).arg(text.height()).arg(text.x())
                               .arg(text.y());
      QVERIFY2(textOne.width() > 12 && textOne.height() > 6, qPrintable(says));
      // Within two pixels and a tenth: the font's hinting keeps sizes from scaling exactly.
      const auto near = [&](int got, int atOne) { return qAbs(got - atOne * scale) <= 2 + atOne * scale / 10; };
      QVERIFY2(near(text.width(), textOne.width()), qPrintable(says));
      QVERIFY2(near(text.height(), textOne.height()), qPrintable(says));
      QVERIFY2(near(text.left(), textOne.left()), qPrintable(says));
      QVERIFY2(near(text.top(), textOne.top()), qPrintable(says));
    }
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
    QTest::newRow("over a read-only sheet") << QStringLiteral("read-only.png");
  }

  void anUnwritableSheet() {
    QFETCH(QString, where);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    fs::create_directory(s.root / "folder.png");
    fs::create_directory(s.root / "read-only");
    fs::permissions(s.root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    testkit::WriteFile(s.root / "read-only.png", "the old sheet");
    fs::permissions(s.root / "read-only.png", fs::perms::owner_read);
#ifdef Q_OS_UNIX
    if (where.startsWith(QStringLiteral("read-only")) && geteuid() == 0) {
      QSKIP("root writes into read-only files and folders");
    }
#else
    if (where.startsWith(QStringLiteral("read-only"))) QSKIP("Windows has no permission bits");
#endif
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

  // OUT is written only as a regular file, new or replaced. A link there would be followed
  // (QSaveFile resolves it) and write wherever it points; a FIFO or a device would be
  // replaced by a file. Each is refused before anything is drawn and left as it was.
  void anOutThatIsNoRegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("a link to a file") << QStringLiteral("link to victim") << QStringLiteral("symbolic link");
    QTest::newRow("a link to a glyph") << QStringLiteral("link to glyph") << QStringLiteral("symbolic link");
    QTest::newRow("a link to nothing") << QStringLiteral("dangling link") << QStringLiteral("symbolic link");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("not a regular file");
    QTest::newRow("a device node") << QStringLiteral("device") << QStringLiteral("not a regular file");
  }

  void anOutThatIsNoRegularFile() {
#ifndef Q_OS_UNIX
    QSKIP("links, FIFOs and device nodes are made here with POSIX calls");
#else
    QFETCH(QString, kind);
    QFETCH(QString, says);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    fs::create_directory(s.root / "out");
    testkit::WriteFile(s.root / "victim.txt", "the victim");
    const fs::path out = s.root / "out" / "c.png";
    if (kind == QStringLiteral("link to victim")) fs::create_symlink("../victim.txt", out);
    if (kind == QStringLiteral("link to glyph")) fs::create_symlink("../glyphs/65", out);
    if (kind == QStringLiteral("dangling link")) fs::create_symlink("../elsewhere.png", out);
    if (kind == QStringLiteral("fifo")) QCOMPARE(mkfifo(out.c_str(), 0644), 0);
    if (kind == QStringLiteral("device")) {
      if (geteuid() != 0) QSKIP("only root makes device nodes");
      QCOMPARE(mknod(out.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
    }
    const fs::file_type type = fs::symlink_status(out).type();
    const QStringList before = Listing(s.root.Path());
    const QStringList beforeOut = Listing(s.root / "out");

    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(out), Text(s.glyphs)});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());  // refused before anything is checked
    QVERIFY2(IsOneLine(run.err) && run.err.startsWith(QStringLiteral("glyphdot: cannot write the sheet \"")) &&
                 run.err.contains(says),
             qPrintable(run.err));
    QCOMPARE(fs::symlink_status(out).type(), type);
    QCOMPARE(Listing(s.root.Path()), before);
    QCOMPARE(Listing(s.root / "out"), beforeOut);
    QCOMPARE(Listing(s.glyphs), QStringList{QStringLiteral("65")});
    QCOMPARE(ReadAll(s.glyphs / "65"), SampleGlyphText(65));
    QCOMPARE(ReadAll(s.root / "victim.txt"), std::string("the victim"));
#endif
  }

  // Both the flush of the last bytes and the rename over OUT can fail after every write
  // went through: each is one line and exit 2, with OUT as it was.
  void aFailedFlushOrCommitLeavesNoSheet_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("the flush of the last bytes fails") << QStringLiteral("flush");
    QTest::newRow("the commit fails: the rename over OUT") << QStringLiteral("commit");
  }

  void aFailedFlushOrCommitLeavesNoSheet() {
#ifndef Q_OS_UNIX
    QSKIP("file size limits are POSIX");
#else
    QFETCH(QString, fault);
    Scratch s;
    for (int k = 32; k <= 126; ++k) s.Write(k, SampleGlyphText(k));
    Setting setting;
    fs::path sheet = s.root / "sheet.png";
    if (fault == QStringLiteral("flush")) {
      // A limit 100 bytes short of the sheet: the first write stops there, and the 100 bytes
      // left are the last write, which fails (through a buffer, it would be the flush).
      QCOMPARE(s.Sheet(QStringLiteral("sheet.png")).status, 0);
      const auto size = static_cast<rlim_t>(fs::file_size(sheet));
      fs::remove(sheet);
      setting.inChild = [size] {
        const rlimit limit{size - 100, size - 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
      };
    } else {
      // Over an OUT of 250 bytes' name, the save file cannot make its temporary name (OUT and
      // 7 more bytes) to rename from, past the 255 a name may have: where the system can make
      // the file nameless (Linux's O_TMPFILE), that is found at the commit, and else at the open.
      sheet = s.root / (std::string(246, 's') + ".png");
    }
    testkit::WriteFile(sheet, "the old sheet");
    const QStringList before = Listing(s.root.Path());
    const Run run = Glyphdot({QStringLiteral("--sheet"), Text(sheet), Text(s.glyphs)}, setting);
    QCOMPARE(run.status, 2);
    QVERIFY2(IsOneLine(run.err) && run.err.startsWith(QStringLiteral("glyphdot: cannot write the sheet \"")),
             qPrintable(run.err));
    QCOMPARE(Listing(s.root.Path()), before);
    QCOMPARE(ReadAll(sheet), std::string("the old sheet"));
#endif
  }

  // OUT's ending in any case: OUT.PNG is a PNG and OUT.Svg an SVG.
  void theEndingInAnyCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("OUT.PNG in capitals") << QStringLiteral("OUT.PNG") << QByteArray("png");
    QTest::newRow("OUT.Png") << QStringLiteral("OUT.Png") << QByteArray("png");
    QTest::newRow("OUT.SVG in capitals") << QStringLiteral("OUT.SVG") << QByteArray("svg");
  }

  void theEndingInAnyCase() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    const Run run = s.Sheet(name);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(Listing(s.root.Path()), (QStringList{name, QStringLiteral("glyphs")}));
    const QString path = Text(s.root / name.toStdString());
    if (format == "png") {
      QImageReader reader(path, "png");
      QCOMPARE(reader.read().size(), SheetLayout(1).Size());
    } else {
      QVERIFY(QSvgRenderer(path).isValid());
      QCOMPARE(ReadSvg(s.root / name.toStdString()).texts.size(), kSheetGlyphs);
    }
  }

  // The shades of a label's antialiased text are mapped to the palette entry nearest each,
  // not the farthest, which would invert them: the label as Qt draws it in full colour,
  // next to the sheet's, differs by less than a step of the palette's shades in each pixel.
  void labelShadesAreTheNearestColours() {
    Scratch s;
    s.Write(3, "#3\n#10 #40\n#20 #50\n#x");  // in the error colour
    s.Write(65, SampleGlyphText(65));
    QCOMPARE(s.Sheet(QStringLiteral("sheet.png")).status, 1);
    const QImage image = Plain(QImage(Text(s.root / "sheet.png")));
    const SheetLayout layout(1);
    const SheetColours colours = SheetColours::From(QApplication::palette());
    for (const auto& [k, label, colour] : {std::tuple{65, "65  A", colours.ink}, std::tuple{3, "3  error", colours.error},
                                           std::tuple{7, "7", colours.missing}}) {
      const QRect strip = layout.Label(k);
      QImage drawn(strip.size(), QImage::Format_RGB32);
      drawn.fill(colours.page);
      {
        QPainter painter(&drawn);
        PaintLabel(painter, QRectF(QPointF(0, 0), QSizeF(strip.size())), QString::fromLatin1(label), colour);
      }
      int shaded = 0;  // pixels neither the page nor the text colour, where it matters
      int worst = 0;
      for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
          const QRgb want = drawn.pixel(x, y);
          const QRgb got = image.pixel(strip.x() + x, strip.y() + y);
          shaded += want != colours.page.rgb() && want != colour.rgb();
          worst = std::max({worst, qAbs(qRed(want) - qRed(got)), qAbs(qGreen(want) - qGreen(got)),
                            qAbs(qBlue(want) - qBlue(got))});
        }
      }
      QVERIFY2(shaded > 20, qPrintable(QStringLiteral("%1: %2 shaded, off by %3").arg(QString::fromLatin1(label)).arg(shaded).arg(worst)));
      QVERIFY2(worst <= 256 / 16, qPrintable(QStringLiteral("%1: off by %2").arg(QString::fromLatin1(label)).arg(worst)));
    }
  }

  // The save file is opened only to write the finished picture: while the sheet is drawn,
  // no file beside OUT is open. (Where QSaveFile cannot make its temporary file nameless, it
  // would otherwise have a name all that time, and keep it after a kill.) A scale-8 sheet
  // takes seconds to draw and encode; its first half second is looked at.
  void noFileIsOpenWhileDrawing() {
#ifndef Q_OS_LINUX
    QSKIP("a process's open files are seen in Linux's /proc");
#else
    Scratch s;
    for (int k = 32; k <= 126; ++k) s.Write(k, SampleGlyphText(k));
    QProcess process;
    Start(process, {QStringLiteral("--sheet"), Text(s.root / "sheet.png"), QStringLiteral("--scale"),
                    QStringLiteral("8"), Text(s.glyphs)},
          {});
    QVERIFY(process.waitForStarted());
    const fs::path open = "/proc/" + std::to_string(process.processId()) + "/fd";
    QElapsedTimer timer;
    timer.start();
    int looks = 0;
    while (timer.elapsed() < 500 && process.state() == QProcess::Running) {
      std::error_code ec;
      for (const auto& fd : fs::directory_iterator(open, ec)) {
        const fs::path file = fs::read_symlink(fd.path(), ec);
        QVERIFY2(ec || file.parent_path() != s.root.Path(),
                 qPrintable(QStringLiteral("%1 is open while the sheet is drawn").arg(Text(file))));
      }
      ++looks;
      QThread::msleep(5);
    }
    QVERIFY(looks > 10);
    QCOMPARE(Finish(process).status, 0);
#endif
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
#ifndef Q_OS_UNIX
    QSKIP("file size limits are POSIX");
#else
    QFETCH(QString, name);
    QFETCH(bool, signalAtDefault);
    QFETCH(bool, oldSheet);
    Scratch s;
    for (int k = 32; k <= 126; ++k) s.Write(k, SampleGlyphText(k));
    const fs::path sheet = s.root / name.toStdString();
    if (oldSheet) testkit::WriteFile(sheet, "the old sheet");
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
#endif
  }

  // The largest PNG takes 640 MB. Where the system will not give it, the sheet is refused;
  // the same limit lets a sheet at scale 1 through.
  void notTheMemoryForALargeSheet() {
#ifndef Q_OS_UNIX
    QSKIP("address space limits are POSIX");
#else
    if (kAddressSanitizer) QSKIP("AddressSanitizer reserves more address space than the limit");
    Scratch s;
    s.Write(65, SampleGlyphText(65));
    const auto sheet = [&](const char* scale) {
      return Glyphdot({QStringLiteral("--sheet"), Text(s.root / "sheet.png"), QStringLiteral("--scale"),
                       QString::fromLatin1(scale), Text(s.glyphs)},
                      AddressSpace(600));
    };
    if (sheet("1").status != 0) QSKIP("this system needs more than 600 MB of address space for Qt");
    fs::remove(s.root / "sheet.png");
    const Run run = sheet("8");
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(IsOneLine(run.err) && run.err.contains(QStringLiteral("not the memory for a sheet of 41096 x 15496 pixels")),
             qPrintable(run.err));
    QVERIFY(!fs::exists(s.root / "sheet.png"));
#endif
  }

  // Short of memory anywhere on the way (the sheet, a cell's surface, a label, the picture
  // growing as it is encoded, a thread, Qt's own), the sheet neither crashes, nor hangs, nor
  // writes a blank sheet: one line, exit 2, no file. The limit that just lets the sheet
  // through is found by halving; every megabyte in a span below it is tried, where each of
  // the sheet's allocations in turn is the one to fail (below the span, the program's
  // libraries and Qt's start fail first).
  void shortOfMemoryTheSheetIsRefused_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<int>("span");  // megabytes below the limit that lets the sheet through
    QTest::newRow("scale 8, 640 MB") << QStringLiteral("8") << 32;
    QTest::newRow("scale 1, 10 MB") << QStringLiteral("1") << 16;
  }

  void shortOfMemoryTheSheetIsRefused() {
#ifndef Q_OS_UNIX
    QSKIP("address space limits are POSIX");
#else
    if (kAddressSanitizer) QSKIP("AddressSanitizer reserves more address space than the limit");
    QFETCH(QString, scale);
    QFETCH(int, span);
    Scratch s;
    for (int k = 32; k <= 126; ++k) s.Write(k, SampleGlyphText(k));
    // Runs the sheet under each limit, four at a time; the sheet where it was written.
    const auto sheets = [&](const std::vector<int>& megabytes) {
      std::vector<std::pair<Run, fs::path>> runs;
      for (std::size_t first = 0; first < megabytes.size(); first += 4) {
        std::vector<std::unique_ptr<QProcess>> batch;
        std::vector<fs::path> names;
        for (std::size_t i = first; i < std::min(megabytes.size(), first + 4); ++i) {
          names.push_back(s.root / ("sheet-" + std::to_string(megabytes[i]) + ".png"));
          batch.push_back(std::make_unique<QProcess>());
          Start(*batch.back(), {QStringLiteral("--sheet"), Text(names.back()), QStringLiteral("--scale"), scale,
                                Text(s.glyphs)},
                AddressSpace(megabytes[i]));
        }
        for (std::size_t i = 0; i < batch.size(); ++i) runs.emplace_back(Finish(*batch[i]), names[i]);
      }
      return runs;
    };
    // A run that fails must fail cleanly; one that does not must have written the sheet whole.
    const auto clean = [&](const Run& run, const fs::path& sheet, int megabytes) {
      const QString at = QStringLiteral("at %1 MB: exit %2, %3").arg(megabytes).arg(run.status).arg(run.err);
      if (run.status == 0) {
        QImageReader reader(Text(sheet));
        const bool whole = reader.size() == SheetLayout(scale.toDouble()).Size() && fs::file_size(sheet) > 10000;
        fs::remove(sheet);
        return whole || (QTest::qFail(qPrintable(at + QStringLiteral(" and no whole sheet")), __FILE__, __LINE__), false);
      }
      // Neither the sheet nor a temporary file of its name; other runs may be writing theirs.
      const QString name = Text(sheet.filename());
      const bool ok = run.status == 2 && IsOneLine(run.err) && run.err.contains(QStringLiteral("not the memory")) &&
                      Listing(s.root.Path()).filter(name).isEmpty();
      return ok || (QTest::qFail(qPrintable(at), __FILE__, __LINE__), false);
    };

    int refused = 16;  // not even the program's libraries load
    int enough = 2048;
    if (sheets({enough})[0].first.status != 0) QSKIP("this system's Qt needs more than 2 GB of address space");
    while (enough - refused > 1) {
      const int middle = (refused + enough) / 2;
      const auto runs = sheets({middle});
      if (runs[0].first.status == 0) fs::remove(runs[0].second);
      (runs[0].first.status == 0 ? enough : refused) = middle;
    }
    std::vector<int> below{enough};
    for (int megabytes = enough - 1; megabytes >= enough - span; --megabytes) below.push_back(megabytes);
    const auto runs = sheets(below);
    int failed = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      QVERIFY(clean(runs[i].first, runs[i].second, below[i]));
      failed += runs[i].first.status != 0;
    }
    QVERIFY(failed > 0);
#endif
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
