// Writing an edited glyph file: whole or not at all.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace glyphdot {

// Writes `bytes` as the file `path` through a temporary file beside it that is renamed over
// it only once it is whole (QSaveFile): a failed write leaves the file as it was and no
// other file behind. Returns why it failed; none when it did not.
std::optional<QString> WriteGlyphFile(const std::filesystem::path& path,
                                      const std::vector<std::uint8_t>& bytes);

}  // namespace glyphdot
