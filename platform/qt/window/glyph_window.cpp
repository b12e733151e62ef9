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
#include "viewer/box_placement.h"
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

layout::Box ToBox(const QRect& rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

// Puts `box` where it leaves the drawing in view (layout::PlaceBox), so that the glyph just
// drawn, or the one the error stopped, can be looked at while the box is up.
void PlaceClearOf(QMessageBox& box, const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  // The box's own frame is not known before it is shown: allow for a generous one.
  const QSize size = box.sizeHint() + QSize(16, 48);
  const layout::Box place = layout::PlaceBox(ToBox(screen->availableGeometry()),
                                             ToBox(window.frameGeometry()), size.width(),
                                             size.height());
  box.move(place.left, place.top);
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
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), FromUtf8(text),
                  QMessageBox::Ok, this);
  ShowBox(box);
}

void GlyphWindow::ShowError(std::string_view text) {
  QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                  tr("The glyphs could not be loaded."), QMessageBox::Ok, this);
  box.setInformativeText(FromUtf8(text));
  ShowBox(box);
}

void GlyphWindow::ShowBox(QMessageBox& box) {
  if (closing_) return;
  ShowDrawing();
  box.setWindowModality(Qt::ApplicationModal);
  PlaceClearOf(box, *this);
  // exec() gives Ok for every way a user dismisses the box. Anything else means the
  // application was told to quit (QCoreApplication::exit) and every event loop, this box's
  // included, now returns at once: the load must stop here.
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

bool GlyphWindow::Yield() {
  QCoreApplication::processEvents();
  return closing_;
}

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
