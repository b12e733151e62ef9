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
#include <QTimer>
#include <QWindow>

#include <optional>
#include <string>
#include <utility>

#include "platform/qt/window/caption_fit.h"
#include "viewer/box_placement.h"
#include "viewer/drawing_area.h"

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

// How far a top-level window's frame reaches beyond its client area on each side, title bar
// included; none where no window manager frames it. Asked of the window itself, which asks the
// window system again after each change it hears of, where the widget keeps what it was told
// when it last moved or was resized.
QMargins FrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return handle != nullptr ? handle->frameMargins() : QMargins();
}

// Whether `margins` can be a frame around a window: one that reaches inside it is not. (A
// window manager building a frame may be asked about it half built: the frame still a pixel
// wide, say, with the window sticking out of it.)
bool CanBeFrame(const QMargins& margins) {
  return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
         margins.bottom() >= 0;
}

// `window`'s frame on the screen, by the margins its frame is now known to have.
QRect FrameOf(const QWidget& window) {
  return window.geometry().marginsAdded(FrameMargins(window));
}

// Where `box`'s frame goes so that it leaves the window's frame in view (layout::PlaceBox),
// the box's frame reaching `margins` beyond its client area; none off every screen.
std::optional<QRect> FramePlace(const QMessageBox& box, const QWidget& window,
                                const QMargins& margins) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return std::nullopt;
  const QSize size = box.size().grownBy(margins);
  const layout::Box place = layout::PlaceBox(ToBox(screen->availableGeometry()),
                                             ToBox(FrameOf(window)), size.width(), size.height());
  return QRect(place.left, place.top, place.width, place.height);
}

// Puts `box`'s client area where its frame, reaching `margins` beyond it, is `frame`. By the
// client area, not the frame, as the widget's own idea of its frame may be stale.
void MoveFrameTo(QMessageBox& box, const QRect& frame, const QMargins& margins) {
  box.setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), box.size()));
}

// Puts a box where it leaves the drawing in view, so that the glyph just drawn, or the one
// the error stopped, can be looked at while the box is up: the box's frame clear of the
// window's, title bars included. Before the box is shown its frame is not known, so it is
// taken to be like the window's, which the same window manager drew, and the box's client
// area is put inside it. Once the box is on the screen and its own frame is known, the box
// is moved again, by its frame, where that frame differs (a dialog's frame may lack the
// window's lower edge). The frame may become known a little after the box is first drawn:
// until then it is looked for again, for five seconds at most (a busy machine is slow to say).
// The box may also be drawn while its window manager is still building its frame, and what
// is heard of the frame then is wrong; so each time the box moves or changes size the frame
// is looked at again, until the box is found where its frame should be (or it has been moved
// a few times, so as never to tug against a window manager that puts it elsewhere). After
// that the box is the user's to move.
class BoxPlacer final : public QObject {
public:
  BoxPlacer(QMessageBox& box, const QWidget& window) : box_(box), window_(window) {
    box.adjustSize();  // the size it comes up at, near enough
    box.winId();       // its window made now, so that a move places it and it can be watched
    const QMargins margins = FrameMargins(window);
    if (const std::optional<QRect> frame = FramePlace(box, window, margins)) {
      MoveFrameTo(box, *frame, margins);
    }
    box.windowHandle()->installEventFilter(this);
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryInterval);
    connect(&retry_, &QTimer::timeout, this, &BoxPlacer::Settle);
  }

protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Expose:
        if (!box_.windowHandle()->isExposed()) break;
        exposed_ = true;
        [[fallthrough]];
      case QEvent::Move:
      case QEvent::Resize:
        // Looked at once the window system's news has been taken in, not in its midst.
        if (exposed_ && !settled_) QTimer::singleShot(0, this, &BoxPlacer::Settle);
        break;
      default:
        break;
    }
    return false;
  }

private:
  static constexpr std::chrono::milliseconds kRetryInterval{20};
  static constexpr int kRetries = 250;
  static constexpr int kMostMoves = 4;

  void Settle() {
    if (settled_) return;
    const QMargins margins = FrameMargins(box_);
    // A window manager that framed the window frames the box too, once it has told so;
    // where that is not heard of in time, the box stays where the window's frame put it.
    if (!CanBeFrame(margins) || (margins.isNull() && !FrameMargins(window_).isNull())) {
      if (tries_++ < kRetries) retry_.start();
      return;
    }
    retry_.stop();
    const std::optional<QRect> frame = FramePlace(box_, window_, margins);
    if (!frame || FrameOf(box_) == *frame || moves_ == kMostMoves) {
      settled_ = true;
      box_.windowHandle()->removeEventFilter(this);
      return;
    }
    ++moves_;
    MoveFrameTo(box_, *frame, margins);
  }

  QMessageBox& box_;
  const QWidget& window_;
  QTimer retry_;
  int tries_ = 0;
  int moves_ = 0;
  bool exposed_ = false;
  bool settled_ = false;
};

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
  BoxPlacer placer(box, *this);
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
  // Noted, and drawn with the others noted since when the window repaints (or when enough
  // wait): one painter for them all, rather than one a point between event passes, the two
  // driving each other's work out of the caches.
  pacer_.Changed(surface_.NoteCircle(x, y, radius, palette().color(QPalette::WindowText)));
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
