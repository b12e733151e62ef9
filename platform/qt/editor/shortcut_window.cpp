/*
 * Builds the whole dialog in its constructor: one list row per action, a Close button below, and a
 * starting size worked out from the filled list. The actions are read only during construction, so
 * later changes to them do not reach an open window.
 */
#include "platform/qt/editor/shortcut_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace glyphdot {

ShortcutWindow::ShortcutWindow(const std::vector<EditorAction>& actions, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("shortcuts"));
  setWindowTitle(tr("Keyboard Shortcuts \u2014 glyphdot"));
  auto* list = new QTreeWidget;
  list->setObjectName(QStringLiteral("shortcutList"));
  list->setRootIsDecorated(false);
  list->setAlternatingRowColors(true);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setHeaderLabels({tr("Keys and mouse"), tr("Action"), tr("Where")});
  for (const EditorAction& action : actions) {
    auto* row = new QTreeWidgetItem(list);
    row->setText(Keys, KeysText(action));
    row->setText(Action, PlainText(action.text));
    row->setText(Where, WhereText(action));
    if (!action.tip.isEmpty()) row->setToolTip(Action, action.tip);
  }
  // Must follow the filling of the rows, since widths come from their contents; the header length
  // used for the window's width depends on it.
  for (int column = 0; column < list->columnCount(); ++column) list->resizeColumnToContents(column);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // Close has the reject role, so it arrives as rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // Every row in sight where the screen is tall enough.
  const int rows = list->sizeHintForRow(0) * list->topLevelItemCount() + list->header()->sizeHint().height();
  // At most four fifths of the usable screen height: 1000 pixels allow 800, and a longer list
  // scrolls.
  const int room = screen() != nullptr ? screen()->availableGeometry().height() * 4 / 5 : 560;
  resize(list->header()->length() + 40, std::min(rows + buttons->sizeHint().height() + 40, room));
}

}  // namespace glyphdot
