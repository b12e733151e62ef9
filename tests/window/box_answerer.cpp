/*
 * Polls every millisecond for a modal message box that is visible and exposed, then records it and
 * dismisses it. Polling from a timer is needed because a box's exec() keeps its caller waiting in
 * a nested event loop, where timeouts still arrive. Look stores the SeenBox before whileUp and the
 * dismiss function run, and calls afterDismissed last.
 */
#include "box_answerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <algorithm>

namespace glyphdot::testkit {

Dismiss PressKey(Qt::Key key) {
  return [key](QMessageBox& box) {
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QTest::keyClick(target, key);
  };
}

void ClickOk(QMessageBox& box) { QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton); }

BoxAnswerer::BoxAnswerer(QWidget& window, Dismiss dismiss)
    : window_(window), dismiss_(std::move(dismiss)) {
  connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Look);
  timer_.start(1);
}

void BoxAnswerer::Look() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed()) {
    return;
  }
  if (std::find(answering_.begin(), answering_.end(), box) != answering_.end()) return;
  answering_.push_back(box);
  const int number = static_cast<int>(boxes.size());
  boxes.push_back({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                   box->standardButtons(), box->windowModality(), window_.grab().toImage(),
                   box->frameGeometry().intersects(window_.frameGeometry())});
  if (whileUp) whileUp(number);
  // Dismissing may delete the box, and the QPointer then reads as null, so a box that is gone is
  // not touched.
  QPointer<QMessageBox> guard(box);
  dismiss_(*box);
  if (guard && guard->isVisible()) {
    QTest::qFail("the box stayed up", __FILE__, __LINE__);
    guard->done(QMessageBox::Ok);
  }
  answering_.pop_back();
  if (afterDismissed) afterDismissed(number);
}

}  // namespace glyphdot::testkit
