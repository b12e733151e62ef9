/*
 * Hands the bytes to the whole-file writer as a view, without copying them, and passes its answer
 * straight back.
 */
#include "platform/qt/editor/glyph_file_write.h"

#include <string_view>

#include "platform/qt/files/whole_file.h"

namespace glyphdot {

std::optional<QString> WriteGlyphFile(const std::filesystem::path& path,
                                      const std::vector<std::uint8_t>& bytes) {
  return WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace glyphdot
