/*
 * Tests colours in an image by scanning its device pixels one by one. Callers pass logical
 * coordinates, which are scaled by the image's pixel ratio and clipped to the image before the
 * shared counting loop runs. The circle test builds on the point test, and the bounds search goes
 * the other way, from device pixels back to logical ones.
 */
#include "pixels.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace glyphdot::testkit {
namespace {

// The device-pixel rectangle of `image` that covers the logical rectangle `rect`.
QRect DeviceRect(const QImage& image, const QRectF& rect) {
  const qreal ratio = image.devicePixelRatio();
  const QRectF device(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                      rect.height() * ratio);
  // Rounds outward, so partly covered pixels count: at ratio 1.5, x from 1 to 2 becomes 1.5 to 3,
  // giving columns 1 and 2.
  return device.toAlignedRect() & image.rect();
}

int Count(const QImage& image, const QRect& device, const QColor& color) {
  int count = 0;
  for (int y = device.top(); y <= device.bottom(); ++y) {
    for (int x = device.left(); x <= device.right(); ++x) {
      // rgb() drops alpha and the match is exact, so a blended edge pixel does not count.
      if (image.pixelColor(x, y).rgb() == color.rgb()) ++count;
    }
  }
  return count;
}

}  // namespace

int CountColor(const QImage& image, const QRect& rect, const QColor& color) {
  return Count(image, DeviceRect(image, rect), color);
}

bool AllOf(const QImage& image, const QRect& rect, const QColor& color) {
  const QRect device = DeviceRect(image, rect);
  // A rectangle wholly outside the image clips to nothing, and 0 == 0 yields true.
  return Count(image, device, color) == device.width() * device.height();
}

bool ColorNear(const QImage& image, QPointF p, const QColor& color, qreal reach) {
  const QRectF around(p.x() - reach, p.y() - reach, 2 * reach, 2 * reach);
  return Count(image, DeviceRect(image, around), color) > 0;
}

bool HasCircle(const QImage& image, QPointF centre, qreal radius, const QColor& color) {
  const QPointF compass[] = {{radius, 0}, {-radius, 0}, {0, radius}, {0, -radius}};
  const bool outline = std::all_of(std::begin(compass), std::end(compass), [&](QPointF d) {
    return ColorNear(image, centre + d, color);
  });
  // A square well inside the circle, clear of the outline and of rounding to whole pixels.
  const qreal inside = std::max(0.5, (radius - 1.5) / std::sqrt(2.0) - 1.0);
  // For radius 50/15 the formula gives about 0.3, so the 0.5 floor applies.
  return outline && !ColorNear(image, centre, color, inside);
}

QRect BoundsOf(const QImage& image, const QColor& color) {
  QRect device;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Uniting with the initially null rectangle yields just the first matching pixel.
      if (image.pixelColor(x, y).rgb() == color.rgb()) device |= QRect(x, y, 1, 1);
    }
  }
  if (device.isEmpty()) return {};
  const qreal ratio = image.devicePixelRatio();
  return QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio,
                device.height() / ratio)
      .toAlignedRect();
}

}  // namespace glyphdot::testkit
