// The contact sheet as a PNG: each cell drawn on a window surface of its own and copied in,
// the whole sheet held at one byte a pixel, so that even scale 8 fits in memory. Below scale 1
// the cells and labels are drawn at scale 1 and reduced: a pen of a fraction of a device pixel
// leaves no pixel at all, and a font of a few pixels loses whole letters.
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "platform/qt/window/surface.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

// Qt's PNG writer takes a quality of 89 for zlib's level 1, its fastest: a sheet is mostly runs
// of one colour, which every level packs well (150 KB at scale 1 for the sample folder).
constexpr int kPngQuality = 89;

// The sheet's colours, and the shades that antialiased label text takes between the page
// and each text colour.
QList<QRgb> ColourTable(const SheetColours& c) {
  QList<QRgb> table{c.page.rgb(),    c.paper.rgb(), c.ink.rgb(),    c.grid.rgb(),
                    c.missing.rgb(), c.error.rgb(), c.before.rgb(), c.after.rgb()};
  constexpr int kShades = 16;
  for (const QColor& text : {c.ink, c.missing, c.error}) {
    for (int step = 1; step < kShades; ++step) {
      const auto mix = [&](int from, int to) { return from + (to - from) * step / kShades; };
      table.push_back(qRgb(mix(c.page.red(), text.red()), mix(c.page.green(), text.green()),
                           mix(c.page.blue(), text.blue())));
    }
  }
  return table;
}

int Distance(QRgb a, QRgb b) {
  const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
  return r * r + g * g + bl * bl;
}

class PngCanvas : public SheetCanvas {
public:
  PngCanvas(const SheetLayout& layout, const SheetColours& colours, QIODevice& device)
      : colours_(colours),
        ink_(colours.ink),
        scale_(layout.Scale()),
        drawScale_(std::max<qreal>(scale_, 1)),
        device_(device) {
    CacheLabelGlyphs(layout.Label(0).size());
    sheet_ = QImage(layout.Size(), QImage::Format_Indexed8);
    if (sheet_.isNull()) return;
    sheet_.setColorTable(ColourTable(colours));
    for (int i = 0; i < sheet_.colorCount(); ++i) {
      nearest_.insert(sheet_.color(i), static_cast<uchar>(i));
    }
    cell_.Fit(QSize(layout::Pixels(layout::kClientWidth), layout::Pixels(layout::kClientHeight)),
              drawScale_, colours.paper);
  }

  // False when there was not the memory for the sheet or for the surface its cells are drawn on.
  bool Allocated() const { return !sheet_.isNull() && !cell_.Image().isNull(); }

  void StartCell(const QRect& cell) override {
    if (failure_) return;
    EndCell();
    current_ = cell;
    open_ = true;
  }

  void Cls() override {
    if (drawn_.empty()) return;  // the cell is blank already
    cell_.Clear(colours_.paper);
    drawn_.clear();
    drawnArea_ = 0;
  }

  void Circle(float x, float y, float radius) override {
    // Most circles of a large glyph fall outside the cell: those are left at once.
    if (failure_ || !CircleMayReach(x, y, radius, cell_.Size())) return;
    const QRect touched = cell_.Circle(x, y, radius, ink_);
    if (touched.isEmpty()) return;
    const QRect device = QRectF(touched.x() * drawScale_, touched.y() * drawScale_,
                                touched.width() * drawScale_, touched.height() * drawScale_)
                             .toAlignedRect() &
                         cell_.Image().rect();
    drawn_.push_back(device);
    drawnArea_ += qint64{device.width()} * device.height();
  }

  // Copies what was drawn: the cell's paper, then the areas the circles touched, or the
  // whole cell where they cover more than it.
  void EndCell() override {
    if (!open_) return;
    open_ = false;
    const QRect whole = cell_.Image().rect();
    const bool all = drawnArea_ >= qint64{whole.width()} * whole.height();
    if (scale_ < 1) {
      Fill(current_, colours_.paper);
      if (all) {
        Reduce(cell_.Image(), whole);
      } else {
        for (const QRect& area : drawn_) Reduce(cell_.Image(), area);
      }
    } else if (all) {
      Copy(cell_.Image(), whole, current_.topLeft());
    } else {
      Fill(current_, colours_.paper);
      for (const QRect& area : drawn_) Copy(cell_.Image(), area, current_.topLeft() + area.topLeft());
    }
    Cls();
  }

  void SetInk(const QColor& ink) override { ink_ = ink; }

  void Fill(const QRect& area, const QColor& color) override {
    if (failure_) return;
    const QRect inside = area & sheet_.rect();
    const uchar index = Index(color.rgb());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      std::memset(sheet_.scanLine(y) + inside.left(), index, static_cast<std::size_t>(inside.width()));
    }
  }

  void Label(const QRect& strip, const QString& text, const QColor& color) override {
    if (failure_) return;
    // Nothing a label takes stays once it is copied, and every glyph it shows is cached
    // already: the room there before the first label is there for each of them.
    if (!roomForLabels_) {
      roomForLabels_ = Headroom();
      if (!roomForLabels_) {
        OutOfMemory();
        return;
      }
    }
    QImage label = DrawnLabel(strip.size(), text, color);
    if (label.isNull()) {
      OutOfMemory();
      return;
    }
    if (scale_ < 1) {
      // Each pixel the mean of those it covers: the whole text, in shades of its colour.
      label = label.scaled(strip.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      if (label.isNull()) {
        OutOfMemory();
        return;
      }
    }
    Copy(label, label.rect(), strip.topLeft());
  }

  std::optional<QString> Finish() override {
    if (failure_) return failure_;
    EndCell();
    QImageWriter writer(&device_, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(sheet_)) return writer.errorString();
    return std::nullopt;
  }

private:
  // The table entry nearest to `rgb`. Written by hand rather than left to
  // QImage::convertToFormat(Format_Indexed8, table), which gives the same pixels and is
  // slower (docs/benchmarks.md has the figures). Qt looks up every pixel in a hash and makes a
  // whole converted copy of each image first; Copy() looks up only where the colour changes, which in a cell is rare, and
  // writes straight into the sheet, with no image beside it to find memory for.
  uchar Index(QRgb rgb) {
    rgb |= 0xff000000u;
    const auto found = nearest_.constFind(rgb);
    if (found != nearest_.cend()) return *found;
    int best = 0;
    for (int i = 1; i < sheet_.colorCount(); ++i) {
      if (Distance(sheet_.color(i), rgb) < Distance(sheet_.color(best), rgb)) best = i;
    }
    nearest_.insert(rgb, static_cast<uchar>(best));
    return static_cast<uchar>(best);
  }

  // Copies the part `from` of the RGB32 `image` into the sheet with its top left at `at`,
  // in device pixels.
  void Copy(const QImage& image, const QRect& from, QPoint at) {
    const QRect area = QRect(at, from.size()) & sheet_.rect();
    QRgb last = 0;
    uchar lastIndex = Index(last);
    for (int y = 0; y < area.height(); ++y) {
      const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(from.top() + y)) + from.left();
      uchar* to = sheet_.scanLine(area.top() + y) + area.left();
      for (int x = 0; x < area.width(); ++x) {
        if (source[x] != last) {
          last = source[x];
          lastIndex = Index(last);
        }
        to[x] = lastIndex;
      }
    }
  }

  // The label strip of `size` (in the sheet's pixels) with `text` drawn on it in `color`, at
  // drawScale_: at the sheet's size from scale 1 up, and at scale 1 below it. Null when there
  // was not the memory for it.
  QImage DrawnLabel(QSize size, const QString& text, const QColor& color) const {
    const QSizeF logical = QSizeF(size) / scale_;
    QImage label(scale_ < 1 ? logical.toSize() : size, QImage::Format_RGB32);
    if (label.isNull()) return label;
    label.setDevicePixelRatio(drawScale_);
    label.fill(colours_.page);
    QPainter painter(&label);
    PaintLabel(painter, QRectF(QPointF(0, 0), logical), text, color);
    return label;
  }

  // Whether there is room for Qt's drawing of a label. Large glyphs are filled as paths, and
  // Qt grows the buffer it fills them in without checking that it got the memory (and
  // crashes where it did not): the label is drawn only where a block well beyond what that
  // buffer takes at scale 8 can be had, and is given back at once.
  static bool Headroom() {
    constexpr std::size_t kBytes = 4 << 20;
    void* block = std::malloc(kBytes);
    if (block == nullptr) return false;
    static_cast<volatile char*>(block)[0] = 0;  // so that the compiler keeps the allocation
    std::free(block);
    return true;
  }

  // Qt grows the image of its glyph cache without checking that it got the memory, and
  // crashes where it did not. Every glyph a label can show is drawn once, as the labels
  // draw it, before the sheet takes its memory, so that the labels find them all cached.
  void CacheLabelGlyphs(QSize strip) const {
    QString glyphs = QStringLiteral("0123456789 space error ");
    for (char16_t c = 33; c <= 126; ++c) glyphs += QChar(c);
    constexpr int kAtOnce = 16;  // well within a label's width
    for (qsizetype from = 0; from < glyphs.size(); from += kAtOnce) {
      DrawnLabel(strip, glyphs.mid(from, kAtOnce), colours_.ink);
    }
  }

  // Copies the part `from` of the cell's image, drawn at scale 1, into the current cell at
  // the sheet's smaller scale: a pixel of the sheet takes the ink of any pixel it covers, so
  // that every circle shows, at least as a dot.
  void Reduce(const QImage& image, const QRect& from) {
    const QRect area = from & image.rect();
    const QRgb paper = colours_.paper.rgb();
    QRgb last = paper;
    uchar lastIndex = Index(last);
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      const int toY = std::min(current_.height() - 1, static_cast<int>(y * scale_));
      uchar* to = sheet_.scanLine(current_.top() + toY) + current_.left();
      for (int x = area.left(); x <= area.right(); ++x) {
        if (source[x] == paper) continue;
        if (source[x] != last) {
          last = source[x];
          lastIndex = Index(last);
        }
        to[std::min(current_.width() - 1, static_cast<int>(x * scale_))] = lastIndex;
      }
    }
  }

  void OutOfMemory() {
    failure_ = QStringLiteral("there is not the memory for a sheet of %1 x %2 pixels")
                   .arg(sheet_.width())
                   .arg(sheet_.height());
  }

  QImage sheet_;
  SheetColours colours_;
  QColor ink_;
  qreal scale_;
  qreal drawScale_;  // the scale the cells and labels are drawn at: the sheet's, 1 at the least
  QIODevice& device_;
  std::optional<QString> failure_;  // why the drawing stopped
  QHash<QRgb, uchar> nearest_;
  Surface cell_;  // the window's drawing surface, at the sheet's scale
  QRect current_;
  bool open_ = false;
  std::vector<QRect> drawn_;  // on cell_, in device pixels; the rest of it is paper
  qint64 drawnArea_ = 0;
  bool roomForLabels_ = false;  // Headroom() found for the first label
};

}  // namespace

std::unique_ptr<SheetCanvas> MakePngCanvas(const SheetLayout& layout, const SheetColours& colours,
                                           QIODevice& device, QString* problem) {
  auto canvas = std::make_unique<PngCanvas>(layout, colours, device);
  if (canvas->Allocated()) return canvas;
  *problem = QStringLiteral("there is not the memory for a sheet of %1 x %2 pixels")
                 .arg(layout.Size().width())
                 .arg(layout.Size().height());
  return nullptr;
}

}  // namespace glyphdot
