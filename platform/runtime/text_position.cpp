#include "platform/runtime/text_position.h"

#include <algorithm>
#include <span>

#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"

namespace glyphdot {

std::optional<TextPosition> FindTextPosition(const std::filesystem::path& path,
                                             std::uint64_t offset) {
  try {
    BinaryFile file;
    file.Open(path, MissingFile::ReadAsEmpty);
    return FindTextPosition(file, offset);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<TextPosition> FindTextPosition(BinaryFile& file, std::uint64_t offset) {
  try {
    TextPosition at;
    // Whole buffers at a time, so that an error deep in a large file is placed quickly.
    while (file.Position() < offset) {
      std::span<const std::uint8_t> bytes = file.Buffered();
      if (bytes.empty()) {  // the next byte comes from the system, and fills the buffer
        const std::uint8_t b = file.ReadByte();
        if (file.Eof()) return std::nullopt;
        at = b == '\n' ? TextPosition{at.line + 1, 1} : TextPosition{at.line, at.column + 1};
        continue;
      }
      bytes = bytes.first(static_cast<std::size_t>(
          std::min<std::uint64_t>(bytes.size(), offset - file.Position())));
      const auto lastBreak = std::find(bytes.rbegin(), bytes.rend(), std::uint8_t{'\n'});
      if (lastBreak == bytes.rend()) {
        at.column += bytes.size();
      } else {
        at.line += static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
        at.column = static_cast<std::uint64_t>(lastBreak - bytes.rbegin()) + 1;
      }
      file.Skip(bytes.size());
    }
    // The byte itself must still be there.
    (void)file.ReadByte();
    if (file.Eof()) return std::nullopt;
    return at;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace glyphdot
