// The README's picture of an exported font in use: a BDF written by glyphdot --export, opened
// by FreeType as any program using it would, and lines of text set in it, each pixel a square.
// Usage: exported_font_picture FONT.bdf OUT.png
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>
#include <vector>

// Goes over the text twice: a first pass adds up the advances to find the widest line, which sizes
// the image, and a second renders and draws. Both passes step over a character that fails to load
// without moving on, so they must keep the same rule for the width to fit.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: exported_font_picture FONT.bdf OUT.png\n");
    return 2;
  }
  // Set before the application object is made, since Qt chooses its platform then; no display is
  // needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The order matters, as each call needs the one before. Selecting size 0 fails for a font
  // without bitmap sizes, so available_sizes[0] below exists.
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0 ||
      FT_Select_Size(face, 0) != 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    std::fprintf(stderr, "exported_font_picture: FreeType cannot open %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::string> lines{"HELLO, WORLD!", "glyphdot --export", "fixed.bdf 0123456789"};
  constexpr int kZoom = 6;    // screen pixels a font pixel
  constexpr int kMargin = 2;  // font pixels
  const int lineHeight = face->available_sizes[0].height;
  // FreeType measures in 64ths of a pixel here, so the shift gives whole pixels: 448 becomes 7.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  int width = 0;
  for (const std::string& line : lines) {
    int x = 0;
    for (const char c : line) {
      if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_DEFAULT) == 0) {
        x += static_cast<int>(face->glyph->advance.x >> 6);
      }
    }
    width = std::max(width, x);
  }
  QImage image((width + 2 * kMargin) * kZoom,
               (lineHeight * static_cast<int>(lines.size()) + 2 * kMargin) * kZoom, QImage::Format_RGB32);
  image.fill(QColor(0x20, 0x10, 0x08));
  QPainter painter(&image);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xff, 0xa0, 0x30));
  for (std::size_t row = 0; row < lines.size(); ++row) {
    int penX = kMargin;
    const int baseline = kMargin + static_cast<int>(row) * lineHeight + ascent;
    for (const char c : lines[row]) {
      if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
          const unsigned char* bits = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
          // The leftmost pixel is the high bit of its byte: x = 10 tests byte 1 with mask 0x20.
          if ((bits[x / 8] & (0x80u >> (x % 8))) == 0) continue;
          const int px = penX + slot->bitmap_left + static_cast<int>(x);
          const int py = baseline - slot->bitmap_top + static_cast<int>(y);
          painter.drawEllipse(px * kZoom, py * kZoom, kZoom - 1, kZoom - 1);
        }
      }
      penX += static_cast<int>(slot->advance.x >> 6);
    }
  }
  // Ended by hand, since the painter would otherwise still be active on the image when it is
  // saved.
  painter.end();
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
