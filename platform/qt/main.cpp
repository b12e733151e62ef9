// glyphdot: opens the viewer window beside the glyph folder and runs until it is closed.
#include <QApplication>
#include <QString>

#include <cstdio>
#include <filesystem>

#include "platform/qt/glyph_window.h"
#include "platform/qt/startup.h"

int main(int argc, char* argv[]) {
  if (glyphdot::DisplayMissing(argc, argv)) {
    std::fprintf(stderr, "%s\n", glyphdot::kNoDisplayLine);
    return 1;
  }

  glyphdot::StartupGuard guard;
  QApplication app(argc, argv);
  guard.Release();
  QCoreApplication::setApplicationName(QString::fromLatin1(glyphdot::kApplicationTitle));

  glyphdot::GlyphWindow window(
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
  window.show();
  return QApplication::exec();
}
