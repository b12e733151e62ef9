/* Draws back the bitmap of an exported C header: each set pixel of each glyph, as
   "CODE X Y" from the glyph's origin, y down, as export_readback.py prints the folder's.
   Built with -include of the header and -DFONT=its GFXfont. */
#include <stdio.h>

int main(void) {
  const GFXfont *font = &FONT;
  unsigned code;
  for (code = font->first; code <= font->last; ++code) {
    const GFXglyph *glyph = &font->glyph[code - font->first];
    unsigned bit = 0;
    int row, column;
    for (row = 0; row < glyph->height; ++row) {
      for (column = 0; column < glyph->width; ++column, ++bit) {
        if (font->bitmap[glyph->bitmapOffset + bit / 8] & (0x80u >> (bit % 8))) {
          printf("%u %d %d\n", code, glyph->xOffset + column, glyph->yOffset + row);
        }
      }
    }
  }
  return 0;
}
