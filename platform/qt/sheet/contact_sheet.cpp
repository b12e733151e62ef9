#include "platform/qt/sheet/contact_sheet.h"

#include <QGuiApplication>
#include <QIODevice>
#include <QFontMetricsF>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "viewer/program_name.h"

namespace glyphdot {
namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;

QString NoMemory() { return QStringLiteral("there is not the memory for it"); }

// Everything around the cells, over any circle that reaches past its cell; on a sheet with no
// cell, `emptyNote` in its one slot.
void DrawAroundCells(SheetCanvas& canvas, const SheetLayout& layout,
                     const std::array<GlyphState, kGlyphCount>& states, const SheetColours& colours,
                     const QString& emptyNote) {
  for (const QRect& gutter : layout.Gutters()) canvas.Fill(gutter, colours.page);
  for (const QRect& line : layout.GridLines()) canvas.Fill(line, colours.grid);
  if (layout.Glyphs().empty()) canvas.Label(layout.Note(), emptyNote, colours.missing);
  for (const int k : layout.Glyphs()) {
    const GlyphState state = states[static_cast<std::size_t>(k)];
    canvas.Label(layout.Label(k), SheetLabel(k, state), SheetLabelColour(state, colours));
    if (state == GlyphState::Failed) {
      for (const QRect& side : layout.Outline(k)) canvas.Fill(side, colours.error);
    }
  }
}

// The loader's drawing of the glyphs whose cells the picture shows; the others' goes nowhere.
class ShownPart final : public Canvas {
public:
  explicit ShownPart(Canvas& sheet) : sheet_(sheet) {}
  void Cls() override {
    if (shown) sheet_.Cls();
  }
  void Circle(float x, float y, float radius) override {
    if (shown) sheet_.Circle(x, y, radius);
  }
  bool shown = true;  // the glyph being read has its cell on the picture

private:
  Canvas& sheet_;
};

// The picture in memory, growing as a writer writes. A growth the system refuses is
// remembered, and that write and all after it are taken and dropped: a failed write would
// have libpng print an error of its own on stderr, and QBuffer a warning or throw through
// libpng's C code. The sheet says the one line.
class Picture : public QIODevice {
public:
  Picture() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  bool isSequential() const override { return true; }

  const std::string& Bytes() const { return bytes_; }
  bool OutOfMemory() const { return outOfMemory_; }

protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (outOfMemory_) return size;
    try {
      bytes_.append(data, static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      std::string().swap(bytes_);
    }
    return size;
  }

private:
  std::string bytes_;
  bool outOfMemory_ = false;
};

// Qt's raster engine hands large fills to the global thread pool and waits for them. Where
// the pool cannot create a thread (short of address space for its stack) the task never runs
// and the wait never ends: the sheet's pool is one thread, made now and kept for the run. A
// thread made and ended first says whether one can be made at all, as the pool would not;
// the pool's thread, of the same default stack size, then takes over that thread's stack,
// which the C library keeps for reuse. What is left: should the pool's thread still not be
// made, the fills would wait for good.
bool KeepOnePoolThread() {
  static bool kept = false;  // by an earlier sheet of the process
  if (kept) return true;
#if defined(__GLIBC__)
  // A thread's first allocation would reserve an arena of its own, 64 MB of address space,
  // where the limit leaves room for it, and so take that room from the sheet: one arena for all.
  mallopt(M_ARENA_MAX, 1);
#endif
  try {
    std::thread([] {}).join();
  } catch (const std::system_error&) {
    return false;
  }
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  pool->start([] {});
  kept = true;
  return true;
}

// Fontconfig, which Qt asks for the labels' font the first time one is measured, reads its
// configuration without checking its allocations, and crashes where one fails. So the font is
// looked up first, before the sheet takes any memory, and only once room for fontconfig is
// known to be there: a block larger than its loading needs (under 2 MB here, with every
// Debian font installed) is taken and given back first.
bool LoadLabelFontWithRoom() {
  static bool loaded = false;  // by an earlier sheet of the process
  if (loaded) return true;
  constexpr std::size_t kRoom = 16 << 20;
  void* room = std::malloc(kRoom);
  if (room == nullptr) return false;
  std::free(room);
  (void)QFontMetricsF(LabelFont()).height();
  loaded = true;
  return true;
}

}  // namespace

std::optional<SheetFormat> SheetFormatOf(const QString& path) {
  if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return SheetFormat::Png;
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return SheetFormat::Svg;
  return std::nullopt;
}

QColor SheetLabelColour(GlyphState state, const SheetColours& colours) {
  switch (state) {
    case GlyphState::Missing: return colours.missing;
    case GlyphState::Failed: return colours.error;
    case GlyphState::Loaded: break;
  }
  return colours.ink;
}

QString SheetLabel(int k, GlyphState state) {
  QString label = QString::number(k);
  if (k == kFirstPrintable) {
    label += QStringLiteral("  space");
  } else if (k > kFirstPrintable && k <= kLastPrintable) {
    label += QStringLiteral("  ") + QChar(k);
  }
  if (state == GlyphState::Failed) label += QStringLiteral("  error");
  return label;
}

namespace {

// The set-up every sheet shares: the memory it needs made sure of, its canvas laid out for the
// glyphs `glyphs`, then their cells drawn by `drawCells` in the sheet's colours (it returns what
// the labels are to say of each glyph), the parts around them (`emptyNote` where there are no
// glyphs), and the picture's bytes. An SVG is titled `title` and described by `description`.
SheetPicture DrawPicture(SheetFormat format, double scale, const std::vector<int>& glyphs,
                         const QString& title, const QString& description, const QString& emptyNote,
                         const std::function<std::array<GlyphState, kGlyphCount>(
                             SheetCanvas&, const SheetLayout&, const SheetColours&)>& drawCells) {
  SheetPicture sheet;
  // Every allocation the sheet needs is checked where Qt reports it (an image that comes out
  // null, a write into memory that fails) and caught where it throws; where Qt does neither
  // (its thread pool, its glyph cache, its filling of large glyphs) the sheet makes room for
  // it beforehand, here and in the PNG canvas.
  try {
    if (!LoadLabelFontWithRoom() || !KeepOnePoolThread()) {
      sheet.problem = NoMemory();
      return sheet;
    }
    Picture picture;
    const SheetColours colours = SheetColours::From(QGuiApplication::palette());
    // An SVG is laid out in the window's pixels and shown at the scale; a PNG is drawn at it.
    const SheetLayout layout(format == SheetFormat::Png ? scale : 1.0, glyphs);
    std::unique_ptr<SheetCanvas> canvas;
    if (format == SheetFormat::Png) {
      QString problem;
      canvas = MakePngCanvas(layout, colours, picture, &problem);
      if (!canvas) {
        sheet.problem = problem;
        return sheet;
      }
    } else {
      canvas = MakeSvgCanvas(layout, scale, colours, picture,
                             QStringLiteral("%1: %2").arg(QString::fromLatin1(kProgramName), title),
                             description);
    }

    const std::array<GlyphState, kGlyphCount> labels = drawCells(*canvas, layout, colours);
    sheet.checked = true;
    canvas->EndCell();
    DrawAroundCells(*canvas, layout, labels, colours, emptyNote);

    const std::optional<QString> unfinished = canvas->Finish();
    if (picture.OutOfMemory()) {
      sheet.problem = NoMemory();
    } else if (unfinished) {
      sheet.problem = unfinished;
    } else {
      sheet.bytes = picture.Bytes();
    }
  } catch (const std::bad_alloc&) {
    sheet.bytes.clear();
    sheet.problem = NoMemory();
  }
  return sheet;
}

// A canvas that draws over what is there: the second folder's glyph on the first's.
class Over final : public Canvas {
public:
  explicit Over(Canvas& canvas) : canvas_(canvas) {}
  void Cls() override {}
  void Circle(float x, float y, float radius) override { canvas_.Circle(x, y, radius); }

private:
  Canvas& canvas_;
};

}  // namespace

SheetPicture DrawSheet(const GlyphFolder& folder, SheetFormat format, double scale) {
  return DrawSheet(folder, format, scale, SheetRows{});
}

SheetPicture DrawSheet(const GlyphFolder& folder, SheetFormat format, double scale, SheetRows rows) {
  CheckResult check;
  SheetPicture sheet = DrawPicture(format, scale, rows.Glyphs(), QString::fromStdString(folder.Shown()),
                                   QStringLiteral("The glyphs 0 to 127, 16 to a row, each drawn as the window draws it."),
                                   QString(),
                                   [&](SheetCanvas& canvas, const SheetLayout& layout, const SheetColours&) {
    // The loader draws on the sheet's current cell; on the whole sheet, with nothing between.
    ShownPart part(canvas);
    Canvas* drawn = rows.Whole() ? static_cast<Canvas*>(&canvas) : &part;
    check = CheckGlyphs(folder, drawn, [&](int k) {
      part.shown = rows.Hold(k);
      if (part.shown) {
        canvas.StartCell(layout.Cell(k));
      } else {
        canvas.EndCell();
      }
    });
    return check.states;
  });
  sheet.check = std::move(check);
  return sheet;
}

SheetPicture DrawDifferenceSheet(const GlyphFolder& a, const GlyphFolder& b,
                                 const FolderDifference& difference, SheetFormat format, double scale) {
  const QString title = QString::fromStdString(a.Shown() + " and " + b.Shown());
  // The glyphs that differ and those that fail to load, in glyph order.
  std::vector<int> shown;
  for (const GlyphDifference& glyph : difference.glyphs) {
    if (IsDifference(glyph.comparison) || glyph.comparison == GlyphComparison::Failed) shown.push_back(glyph.glyph);
  }
  const auto drawCells = [&](SheetCanvas& canvas, const SheetLayout& layout,
                             const SheetColours& colours) {
    std::array<GlyphState, kGlyphCount> labels{};
    BinaryFile file;
    for (const int k : layout.Glyphs()) {
      canvas.StartCell(layout.Cell(k));
      // A glyph that fails to load is left blank and framed.
      if (difference.glyphs[static_cast<std::size_t>(k)].comparison == GlyphComparison::Failed) {
        labels[static_cast<std::size_t>(k)] = GlyphState::Failed;
        continue;
      }
      labels[static_cast<std::size_t>(k)] = GlyphState::Loaded;
      canvas.SetInk(colours.before);
      (void)CheckGlyphFile(a, k, file, canvas);
      file.Close();
      canvas.SetInk(colours.after);
      Over over(canvas);
      (void)CheckGlyphFile(b, k, file, over);
      file.Close();
    }
    canvas.SetInk(colours.ink);
    return labels;
  };
  const QString description =
      QStringLiteral("The glyphs that differ or fail to load, in glyph order, 16 to a row, each drawn as the "
                     "window draws it: the first folder's circles in blue, the second's over them in orange.");
  return DrawPicture(format, scale, shown, title, description, QStringLiteral("no glyph differs"), drawCells);
}

}  // namespace glyphdot
