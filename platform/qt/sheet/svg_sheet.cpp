// The contact sheet as an SVG through Qt's SVG generator: every circle an exact vector,
// every label text. The generator cannot clip, so a circle cut by its cell's edge is cut
// by painting the gutters over it at the end; the gutters are wider than a circle's reach.
#include <QPainter>
#include <QSvgGenerator>

#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "platform/qt/window/surface.h"

namespace glyphdot {
namespace {

// Sizes in CSS pixels: the SVG shows as large as the PNG of the same scale.
constexpr int kCssPixelsPerInch = 96;

// `text` as the generator's title and description must be given: it writes them as they are
// (Qt 6.4; its text elements it escapes itself). XML's markup characters become entities; the
// control characters, which XML 1.0 cannot hold even as references, are shown as C escapes
// (\n, \t, \r, \x1b; C1 controls and non-characters as \u0085). A folder's name comes here
// already quoted as messages quote it (GlyphFolder::Shown: its control bytes escaped, a
// backslash doubled), so it holds none of them, and its backslashes are left as they are.
QString SvgText(const QString& text) {
  QString escaped;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    switch (u) {
      case u'&': escaped += QStringLiteral("&amp;"); continue;
      case u'<': escaped += QStringLiteral("&lt;"); continue;
      case u'>': escaped += QStringLiteral("&gt;"); continue;
      case u'\n': escaped += QStringLiteral("\\n"); continue;
      case u'\t': escaped += QStringLiteral("\\t"); continue;
      case u'\r': escaped += QStringLiteral("\\r"); continue;
      default: break;
    }
    if (u < 0x20 || u == 0x7f) {
      escaped += QStringLiteral("\\x%1").arg(uint{u}, 2, 16, QChar('0'));
    } else if ((u >= 0x80 && u < 0xa0) || u == 0xfffe || u == 0xffff) {
      escaped += QStringLiteral("\\u%1").arg(uint{u}, 4, 16, QChar('0'));
    } else {
      escaped += c;
    }
  }
  return escaped;
}

class SvgCanvas : public SheetCanvas {
public:
  SvgCanvas(const SheetLayout& layout, qreal scale, const SheetColours& colours, QIODevice& device,
            const QString& title, const QString& description)
      : colours_(colours), ink_(colours.ink) {
    const QSize size = layout.Size();
    generator_.setOutputDevice(&device);
    generator_.setResolution(kCssPixelsPerInch);
    generator_.setSize(QSize(qRound(size.width() * scale), qRound(size.height() * scale)));
    generator_.setViewBox(QRect(QPoint(0, 0), size));
    generator_.setTitle(SvgText(title));
    generator_.setDescription(SvgText(description));
    painter_.begin(&generator_);
    // Under everything, so that no viewer shows a seam between two parts as a gap.
    painter_.fillRect(QRect(QPoint(0, 0), size), colours_.page);
  }

  void StartCell(const QRect& cell) override {
    EndCell();
    painter_.fillRect(cell, colours_.paper);
    // One group of circles a cell, placed at the cell; the circles in the window's pixels.
    painter_.save();
    painter_.translate(cell.topLeft());
    cell_ = QRect(QPoint(0, 0), cell.size());
    open_ = true;
  }

  void Cls() override {
    if (!drawn_) return;
    painter_.fillRect(cell_, colours_.paper);
    drawn_ = false;
  }

  void Circle(float x, float y, float radius) override {
    // As on the window's surface: a circle that misses the drawing area is not drawn.
    if (!CircleMayReach(x, y, radius, cell_.size()) || !CircleReach(x, y, radius).intersects(cell_)) {
      return;
    }
    PaintCircle(painter_, x, y, radius, ink_);
    drawn_ = true;
  }

  void EndCell() override {
    if (!open_) return;
    painter_.restore();
    open_ = false;
    drawn_ = false;
  }

  void SetInk(const QColor& ink) override { ink_ = ink; }

  void Fill(const QRect& area, const QColor& color) override { painter_.fillRect(area, color); }

  void Label(const QRect& strip, const QString& text, const QColor& color) override {
    PaintLabel(painter_, QRectF(strip), text, color);
  }

  std::optional<QString> Finish() override {
    EndCell();
    if (!painter_.end()) return QStringLiteral("the SVG could not be finished");
    return std::nullopt;
  }

private:
  SheetColours colours_;
  QColor ink_;
  QSvgGenerator generator_;
  QPainter painter_;  // after the generator: ends before it goes
  QRect cell_;        // the current cell, in its own coordinates
  bool open_ = false;
  bool drawn_ = false;
};

}  // namespace

std::unique_ptr<SheetCanvas> MakeSvgCanvas(const SheetLayout& layout, qreal scale,
                                           const SheetColours& colours, QIODevice& device,
                                           const QString& title, const QString& description) {
  return std::make_unique<SvgCanvas>(layout, scale, colours, device, title, description);
}

}  // namespace glyphdot
