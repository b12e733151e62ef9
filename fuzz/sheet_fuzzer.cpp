// libFuzzer target: the contact sheet of any glyph folder at any allowed scale, drawn as
// --sheet draws it into a PNG and an SVG held in memory. The input's first two bytes give the
// scale, from 0.25 to 8; the rest is the folder, cut into glyph files at each 0xFF byte. The
// PNG is drawn at that scale up to kLargestPngScale, 0.5: a scale-8 PNG takes 640 MB, past
// the fuzzer's memory limit, and one at scale 1 a second a run with the sanitizers, while the
// SVG costs the same at every scale. What must hold, whatever the files hold:
//   - the cells in place: 16 to a row in glyph order, each the window's size at the scale, its
//     label strip under it, none overlapping another, all on the sheet;
//   - the circles within their cells: on the PNG nothing but the page, the grid and the red
//     frames outside the cells and their labels, and the cell of a glyph that drew no circle
//     blank; in the SVG every circle the loader drew into a cell, at its place in that cell;
//   - the SVG well-formed, its view box the layout's, a label for every glyph.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QXmlStreamReader>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "platform/qt/window/surface.h"
#include "testkit/load_checks.h"
#include "viewer/drawing_area.h"

namespace {

namespace fs = std::filesystem;
using glyphdot::SheetLayout;
using glyphdot::testkit::Fail;
using glyphdot::testkit::ScratchGlyphFolder;

constexpr double kLargestPngScale = 0.5;

// A circle as the loader asked for it, in twips in its cell.
struct Asked {
  float x, y, radius;
};

// Records the circles of each glyph, as a press draws them: a Cls forgets those before it.
struct RecordingCanvas final : glyphdot::Canvas {
  void Cls() override { glyphs.back().clear(); }
  void Circle(float x, float y, float radius) override { glyphs.back().push_back({x, y, radius}); }
  std::vector<std::vector<Asked>> glyphs;
};

// The circles that land in glyph k's cell (of `cellSize`): those the window's surface draws.
std::vector<std::vector<Asked>> CirclesInCells(const glyphdot::GlyphFolder& folder, QSize cellSize) {
  RecordingCanvas recorded;
  (void)glyphdot::CheckGlyphs(folder, &recorded, [&](int) { recorded.glyphs.emplace_back(); });
  for (auto& circles : recorded.glyphs) {
    std::erase_if(circles, [&](const Asked& c) {
      return !glyphdot::CircleReach(c.x, c.y, c.radius).intersects(QRect(QPoint(0, 0), cellSize));
    });
  }
  return recorded.glyphs;
}

void CheckCellsInPlace(const SheetLayout& layout) {
  const QRect sheet(QPoint(0, 0), layout.Size());
  const QRect first = layout.Cell(0);
  const QSize window(glyphdot::layout::Pixels(glyphdot::layout::kClientWidth),
                     glyphdot::layout::Pixels(glyphdot::layout::kClientHeight));
  if (first.size() != (QSizeF(window) * layout.Scale()).toSize()) {
    Fail("a cell is not the window's size at the scale");
  }
  for (int k = 0; k < glyphdot::kSheetGlyphs; ++k) {
    const QRect cell = layout.Cell(k);
    const QRect label = layout.Label(k);
    const std::string which = "cell " + std::to_string(k);
    if (cell.size() != first.size()) Fail(which + " is not the size of the others");
    if (!sheet.contains(cell) || !sheet.contains(label)) Fail(which + " lies off the sheet");
    if (label.top() != cell.bottom() + 1 || label.left() != cell.left() || label.width() != cell.width()) {
      Fail(which + ": its label is not under it");
    }
    const int column = k % glyphdot::kSheetColumns;
    const int row = k / glyphdot::kSheetColumns;
    if (column > 0 && layout.Cell(k - 1).right() >= cell.left()) Fail(which + " is not right of the one before");
    if (column > 0 && layout.Cell(k - 1).top() != cell.top()) Fail(which + " is not in its row");
    if (row > 0 && layout.Label(k - glyphdot::kSheetColumns).bottom() >= cell.top()) {
      Fail(which + " is not below the row before");
    }
  }
}

// Which cell column or row each pixel of one axis lies in, -1 for none, and for rows whether
// it lies in a label strip.
struct Axis {
  std::vector<int> cell;
  std::vector<char> label;
};

Axis Columns(const SheetLayout& layout) {
  Axis a{std::vector<int>(static_cast<std::size_t>(layout.Size().width()), -1), {}};
  for (int column = 0; column < glyphdot::kSheetColumns; ++column) {
    const QRect cell = layout.Cell(column);
    for (int x = cell.left(); x <= cell.right(); ++x) a.cell[static_cast<std::size_t>(x)] = column;
  }
  return a;
}

Axis Rows(const SheetLayout& layout) {
  const auto height = static_cast<std::size_t>(layout.Size().height());
  Axis a{std::vector<int>(height, -1), std::vector<char>(height, 0)};
  for (int row = 0; row < glyphdot::kSheetRows; ++row) {
    const QRect cell = layout.Cell(row * glyphdot::kSheetColumns);
    const QRect label = layout.Label(row * glyphdot::kSheetColumns);
    for (int y = cell.top(); y <= cell.bottom(); ++y) a.cell[static_cast<std::size_t>(y)] = row;
    for (int y = label.top(); y <= label.bottom(); ++y) a.label[static_cast<std::size_t>(y)] = 1;
  }
  return a;
}

// The oracle, not the code under test: its comparisons, one per pixel, would only flood the
// fuzzer with coverage of its own.
__attribute__((no_sanitize("coverage"))) void CheckPng(
    const QByteArray& png, const SheetLayout& layout, const glyphdot::SheetColours& colours,
    const std::vector<std::vector<Asked>>& circles) {
  const QImage image = QImage::fromData(png, "PNG");
  if (image.isNull()) Fail("the PNG does not decode");
  if (image.size() != layout.Size()) Fail("the PNG is not the layout's size");
  if (image.format() != QImage::Format_Indexed8) Fail("the PNG has no palette");
  // What each palette entry is: allowed outside the cells and labels, or the paper.
  std::vector<char> around(static_cast<std::size_t>(image.colorCount()), 0);
  std::vector<char> blank(around.size(), 0);
  for (int i = 0; i < image.colorCount(); ++i) {
    const QRgb c = image.color(i) | 0xff000000u;
    around[static_cast<std::size_t>(i)] =
        c == colours.page.rgb() || c == colours.grid.rgb() || c == colours.error.rgb();
    blank[static_cast<std::size_t>(i)] = c == colours.paper.rgb();
  }
  const Axis columns = Columns(layout);
  const Axis rows = Rows(layout);
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    const int row = rows.cell[static_cast<std::size_t>(y)];
    const bool label = rows.label[static_cast<std::size_t>(y)] != 0;
    for (int x = 0; x < image.width(); ++x) {
      const int column = columns.cell[static_cast<std::size_t>(x)];
      const auto pixel = static_cast<std::size_t>(line[x]);
      if (pixel >= around.size()) Fail("a pixel outside the palette");
      if (column >= 0 && row >= 0) {
        const int k = row * glyphdot::kSheetColumns + column;
        if (circles[static_cast<std::size_t>(k)].empty() && !blank[pixel]) {
          Fail("the cell of glyph " + std::to_string(k) + ", which drew no circle, is not blank");
        }
      } else if (!(column >= 0 && label) && !around[pixel]) {
        Fail("ink outside the cells at " + std::to_string(x) + "," + std::to_string(y));
      }
    }
  }
}

// The translation of a transform="matrix(1,0,0,1,e,f)", the only kind the sheet's SVG has.
__attribute__((no_sanitize("coverage"))) QPointF Translation(QStringView transform) {
  const QStringView inside = transform.mid(transform.indexOf(QChar('(')) + 1).chopped(1);
  const auto numbers = inside.split(QChar(','));
  if (!transform.startsWith(QStringLiteral("matrix(")) || numbers.size() != 6 ||
      numbers[0].toDouble() != 1 || numbers[1].toDouble() != 0 || numbers[2].toDouble() != 0 ||
      numbers[3].toDouble() != 1) {
    Fail("a transform other than a shift: " + transform.toString().toStdString());
  }
  return {numbers[4].toDouble(), numbers[5].toDouble()};
}

__attribute__((no_sanitize("coverage"))) void CheckSvg(const QByteArray& svg, const std::vector<std::vector<Asked>>& circles) {
  const SheetLayout layout(1.0);  // an SVG's drawing is in the window's pixels
  std::vector<QPointF> found;     // every circle's centre on the sheet, in order
  QXmlStreamReader xml(svg);
  std::vector<QPointF> shifts{QPointF()};  // one per open element
  bool root = false;
  int texts = 0;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      shifts.pop_back();
      continue;
    }
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    QPointF shift = shifts.back();
    if (a.hasAttribute(QStringLiteral("transform"))) shift += Translation(a.value(QStringLiteral("transform")));
    shifts.push_back(shift);
    if (!root) {
      root = true;
      if (xml.name() != QLatin1String("svg")) Fail("the SVG's root is no svg element");
      const QString expected =
          QStringLiteral("0 0 %1 %2").arg(layout.Size().width()).arg(layout.Size().height());
      if (a.value(QStringLiteral("viewBox")) != expected) Fail("the SVG's viewBox is not the layout's");
    }
    if (xml.name() == QLatin1String("text")) ++texts;
    const auto number = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    if (xml.name() == QLatin1String("circle")) found.push_back(shift + QPointF(number("cx"), number("cy")));
    if (xml.name() == QLatin1String("ellipse")) found.push_back(shift + QPointF(number("cx"), number("cy")));
  }
  if (xml.hasError()) Fail("the SVG is not well-formed: " + xml.errorString().toStdString());
  if (!root) Fail("the SVG has no element");
  if (texts != glyphdot::kSheetGlyphs) Fail("the SVG has " + std::to_string(texts) + " labels");

  std::size_t at = 0;
  for (int k = 0; k < glyphdot::kSheetGlyphs; ++k) {
    const QRect cell = layout.Cell(k);
    for (const Asked& c : circles[static_cast<std::size_t>(k)]) {
      if (at == found.size()) Fail("the SVG has fewer circles than were drawn in the cells");
      const QPointF expected = QPointF(cell.topLeft()) + QPointF(c.x, c.y) / glyphdot::layout::kTwipsPerPixel;
      const QPointF got = found[at++];
      if (std::abs(got.x() - expected.x()) > 0.01 || std::abs(got.y() - expected.y()) > 0.01) {
        Fail("a circle of glyph " + std::to_string(k) + " is not at its place in its cell");
      }
    }
  }
  if (at != found.size()) Fail("the SVG has more circles than were drawn in the cells");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // No display: the sheet is drawn on Qt's offscreen platform, as --sheet draws it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

// As the load fuzzers: a 64 MB quarantine, 12 frames of allocation stacks.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=64:malloc_context_size=12";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned raw = data[0] | unsigned{data[1]} << 8;
  const double scale = glyphdot::kSmallestSheetScale +
                       (glyphdot::kLargestSheetScale - glyphdot::kSmallestSheetScale) * raw / 65535.0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  ScratchGlyphFolder& folder = glyphdot::testkit::ProcessScratchFolder();
  folder.Write(glyphdot::testkit::SplitIntoGlyphs(bytes));
  const glyphdot::GlyphFolder glyphs = glyphdot::GlyphFolder::BesideExecutable(folder.App());
  const glyphdot::SheetColours colours = glyphdot::SheetColours::From(QGuiApplication::palette());

  const double pngScale = std::min(scale, kLargestPngScale);
  const SheetLayout pngLayout(pngScale);
  CheckCellsInPlace(pngLayout);
  CheckCellsInPlace(SheetLayout(scale));
  const glyphdot::SheetPicture png = glyphdot::DrawSheet(glyphs, glyphdot::SheetFormat::Png, pngScale);
  if (png.problem || !png.checked) Fail("the PNG was not made");
  // Which circles land in a cell is decided in the window's pixels, at every scale.
  const std::vector<std::vector<Asked>> inCells = CirclesInCells(glyphs, SheetLayout(1.0).Cell(0).size());
  CheckPng(QByteArray::fromStdString(png.bytes), pngLayout, colours, inCells);

  const glyphdot::SheetPicture svg = glyphdot::DrawSheet(glyphs, glyphdot::SheetFormat::Svg, scale);
  if (svg.problem || !svg.checked) Fail("the SVG was not made");
  CheckSvg(QByteArray::fromStdString(svg.bytes), inCells);
  return 0;
}
