#include "platform/qt/editor/program_settings.h"

#include "platform/qt/window/glyph_window.h"

namespace glyphdot {

std::unique_ptr<QSettings> ProgramSettings() {
  // Named here rather than taken from the application, which has no organization: QSettings
  // would file them under "Unknown Organization".
  const QString name = QString::fromLatin1(kApplicationTitle);
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, name, name);
}

}  // namespace glyphdot
