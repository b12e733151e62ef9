// The program's own settings: what the user chose in the editor (the size of the glyph
// list's pictures), kept by QSettings where the platform keeps them (on the free desktops
// ~/.config/glyphdot/glyphdot.conf), never in a glyph folder. Reading creates nothing.
#pragma once

#include <QSettings>

#include <memory>

namespace glyphdot {

std::unique_ptr<QSettings> ProgramSettings();

}  // namespace glyphdot
