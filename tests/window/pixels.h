// Looking at drawn pixels in logical coordinates, whatever the image's pixel ratio.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

namespace glyphdot::testkit {

// How many pixels of `color` lie in the logical rectangle `rect` of `image`.
int CountColor(const QImage& image, const QRect& rect, const QColor& color);

// True when every pixel in the logical rectangle `rect` of `image` has `color`.
bool AllOf(const QImage& image, const QRect& rect, const QColor& color);

// True when a pixel of `color` lies within `reach` logical pixels of the logical point `p`.
bool ColorNear(const QImage& image, QPointF p, const QColor& color, qreal reach = 1.0);

// True when `image` shows a circle outline of `color` around `centre` with `radius`, all in
// logical pixels: the outline at its four compass points and none of it at the centre.
bool HasCircle(const QImage& image, QPointF centre, qreal radius, const QColor& color);

// The logical bounding rectangle of every pixel of `color` in `image`; empty if none.
QRect BoundsOf(const QImage& image, const QColor& color);

}  // namespace glyphdot::testkit
