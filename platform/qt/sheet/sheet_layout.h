// Where things stand on a contact sheet: the 128 glyphs, or a list of them, 16 cells to a row,
// each cell the window's drawing area with a label strip under it, a thin grid between them.
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <array>
#include <vector>

#include "viewer/glyph_table.h"

namespace glyphdot {

inline constexpr int kSheetColumns = 16;
inline constexpr int kSheetRows = kGlyphCount / kSheetColumns;
inline constexpr int kSheetGlyphs = kGlyphCount;
static_assert(kSheetColumns * kSheetRows == kGlyphCount);

// The rows of the sheet a picture shows, from `first`, `count` of them: the whole sheet
// unless told otherwise. A part is laid out as the whole is, its first row at the top.
struct SheetRows {
  int first = 0;
  int count = kSheetRows;

  // Whether glyph k's cell is among them.
  bool Hold(int k) const { return k / kSheetColumns >= first && k / kSheetColumns < first + count; }
  bool Whole() const { return first == 0 && count == kSheetRows; }
  // Their glyphs, in order.
  std::vector<int> Glyphs() const;
};

// The sheet in whole pixels at a scale: at scale 1 a cell is the window's own drawing area,
// and every part grows with the scale. Parts are rounded to whole pixels
// one by one, so that a cell is exactly as large as the window's drawing surface at that
// pixel ratio and scale 2 gives twice the sheet of scale 1.
class SheetLayout {
public:
  explicit SheetLayout(qreal scale, SheetRows rows = {});
  // A sheet of the glyphs `glyphs` only (each once), in that order: the n-th of them in column
  // n mod 16, row n div 16, with as many columns as there are glyphs up to 16. The slots past
  // the last glyph are left empty. With no glyph at all the sheet is one empty slot, which
  // Note() says why of.
  SheetLayout(qreal scale, const std::vector<int>& glyphs);

  QSize Size() const;
  // Whether glyph k has a cell on the sheet.
  bool Holds(int k) const { return slot_[static_cast<std::size_t>(k)] >= 0; }
  // The glyphs that have a cell, in order.
  const std::vector<int>& Glyphs() const { return glyphs_; }
  // Glyph k's cell: the window's drawing area. On the sheet of all 128, glyph k is in column
  // k mod 16, row k div 16 (of the rows laid out). Only for a glyph the sheet holds.
  QRect Cell(int k) const;
  // The strip under glyph k's cell that names it.
  QRect Label(int k) const;
  // A frame around glyph k's cell and label, in the gutter, to mark the glyph out.
  std::vector<QRect> Outline(int k) const;
  // On a sheet with no glyph, its one empty slot (where a cell and its label would be), to
  // write there why it is empty.
  QRect Note() const;
  // Everything that is no cell: the gutters around the cells, the label strips and the empty
  // slots included.
  std::vector<QRect> Gutters() const;
  // The grid lines, one down the middle of each gutter and around the sheet.
  std::vector<QRect> GridLines() const;

  qreal Scale() const { return scale_; }
  SheetRows Rows() const { return rows_; }

private:
  int PitchX() const { return cellWidth_ + 2 * pad_ + line_; }
  int PitchY() const { return cellHeight_ + labelHeight_ + 2 * pad_ + line_; }
  // The cell of the n-th slot.
  QRect SlotCell(int n) const;

  qreal scale_;
  SheetRows rows_;
  std::vector<int> glyphs_;
  std::array<int, kGlyphCount> slot_{};  // each glyph's slot, -1 for none
  int columns_;
  int rowCount_;
  int cellWidth_;
  int cellHeight_;
  int labelHeight_;
  int pad_;   // between a cell (or its label) and a grid line; wider than a circle's reach
  int line_;  // a grid line's width
};

}  // namespace glyphdot
