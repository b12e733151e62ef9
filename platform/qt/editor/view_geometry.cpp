#include "platform/qt/editor/view_geometry.h"

#include <algorithm>
#include <cmath>

#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

using namespace layout;

// Around the drawing area, in window pixels: room for the points just outside it.
constexpr double kMargin = 40;
// A circle's radius in window pixels, and what its one-pixel pen adds.
constexpr double kRadius = double(kCircleRadius) / kTwipsPerPixel;

double Round(double v) { return std::floor(v + 0.5); }

}  // namespace

QRectF ViewGeometry::SceneFor(std::span<const GlyphPoint> points) {
  QRectF scene(0, 0, double(kClientWidth) / kTwipsPerPixel, double(kClientHeight) / kTwipsPerPixel);
  if (!points.empty()) {
    double left = scene.left(), top = scene.top(), right = scene.right(), bottom = scene.bottom();
    for (const GlyphPoint p : points) {
      const QPointF c = Centre(p);
      left = std::min(left, c.x());
      right = std::max(right, c.x());
      top = std::min(top, c.y());
      bottom = std::max(bottom, c.y());
    }
    scene = QRectF(QPointF(left, top), QPointF(right, bottom));
  }
  // In whole window pixels, so that at a whole zoom the window's pixels fall on the screen's.
  scene.adjust(-kMargin, -kMargin, kMargin, kMargin);
  return QRectF(QPointF(std::floor(scene.left()), std::floor(scene.top())),
                QPointF(std::ceil(scene.right()), std::ceil(scene.bottom())));
}

ViewGeometry::ViewGeometry(QRectF scene, double zoom, QPointF scroll, QSizeF viewport)
    : scene_(scene), zoom_(zoom) {
  const QSizeF shown = scene.size() * zoom;
  origin_ = QPointF(shown.width() < viewport.width() ? Round((viewport.width() - shown.width()) / 2)
                                                     : -scroll.x(),
                    shown.height() < viewport.height() ? Round((viewport.height() - shown.height()) / 2)
                                                       : -scroll.y());
}

double ViewGeometry::FitZoom(const QRectF& scene, QSizeF viewport) {
  if (scene.isEmpty() || viewport.isEmpty()) return 1;
  return std::min(viewport.width() / scene.width(), viewport.height() / scene.height());
}

QRectF ViewGeometry::ToScreen(const QRectF& window) const {
  return QRectF(ToScreen(window.topLeft()), window.size() * zoom_);
}

QPointF ViewGeometry::Centre(GlyphPoint p) {
  const Twips t = CentreOf(p);
  return {double(t.x) / kTwipsPerPixel, double(t.y) / kTwipsPerPixel};
}

GlyphPoint ViewGeometry::UnitAt(QPointF screen) const {
  const QPointF window = ToWindow(screen);
  return NearestPoint(window.x() * kTwipsPerPixel, window.y() * kTwipsPerPixel);
}

QRectF ViewGeometry::Reach(GlyphPoint p, double extra) const {
  const QPointF c = ToScreen(Centre(p));
  // The pen is a window pixel wide, so it reaches half a window pixel beyond the radius,
  // and the rounding to whole screen pixels one more.
  const double r = (kRadius + 1) * zoom_ + 2 + extra;
  return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r);
}

}  // namespace glyphdot
