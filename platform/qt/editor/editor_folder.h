// Which glyph folder the editor opens, and the editor run as the program's window.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>

#include "viewer/glyph_folder.h"

namespace glyphdot {

// The folder to edit: `given` as written; without it GLYFS beside the executable in
// `appFolder` when there is one, else the one the author picks in the standard folder
// dialog, which starts at the installed samples when they are there. None when the author
// picked none.
std::optional<GlyphFolder> EditorFolder(const std::optional<QString>& given,
                                        const std::filesystem::path& appFolder);

// The editor window on `folder` at glyph `glyph`, until it is closed: the exit status. Needs
// a QApplication. A folder that cannot be edited is said on `stderr`, status 2. The
// installed samples beside `appFolder`, the executable's, are never written. `note`, when
// given, is said in the status bar first (which glyph was taken for what the author wrote).
int RunEditor(const GlyphFolder& folder, std::optional<int> glyph, const std::filesystem::path& appFolder,
              const std::optional<QString>& note = std::nullopt);

}  // namespace glyphdot
