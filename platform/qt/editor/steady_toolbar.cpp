/*
 * Keeps toolbar buttons from shifting in two ways: a second action with fixed text that mirrors
 * and triggers the real one, or a minimum width measured over the texts a button will take.
 */
#include "platform/qt/editor/steady_toolbar.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace glyphdot {
namespace {

// The text of an action as a tooltip shows it: no "&" marks, no shortcut after a tab.
QString Plain(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  // A doubled mark stands for a real ampersand, so it is parked as a control character while
  // single marks go: "Cu&t && Paste" becomes "Cut & Paste".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

}  // namespace

QAction* SteadyTwin(QAction* action, const QString& text) {
  auto* twin = new QAction(text, action->parent());
  const auto follow = [action, twin] {
    twin->setEnabled(action->isEnabled());
    twin->setToolTip(Plain(action->text()));
  };
  // The signal reports only later changes, so the first state is copied by hand.
  follow();
  QObject::connect(action, &QAction::changed, twin, follow);
  QObject::connect(twin, &QAction::triggered, action, &QAction::trigger);
  return twin;
}

void KeepButtonWidth(QToolBar* bar, QAction* action, const QStringList& texts) {
  // Null unless the action is already on the bar, so add it first.
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
  if (button == nullptr) return;
  const QString now = action->text();
  int widest = 0;
  for (const QString& text : texts) {
    button->setText(text);
    widest = std::max(widest, button->sizeHint().width());
  }
  button->setText(now);
  button->setMinimumWidth(widest);
}

}  // namespace glyphdot
