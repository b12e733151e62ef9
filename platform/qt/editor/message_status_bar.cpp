/*
 * Fits the current message into the bar by measuring its text in pixels and choosing one of three
 * layouts: beside the fields, alone on one line, or wrapped. Message changes, resizes and layout
 * requests all lead to Arrange, which hides or shows the fields, sets the minimum height and
 * leaves its choice in wrapped_ for paintEvent.
 */
#include "platform/qt/editor/message_status_bar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <climits>

namespace glyphdot {
namespace {

// The margin QStatusBar leaves around its message, on each side.
constexpr int kTextMargin = 4;

}  // namespace

MessageStatusBar::MessageStatusBar(QWidget* parent) : QStatusBar(parent) {
  // Clearing a message also emits this signal, with empty text, and that run brings the fields
  // back; the event handlers below skip an empty message.
  connect(this, &QStatusBar::messageChanged, this, &MessageStatusBar::Arrange);
}

void MessageStatusBar::AddField(QWidget* field) {
  fields_.push_back(field);
  addPermanentWidget(field);
}

int MessageStatusBar::MessageWidth(bool besideFields) const {
  int width = this->width() - 2 * kTextMargin;
  if (!besideFields) return width;
  const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  for (const QWidget* field : fields_) {
    // Fields hidden by Arrange still count, so the answer is the same before and after they give
    // way; otherwise hiding them would make room and the next run would show them again.
    const bool shown = field->isVisibleTo(this) ||
                       std::find(hidden_.begin(), hidden_.end(), field) != hidden_.end();
    // A 600 pixel bar without a grip, holding one field 80 wide at spacing 6, leaves 592 - 80 - 6
    // - 6 = 500.
    if (shown) width -= std::max(field->sizeHint().width(), field->minimumWidth()) + spacing + 6;
  }
  // The grip, where there is one.
  if (isSizeGripEnabled()) width -= style()->pixelMetric(QStyle::PM_SizeGripSize);
  return width;
}

void MessageStatusBar::Arrange() {
  // Hiding fields or changing the height can lead back here through layout and resize events.
  if (arranging_) return;
  arranging_ = true;
  const QString message = currentMessage();
  setToolTip(message);
  const QFontMetrics metrics = fontMetrics();
  const int length = metrics.horizontalAdvance(message);
  const bool giveWay = !message.isEmpty() && length > MessageWidth(true);
  if (giveWay) {
    for (QWidget* field : fields_) {
      // Only fields showing now are recorded, so one hidden for another reason is not shown later,
      // and a repeated run adds no duplicates.
      if (field->isVisibleTo(this)) {
        hidden_.push_back(field);
        field->hide();
      }
    }
  } else {
    for (QWidget* field : hidden_) field->show();
    hidden_.clear();
  }
  const int room = MessageWidth(false);
  wrapped_ = giveWay && length > room;
  if (wrapped_) {
    // Measured at the same width and with the same word wrap that paintEvent draws with, so the
    // height matches the lines.
    const QRect lines = metrics.boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap, message);
    setMinimumHeight(lines.height() + 2 * kTextMargin);
  } else {
    setMinimumHeight(0);
  }
  update();
  arranging_ = false;
}

bool MessageStatusBar::event(QEvent* event) {
  const bool handled = QStatusBar::event(event);
  // A field's text changed its size: the message may no longer fit beside the fields.
  if (event->type() == QEvent::LayoutRequest && !currentMessage().isEmpty()) Arrange();
  return handled;
}

void MessageStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  if (!currentMessage().isEmpty()) Arrange();
}

void MessageStatusBar::paintEvent(QPaintEvent* event) {
  if (!wrapped_) {
    QStatusBar::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
  painter.setPen(palette().windowText().color());
  painter.drawText(rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin),
                   Qt::AlignLeading | Qt::AlignVCenter | Qt::TextWordWrap, currentMessage());
}

}  // namespace glyphdot
