// Help > Keyboard Shortcuts: every key and mouse action of the editor, one row each, read
// from the table the menus are built from. Its list is "shortcutList", its columns the keys,
// the action and where it is done.
#pragma once

#include <QDialog>

#include <vector>

#include "platform/qt/editor/editor_actions.h"

namespace glyphdot {

class ShortcutWindow : public QDialog {
  Q_OBJECT

public:
  enum Column { Keys, Action, Where };

  explicit ShortcutWindow(const std::vector<EditorAction>& actions, QWidget* parent = nullptr);
};

}  // namespace glyphdot
