// The window's drawing surface: a backing image drawn in twips, from which the window
// repaints, so whatever is drawn survives being covered, uncovered and resized.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <utility>
#include <vector>

#include "viewer/form.h"

class QPainter;

namespace glyphdot {

// The one way a circle of the loader is drawn, on the window and on a contact sheet alike.
// Centre and radius in twips, origin top left, y down; the painter works in logical pixels.

// The logical pixels that drawing the circle may touch: the circle, the pen and the rounding
// to whole pixels.
QRect CircleReach(float x, float y, float radius);

// False only for a circle whose CircleReach misses the logical area of `area` from (0, 0):
// the centre against the area widened by the radius and the reach, in twips, with no
// rectangle made. A caller skips at once what misses by far and leaves the rest, the
// circles that land and a band a pixel wide around the area, to CircleReach.
bool CircleMayReach(float x, float y, float radius, QSize area);

// Draws the circle outline one pixel wide in `color`, unfilled and not antialiased.
void PaintCircle(QPainter& painter, float x, float y, float radius, const QColor& color);

class Surface {
public:
  // Makes the image at least `size` logical pixels, `ratio` device pixels each, keeping
  // what is drawn; new area gets `background`.
  void Fit(QSize size, qreal ratio, const QColor& background);

  // Fills the whole image with `background`. Returns the logical area to repaint.
  QRect Clear(const QColor& background);

  // Draws a circle outline one pixel wide in `color`, unfilled and not antialiased; centre
  // and radius in twips, origin top left, y down. Returns the logical area to repaint,
  // empty when the circle misses the image altogether.
  QRect Circle(float x, float y, float radius, const QColor& color);

  // The circle Circle draws, drawn later: with the circles noted since the last drawing, by
  // one painter, before the image is next looked at or changed in any other way (Image,
  // Paint, Fit, Circle), when a circle of another colour is noted, or when kMostNoted are
  // waiting; Clear forgets them. The pixels are Circle's. Returns the area Circle would, and
  // notes nothing for a circle that misses the image.
  QRect NoteCircle(float x, float y, float radius, const QColor& color);

  // Copies the logical area `rect` of the image to `painter`.
  void Paint(QPainter& painter, const QRect& rect) const;

  const QImage& Image() const {
    DrawNoted();
    return image_;
  }
  QSize Size() const { return size_; }
  qreal Ratio() const { return ratio_; }

private:
  struct NotedCircle {
    float x, y, radius;
  };
  // The most circles noted before they are drawn: few enough that drawing them holds up the
  // window's event passes no longer than a few milliseconds.
  static constexpr std::size_t kMostNoted = 2048;

  // Draws the circles noted, in order, and forgets them.
  void DrawNoted() const;

  // The circles noted and not drawn yet belong to the image already: whoever looks at it
  // has them drawn first, so the two change together even where the surface is const.
  mutable QImage image_;
  mutable std::vector<NotedCircle> noted_;
  QColor notedColor_;  // of every circle noted
  QSize size_;  // logical pixels
  qreal ratio_ = 1.0;
};

// The loader's canvas on a surface, in two colours: what a window-less load draws on when its
// drawing is looked at (the editor's pictures, the benchmarks). Every circle drawn widens
// Touched(), until taken.
class SurfaceCanvas final : public Canvas {
public:
  SurfaceCanvas(Surface& surface, QColor paper, QColor ink)
      : surface_(surface), paper_(paper), ink_(ink) {}

  void Cls() override { touched_ |= surface_.Clear(paper_); }
  void Circle(float x, float y, float radius) override {
    touched_ |= surface_.Circle(x, y, radius, ink_);
  }

  // The logical area drawn since the last call, and none from then on.
  QRect TakeTouched() { return std::exchange(touched_, QRect()); }

private:
  Surface& surface_;
  QColor paper_;
  QColor ink_;
  QRect touched_;
};

}  // namespace glyphdot
