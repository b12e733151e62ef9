// libFuzzer target: the contact sheet of any glyph folder at any allowed scale, drawn as
// --sheet draws it into a PNG or an SVG held in memory. The input's first two bytes give the
// scale, from 0.25 to 8, and the lowest bit of them the format, PNG for 0; the rest is the
// folder, cut into glyph files at each 0xFF byte. The PNG is drawn at that scale up to
// kLargestPngScale, 0.5: a scale-8 PNG takes 640 MB, past the fuzzer's memory limit, while
// the SVG costs the same at every scale. The picture shows one row, that of the first glyph
// with bytes in its file, laid out as on the whole sheet; only the files of that row are
// written, the others are missing, so that a run costs a row's drawing and not the whole
// sheet's. What must hold, whatever the files hold:
//   - the cells in place: 16 to a row in glyph order, each the window's size at the scale, its
//     label strip under it, none overlapping another, all on the sheet, for the part drawn and
//     for the whole sheet;
//   - the circles within their cells: on the PNG nothing but the page, the grid and the red
//     frames outside the cells and their labels, and the cell of a glyph that drew no circle
//     blank; in the SVG every circle the loader drew into a cell shown, at its place in that
//     cell, and no other;
//   - the SVG well-formed, its view box the layout's, a label for every glyph shown.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "platform/qt/window/surface.h"
#include "platform/runtime/binary_file.h"
#include "testkit/load_checks.h"
#include "testkit/temp_folder.h"
#include "viewer/drawing_area.h"

namespace {

namespace fs = std::filesystem;
using glyphdot::SheetLayout;
using glyphdot::SheetRows;
using glyphdot::testkit::Fail;

constexpr double kLargestPngScale = 0.5;
// The row a run draws: that of the first glyph with bytes in its file; the first row where
// no file has any.
SheetRows ShownRows(const std::vector<std::string_view>& files) {
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!files[k].empty()) return {static_cast<int>(k) / glyphdot::kSheetColumns, 1};
  }
  return {0, 1};
}

// The glyph folder of a run: the files of the rows it shows, as the input has them, and no
// others, so that the loads of the glyphs not shown cost next to nothing (they are missing).
// One for the process, in which only the files whose bytes changed are written again.
class ShownGlyphs {
public:
  ShownGlyphs() { fs::create_directories(scratch_.Path() / "GLYFS"); }

  const fs::path& App() const { return scratch_.Path(); }

  void Write(const std::vector<std::string_view>& files, SheetRows rows) {
    for (int k = 0; k < glyphdot::kSheetGlyphs; ++k) {
      const auto index = static_cast<std::size_t>(k);
      const bool wanted = rows.Hold(k) && index < files.size();
      if (!wanted && !there_[index]) continue;
      if (wanted && there_[index] && held_[index] == files[index]) continue;
      const fs::path path = scratch_.Path() / "GLYFS" / std::to_string(k);
      if (wanted) {
        glyphdot::testkit::WriteFile(path, files[index]);
        // assign() keeps the string's memory: a run that frees what an earlier one took
        // would make libFuzzer run it again to look for a leak.
        held_[index].assign(files[index]);
      } else {
        fs::remove(path);
      }
      there_[index] = wanted;
    }
  }

private:
  glyphdot::testkit::TempFolder scratch_;
  std::array<std::string, glyphdot::kSheetGlyphs> held_;  // what each file there holds
  std::array<bool, glyphdot::kSheetGlyphs> there_{};
};

// A circle as the loader asked for it, in twips in its cell.
struct Asked {
  float x, y, radius;
};

// Records the circles of each glyph, as a press draws them: a Cls forgets those before it.
struct RecordingCanvas final : glyphdot::Canvas {
  void Cls() override { glyphs[current].clear(); }
  void Circle(float x, float y, float radius) override { glyphs[current].push_back({x, y, radius}); }
  std::vector<std::vector<Asked>> glyphs = std::vector<std::vector<Asked>>(glyphdot::kSheetGlyphs);
  std::size_t current = 0;  // the glyph being drawn
};

// The circles that land in glyph k's cell (of `cellSize`) for each glyph the picture shows:
// those the window's surface draws, each glyph's bytes loaded from memory as a press would.
std::vector<std::vector<Asked>> CirclesInCells(const std::vector<std::string_view>& files, SheetRows rows,
                                               QSize cellSize) {
  RecordingCanvas recorded;
  glyphdot::BinaryFile file;
  for (std::size_t k = 0; k < files.size(); ++k) {
    if (!rows.Hold(static_cast<int>(k))) continue;  // not written: missing, and drawing nothing
    recorded.current = k;
    file.OpenBytes(std::to_string(k), std::span(reinterpret_cast<const std::uint8_t*>(files[k].data()), files[k].size()));
    (void)glyphdot::CheckGlyph(file, static_cast<int>(k), recorded);
    file.Close();
  }
  for (auto& circles : recorded.glyphs) {
    std::erase_if(circles, [&](const Asked& c) {
      return !glyphdot::CircleReach(c.x, c.y, c.radius).intersects(QRect(QPoint(0, 0), cellSize));
    });
  }
  return recorded.glyphs;
}

void CheckCellsInPlace(const SheetLayout& layout) {
  const QRect sheet(QPoint(0, 0), layout.Size());
  const SheetRows rows = layout.Rows();
  const int firstGlyph = rows.first * glyphdot::kSheetColumns;
  const QRect first = layout.Cell(firstGlyph);
  const QSize window(glyphdot::layout::Pixels(glyphdot::layout::kClientWidth),
                     glyphdot::layout::Pixels(glyphdot::layout::kClientHeight));
  if (first.size() != (QSizeF(window) * layout.Scale()).toSize()) {
    Fail("a cell is not the window's size at the scale");
  }
  for (int k = firstGlyph; k < (rows.first + rows.count) * glyphdot::kSheetColumns; ++k) {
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
    if (row > rows.first && layout.Label(k - glyphdot::kSheetColumns).bottom() >= cell.top()) {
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
    const QRect cell = layout.Cell(layout.Rows().first * glyphdot::kSheetColumns + column);
    for (int x = cell.left(); x <= cell.right(); ++x) a.cell[static_cast<std::size_t>(x)] = column;
  }
  return a;
}

Axis Rows(const SheetLayout& layout) {
  const auto height = static_cast<std::size_t>(layout.Size().height());
  Axis a{std::vector<int>(height, -1), std::vector<char>(height, 0)};
  const SheetRows rows = layout.Rows();
  for (int row = rows.first; row < rows.first + rows.count; ++row) {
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
  // Which palette entries each kind of pixel may take, 256 to a kind: anything in the
  // palette, what may show outside the cells and labels, or the paper alone.
  enum Kind : std::size_t { kAny, kAround, kBlank };
  std::vector<char> allowed(3 * 256, 0);
  for (int i = 0; i < image.colorCount(); ++i) {
    const QRgb c = image.color(i) | 0xff000000u;
    const auto at = static_cast<std::size_t>(i);
    allowed[kAny * 256 + at] = 1;
    allowed[kAround * 256 + at] = c == colours.page.rgb() || c == colours.grid.rgb() || c == colours.error.rgb();
    allowed[kBlank * 256 + at] = c == colours.paper.rgb();
  }
  const Axis columns = Columns(layout);
  const Axis rows = Rows(layout);
  const auto width = static_cast<std::size_t>(image.width());
  std::vector<std::size_t> kinds(width);  // of each pixel of the line, times 256
  for (int y = 0; y < image.height(); ++y) {
    const int row = rows.cell[static_cast<std::size_t>(y)];
    const bool label = rows.label[static_cast<std::size_t>(y)] != 0;
    if (y == 0 || row != rows.cell[static_cast<std::size_t>(y) - 1] ||
        label != (rows.label[static_cast<std::size_t>(y) - 1] != 0)) {
      for (std::size_t x = 0; x < width; ++x) {
        const int column = columns.cell[x];
        Kind kind = kAround;
        if (column >= 0 && row >= 0) {
          kind = circles[static_cast<std::size_t>(row * glyphdot::kSheetColumns + column)].empty() ? kBlank : kAny;
        } else if (column >= 0 && label) {
          kind = kAny;
        }
        kinds[x] = kind * 256;
      }
    }
    const uchar* line = image.constScanLine(y);
    for (std::size_t x = 0; x < width; ++x) {
      if (allowed[kinds[x] + line[x]]) continue;
      if (!allowed[kAny * 256 + line[x]]) Fail("a pixel outside the palette");
      if (kinds[x] == kBlank * 256) {
        Fail("the cell of glyph " + std::to_string(row * glyphdot::kSheetColumns + columns.cell[x]) +
             ", which drew no circle, is not blank");
      }
      Fail("ink outside the cells at " + std::to_string(x) + "," + std::to_string(y));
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

__attribute__((no_sanitize("coverage"))) void CheckSvg(const QByteArray& svg, SheetRows rows,
                                                        const std::vector<std::vector<Asked>>& circles) {
  const SheetLayout layout(1.0, rows);  // an SVG's drawing is in the window's pixels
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
  if (texts != rows.count * glyphdot::kSheetColumns) Fail("the SVG has " + std::to_string(texts) + " labels");

  std::size_t at = 0;
  for (int k = 0; k < glyphdot::kSheetGlyphs; ++k) {
    if (!rows.Hold(k)) continue;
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
  static ShownGlyphs folder;
  const std::vector<std::string_view> files = glyphdot::testkit::SplitIntoGlyphs(bytes);
  const SheetRows rows = ShownRows(files);
  folder.Write(files, rows);
  const glyphdot::GlyphFolder glyphs = glyphdot::GlyphFolder::BesideExecutable(folder.App());
  const glyphdot::SheetColours colours = glyphdot::SheetColours::From(QGuiApplication::palette());

  CheckCellsInPlace(SheetLayout(scale));
  CheckCellsInPlace(SheetLayout(scale, rows));
  // Which circles land in a cell is decided in the window's pixels, at every scale.
  const std::vector<std::vector<Asked>> inCells = CirclesInCells(files, rows, SheetLayout(1.0).Cell(0).size());
  if ((raw & 1) == 0) {
    const double pngScale = std::min(scale, kLargestPngScale);
    const SheetLayout pngLayout(pngScale, rows);
    CheckCellsInPlace(pngLayout);
    const glyphdot::SheetPicture png = glyphdot::DrawSheet(glyphs, glyphdot::SheetFormat::Png, pngScale, rows);
    if (png.problem || !png.checked) Fail("the PNG was not made");
    CheckPng(QByteArray::fromStdString(png.bytes), pngLayout, colours, inCells);
  } else {
    const glyphdot::SheetPicture svg = glyphdot::DrawSheet(glyphs, glyphdot::SheetFormat::Svg, scale, rows);
    if (svg.problem || !svg.checked) Fail("the SVG was not made");
    CheckSvg(QByteArray::fromStdString(svg.bytes), rows, inCells);
  }
  return 0;
}
