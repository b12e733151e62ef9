// Writing an edited glyph file: whole or not at all, and never through a link.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace glyphdot {

// Writes `bytes` as the file `path` through the one whole-file writer (WriteWholeFile): a
// failed write leaves the file as it was and no other file behind; a symbolic link, a
// folder, a FIFO or a device at `path` is refused and left alone. Returns why it failed;
// none when it did not.
std::optional<QString> WriteGlyphFile(const std::filesystem::path& path,
                                      const std::vector<std::uint8_t>& bytes);

}  // namespace glyphdot
