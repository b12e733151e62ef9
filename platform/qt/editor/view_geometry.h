// Where the large view puts the window's drawing area and the glyph's points on the screen,
// and which file unit lies under a place on the screen. The scene is measured in the
// window's own pixels (15 twips, half a file unit); the view shows it `zoom` times as large.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <span>

#include "glyphedit/glyph_document.h"

namespace glyphdot {

class ViewGeometry {
public:
  // The scene a glyph is shown in: the drawing area with a margin around it, grown to take
  // in every point of `points` with the same margin.
  static QRectF SceneFor(std::span<const GlyphPoint> points);

  // The view of `scene`, `zoom` screen pixels to a window pixel, scrolled by `scroll` screen
  // pixels, in a viewport of `viewport`; a scene smaller than the viewport is centred in it.
  ViewGeometry(QRectF scene, double zoom, QPointF scroll, QSizeF viewport);

  // The largest zoom at which `scene` fits in `viewport` whole.
  static double FitZoom(const QRectF& scene, QSizeF viewport);

  QPointF ToScreen(QPointF window) const { return origin_ + (window - scene_.topLeft()) * zoom_; }
  QPointF ToWindow(QPointF screen) const { return (screen - origin_) / zoom_ + scene_.topLeft(); }
  QRectF ToScreen(const QRectF& window) const;

  // The centre of point `p`'s circle, in window pixels.
  static QPointF Centre(GlyphPoint p);
  // The file unit nearest to the place `screen`: what a click there snaps to. Not clamped
  // to the drawable range.
  GlyphPoint UnitAt(QPointF screen) const;
  // The screen area the circle of `p` may touch, pen and highlight included.
  QRectF Reach(GlyphPoint p, double extra = 0) const;

  double Zoom() const { return zoom_; }
  const QRectF& Scene() const { return scene_; }
  // The screen position of the scene's top left corner.
  QPointF Origin() const { return origin_; }

private:
  QRectF scene_;
  double zoom_;
  QPointF origin_;
};

}  // namespace glyphdot
