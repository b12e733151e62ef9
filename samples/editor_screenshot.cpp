// Writes the README's picture of the glyph editor: the editor on a glyph folder, glyph A
// large with its grid, point numbers and a point selected, a line of text under it, drawn on
// Qt's offscreen platform, from settings of its own rather than the user's.
// Usage: editor_screenshot FOLDER OUT.png
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QSaveFile>
#include <QWindow>

#include <cstdio>

#include "platform/qt/editor/editor_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: editor_screenshot FOLDER OUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  glyphdot::EditorWindow editor(glyphdot::GlyphFolder::AsGiven(argv[1]), 'A');
  editor.resize(1100, 760);
  editor.show();
  while (!editor.windowHandle() || !editor.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  glyphdot::GlyphView& view = *editor.findChild<glyphdot::GlyphView*>();
  view.SetZoom(2.6);
  view.SetNumbersShown(true);
  view.Select({0});
  editor.findChild<QLineEdit*>(QStringLiteral("textField"))->setText(QStringLiteral("AaBbCc"));
  // The mouse resting on a place, as the status bar reports it.
  const QPointF at = view.ScreenOf({44, 62});
  QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  QCoreApplication::processEvents();

  QSaveFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly) || !editor.grab().save(&file, "png") || !file.commit()) {
    std::fprintf(stderr, "editor_screenshot: cannot write %s: %s\n", argv[2],
                 qPrintable(file.errorString()));
    return 1;
  }
  return 0;
}
