// Writes the README's picture of the glyph editor: the editor on a glyph folder (an imported
// font, whose notes give its pitch), glyph A large with its pitch grid and a point selected,
// a line of text under it, shown on a real X server and taken from the screen with the window
// manager's frame, from settings of its own rather than the user's. editor_screenshot.sh runs
// it under Xvfb and openbox.
// Usage: editor_screenshot FOLDER OUT.png   (DISPLAY names the X server)
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

#include "platform/qt/editor/editor_window.h"

namespace {

// Lets the window be drawn and the window manager frame it, for at most `ms` milliseconds,
// or while `waiting` holds.
template <class Waiting>
void Settle(int ms, Waiting waiting) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms && waiting()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: editor_screenshot FOLDER OUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  glyphdot::EditorWindow editor(glyphdot::GlyphFolder::AsGiven(argv[1]), 'A');
  editor.move(0, 0);
  editor.show();
  Settle(5000, [&] { return !editor.windowHandle() || !editor.windowHandle()->isExposed(); });
  // A window manager's frame around it, where there is one.
  Settle(2000, [&] { return editor.frameGeometry() == editor.geometry(); });

  glyphdot::GlyphView& view = *editor.findChild<glyphdot::GlyphView*>();
  view.SetZoom(1.9);
  view.Select({0});
  editor.findChild<QLineEdit*>(QStringLiteral("textField"))->setText(QStringLiteral("A quick brown fox"));
  // The mouse resting on a crossing of the grid, as the status bar reports it.
  const QPointF at = view.ScreenOf({47, 60});
  QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &move);
  // The fields of the status bar shown, the pitch among them, rather than the first hint.
  editor.statusBar()->clearMessage();
  Settle(1000, [] { return true; });

  const QRect frame = editor.frameGeometry();
  const QPixmap shot = editor.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  QSaveFile file(QString::fromLocal8Bit(argv[2]));
  if (shot.isNull() || !file.open(QIODevice::WriteOnly) || !shot.save(&file, "png") || !file.commit()) {
    std::fprintf(stderr, "editor_screenshot: cannot write %s: %s\n", argv[2], qPrintable(file.errorString()));
    return 1;
  }
  return 0;
}
