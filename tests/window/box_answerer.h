// Answers the application's message boxes as a user would, noting what each one showed.
#pragma once

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

namespace glyphdot::testkit {

// What a box showed, and how the viewer window looked while it was up.
struct SeenBox {
  QString title;
  QString text;
  QString informativeText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowModality modality = Qt::NonModal;
  QImage window;
  bool coversWindow = false;  // the box lay over the viewer window
};

// Ways to dismiss a box.
using Dismiss = std::function<void(QMessageBox&)>;
Dismiss PressKey(Qt::Key key);  // sent to the box's focused widget, as from the keyboard
void ClickOk(QMessageBox& box);

// While it lives, every box that becomes the active modal widget is noted and dismissed,
// a box that comes up while another one is being answered included.
class BoxAnswerer : public QObject {
public:
  explicit BoxAnswerer(QWidget& window, Dismiss dismiss = PressKey(Qt::Key_Return));

  // Called with a box's number (from 0) while it is up, before it is dismissed.
  std::function<void(int)> whileUp;
  // Called with a box's number right after it was dismissed.
  std::function<void(int)> afterDismissed;

  std::vector<SeenBox> boxes;

private:
  void Look();

  QWidget& window_;
  Dismiss dismiss_;
  QTimer timer_;
  std::vector<QMessageBox*> answering_;  // boxes up while this answerer's hooks run
};

}  // namespace glyphdot::testkit
