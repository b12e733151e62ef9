// What a contact sheet is drawn on, as a PNG or as an SVG: cells that take the loader's
// Cls and Circle exactly as the window's surface does, then the gutters, grid and labels.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

#include "viewer/form.h"

class QIODevice;
class QPainter;

namespace glyphdot {

class SheetLayout;

// The sheet's colours: the cells in the window's own, the rest around them.
struct SheetColours {
  QColor page;     // the gutters and label strips
  QColor paper;    // a cell's background: the window's
  QColor ink;      // the circles, as the window draws them, and the labels
  QColor grid;
  QColor missing;  // the label of a glyph that has no file
  QColor error;    // the label of a glyph with an error
  QColor before;   // on a sheet of two folders' differences, the first folder's circles
  QColor after;    // and the second's, drawn over them

  // From the palette the window is drawn with.
  static SheetColours From(const QPalette& palette);
};

// The loader draws on the current cell through the Canvas it is.
class SheetCanvas : public Canvas {
public:
  // Begins the cell `cell`: blank, in the paper colour. Ends the cell before it, if any.
  virtual void StartCell(const QRect& cell) = 0;
  // Ends the current cell; a sheet's last cell must be ended before the parts below.
  virtual void EndCell() = 0;
  // The colour the circles are drawn in from now on; the ink until it is set.
  virtual void SetInk(const QColor& ink) = 0;

  // Fills `area` with `color`, over whatever is there.
  virtual void Fill(const QRect& area, const QColor& color) = 0;
  // Writes `text` in `color` in the label strip `strip`.
  virtual void Label(const QRect& strip, const QString& text, const QColor& color) = 0;

  // Finishes the picture on its device. Returns why it failed, none when it did not.
  virtual std::optional<QString> Finish() = 0;
};

// A PNG of `layout`'s size written to `device` when finished. None when there is not the
// memory for it; `problem` says so.
std::unique_ptr<SheetCanvas> MakePngCanvas(const SheetLayout& layout, const SheetColours& colours,
                                           QIODevice& device, QString* problem);

// An SVG of `layout` (at scale 1, in pixels), shown `scale` times as large, with the title
// `title` and the description `description`, written to `device` when finished.
std::unique_ptr<SheetCanvas> MakeSvgCanvas(const SheetLayout& layout, qreal scale,
                                           const SheetColours& colours, QIODevice& device,
                                           const QString& title, const QString& description);

// The font of the labels under the cells.
QFont LabelFont();

// The label font and where a label's text stands in its strip, both canvases alike; `strip`
// in the painter's logical pixels.
void PaintLabel(QPainter& painter, const QRectF& strip, const QString& text, const QColor& color);

}  // namespace glyphdot
