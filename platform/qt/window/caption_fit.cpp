/*
 * Measures a button's caption against the width its style leaves for it, and steps the font down
 * until the caption fits or the size floor is reached.
 */
#include "platform/qt/window/caption_fit.h"

#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace glyphdot {
namespace {

constexpr qreal kSmallestPointSize = 5.0;

bool CaptionFits(const QPushButton& button) {
  return QFontMetrics(button.font()).horizontalAdvance(button.text()) <= CaptionRoom(button);
}

}  // namespace

int CaptionRoom(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = button.rect();
  option.text = button.text();
  option.features = button.isDefault() ? QStyleOptionButton::DefaultButton
                                       : QStyleOptionButton::None;
  return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

void FitCaption(QPushButton& button) {
  QFont font = button.font();
  qreal size = font.pointSizeF();
  if (size <= 0) size = QFontInfo(font).pointSizeF();  // a font given in pixels
  // The size is tested before each step, so 9 points can go down to 5.0, and 5.2 to 4.7; at the
  // floor the caption may still be too wide.
  while (!CaptionFits(button) && size > kSmallestPointSize) {
    size -= 0.5;
    font.setPointSizeF(size);
    button.setFont(font);
  }
}

}  // namespace glyphdot
