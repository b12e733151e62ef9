// Draws glyphdot's icon: the sample glyph "g" as the window draws it, its circles painted by
// the window's own PaintCircle on a tile of the window's colours; written as a scalable SVG
// and as a 256-pixel PNG.
// Usage: make_glyphdot_icon SAMPLE_FOLDER OUT.svg OUT.png
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgGenerator>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/qt/cli/startup.h"
#include "platform/qt/sheet/sheet_canvas.h"
#include "platform/qt/window/surface.h"
#include "viewer/form.h"
#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"

namespace {

constexpr int kIconGlyph = 'g';
constexpr int kPngSize = 256;
// The SVG sized in CSS pixels: 256 of them, as the PNG.
constexpr int kCssPixelsPerInch = 96;
// The tile fills the icon but for a margin; the glyph fills the tile but for a wider one, as
// fractions of the icon's side.
constexpr qreal kTileMargin = 8.0 / 256;
constexpr qreal kTileCorner = 40.0 / 256;
constexpr qreal kGlyphMargin = 44.0 / 256;

struct Dot {
  float x, y, radius;  // twips, as the loader asks for them
};

// Keeps the circles drawn for one glyph of a load.
class GlyphRecorder : public glyphdot::Canvas {
public:
  explicit GlyphRecorder(int glyph) : glyph_(glyph) {}

  void StartGlyph(int k) { current_ = k; }
  void Cls() override {
    if (current_ == glyph_) circles_.clear();
  }
  void Circle(float x, float y, float radius) override {
    if (current_ == glyph_) circles_.push_back({x, y, radius});
  }
  const std::vector<Dot>& Circles() const { return circles_; }

private:
  int glyph_;
  int current_ = -1;
  std::vector<Dot> circles_;
};

// The circles a press draws for `glyph`, through the loader, in its order.
std::vector<Dot> LoadedCircles(const std::filesystem::path& folder, int glyph, int* errors) {
  GlyphRecorder recorder(glyph);
  const glyphdot::CheckResult result = glyphdot::CheckGlyphs(
      glyphdot::GlyphFolder::AsGiven(folder), &recorder, [&](int k) { recorder.StartGlyph(k); });
  *errors = result.errors;
  return recorder.Circles();
}

// Draws the icon on `painter`, `side` units square.
void DrawIcon(QPainter& painter, qreal side, const std::vector<Dot>& circles,
              const glyphdot::SheetColours& colours) {
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal margin = side * kTileMargin;
  const QRectF tile(margin, margin, side - 2 * margin, side - 2 * margin);
  QPainterPath outline;
  outline.addRoundedRect(tile, side * kTileCorner, side * kTileCorner);
  painter.fillPath(outline, colours.paper);
  QPen edge(colours.grid);
  edge.setWidthF(side / 128);
  painter.strokePath(outline, edge);

  // The glyph's reach on the window, in pixels, centred in the tile at one scale.
  QRect reach;
  for (const Dot& c : circles) reach |= glyphdot::CircleReach(c.x, c.y, c.radius);
  const qreal room = side * (1 - 2 * kGlyphMargin);
  const qreal scale = room / std::max(reach.width(), reach.height());
  painter.translate(side / 2, side / 2);
  painter.scale(scale, scale);
  painter.translate(-QRectF(reach).center());
  for (const Dot& c : circles) glyphdot::PaintCircle(painter, c.x, c.y, c.radius, colours.ink);
}

bool Write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    std::fprintf(stderr, "make_glyphdot_icon: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_glyphdot_icon SAMPLE_FOLDER OUT.svg OUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  std::optional<QGuiApplication> app;
  {
    const glyphdot::NoRuntimeFolder quiet;
    app.emplace(qtArgc, argv);
  }
  const glyphdot::SheetColours colours = glyphdot::SheetColours::From(QGuiApplication::palette());

  int errors = 0;
  const std::vector<Dot> circles =
      LoadedCircles(std::filesystem::path(QString::fromLocal8Bit(argv[1]).toStdU16String()), kIconGlyph, &errors);
  if (errors > 0 || circles.empty()) {
    std::fprintf(stderr, "make_glyphdot_icon: the samples in %s have no glyph %d to draw\n", argv[1], kIconGlyph);
    return 1;
  }

  QBuffer svg;
  svg.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&svg);
    generator.setResolution(kCssPixelsPerInch);
    generator.setSize(QSize(kPngSize, kPngSize));
    generator.setViewBox(QRect(0, 0, kPngSize, kPngSize));
    generator.setTitle(QStringLiteral("glyphdot"));
    generator.setDescription(QStringLiteral("The sample glyph g, drawn as glyphdot draws it."));
    QPainter painter(&generator);
    DrawIcon(painter, kPngSize, circles, colours);
  }

  QImage png(kPngSize, kPngSize, QImage::Format_ARGB32_Premultiplied);
  png.fill(Qt::transparent);
  {
    QPainter painter(&png);
    DrawIcon(painter, kPngSize, circles, colours);
  }
  QBuffer pngBytes;
  pngBytes.open(QIODevice::WriteOnly);
  png.save(&pngBytes, "PNG");

  const bool written = Write(QString::fromLocal8Bit(argv[2]), svg.data()) &&
                       Write(QString::fromLocal8Bit(argv[3]), pngBytes.data());
  return written ? 0 : 2;
}
