// Prints the man page's EDITOR section from the table the editor's menus and its shortcut
// window are made from: one item for each key and mouse action, under its keys (or, for a
// menu item without keys, its menu), in the table's order. editor_keys_listed_test.sh holds
// dist/glyphdot.1 to it; after changing the table, put this program's output in its place.
// The keys are those of Qt's offscreen platform, which has the free desktops' standard keys.
#include <QApplication>
#include <QString>

#include <cstdio>

#include "platform/qt/editor/editor_window.h"

namespace {

// `text` for roff: a backslash and a minus sign escaped, a line kept from reading as a request.
QString Roff(QString text) {
  text.replace(QStringLiteral("\\"), QStringLiteral("\\e"));
  text.replace(QStringLiteral("-"), QStringLiteral("\\-"));
  if (text.startsWith(u'.') || text.startsWith(u'\'')) text.prepend(QStringLiteral("\\&"));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString page = QStringLiteral(
      ".SH EDITOR\n"
      "The keys and mouse actions of the editor, as its Help menu's Keyboard Shortcuts window\n"
      "lists them, each with what it does and where.\n");
  for (const glyphdot::EditorAction& action : glyphdot::EditorWindow::Actions()) {
    const QString keys = glyphdot::KeysText(action, QKeySequence::PortableText);
    const QString where = glyphdot::WhereText(action);
    page += QStringLiteral(".TP\n");
    if (keys.isEmpty()) {
      // "Grid..." ends its sentence as it is.
      const QString text = glyphdot::PlainText(action.text);
      page += QStringLiteral(".I \"%1\"\n%2\n").arg(Roff(where), Roff(text.endsWith(u'.') ? text : text + u'.'));
    } else {
      page += QStringLiteral(".B \"%1\"\n%2 (%3).\n").arg(Roff(keys), Roff(glyphdot::PlainText(action.text)), Roff(where));
    }
  }
  std::fputs(page.toUtf8().constData(), stdout);
  return 0;
}
