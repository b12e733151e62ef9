// Toolbar buttons that stay where they are: a button whose text changes ("Undo" becoming
// "Undo Move point 6") would push every button after it sideways.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QToolBar;

namespace glyphdot {

// A stand-in for `action` on a toolbar: the same command under `text`, a name that does not
// change; the action's own text, which says what it would do, is its tooltip. It is enabled
// when the action is, and has no shortcut of its own (the action keeps them).
QAction* SteadyTwin(QAction* action, const QString& text);

// Makes the button of `action` on `bar` as wide as it is with the widest of `texts`, the
// texts it takes in turn ("Play", "Stop playing").
void KeepButtonWidth(QToolBar* bar, QAction* action, const QStringList& texts);

}  // namespace glyphdot
