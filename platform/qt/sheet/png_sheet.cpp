// The contact sheet as a PNG: each cell drawn on a window surface of its own and copied in,
// the whole sheet held at one byte a pixel, so that even scale 8 fits in memory.
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPainter>

#include <cstring>
#include <vector>

#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "platform/qt/window/surface.h"
#include "viewer/window_layout.h"

namespace glyphdot {
namespace {

// Qt's PNG writer takes a quality of 89 for zlib's level 1, its fastest: a sheet is mostly runs
// of one colour, which every level packs well (150 KB at scale 1 for the sample folder).
constexpr int kPngQuality = 89;

// The sheet's colours, and the shades that antialiased label text takes between the page
// and each text colour.
QList<QRgb> ColourTable(const SheetColours& c) {
  QList<QRgb> table{c.page.rgb(), c.paper.rgb(), c.ink.rgb(), c.grid.rgb(), c.missing.rgb(),
                    c.error.rgb()};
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
      : sheet_(layout.Size(), QImage::Format_Indexed8),
        colours_(colours),
        scale_(layout.Scale()),
        device_(device) {
    if (sheet_.isNull()) return;
    sheet_.setColorTable(ColourTable(colours));
    for (int i = 0; i < sheet_.colorCount(); ++i) {
      nearest_.insert(sheet_.color(i), static_cast<uchar>(i));
    }
    cell_.Fit(QSize(layout::Pixels(layout::kClientWidth), layout::Pixels(layout::kClientHeight)),
              scale_, colours.paper);
  }

  bool Allocated() const { return !sheet_.isNull(); }

  void StartCell(const QRect& cell) override {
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
    const QRect touched = cell_.Circle(x, y, radius, colours_.ink);
    if (touched.isEmpty()) return;
    const QRect device = QRectF(touched.x() * scale_, touched.y() * scale_,
                                touched.width() * scale_, touched.height() * scale_)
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
    if (drawnArea_ >= qint64{whole.width()} * whole.height()) {
      Copy(cell_.Image(), whole, current_.topLeft());
    } else {
      Fill(current_, colours_.paper);
      for (const QRect& area : drawn_) Copy(cell_.Image(), area, current_.topLeft() + area.topLeft());
    }
    Cls();
  }

  void Fill(const QRect& area, const QColor& color) override {
    const QRect inside = area & sheet_.rect();
    const uchar index = Index(color.rgb());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      std::memset(sheet_.scanLine(y) + inside.left(), index, static_cast<std::size_t>(inside.width()));
    }
  }

  void Label(const QRect& strip, const QString& text, const QColor& color) override {
    QImage label(strip.size(), QImage::Format_RGB32);
    label.setDevicePixelRatio(scale_);
    label.fill(colours_.page);
    {
      QPainter painter(&label);
      PaintLabel(painter, QRectF(QPointF(0, 0), QSizeF(strip.size()) / scale_), text, color);
    }
    Copy(label, label.rect(), strip.topLeft());
  }

  std::optional<QString> Finish() override {
    EndCell();
    QImageWriter writer(&device_, "png");
    writer.setQuality(kPngQuality);
    if (!writer.write(sheet_)) return writer.errorString();
    return std::nullopt;
  }

private:
  // The table entry nearest to `rgb`.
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

  QImage sheet_;
  SheetColours colours_;
  qreal scale_;
  QIODevice& device_;
  QHash<QRgb, uchar> nearest_;
  Surface cell_;  // the window's drawing surface, at the sheet's scale
  QRect current_;
  bool open_ = false;
  std::vector<QRect> drawn_;  // on cell_, in device pixels; the rest of it is paper
  qint64 drawnArea_ = 0;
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
