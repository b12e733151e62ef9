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

std::vector<int> SheetRows::Glyphs() const {
  std::vector<int> glyphs;
  for (int k = first * kSheetColumns; k < (first + count) * kSheetColumns; ++k) glyphs.push_back(k);
  return glyphs;
}

SheetLayout::SheetLayout(qreal scale, SheetRows rows) : SheetLayout(scale, rows.Glyphs()) { rows_ = rows; }

SheetLayout::SheetLayout(qreal scale, const std::vector<int>& glyphs)
    : scale_(scale),
      glyphs_(glyphs),
      columns_(std::clamp(static_cast<int>(glyphs.size()), 1, kSheetColumns)),
      rowCount_(std::max(1, (static_cast<int>(glyphs.size()) + columns_ - 1) / columns_)),
      // As QSize(312, 213) * scale rounds: the size of the window's surface at that ratio.
      cellWidth_(qRound(Pixels(layout::kClientWidth) * scale)),
      cellHeight_(qRound(Pixels(layout::kClientHeight) * scale)),
      labelHeight_(Scaled(kLabelHeight, scale)),
      pad_(Scaled(kPad, scale)),
      line_(Scaled(kLine, scale)) {
  slot_.fill(-1);
  for (std::size_t n = 0; n < glyphs.size(); ++n) slot_[static_cast<std::size_t>(glyphs[n])] = static_cast<int>(n);
}

QSize SheetLayout::Size() const { return {columns_ * PitchX() + line_, rowCount_ * PitchY() + line_}; }

QRect SheetLayout::SlotCell(int n) const {
  const int column = n % columns_;
  const int row = n / columns_;
  return {line_ + pad_ + column * PitchX(), line_ + pad_ + row * PitchY(), cellWidth_, cellHeight_};
}

QRect SheetLayout::Cell(int k) const { return SlotCell(slot_[static_cast<std::size_t>(k)]); }

QRect SheetLayout::Note() const { return SlotCell(0).adjusted(0, 0, 0, labelHeight_); }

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
  for (int column = 0; column <= columns_; ++column) {
    const int left = column == 0 ? 0 : SlotCell(column - 1).right() + 1;
    const int right = column == columns_ ? size.width() : SlotCell(column).left();
    gutters.emplace_back(left, 0, right - left, size.height());
  }
  // Across the sheet: above each row, and below the last one, label strips included.
  for (int row = 0; row <= rowCount_; ++row) {
    const int top = row == 0 ? 0 : SlotCell((row - 1) * columns_).bottom() + 1;
    const int bottom = row == rowCount_ ? size.height() : SlotCell(row * columns_).top();
    gutters.emplace_back(0, top, size.width(), bottom - top);
  }
  // The empty slots of the last row, cells and labels.
  const int used = static_cast<int>(glyphs_.size());
  if (used < columns_ * rowCount_) {
    const QRect first = SlotCell(used);
    gutters.emplace_back(first.left(), first.top(), size.width() - first.left(), size.height() - first.top());
  }
  return gutters;
}

std::vector<QRect> SheetLayout::GridLines() const {
  const QSize size = Size();
  std::vector<QRect> lines;
  for (int column = 0; column <= columns_; ++column) {
    lines.emplace_back(column * PitchX(), 0, line_, size.height());
  }
  for (int row = 0; row <= rowCount_; ++row) {
    lines.emplace_back(0, row * PitchY(), size.width(), line_);
  }
  return lines;
}

}  // namespace glyphdot
