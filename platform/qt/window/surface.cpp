#include "platform/qt/window/surface.h"

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <cmath>

#include "viewer/drawing_area.h"

namespace glyphdot {

using layout::kTwipsPerPixel;

namespace {

// The pen and brush of every circle.
void UseCirclePen(QPainter& painter, const QColor& color) {
  QPen pen(color);
  pen.setWidthF(1.0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
}

void DrawCircleOutline(QPainter& painter, float x, float y, float radius) {
  painter.drawEllipse(QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel),
                      std::abs(radius) / kTwipsPerPixel, std::abs(radius) / kTwipsPerPixel);
}

}  // namespace

void Surface::Fit(QSize size, qreal ratio, const QColor& background) {
  const QSize wanted = size.expandedTo(size_);
  if (wanted == size_ && ratio == ratio_ && !image_.isNull()) return;
  // Drawn where they were noted: cut by the old edges, at the old ratio.
  DrawNoted();

  QImage grown(wanted * ratio, QImage::Format_RGB32);
  grown.setDevicePixelRatio(ratio);
  grown.fill(background);
  if (!image_.isNull()) {
    QPainter painter(&grown);
    painter.drawImage(QPointF(0, 0), image_);
  }
  image_ = grown;
  size_ = wanted;
  ratio_ = ratio;
}

QRect Surface::Clear(const QColor& background) {
  noted_.clear();
  image_.fill(background);
  return QRect(QPoint(0, 0), size_);
}

QRect CircleReach(float x, float y, float radius) {
  const QPointF centre(x / kTwipsPerPixel, y / kTwipsPerPixel);
  const qreal r = std::abs(radius) / kTwipsPerPixel;
  // The pen and the rounding to whole pixels may reach one pixel beyond the circle.
  return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r).toAlignedRect().adjusted(-2, -2, 2, 2);
}

bool CircleMayReach(float x, float y, float radius, QSize area) {
  // CircleReach goes two pixels beyond the circle, rounded outwards; a third leaves room
  // for the rounding of its division into pixels. Whole twips compare exactly; a NaN
  // fails every test and is left to CircleReach.
  const float reach = std::abs(radius) + 3 * kTwipsPerPixel;
  return !(x + reach <= 0 || y + reach <= 0 ||
           x - reach >= static_cast<float>(area.width()) * kTwipsPerPixel ||
           y - reach >= static_cast<float>(area.height()) * kTwipsPerPixel);
}

void PaintCircle(QPainter& painter, float x, float y, float radius, const QColor& color) {
  UseCirclePen(painter, color);
  DrawCircleOutline(painter, x, y, radius);
}

QRect Surface::Circle(float x, float y, float radius, const QColor& color) {
  const QRect touched = CircleReach(x, y, radius);
  const QRect bounds(QPoint(0, 0), size_);
  if (!touched.intersects(bounds)) return {};

  DrawNoted();
  QPainter painter(&image_);
  PaintCircle(painter, x, y, radius, color);
  return touched & bounds;
}

QRect Surface::NoteCircle(float x, float y, float radius, const QColor& color) {
  const QRect touched = CircleReach(x, y, radius);
  const QRect bounds(QPoint(0, 0), size_);
  if (!touched.intersects(bounds)) return {};

  if (!noted_.empty() && (color != notedColor_ || noted_.size() >= kMostNoted)) DrawNoted();
  notedColor_ = color;
  noted_.push_back({x, y, radius});
  return touched & bounds;
}

void Surface::DrawNoted() const {
  if (noted_.empty()) return;
  QPainter painter(&image_);
  UseCirclePen(painter, notedColor_);
  for (const NotedCircle& circle : noted_) {
    DrawCircleOutline(painter, circle.x, circle.y, circle.radius);
  }
  noted_.clear();
}

void Surface::Paint(QPainter& painter, const QRect& rect) const {
  DrawNoted();
  const QRectF source(rect.x() * ratio_, rect.y() * ratio_, rect.width() * ratio_,
                      rect.height() * ratio_);
  painter.drawImage(QRectF(rect), image_, source);
}

}  // namespace glyphdot
