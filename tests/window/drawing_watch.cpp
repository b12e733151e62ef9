/*
 * Records a window's on-screen picture or its paint events from event filters, appending to public
 * vectors as the events arrive.
 */
#include "drawing_watch.h"

#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

#include <utility>

namespace glyphdot::testkit {

QImage OnScreen(QWidget& window) {
  return window.screen()->grabWindow(window.winId()).toImage();
}

ScreenAtEachBox::ScreenAtEachBox(QWidget& window) : window_(window) {
  // Filters the whole application, because the boxes do not exist yet.
  qApp->installEventFilter(this);
}

bool ScreenAtEachBox::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr) {
    screens.push_back(OnScreen(window_));
  }
  return false;
}

PaintLog::PaintLog(QWidget& window, std::function<int()> note)
    : window_(window), note_(std::move(note)) {
  window_.installEventFilter(this);
}

bool PaintLog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_ && event->type() == QEvent::Paint) {
    paints.push_back({static_cast<QPaintEvent*>(event)->region(), note_()});
  }
  // False lets the event go on to the window, which still paints itself.
  return false;
}

}  // namespace glyphdot::testkit
