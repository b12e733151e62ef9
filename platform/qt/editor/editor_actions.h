// Every key and mouse action of the editor, in one table: the menus are built from it, the
// Keyboard Shortcuts window lists it and the man page's EDITOR section is held to it by a
// test, so that none of them can say what the others do not. The table itself is
// EditorWindow::Actions(), in editor_actions.cpp; adding an action is adding one entry there.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;

namespace glyphdot {

class EditorWindow;

struct EditorAction {
  // The menu the action is in, with its & marks, a submenu after a "/": "&View/&Thumbnail
  // size". Empty for what has no menu item: a mouse action, a key only the view takes.
  QString menu{};
  // Where an action without a menu item is done: "Glyph view", "Glyph list".
  QString place{};
  // The QAction's object name, to be found by; empty without a menu item.
  QString name{};
  // What the menu item says, with its & mark; for an action without one, what it does.
  QString text{};
  // The shortcuts the QAction takes.
  QList<QKeySequence> keys{};
  // Keys the view takes itself and mouse gestures, as the user reads them: "Tab",
  // "Shift+click". A menu item shows them after its text.
  QString keysTaken{};
  // A longer word on what it does, for the tool bar's tip; may be empty.
  QString tip{};
  bool separatorBefore = false;
  bool checkable = false;
  // Checkable, and one at a time among those of its menu that say so.
  bool exclusive = false;
  // What it does: given the window and, for a checkable action, whether it is now on.
  std::function<void(EditorWindow&, bool)> run{};
  // Makes the QAction where the plain one will not do; the table's text is then the action's
  // own.
  std::function<QAction*(EditorWindow&)> make{};
  // Where the window keeps the action, for the tool bar and the actions that change it.
  QAction* EditorWindow::*keep = nullptr;
};

// `text` without its & marks ("Cu&t" is "Cut", "&&" one "&").
QString PlainText(const QString& text);
// The menu path as read: "View > Thumbnail size"; the place for an action with no menu item.
QString WhereText(const EditorAction& action);
// The keys as read: each shortcut in `format`, ", " between them, or the keys taken; empty
// for a menu item without keys.
QString KeysText(const EditorAction& action, QKeySequence::SequenceFormat format = QKeySequence::NativeText);
// The same for a menu's QAction as it is: its shortcuts, or what its text shows after a tab.
QString KeysText(const QAction& action, QKeySequence::SequenceFormat format = QKeySequence::NativeText);
// A QAction's text as its table entry has it: without & marks or what follows a tab.
QString ActionText(const QAction& action);

}  // namespace glyphdot
