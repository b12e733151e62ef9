// The reader of Hershey stroke fonts in the .jhf text form: per glyph a line of a 5-column
// glyph number, a 3-column vertex count (the bounds pair included), then two characters
// per vertex, each its coordinate plus 'R'; " R" lifts the pen. A glyph's vertices may run
// on over line breaks, as some copies of the files wrap them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace glyphdot::fontimport {

struct HersheyVertex {
  int x = 0;  // -50 to 44; right is positive
  int y = 0;  // -50 to 44; down is positive
  friend bool operator==(const HersheyVertex&, const HersheyVertex&) = default;
};

struct HersheyGlyph {
  int number = 0;  // the glyph's number in the file, as written
  int left = 0;    // the left and right bounds of the glyph
  int right = 0;
  std::vector<std::vector<HersheyVertex>> strokes;  // in pen order; none for a blank glyph
  std::uint64_t offset = 0;                         // where its line starts
};

// Files longer than this are refused unread: the 96 glyphs an import uses fit in a fraction.
inline constexpr std::size_t kMaxHersheyBytes = 1024 * 1024;

// Reads the first `maxGlyphs` glyphs of `bytes`, the text of the file `path` (named in the
// errors). Throws FileError at the first byte that breaks the form, and when there is no
// glyph at all. Whatever the bytes, it returns or throws, using memory in proportion to
// the bytes read.
std::vector<HersheyGlyph> ParseHershey(std::string_view bytes, const std::filesystem::path& path,
                                       std::size_t maxGlyphs);

// The same for the file `path`, read whole (at most kMaxHersheyBytes).
std::vector<HersheyGlyph> ReadHersheyFile(const std::filesystem::path& path, std::size_t maxGlyphs);

}  // namespace glyphdot::fontimport
