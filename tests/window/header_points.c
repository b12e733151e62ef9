/* Reads back the points of an exported C header through its index by character code: for each
   glyph, its code on a line, then its points as "#x #y" lines in drawing order with "pen up"
   before each point the pen is lifted at, as the import writes a glyph file's points. Built
   with -include of the header and -DNAME(x)=its prefix pasted to x. */
#include <stdio.h>

int main(void) {
  int code;
  for (code = 0; code < 128; ++code) {
    const int slot = NAME(_index)[code];
    unsigned k, lift;
    if (slot < 0) continue;
    printf("%d\n", code);
    lift = NAME(_glyphs)[slot].firstLift;
    for (k = 0; k < NAME(_glyphs)[slot].pointCount; ++k) {
      const unsigned at = NAME(_glyphs)[slot].firstPoint + k;
      if (lift < NAME(_glyphs)[slot].firstLift + NAME(_glyphs)[slot].liftCount && NAME(_lifts)[lift] == k) {
        printf("pen up\n");
        ++lift;
      }
      printf("#%d #%d\n", NAME(_points)[2 * at], NAME(_points)[2 * at + 1]);
    }
  }
  return 0;
}
