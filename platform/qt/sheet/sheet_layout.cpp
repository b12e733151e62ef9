#include "platform/qt/sheet/sheet_layout.h"

#include <algorithm>

#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

using layout::Pixels;

// At scale 1, in pixels. A circle reaches at most 50 twips (3.3 pixels) and half a pen
// beyond its cell; the pad is wider, so that no cell's circles reach another cell.
constexpr int kLabelHeight = 20;
constexpr int kPad = 4;
constexpr int kLine = 1;

int Scaled(int pixels, qreal scale) { return std::max(1, qRound(pixels * scale)); }

}  // namespace

SheetLayout::SheetLayout(qreal scale, SheetRows rows)
    : scale_(scale),
      rows_(rows),
      // As QSize(312, 213) * scale rounds: the size of the window's surface at that ratio.
      cellWidth_(qRound(Pixels(layout::kClientWidth) * scale)),
      cellHeight_(qRound(Pixels(layout::kClientHeight) * scale)),
      labelHeight_(Scaled(kLabelHeight, scale)),
      pad_(Scaled(kPad, scale)),
      line_(Scaled(kLine, scale)) {}

QSize SheetLayout::Size() const {
  return {kSheetColumns * PitchX() + line_, rows_.count * PitchY() + line_};
}

QRect SheetLayout::Cell(int k) const {
  const int column = k % kSheetColumns;
  const int row = k / kSheetColumns - rows_.first;
  return {line_ + pad_ + column * PitchX(), line_ + pad_ + row * PitchY(), cellWidth_, cellHeight_};
}

QRect SheetLayout::Label(int k) const {
  const QRect cell = Cell(k);
  return {cell.left(), cell.bottom() + 1, cellWidth_, labelHeight_};
}

std::vector<QRect> SheetLayout::Outline(int k) const {
  // Half the pad wide, and as far from the cell as from the grid line.
  const int width = std::max(1, pad_ / 2);
  const int gap = (pad_ - width) / 2;
  const QRect inner = (Cell(k) | Label(k)).adjusted(-gap, -gap, gap, gap);
  const QRect outer = inner.adjusted(-width, -width, width, width);
  return {QRect(outer.left(), outer.top(), outer.width(), width),
          QRect(outer.left(), inner.bottom() + 1, outer.width(), width),
          QRect(outer.left(), inner.top(), width, inner.height()),
          QRect(inner.right() + 1, inner.top(), width, inner.height())};
}

std::vector<QRect> SheetLayout::Gutters() const {
  const QSize size = Size();
  std::vector<QRect> gutters;
  // Down the sheet: left of each column, and right of the last one.
  for (int column = 0; column <= kSheetColumns; ++column) {
    const int left = column == 0 ? 0 : Cell(column - 1).right() + 1;
    const int right = column == kSheetColumns ? size.width() : Cell(column).left();
    gutters.emplace_back(left, 0, right - left, size.height());
  }
  // Across the sheet: above each row, and below the last one, label strips included.
  for (int row = rows_.first; row <= rows_.first + rows_.count; ++row) {
    const int top = row == rows_.first ? 0 : Cell((row - 1) * kSheetColumns).bottom() + 1;
    const int bottom = row == rows_.first + rows_.count ? size.height() : Cell(row * kSheetColumns).top();
    gutters.emplace_back(0, top, size.width(), bottom - top);
  }
  return gutters;
}

std::vector<QRect> SheetLayout::GridLines() const {
  const QSize size = Size();
  std::vector<QRect> lines;
  for (int column = 0; column <= kSheetColumns; ++column) {
    lines.emplace_back(column * PitchX(), 0, line_, size.height());
  }
  for (int row = 0; row <= rows_.count; ++row) {
    lines.emplace_back(0, row * PitchY(), size.width(), line_);
  }
  return lines;
}

}  // namespace glyphdot
