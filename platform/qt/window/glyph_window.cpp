#include "platform/qt/window/glyph_window.h"

#include <QCoreApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

#include <string>
#include <utility>

#include "platform/qt/window/caption_fit.h"
#include "viewer/window_layout.h"

namespace glyphdot {
namespace {

using layout::Pixels;

// Client area and button, in pixels.
constexpr QSize kClientSize(Pixels(layout::kClientWidth), Pixels(layout::kClientHeight));
constexpr QRect kCommand1Geometry(Pixels(layout::kCommand1Left), Pixels(layout::kCommand1Top),
                                  Pixels(layout::kCommand1Width), Pixels(layout::kCommand1Height));

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Puts `box` where it leaves the drawing in view, below the window or else to its right,
// so that the glyph just drawn can be looked at while the next one is asked for. Where
// neither fits on the screen the box keeps its usual place over the window.
void PlaceClearOf(QMessageBox& box, const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  // The box's own frame is not known before it is shown: allow for a generous one.
  const QSize size = box.sizeHint() + QSize(16, 48);
  constexpr int kGap = 8;
  for (const QPoint at : {QPoint(frame.left(), frame.bottom() + 1 + kGap),
                          QPoint(frame.right() + 1 + kGap, frame.top())}) {
    if (room.contains(QRect(at, size))) {
      box.move(at);
      return;
    }
  }
}

}  // namespace

GlyphWindow::GlyphWindow(std::filesystem::path appFolder, std::optional<GlyphFolder> folder,
                         QWidget* parent)
    : QWidget(parent),
      appFolder_(std::move(appFolder)),
      command1_(new QPushButton(this)),
      view_(Form::Of(*this), folder ? std::move(*folder) : GlyphFolder::BesideExecutable(appFolder_)) {
  setWindowTitle(QStringLiteral("Form1"));
  // Every pixel comes from the backing image, and what is there stays where it is on a
  // resize: Qt need neither erase first nor repaint the old area.
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(kClientSize);
  FitSurface();

  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setText(QStringLiteral("Command1"));
  command1_->setGeometry(kCommand1Geometry);
  FitCaption(*command1_);
  connect(command1_, &QPushButton::clicked, this, [this] { view_.Command1Click(); });
}

void GlyphWindow::ShowMessage(std::string_view text) {
  if (closing_) return;
  ShowDrawing();
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), FromUtf8(text),
                  QMessageBox::Ok, this);
  box.setWindowModality(Qt::ApplicationModal);
  PlaceClearOf(box, *this);
  // exec() gives Ok for every way a user dismisses the box. Anything else means the
  // application was told to quit (QCoreApplication::exit) and every event loop, this box's
  // included, now returns at once: the load must stop here.
  if (box.exec() != QMessageBox::Ok) closing_ = true;
}

void GlyphWindow::ShowError(std::string_view text) {
  if (closing_) return;
  ShowDrawing();
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                  tr("The glyphs could not be loaded."), QMessageBox::Ok, this);
  box.setInformativeText(FromUtf8(text));
  box.setWindowModality(Qt::ApplicationModal);
  if (box.exec() != QMessageBox::Ok) closing_ = true;
}

void GlyphWindow::Cls() {
  FitSurface();
  pacer_.Changed(surface_.Clear(palette().color(QPalette::Window)));
}

void GlyphWindow::Circle(float x, float y, float radius) {
  FitSurface();
  pacer_.Changed(surface_.Circle(x, y, radius, palette().color(QPalette::WindowText)));
}

void GlyphWindow::Yield() { QCoreApplication::processEvents(); }

void GlyphWindow::paintEvent(QPaintEvent* event) {
  FitSurface();
  QPainter painter(this);
  surface_.Paint(painter, event->rect());
}

void GlyphWindow::resizeEvent(QResizeEvent* event) {
  FitSurface();
  QWidget::resizeEvent(event);
}

void GlyphWindow::closeEvent(QCloseEvent* event) {
  closing_ = true;
  event->accept();
}

void GlyphWindow::FitSurface() {
  surface_.Fit(size(), devicePixelRatioF(), palette().color(QPalette::Window));
}

}  // namespace glyphdot
