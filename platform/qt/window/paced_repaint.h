// Brings what is drawn on a widget to the screen at most once a display frame, however
// often it is drawn on, so that a glyph drawn point by point costs a repaint a frame, not
// one a point.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>
#include <QtGlobal>

#include <chrono>

class QWidget;

namespace glyphdot {

// One frame of a screen refreshed `hertz` times a second, rounded up to whole milliseconds
// (17 ms at 60 Hz: rounded down, repaints would come faster than the screen shows them);
// 16 ms where the rate is unknown (0, negative, NaN).
std::chrono::milliseconds FrameIntervalAt(qreal hertz);

class PacedRepaint {
public:
  explicit PacedRepaint(QWidget& widget);
  PacedRepaint(const PacedRepaint&) = delete;
  PacedRepaint& operator=(const PacedRepaint&) = delete;

  // Notes that the logical area `area` of the widget has changed. It is repainted once a
  // frame has passed since the last repaint, from whatever event loop runs then: a yield
  // of the loader while it draws, or the application's own loop once it has stopped.
  void Changed(const QRect& area);

  // Repaints everything changed, at once and in full; the next frame starts now.
  void RepaintNow();

  // One frame of the widget's screen, the least time between two repaints: from the
  // screen's refresh rate, rounded up to whole milliseconds; 16 ms where it is unknown.
  std::chrono::milliseconds FrameInterval() const;

private:
  QWidget& widget_;
  // The bounding rectangle of what changed since the last repaint. An exact region of
  // thousands of circles would cost more to keep than copying the rectangle does.
  QRect changed_;
  QTimer frameDue_;             // single shot, running while something waits
  QElapsedTimer sinceRepaint_;  // invalid before the first repaint
};

}  // namespace glyphdot
