#include "platform/qt/sheet/text_line.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/window/surface.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

constexpr float kRadius = 50.0f;  // twips, as the loader draws
constexpr int kCssPixelsPerInch = 96;

// Glyph units as the window has them: 30 twips, 2 logical pixels.
constexpr float Twips(int units) { return static_cast<float>(units * layout::kTwipsPerUnit); }
constexpr qreal Pixels(int units) { return units * layout::kTwipsPerUnit / 15.0; }

// The box that stands for a character with no glyph: as tall as the ascent (four pitches where
// the folder has next to none), half as wide, and two pitches wide at least.
int BoxHeight(const glyphexport::ExportFont& font) {
  return font.ascent >= 2 * font.pitch ? font.ascent : 4 * font.pitch;
}
int BoxWidth(const glyphexport::ExportFont& font) { return std::max(2 * font.pitch, BoxHeight(font) / 2); }

// The advance of a blank: the middle width of the glyphs with points, the lower of two
// middles, so that a space of "#0" in a font of even cells is one cell; `box` where no glyph
// has points.
int BlankAdvance(const glyphexport::ExportFont& font, int box) {
  std::vector<int> widths;
  for (const glyphexport::ExportGlyph& glyph : font.glyphs) {
    if (!glyph.points.empty()) widths.push_back(glyph.width);
  }
  if (widths.empty()) return box;
  const auto middle = widths.begin() + static_cast<std::ptrdiff_t>((widths.size() - 1) / 2);
  std::nth_element(widths.begin(), middle, widths.end());
  return *middle;
}

void Paint(QPainter& painter, const glyphexport::ExportFont& font, const TextLayout& layout,
           const SheetColours& colours) {
  painter.fillRect(QRectF(0, 0, Pixels(layout.width), Pixels(layout.height)), colours.paper);
  for (const TextLayout::Placed& placed : layout.placed) {
    if (placed.blank) continue;
    if (placed.glyph == nullptr) {
      painter.setPen(QPen(colours.ink, 0));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(QRectF(Pixels(placed.x), Pixels(placed.baseline - BoxHeight(font)),
                              Pixels(BoxWidth(font)) - 1, Pixels(BoxHeight(font)) - 1));
      continue;
    }
    for (const glyphexport::NotePoint p : placed.glyph->points) {
      PaintCircle(painter, Twips(p.x - placed.glyph->originX + placed.x),
                  Twips(p.y - font.baseline + placed.baseline), kRadius, colours.ink);
    }
  }
}

}  // namespace

qreal TextPixels(int units) { return Pixels(units); }

void PaintText(QPainter& painter, const glyphexport::ExportFont& font, const TextLayout& layout) {
  Paint(painter, font, layout, SheetColours::From(QGuiApplication::palette()));
}

TextLayout LayOutText(const glyphexport::ExportFont& font, const std::vector<std::string>& lines) {
  TextLayout layout;
  const int gap = std::max(font.pitch, 2);
  layout.margin = gap + 2;  // and a circle's reach, 1.7 units
  layout.lineHeight = std::max(font.ascent + font.descent, BoxHeight(font)) + gap;
  const int boxAdvance = BoxWidth(font) + gap;
  const int blankAdvance = BlankAdvance(font, boxAdvance);
  int widest = 0;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    const int baseline =
        layout.margin + static_cast<int>(row) * layout.lineHeight + std::max(font.ascent, BoxHeight(font));
    int pen = layout.margin;
    for (const char c : lines[row]) {
      TextLayout::Placed placed;
      placed.code = static_cast<unsigned char>(c);
      placed.glyph = font.Glyph(placed.code);
      placed.x = pen;
      placed.baseline = baseline;
      placed.blank = placed.glyph == nullptr &&
                     std::binary_search(font.blank.begin(), font.blank.end(), placed.code);
      placed.advance = placed.glyph != nullptr ? placed.glyph->width : placed.blank ? blankAdvance : boxAdvance;
      pen += placed.advance;
      layout.placed.push_back(placed);
    }
    widest = std::max(widest, pen);
  }
  layout.width = std::max(widest, layout.margin) + layout.margin;
  layout.height = 2 * layout.margin + std::max<int>(1, static_cast<int>(lines.size())) * layout.lineHeight - gap;
  return layout;
}

TextPicture DrawText(const glyphexport::ExportFont& font, const std::vector<std::string>& lines,
                     SheetFormat format, double scale) {
  TextPicture picture;
  const TextLayout layout = LayOutText(font, lines);
  for (const TextLayout::Placed& placed : layout.placed) {
    if (placed.glyph == nullptr && !placed.blank &&
        std::find(picture.missing.begin(), picture.missing.end(), placed.code) == picture.missing.end()) {
      picture.missing.push_back(placed.code);
    }
  }
  const SheetColours colours = SheetColours::From(QGuiApplication::palette());
  const QSize size(qCeil(Pixels(layout.width)), qCeil(Pixels(layout.height)));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (format == SheetFormat::Svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(kCssPixelsPerInch);
    generator.setSize(QSize(qRound(size.width() * scale), qRound(size.height() * scale)));
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("glyphdot --text"));
    QPainter painter(&generator);
    Paint(painter, font, layout, colours);
    painter.end();
  } else {
    // Drawn at scale 1 or more and reduced below it, as the sheet is: a pen of a fraction of a
    // pixel would leave gaps.
    const qreal drawScale = std::max(scale, 1.0);
    QImage image(QSize(qCeil(size.width() * drawScale), qCeil(size.height() * drawScale)),
                 QImage::Format_RGB32);
    if (image.isNull()) {
      picture.problem = QStringLiteral("there is not the memory for a picture of %1 x %2 pixels")
                            .arg(size.width() * drawScale).arg(size.height() * drawScale);
      return picture;
    }
    image.setDevicePixelRatio(drawScale);
    QPainter painter(&image);
    Paint(painter, font, layout, colours);
    painter.end();
    if (scale < 1) {
      image = image.scaled(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(1);
    if (!image.save(&buffer, "PNG")) {
      picture.problem = QStringLiteral("the PNG could not be made");
      return picture;
    }
  }
  picture.bytes = buffer.data().toStdString();
  return picture;
}

}  // namespace glyphdot
