// Watching the viewer window while glyphs are drawn: what the window system shows of it
// when a box comes up, and every paint it gets, with what the test wants noted at each.
#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>

#include <functional>
#include <vector>

class QWidget;

namespace glyphdot::testkit {

// What the platform shows of `window` now: what was painted and handed to the window
// system, not, as QWidget::grab() gives, a fresh rendering of the widget.
QImage OnScreen(QWidget& window);

// While it lives, notes OnScreen(window) each time a message box is shown, before the
// box's own event loop has run.
class ScreenAtEachBox : public QObject {
public:
  explicit ScreenAtEachBox(QWidget& window);
  bool eventFilter(QObject* watched, QEvent* event) override;

  std::vector<QImage> screens;

private:
  QWidget& window_;
};

// While it lives, notes every paint event `window` gets: its area and what `note` said
// then.
class PaintLog : public QObject {
public:
  PaintLog(QWidget& window, std::function<int()> note);
  bool eventFilter(QObject* watched, QEvent* event) override;

  struct Paint {
    QRegion area;
    int note = 0;
  };
  std::vector<Paint> paints;

private:
  QWidget& window_;
  std::function<int()> note_;
};

}  // namespace glyphdot::testkit
