/*
 * Shows one glyph's points at a chosen zoom and turns mouse and keys into requests for edits. It
 * does not change points itself: it asks GlyphEdits, and PointsChanged brings the view up to date
 * with the document. Painting has two layers: a cached image of grid, outlines and circles, and an
 * overlay of selection, strokes, numbers and band drawn afresh at each paint. Whatever alters
 * scene, zoom or scroll must invalidate the cache. The selection is kept sorted, unique and in
 * range, and a limit_ of 0 or more means a play is running and only that many points count as
 * shown.
 */
#include "platform/qt/editor/glyph_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "platform/qt/window/surface.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

using namespace layout;

constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 48;
// Steps multiply, so one in and one out cancel: 1 becomes 1.25 and then 1 again, unless a limit
// cuts the zoom.
constexpr double kZoomStep = 1.25;
// A grid line a unit is drawn once units are this many screen pixels apart.
constexpr double kGridSpacing = 5;
// How near a press must be to a circle's centre to take it, beyond its radius.
constexpr double kPickSlack = 3;
// Playing: a point every kPlayInterval, and never longer than kPlayTicks ticks in all.
constexpr int kPlayInterval = 60;
constexpr int kPlayTicks = 120;

QColor MarginColour() { return QColor(0xd6, 0xda, 0xe0); }
QColor AreaOutline() { return QColor(0x2a, 0x5d, 0xb0); }
QColor Command1Outline() { return QColor(0x70, 0x70, 0x70); }
QColor GridColour() { return QColor(0xdc, 0xdc, 0xdc); }
QColor GridTens() { return QColor(0xc0, 0xc4, 0xcc); }

QRectF ClientArea() {
  return {0, 0, double(kClientWidth) / layout::kTwipsPerPixel, double(kClientHeight) / layout::kTwipsPerPixel};
}
QRectF Command1Area() {
  return {double(kCommand1Left) / layout::kTwipsPerPixel, double(kCommand1Top) / layout::kTwipsPerPixel,
          double(kCommand1Width) / layout::kTwipsPerPixel, double(kCommand1Height) / layout::kTwipsPerPixel};
}

// The painter's coordinates made the window's pixels, as the window's surface has them.
QTransform WindowPixels(const ViewGeometry& g) {
  // QTransform applies the call made last to a point first: the scene's corner is taken off, then
  // the zoom applied, then the origin added. With the scene's left at -10, zoom 2 and origin 5, x
  // = 0 becomes 10, 20 and at last 25.
  QTransform t;
  t.translate(g.Origin().x(), g.Origin().y());
  t.scale(g.Zoom(), g.Zoom());
  t.translate(-g.Scene().left(), -g.Scene().top());
  return t;
}

// The unit u's grid line, in window pixels: where points of that unit are drawn.
double UnitLineX(int u) { return double(CentreOn(Axis::X, u)) / layout::kTwipsPerPixel; }
double UnitLineY(int u) { return double(CentreOn(Axis::Y, u)) / layout::kTwipsPerPixel; }

}  // namespace

QColor GlyphView::OutOfSightInk() { return QColor(0xc0, 0x60, 0x00); }

GlyphView::GlyphView(GlyphEdits& edits, QWidget* parent)
    : QAbstractScrollArea(parent), edits_(edits) {
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves only while a button is held, and the cursor's shape and the
  // reported position would stand still in between.
  viewport()->setMouseTracking(true);
  // Qt does not clear the viewport before a paint, so paintEvent must cover the whole region it is
  // given; the cached image does that.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  playTimer_.setInterval(kPlayInterval);
  connect(&playTimer_, &QTimer::timeout, this, &GlyphView::PlayStep);
}

// With no document this refers to a static empty list, so callers need no null check to loop over
// it.
const std::vector<GlyphPoint>& GlyphView::Points() const {
  static const std::vector<GlyphPoint> none;
  return document_ ? document_->Points() : none;
}

// Drawing, picking and the band go by this count, so a point that a play has not reached yet can
// be neither seen nor hit.
int GlyphView::Shown() const { return limit_ >= 0 ? limit_ : static_cast<int>(Points().size()); }

// Starts afresh for another glyph, or for none when document is null. The pointer is kept, so the
// document must live as long as it is shown. The scene is worked out before the zoom that fits it,
// and the view then follows resizes until the user zooms.
void GlyphView::Show(const GlyphDocument* document, bool editable) {
  StopPlay();
  document_ = document;
  editable_ = editable;
  gesture_ = Gesture::None;
  nudges_ = 0;
  scene_ = ViewGeometry::SceneFor(Points());
  selection_.clear();
  selected_.assign(Points().size(), 0);
  fitted_ = true;
  zoom_ = ViewGeometry::FitZoom(scene_, viewport()->size());
  UpdateScrollBars();
  InvalidateCache();
  emit selectionChanged();
  emit zoomChanged(zoom_);
}

// Called when the document already holds the new points, with the old ones in before. The
// selection is kept by index and not by place. It then redraws as little as it can: everything if
// the scene grew, if the count changed or if many points moved, and otherwise the spots concerned.
void GlyphView::PointsChanged(const std::vector<GlyphPoint>& before, bool editable) {
  StopPlay();
  editable_ = editable;
  // Anything but the run's own nudge (an undo, another edit, a reload) ends the run.
  if (!nudging_) nudges_ = 0;
  const std::vector<GlyphPoint>& now = Points();
  // The selection keeps the points that are still there.
  const auto size = static_cast<int>(now.size());
  std::erase_if(selection_, [&](int i) { return i >= size; });
  selected_.assign(now.size(), 0);
  for (const int i : selection_) selected_[static_cast<std::size_t>(i)] = 1;
  // mouseMoveEvent looks up the point at dragAnchor_ without checking the index, so the drag must
  // end when that point is gone.
  if (gesture_ == Gesture::Drag && dragAnchor_ >= size) gesture_ = Gesture::None;

  // A point moved beyond the scene grows it, the view staying where it is.
  const QRectF grown = scene_ | ViewGeometry::SceneFor(now);
  // The union means the scene can grow but not shrink until Show starts it anew.
  if (grown != scene_) {
    const ViewGeometry old = Geometry();
    scene_ = grown;
    // At zoom 4, a left edge going from 0 to -10 gives a shift of -40, and the scroll bar is moved
    // on by 40 to keep the points in place. The bars get their new range first, as setValue would
    // otherwise cut the value to the old one.
    const QPointF shift = (scene_.topLeft() - old.Scene().topLeft()) * zoom_;
    // Not while dragging: the point would run from the mouse as the view shrank.
    if (fitted_ && gesture_ != Gesture::Drag) zoom_ = ViewGeometry::FitZoom(scene_, viewport()->size());
    UpdateScrollBars();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - qRound(shift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() - qRound(shift.y()));
    InvalidateCache();
    emit selectionChanged();
    return;
  }

  // Only what changed is drawn again: the places the moved points left and reached.
  constexpr std::size_t kFewChanges = 256;
  // Old and new points can be compared by index only when the counts agree, and patches make sense
  // only on a cache that is still valid. The loop gives up at the 257th change and falls through
  // to a full redraw.
  if (before.size() == now.size() && cacheValid_) {
    const ViewGeometry g = Geometry();
    QRegion cached;
    QRegion overlay;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < now.size() && changed <= kFewChanges; ++i) {
      if (before[i] == now[i]) continue;
      ++changed;
      cached += g.Reach(before[i]).toAlignedRect();
      cached += g.Reach(now[i]).toAlignedRect();
      overlay += OverlayReach(g, before[i]);
      overlay += OverlayReach(g, now[i]);
    }
    if (changed <= kFewChanges) {
      RedrawCache(cached & viewport()->rect());
      // A stroke's lines reach past the points that moved, and a lift changes no point.
      if (strokesShown_) {
        viewport()->update();
      } else {
        viewport()->update(overlay | cached);
      }
      emit selectionChanged();
      return;
    }
  }
  InvalidateCache();
  emit selectionChanged();
}

// Made from the current scene, zoom and scroll at each call. A copy kept over a change to one of
// these describes the view as it was, which PointsChanged uses on purpose.
ViewGeometry GlyphView::Geometry() const {
  return ViewGeometry(scene_, zoom_,
                      QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      QSizeF(viewport()->size()));
}

QPointF GlyphView::ScreenOf(GlyphPoint unit) const {
  return Geometry().ToScreen(ViewGeometry::Centre(unit));
}

void GlyphView::UpdateScrollBars() {
  const QSizeF shown = scene_.size() * zoom_;
  const QSize view = viewport()->size();
  // The range is what does not fit: a scene 400 pixels wide at this zoom in a view of 300 can
  // scroll by 100, and one that fits by 0.
  horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(shown.width())) - view.width()));
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(shown.height())) - view.height()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setPageStep(view.height());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setSingleStep(20);
}

void GlyphView::SetZoom(double zoom, std::optional<QPointF> anchor) {
  // Out no further than the whole scene, however large, or than kMinZoom.
  zoom = std::clamp(zoom, std::min(kMinZoom, ViewGeometry::FitZoom(scene_, viewport()->size())), kMaxZoom);
  const QPointF at = anchor.value_or(QPointF(viewport()->width() / 2.0, viewport()->height() / 2.0));
  // Read while zoom_ still has its old value. If window place 50 lies under screen x 100 and the
  // scene starts at 0, zoom 4 needs a scroll of 50 * 4 - 100 = 100.
  const QPointF window = Geometry().ToWindow(at);
  // From now on a resize keeps this zoom, until FitToWindow or Show sets the flag again.
  fitted_ = false;
  zoom_ = zoom;
  UpdateScrollBars();
  // The place under the anchor stays under it.
  const QPointF scroll = (window - scene_.topLeft()) * zoom_ - at;
  horizontalScrollBar()->setValue(qRound(scroll.x()));
  verticalScrollBar()->setValue(qRound(scroll.y()));
  // Needed even after the bars are set: setValue reports nothing when the value stays the same,
  // yet the zoom has changed.
  InvalidateCache();
  emit zoomChanged(zoom_);
}

void GlyphView::ZoomIn() { SetZoom(zoom_ * kZoomStep); }
void GlyphView::ZoomOut() { SetZoom(zoom_ / kZoomStep); }

void GlyphView::FitToWindow() {
  fitted_ = true;
  zoom_ = ViewGeometry::FitZoom(scene_, viewport()->size());
  UpdateScrollBars();
  InvalidateCache();
  emit zoomChanged(zoom_);
}

void GlyphView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (fitted_) zoom_ = ViewGeometry::FitZoom(scene_, viewport()->size());
  UpdateScrollBars();
  InvalidateCache();
  emit zoomChanged(zoom_);
}

// The cache holds just the visible part at one scroll position, so a scroll makes the whole of it
// stale.
void GlyphView::scrollContentsBy(int, int) { InvalidateCache(); }

// Only marks the cache; the drawing waits for the next paint, so several calls in a row cost one
// redraw.
void GlyphView::InvalidateCache() {
  cacheValid_ = false;
  viewport()->update();
}

// Draws area again in the cache, or the whole view when the cache is invalid or its size or pixel
// ratio no longer fits. Callers need not check for that themselves. At ratio 2, a view of 400 by
// 300 has a cache of 800 by 600.
void GlyphView::RedrawCache(const QRegion& area) {
  const qreal ratio = viewport()->devicePixelRatioF();
  const QSize device = viewport()->size() * ratio;
  QRegion todo = area;
  if (!cacheValid_ || cache_.size() != device || cache_.devicePixelRatio() != ratio) {
    cache_ = QImage(device, QImage::Format_RGB32);
    cache_.setDevicePixelRatio(ratio);
    todo = viewport()->rect();
    cacheValid_ = true;
  }
  if (todo.isEmpty()) return;
  // Each part costs a pass over the points: many small parts are drawn as their bounds.
  constexpr int kMostParts = 8;
  if (todo.rectCount() > kMostParts) todo = todo.boundingRect();
  const ViewGeometry g = Geometry();
  QPainter painter(&cache_);
  for (const QRect& rect : todo) PaintLayers(painter, rect, g);
}

// Paints from the bottom up within clip: margin, drawing area, grid, outlines, circles. The clip
// is set in view coordinates before the transform changes for the circles, and it stays where it
// was put.
void GlyphView::PaintLayers(QPainter& painter, const QRect& clip, const ViewGeometry& g) const {
  painter.save();
  painter.setClipRect(clip);
  painter.setTransform(QTransform());
  painter.fillRect(clip, MarginColour());
  const QRectF area = g.ToScreen(ClientArea());
  painter.fillRect(area, palette().color(QPalette::Window));

  // The grid, one line a pitch, stronger every ten, once the lines are far enough apart.
  const int pitch = std::max(grid_.pitch, 1);
  // Screen pixels between two lines. If a unit were 2 pixels at zoom 1, a pitch of 1 would show
  // its grid from zoom 2.5 and a pitch of 5 from zoom 0.5.
  const double spacing = double(kTwipsPerUnit) / layout::kTwipsPerPixel * g.Zoom() * pitch;
  if (spacing >= kGridSpacing) {
    const QRectF shown = QRectF(clip) & g.ToScreen(g.Scene());
    const QPointF from = g.ToWindow(shown.topLeft());
    const QPointF to = g.ToWindow(shown.bottomRight());
    const auto unitX = [](double px) { return UnitAt(Axis::X, px * layout::kTwipsPerPixel); };
    const auto unitY = [](double py) { return UnitAt(Axis::Y, py * layout::kTwipsPerPixel); };
    // The first line at or before `u`, and whether line `u` is a tenth one: counted from the
    // origin (the baseline of an imported font), or for a unit grid from 0, as ever.
    const auto firstLine = [pitch](int u, int origin) { return StepOnPitch(u + 1, -1, pitch, origin); };
    const auto tenth = [pitch](int u, int origin) { return ((u - (pitch > 1 ? origin : 0)) / pitch) % 10 == 0; };
    const int lastX = int(std::ceil(unitX(to.x())));
    for (int u = firstLine(int(std::floor(unitX(from.x()))), grid_.origin.x); u <= lastX; u += pitch) {
      // Rounded down to a whole pixel, so that a line one pixel wide is not spread over two.
      const double x = std::floor(g.ToScreen(QPointF(UnitLineX(u), 0)).x());
      painter.setPen(tenth(u, grid_.origin.x) ? GridTens() : GridColour());
      painter.drawLine(QPointF(x, shown.top()), QPointF(x, shown.bottom()));
    }
    const int lastY = int(std::ceil(unitY(to.y())));
    for (int u = firstLine(int(std::floor(unitY(from.y()))), grid_.origin.y); u <= lastY; u += pitch) {
      const double y = std::floor(g.ToScreen(QPointF(0, UnitLineY(u))).y());
      painter.setPen(tenth(u, grid_.origin.y) ? GridTens() : GridColour());
      painter.drawLine(QPointF(shown.left(), y), QPointF(shown.right(), y));
    }
  }

  // The drawing area and Command1, outlined just outside them.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(AreaOutline(), 1));
  // A one-pixel pen draws the right and bottom sides one pixel past the rectangle's width and
  // height, so only the left and top have to be moved out.
  painter.drawRect(area.adjusted(-1, -1, 0, 0));
  QPen dashed(Command1Outline(), 1, Qt::DashLine);
  painter.setPen(dashed);
  const QRectF command1 = g.ToScreen(Command1Area());
  painter.drawRect(command1.adjusted(0, 0, -1, -1));
  if (g.Zoom() >= 1.5) {  // where the name fits in the rectangle
    painter.setPen(Command1Outline());
    painter.drawText(command1, Qt::AlignCenter, QStringLiteral("Command1"));
  }

  // The circles, each as the window's surface draws it, at the view's scale.
  const std::vector<GlyphPoint>& points = Points();
  const int shownPoints = Shown();
  painter.setTransform(WindowPixels(g));
  const QColor ink = palette().color(QPalette::WindowText);
  const QColor unseen = OutOfSightInk();
  const QRectF clipF(clip);
  for (int i = 0; i < shownPoints; ++i) {
    const GlyphPoint p = points[static_cast<std::size_t>(i)];
    // Skipping points that do not touch the clip keeps small repairs cheap. Going in index order
    // puts later points on top, which PointAt relies on when it breaks ties.
    if (!g.Reach(p).intersects(clipF)) continue;
    const Twips c = CentreOf(p);
    PaintCircle(painter, float(c.x), float(c.y), float(kCircleRadius),
                SightOf(p) != Sight::Seen ? unseen : ink);
  }
  painter.restore();
}

// The area to repaint when a point or its marks change. Numbers stand above and to the right of
// the circle, hence the extra 20 and 60 pixels. It has to cover what PaintOverlay draws for a
// point, or traces of old marks would stay behind.
QRect GlyphView::OverlayReach(const ViewGeometry& g, GlyphPoint p) const {
  QRect reach = g.Reach(p, 4).toAlignedRect();
  if (numbersShown_) reach.adjust(0, -20, 60, 0);
  return reach;
}

void GlyphView::PaintOverlay(QPainter& painter, const QRect& clip, const ViewGeometry& g) const {
  const std::vector<GlyphPoint>& points = Points();
  const int shownPoints = Shown();
  const QRectF clipF(clip);
  const double radius = double(kCircleRadius) / layout::kTwipsPerPixel * g.Zoom();
  painter.setRenderHint(QPainter::Antialiasing);

  if (strokesShown_) PaintStrokes(painter, clip, g);

  const QColor highlight = palette().color(QPalette::Highlight);
  QColor fill = highlight;
  fill.setAlpha(70);
  painter.setPen(QPen(highlight, 2));
  painter.setBrush(fill);
  for (const int i : selection_) {
    // A selected point that a play has not reached yet gets no ring.
    if (i >= shownPoints) continue;
    const GlyphPoint p = points[static_cast<std::size_t>(i)];
    if (!g.Reach(p, 4).intersects(clipF)) continue;
    painter.drawEllipse(g.ToScreen(ViewGeometry::Centre(p)), radius + 3, radius + 3);
  }

  // At 0 the play has started but drawn nothing, so there is no last point to ring.
  if (limit_ > 0) {  // the point a play has just drawn
    const GlyphPoint p = points[static_cast<std::size_t>(limit_ - 1)];
    painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(g.ToScreen(ViewGeometry::Centre(p)), radius + 4, radius + 4);
  }

  if (numbersShown_) {
    painter.setPen(palette().color(QPalette::WindowText));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    for (int i = 0; i < shownPoints; ++i) {
      const GlyphPoint p = points[static_cast<std::size_t>(i)];
      if (!OverlayReach(g, p).intersects(clip)) continue;
      const QPointF c = g.ToScreen(ViewGeometry::Centre(p));
      // Points are numbered from 1 on screen, while the code counts from 0.
      painter.drawText(c + QPointF(radius + 2, -radius - 2), QString::number(i + 1));
    }
  }

  if (document_ && points.empty() && limit_ < 0) {  // what to do with an empty glyph
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(g.ToScreen(ClientArea()), Qt::AlignCenter | Qt::TextWordWrap,
                     editable_ ? tr("No points yet: click to add one.") : QString());
  }

  if (gesture_ == Gesture::Band) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor band = highlight;
    band.setAlpha(40);
    painter.setPen(QPen(highlight, 1));
    painter.setBrush(band);
    // Taken in by a pixel because the pen draws one past the width and height; the outline then
    // stays inside band_, which the mouse handlers repaint.
    painter.drawRect(band_.adjusted(0, 0, -1, -1));
  }
}

QColor GlyphView::StrokeInk() { return {0x20, 0x90, 0xc0}; }

// Joins each shown point to the one before it, except where the pen is lifted. With five points
// and a lift at 3, the lines run 0 to 1, 1 to 2 and 3 to 4. The lifts must be in ascending order,
// because the iterator only moves forward.
void GlyphView::PaintStrokes(QPainter& painter, const QRect& clip, const ViewGeometry& g) const {
  if (document_ == nullptr || !document_->Notes().strokes) return;
  const std::vector<GlyphPoint>& points = Points();
  const std::vector<std::size_t>& lifts = document_->Notes().lifts;
  const auto shownPoints = static_cast<std::size_t>(Shown());
  const QRectF clipF = QRectF(clip).adjusted(-2, -2, 2, 2);
  painter.save();
  painter.setPen(QPen(StrokeInk(), 2, Qt::SolidLine, Qt::RoundCap));
  auto lift = lifts.begin();
  for (std::size_t i = 1; i < shownPoints && i < points.size(); ++i) {
    while (lift != lifts.end() && *lift < i) ++lift;
    if (lift != lifts.end() && *lift == i) continue;  // the pen is up between i - 1 and i
    const QPointF a = g.ToScreen(ViewGeometry::Centre(points[i - 1]));
    const QPointF b = g.ToScreen(ViewGeometry::Centre(points[i]));
    // A level or upright line has a box of no height or width, which QRectF never counts as
    // intersecting; the extra pixel on each side gives it an area.
    if (!QRectF(a, b).normalized().adjusted(-1, -1, 1, 1).intersects(clipF)) continue;
    painter.drawLine(a, b);
  }
  painter.restore();
}

void GlyphView::paintEvent(QPaintEvent* event) {
  if (!cacheValid_) RedrawCache(viewport()->rect());
  QPainter painter(viewport());
  const QRect rect = event->rect();
  const qreal ratio = cache_.devicePixelRatio();
  for (const QRect& r : event->region()) {
    // The source rectangle is in the cache's own device pixels, so at ratio 2 a part at x 10 is
    // read from x 20.
    painter.drawImage(QRectF(r), cache_,
                      QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
  }
  PaintOverlay(painter, rect, Geometry());
}

// Beyond 512 points the whole viewport is updated instead of a region joined from that many
// pieces. Indices past the end are skipped, as an old selection may still hold them.
void GlyphView::UpdatePoints(const std::vector<int>& indices) {
  const std::vector<GlyphPoint>& points = Points();
  if (indices.size() > 512) {
    viewport()->update();
    return;
  }
  const ViewGeometry g = Geometry();
  QRegion region;
  for (const int i : indices) {
    if (i < static_cast<int>(points.size())) region += OverlayReach(g, points[static_cast<std::size_t>(i)]);
  }
  viewport()->update(region);
}

// Sorts, drops doubles and drops indices out of range: {5, 2, 5, 9} among eight points becomes {2,
// 5}. Other methods rely on that order to take front() as the lowest index and back() as the
// highest.
void GlyphView::SetSelection(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  const auto size = static_cast<int>(Points().size());
  std::erase_if(indices, [&](int i) { return i < 0 || i >= size; });
  // An unchanged selection sends no signal and leaves a run of nudges going; a changed one ends
  // the run.
  if (indices == selection_) return;
  // Both the old and the new points need repainting, the ones to lose their rings and the others
  // to gain them.
  std::vector<int> touched = selection_;
  touched.insert(touched.end(), indices.begin(), indices.end());
  selection_ = std::move(indices);
  nudges_ = 0;
  selected_.assign(Points().size(), 0);
  for (const int i : selection_) selected_[static_cast<std::size_t>(i)] = 1;
  UpdatePoints(touched);
  emit selectionChanged();
}

void GlyphView::Select(std::vector<int> indices) { SetSelection(std::move(indices)); }

void GlyphView::SetStrokesShown(bool shown) {
  strokesShown_ = shown;
  viewport()->update();
}

void GlyphView::SetGrid(const PitchGrid& grid) {
  grid_ = grid;
  grid_.pitch = std::clamp(grid_.pitch, kLeastGridPitch, kLargestGridPitch);
  // The grid is part of the cached layer, so a plain update would show the old one. Strokes and
  // numbers are in the overlay and need no more than that.
  InvalidateCache();
}

void GlyphView::SetNumbersShown(bool shown) {
  numbersShown_ = shown;
  viewport()->update();
}

// Finds the shown point nearest to screen, or -1 when none is within reach. The slack is in screen
// pixels and so the same at every zoom: a circle drawn with radius 8 can be taken from less than
// 11 pixels away. Distances are compared squared, here against 121.
int GlyphView::PointAt(QPointF screen) const {
  const ViewGeometry g = Geometry();
  const double reach = double(kCircleRadius) / layout::kTwipsPerPixel * g.Zoom() + kPickSlack;
  int best = -1;
  double bestDistance = reach * reach;
  const std::vector<GlyphPoint>& points = Points();
  // The last drawn wins a tie: it lies on top.
  for (int i = Shown() - 1; i >= 0; --i) {
    const QPointF d = g.ToScreen(ViewGeometry::Centre(points[static_cast<std::size_t>(i)])) - screen;
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Also tells the user why when the answer is no, so callers simply return.
bool GlyphView::CanEdit() {
  if (document_ && editable_) return true;
  edits_.Refuse(tr("This glyph cannot be edited until the error in its file is fixed."));
  return false;
}

void GlyphView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    // Qt counts 120 to a wheel notch. A delta of 240 is two steps, a factor of 1.25 * 1.25 =
    // 1.5625; anything under 120 gives no step.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0) SetZoom(zoom_ * std::pow(kZoomStep, steps), event->position());
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void GlyphView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !document_) return;
  // Stopped before the hit test, which during a play would miss the points not drawn yet.
  StopPlay();
  nudges_ = 0;
  pressAt_ = event->position();
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int hit = PointAt(pressAt_);
  if (hit >= 0) {
    if (shift) {
      std::vector<int> selection = selection_;
      if (selected_[static_cast<std::size_t>(hit)]) {
        std::erase(selection, hit);
      } else {
        selection.push_back(hit);
      }
      SetSelection(std::move(selection));
      gesture_ = Gesture::None;
      return;
    }
    // A press on a point already selected leaves the selection alone, so that a drag moves the
    // whole group.
    if (!selected_[static_cast<std::size_t>(hit)]) SetSelection({hit});
    gesture_ = Gesture::Drag;
    dragAnchor_ = hit;
    dragFrom_ = Points()[static_cast<std::size_t>(hit)];
    // Each drag gets a new number, passed with all its moves so that they can be told from another
    // drag's. Nudges draw from the same counter, so the two do not share a number.
    dragSerial_ = ++serial_;
    UpdateCursor(pressAt_);
    return;
  }
  // A press on empty ground decides nothing yet: released in place it adds a point, moved far
  // enough it becomes a band.
  gesture_ = Gesture::Empty;
  bandBase_ = shift ? selection_ : std::vector<int>{};
}

void GlyphView::mouseMoveEvent(QMouseEvent* event) {
  const ViewGeometry g = Geometry();
  const GlyphPoint unit = g.UnitAt(event->position());
  emit cursorMoved(true, unit.x, unit.y);
  UpdateCursor(event->position());

  if (gesture_ == Gesture::Drag) {
    if (!editable_) return;
    // The point keeps its place relative to the mouse, in whole units, then goes to the
    // grid's nearest crossing while snapping.
    const GlyphPoint pressed = g.UnitAt(pressAt_);
    // Reckoned from where the drag began, so rounding and snapping do not add up from move to
    // move. Starting at 10 with the mouse pressed at 12 and now at 17, the target is 15; a point
    // already at 13 is moved by 2.
    int tx = dragFrom_.x + (unit.x - pressed.x);
    int ty = dragFrom_.y + (unit.y - pressed.y);
    if (grid_.snap) {
      tx = SnapToPitch(std::clamp<int>(tx, INT16_MIN, INT16_MAX), grid_.pitch, grid_.origin.x);
      ty = SnapToPitch(std::clamp<int>(ty, INT16_MIN, INT16_MAX), grid_.pitch, grid_.origin.y);
    }
    const GlyphPoint now = Points()[static_cast<std::size_t>(dragAnchor_)];
    if (tx != now.x || ty != now.y) edits_.MovePoints(selection_, tx - now.x, ty - now.y, dragSerial_);
    return;
  }
  if (gesture_ == Gesture::Empty &&
      (event->position() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
    gesture_ = Gesture::Band;
  }
  if (gesture_ == Gesture::Band) {
    const QRect old = band_;
    band_ = QRectF(pressAt_, event->position()).normalized().toAlignedRect();
    // Built again from the selection at the press, so points drop out when the band shrinks away
    // from them. A point counts when its centre is inside, and SetSelection removes doubles.
    std::vector<int> selection = bandBase_;
    const std::vector<GlyphPoint>& points = Points();
    const QRectF band(band_);
    for (int i = 0; i < Shown(); ++i) {
      if (band.contains(g.ToScreen(ViewGeometry::Centre(points[static_cast<std::size_t>(i)])))) {
        selection.push_back(i);
      }
    }
    SetSelection(std::move(selection));
    viewport()->update(old.adjusted(-2, -2, 2, 2) | band_.adjusted(-2, -2, 2, 2));
  }
}

void GlyphView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Cleared before UpdateCursor, which would otherwise keep the closed hand of a drag.
  const Gesture gesture = std::exchange(gesture_, Gesture::None);
  UpdateCursor(event->position());
  if (gesture == Gesture::Band) {
    viewport()->update(band_.adjusted(-2, -2, 2, 2));
    band_ = QRect();
    return;
  }
  // Reached with Empty only if the mouse never went far enough for a band. With Shift held, such a
  // click adds nothing.
  if (gesture == Gesture::Empty && !(event->modifiers() & Qt::ShiftModifier)) {
    AddPointAt(Snapped(Geometry().UnitAt(event->position()), grid_));
  }
}

void GlyphView::leaveEvent(QEvent* event) {
  emit cursorMoved(false, 0, 0);
  QAbstractScrollArea::leaveEvent(event);
}

void GlyphView::AddPointAt(GlyphPoint unit) {
  if (!CanEdit()) return;
  // The new point goes after the highest selected one, or at the end. In an empty glyph this is
  // -1, which puts the point at index 0. The new point is then selected, so further clicks carry
  // on from it.
  const int after = selection_.empty() ? static_cast<int>(Points().size()) - 1 : selection_.back();
  if (edits_.InsertPoints(after, {unit})) SetSelection({after + 1});
}

void GlyphView::InsertRightOfSelection() {
  if (!CanEdit()) return;
  const std::vector<GlyphPoint>& points = Points();
  const int after = selection_.empty() ? static_cast<int>(points.size()) - 1 : selection_.back();
  // A pitch right of the point, on the grid while snapping; the first of a glyph where a click
  // at 0, 0 would land.
  const GlyphPoint p = after >= 0 ? StepBeside(points[static_cast<std::size_t>(after)], grid_) : Snapped({}, grid_);
  if (edits_.InsertPoints(after, {p})) SetSelection({after + 1});
}

void GlyphView::MoveSelection(int dx, int dy) {
  if (!CanEdit()) return;
  if (selection_.empty()) {
    edits_.Refuse(tr("Select a point first: click it, or press Tab."));
    return;
  }
  if (grid_.snap && grid_.pitch > 1) {
    // The first selected point goes to the line so many pitches on; the rest keep their places
    // relative to it.
    const GlyphPoint lead = Points()[static_cast<std::size_t>(selection_.front())];
    if (dx != 0) dx = StepOnPitch(lead.x, dx, grid_.pitch, grid_.origin.x) - lead.x;
    if (dy != 0) dy = StepOnPitch(lead.y, dy, grid_.pitch, grid_.origin.y) - lead.y;
  }
  // Successive key presses share one number until something sets nudges_ back to 0, which stands
  // for no run.
  if (nudges_ == 0) nudges_ = ++serial_;
  // Tells PointsChanged, when the edit calls it, that the change is this run's own; without the
  // flag each nudge would end its run.
  nudging_ = true;
  const bool moved = edits_.MovePoints(selection_, dx, dy, nudges_);
  nudging_ = false;
  if (moved) KeepSelectionInView(dx, dy);
}

// Scrolls by the least that brings the moved selection into view. When the selection is larger
// than the view, it follows just the point furthest along the move.
void GlyphView::KeepSelectionInView(int dx, int dy) {
  const std::vector<GlyphPoint>& points = Points();
  const ViewGeometry g = Geometry();
  // The reach of the selection, and of its point furthest in the direction of the move.
  QRectF all;
  QRectF lead;
  double leadScore = 0;
  for (const int i : selection_) {
    const QRectF reach = g.Reach(points[static_cast<std::size_t>(i)], 4);
    all = all.isNull() ? reach : all | reach;
    // The centre's position measured along the direction of the move: for dx = 1, dy = 0 the
    // rightmost point scores highest.
    const double score = dx * reach.center().x() + dy * reach.center().y();
    if (lead.isNull() || score > leadScore) {
      lead = reach;
      leadScore = score;
    }
  }
  if (all.isNull()) return;
  const QRectF view = viewport()->rect();
  const QRectF want = all.width() <= view.width() && all.height() <= view.height() ? all : lead;
  const auto shift = [](double low, double high, double viewLow, double viewHigh) {
    if (low < viewLow) return low - viewLow;
    if (high > viewHigh) return high - viewHigh;
    return 0.0;
  };
  const double sx = shift(want.left(), want.right(), view.left(), view.right());
  const double sy = shift(want.top(), want.bottom(), view.top(), view.bottom());
  // Rounded away from zero, so that a point 0.3 pixels outside still scrolls by a whole pixel.
  if (sx != 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::ceil(std::abs(sx))) * (sx < 0 ? -1 : 1));
  if (sy != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::ceil(std::abs(sy))) * (sy < 0 ? -1 : 1));
}

void GlyphView::StepSelection(int by) {
  const auto size = static_cast<int>(Points().size());
  if (size == 0) return;
  int next = 0;
  if (selection_.empty()) {
    next = by > 0 ? 0 : size - 1;
  } else {
    // Wraps round at both ends. Among five points, 1 on from 4 is (4 + 1 + 5) % 5 = 0, and 1 back
    // from 0 is 4; adding size keeps the sum from going negative.
    next = ((by > 0 ? selection_.back() : selection_.front()) + by + size) % size;
  }
  SetSelection({next});
}

void GlyphView::SelectAll() {
  std::vector<int> all(Points().size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  SetSelection(std::move(all));
}

void GlyphView::DeleteSelection() {
  if (!CanEdit()) return;
  if (selection_.empty()) {
    edits_.Refuse(tr("Select the points to delete first."));
    return;
  }
  // A copy, because PointsChanged trims selection_ when the points go, which would alter the list
  // while it is being used.
  const std::vector<int> doomed = selection_;
  const int first = doomed.front();
  if (edits_.RemovePoints(doomed)) {
    // The point after the removed ones is selected, so that Delete can go on.
    const auto size = static_cast<int>(Points().size());
    // Removing 2 and 3 of six points leaves the old point 4 at index 2, which is selected.
    // Removing the last, 5, selects 4, the new last one.
    SetSelection(size == 0 ? std::vector<int>{} : std::vector<int>{std::min(first, size - 1)});
  }
}

// The pointer says what a press would do: take a point, or add one.
void GlyphView::UpdateCursor(QPointF at) {
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (gesture_ == Gesture::Drag) {
    shape = Qt::ClosedHandCursor;
  } else if (document_ && PointAt(at) >= 0) {
    shape = Qt::OpenHandCursor;
  } else if (document_ && editable_) {
    shape = Qt::CrossCursor;
  }
  if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

bool GlyphView::focusNextPrevChild(bool) {
  // Tab and Shift+Tab step through the points instead of leaving the view.
  return false;
}

void GlyphView::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const int step = shift ? 10 : 1;
  switch (event->key()) {
    case Qt::Key_Tab: StepSelection(shift ? -1 : 1); break;
    case Qt::Key_Backtab: StepSelection(-1); break;
    case Qt::Key_Left: MoveSelection(-step, 0); break;
    case Qt::Key_Right: MoveSelection(step, 0); break;
    // Handled keys are accepted at the end. Up is negative because y grows downwards on screen.
    case Qt::Key_Up: MoveSelection(0, -step); break;
    case Qt::Key_Down: MoveSelection(0, step); break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: DeleteSelection(); break;
    case Qt::Key_Insert: InsertRightOfSelection(); break;
    case Qt::Key_Escape:
      // The first Escape ends a running play and leaves the selection; the next one clears it.
      if (Playing()) {
        StopPlay();
      } else {
        SetSelection({});
      }
      break;
    default:
      if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
        break;
      }
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

void GlyphView::Play() {
  StopPlay();
  const auto size = static_cast<int>(Points().size());
  if (size == 0) return;
  // Rounded up so that the ticks suffice: 300 points go 3 at a time in 100 ticks, and up to 120
  // points go singly.
  playStep_ = std::max(1, (size + kPlayTicks - 1) / kPlayTicks);
  limit_ = 0;
  InvalidateCache();  // cleared, as a press clears the window first
  playTimer_.start();
  emit playingChanged(true);
}

// Adds the next circles straight onto the cache instead of drawing all the earlier ones again. If
// the cache was dropped meanwhile, it is first rebuilt with the points up to limit_.
void GlyphView::PlayStep() {
  const auto size = static_cast<int>(Points().size());
  const int from = limit_;
  const int to = std::min(size, limit_ + playStep_);
  if (!cacheValid_) RedrawCache(viewport()->rect());
  const ViewGeometry g = Geometry();
  QRegion touched;
  // The ring around the previous step's last point has to be wiped.
  if (from > 0) touched += OverlayReach(g, Points()[static_cast<std::size_t>(from - 1)]);
  {
    QPainter painter(&cache_);
    painter.setTransform(WindowPixels(g));
    const QColor ink = palette().color(QPalette::WindowText);
    for (int i = from; i < to; ++i) {
      const GlyphPoint p = Points()[static_cast<std::size_t>(i)];
      const Twips c = CentreOf(p);
      PaintCircle(painter, float(c.x), float(c.y), float(kCircleRadius),
                  SightOf(p) != Sight::Seen ? OutOfSightInk() : ink);
      touched += OverlayReach(g, p);
    }
  }
  limit_ = to;
  viewport()->update(touched);
  if (limit_ >= size) {
    playTimer_.stop();
    // Back to showing all points. The cache already holds each of them, so it stays valid, and the
    // update only takes away the last ring.
    limit_ = -1;
    viewport()->update(touched);
    emit playingChanged(false);
  }
}

// Does nothing when no play runs, so callers need not ask first. A play cut short has points
// missing from the cache, hence the full redraw.
void GlyphView::StopPlay() {
  if (limit_ < 0) return;
  playTimer_.stop();
  limit_ = -1;
  InvalidateCache();
  emit playingChanged(false);
}

}  // namespace glyphdot
