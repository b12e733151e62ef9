#include "platform/qt/window/paced_repaint.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace glyphdot {

using std::chrono::milliseconds;

PacedRepaint::PacedRepaint(QWidget& widget) : widget_(widget) {
  frameDue_.setSingleShot(true);
  // A coarse timer may fire up to 5 % late, and a frame is short enough for that to show.
  frameDue_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&frameDue_, &QTimer::timeout, &widget_, [this] { RepaintNow(); });
}

void PacedRepaint::Changed(const QRect& area) {
  if (area.isEmpty()) return;
  changed_ = changed_.united(area);
  if (frameDue_.isActive()) return;
  // The first change after a pause is shown at the next event pass; later ones wait for
  // the rest of the frame.
  const milliseconds since = sinceRepaint_.isValid() ? milliseconds(sinceRepaint_.elapsed())
                                                     : FrameInterval();
  frameDue_.start(std::max(milliseconds(0), FrameInterval() - since));
}

void PacedRepaint::RepaintNow() {
  frameDue_.stop();
  if (changed_.isEmpty()) return;
  // repaint(), unlike update(), paints and hands the result to the window system before
  // it returns: a box shown next comes up over the finished drawing.
  widget_.repaint(std::exchange(changed_, QRect()));
  sinceRepaint_.start();
}

milliseconds FrameIntervalAt(qreal hertz) {
  if (!(hertz >= 1.0)) return milliseconds(16);  // unknown, or not a rate at all
  return milliseconds(static_cast<milliseconds::rep>(std::ceil(1000.0 / hertz)));
}

milliseconds PacedRepaint::FrameInterval() const {
  const QScreen* screen = widget_.screen();
  return FrameIntervalAt(screen != nullptr ? screen->refreshRate() : 0.0);
}

}  // namespace glyphdot
