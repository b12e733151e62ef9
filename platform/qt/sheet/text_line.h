// A line of text set in a folder's glyphs, as --text draws it: each glyph drawn as the sheet
// draws its cells, by the window's own circle, advanced by its width, all on the folder's one
// baseline, the lines a line height apart; a glyph that loads with no point and no width
// note a blank as wide as the folder's usual advance; a character with no glyph to draw (no
// file, a file of no byte, one that fails to load) a thin empty box.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

#include "glyphexport/export_font.h"
#include "platform/qt/sheet/contact_sheet.h"

class QPainter;

namespace glyphdot {

struct TextPicture {
  std::string bytes;               // the whole PNG or SVG file
  std::vector<int> missing;        // the characters drawn as a box, each once, in text order
  std::optional<QString> problem;  // why it could not be made (short of memory, say)
};

// Where the glyphs go, in glyph units from the picture's top left corner.
struct TextLayout {
  int width = 0;
  int height = 0;
  int margin = 0;
  int lineHeight = 0;
  // Where the origin of the character at `column` of line `line` of `lines` stands.
  struct Placed {
    int code = 0;
    int x = 0;         // the glyph's origin
    int baseline = 0;  // its line's baseline
    int advance = 0;
    const glyphexport::ExportGlyph* glyph = nullptr;  // none: a blank or a box
    bool blank = false;  // no glyph, but a blank: nothing is drawn
  };
  std::vector<Placed> placed;
};

// The layout of `lines` (ASCII) in `font`: the margin and the gaps one pitch of the folder, at
// least 2 units; a box as wide as two pitches and as tall as the ascent; a blank as wide as
// the folder's usual advance, the middle of the widths of its glyphs with points (the lower
// of two middles), or a box's advance where none has points.
TextLayout LayOutText(const glyphexport::ExportFont& font, const std::vector<std::string>& lines);

// Glyph units in the window's logical pixels: 2 a unit.
qreal TextPixels(int units);

// Paints `layout` of `font` on `painter` at the window's size of a unit, paper and ink the
// palette's, as DrawText does; the editor's text line draws through it too.
void PaintText(QPainter& painter, const glyphexport::ExportFont& font, const TextLayout& layout);

// Draws `lines` in `font` as a PNG or an SVG, `scale` times the window's size of a unit.
// Needs a QGuiApplication.
TextPicture DrawText(const glyphexport::ExportFont& font, const std::vector<std::string>& lines,
                     SheetFormat format, double scale);

}  // namespace glyphdot
