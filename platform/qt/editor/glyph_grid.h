// The editor's glyph list as a grid of pictures: as many to a row as its width takes, rows
// scrolled up and down, the current glyph kept in view as the rows reflow.
#pragma once

#include <QListView>

namespace glyphdot {

class GlyphGrid : public QListView {
  Q_OBJECT

public:
  explicit GlyphGrid(QWidget* parent = nullptr);

protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace glyphdot
