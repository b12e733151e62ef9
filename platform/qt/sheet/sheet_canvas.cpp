/*
 * Derives a sheet's colours from a palette and paints its labels in one font and position, in the
 * painter's logical pixels.
 */
#include "platform/qt/sheet/sheet_canvas.h"

#include <QGuiApplication>
#include <QPainter>

namespace glyphdot {
namespace {

// At scale 1, in pixels.
constexpr int kLabelFontPixels = 13;
constexpr qreal kLabelInset = 4;

// Averages each channel, rounding down, and drops alpha: black and white give 127, 127, 127.
QColor Between(const QColor& a, const QColor& b) {
  return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

}  // namespace

SheetColours SheetColours::From(const QPalette& palette) {
  SheetColours colours;
  colours.page = palette.color(QPalette::Base);
  colours.paper = palette.color(QPalette::Window);
  colours.ink = palette.color(QPalette::WindowText);
  colours.grid = palette.color(QPalette::Mid);
  // Needs ink and page set above.
  colours.missing = Between(colours.ink, colours.page);
  // Fixed from here on, whatever the palette.
  colours.error = QColor(0xcc, 0x00, 0x00);
  colours.before = QColor(0x1f, 0x5f, 0xbf);
  colours.after = QColor(0xe0, 0x60, 0x00);
  return colours;
}

QFont LabelFont() {
  QFont font = QGuiApplication::font();
  // The generic family by its CSS name, which SVG viewers know as well as fontconfig does.
  font.setFamily(QStringLiteral("sans-serif"));
  font.setStyleHint(QFont::SansSerif);
  // In pixels, not points, so the text keeps its proportion to the strip whatever the device's
  // resolution.
  font.setPixelSize(kLabelFontPixels);
  return font;
}

void PaintLabel(QPainter& painter, const QRectF& strip, const QString& text, const QColor& color) {
  painter.setFont(LabelFont());
  painter.setPen(color);
  // Inset at both ends: a strip 312 wide leaves 304 for text. A line break in the text is drawn as
  // a space.
  painter.drawText(strip.adjusted(kLabelInset, 0, -kLabelInset, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace glyphdot
