#include "platform/qt/editor/glyph_grid.h"

#include <QTimer>

namespace glyphdot {

GlyphGrid::GlyphGrid(QWidget* parent) : QListView(parent) {
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void GlyphGrid::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // A row longer or shorter moves every picture after the first; the current one is brought
  // back into view once the rows are laid out again.
  QTimer::singleShot(0, this, [this] {
    if (!currentIndex().isValid()) return;
    doItemsLayout();
    scrollTo(currentIndex());
  });
}

}  // namespace glyphdot
