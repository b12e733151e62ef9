/*
 * Parses .jhf text with a single cursor, at_, that only moves forward. Glyphs alternates
 * SkipBlankLines and Glyph; Glyph reads two fixed-width fields, then coordinate pairs, then checks
 * that the rest of the line is blank. Each step starts where the one before stopped, so their
 * order is the format's order. A breach throws FileError with a byte offset, and the glyphs read
 * so far are dropped.
 */
#include "fontimport/hershey_reader.h"

#include <string>

#include "fontimport/font_file.h"
#include "platform/runtime/file_error.h"

namespace glyphdot::fontimport {
namespace {

constexpr std::size_t kNumberColumns = 5;
constexpr std::size_t kCountColumns = 3;
constexpr int kOrigin = 'R';

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || IsLineBreak(c); }

// "0x09" for a byte that cannot be shown as itself, else "'x'".
std::string Shown(char c) {
  // Where char is signed, a byte such as 0xe9 is negative and would index before kHex; hence the
  // unsigned copy.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7f) return std::string("'") + c + "'";
  static const char kHex[] = "0123456789abcdef";
  return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

class Parser {
public:
  Parser(std::string_view bytes, const std::filesystem::path& path) : bytes_(bytes), path_(path) {}

  std::vector<HersheyGlyph> Glyphs(std::size_t maxGlyphs) {
    std::vector<HersheyGlyph> glyphs;
    // Text after the last wanted glyph is not looked at, so a fault there does not reject the
    // font. A maxGlyphs of 0 ends in the failure below.
    while (glyphs.size() < maxGlyphs) {
      SkipBlankLines();
      // Blanks at the end of the file bring the cursor here, instead of starting a glyph that
      // would fail.
      if (at_ == bytes_.size()) break;
      glyphs.push_back(Glyph(glyphs.size() + 1));
    }
    if (glyphs.empty()) Fail(0, "holds no glyph: a Hershey font has one glyph a line");
    return glyphs;
  }

private:
  [[noreturn]] void Fail(std::uint64_t offset, const std::string& reason) const {
    throw FileError(path_, offset, reason);
  }

  // Lines of nothing but blanks between glyphs, and before the first.
  void SkipBlankLines() {
    std::size_t lineStart = at_;
    for (std::size_t i = at_; i < bytes_.size(); ++i) {
      if (IsLineBreak(bytes_[i])) {
        lineStart = i + 1;
      } else if (!IsBlank(bytes_[i])) {
        // Back to the line's start, not to the character found: the blanks before it are columns
        // of the right-aligned glyph number.
        at_ = lineStart;
        return;
      }
    }
    at_ = bytes_.size();
  }

  // A right-aligned whole number in `columns` columns: blanks, then digits.
  int Field(std::size_t columns, const char* what, std::size_t ordinal) {
    const std::size_t start = at_;
    int value = 0;
    bool digits = false;
    for (std::size_t i = 0; i < columns; ++i, ++at_) {
      if (at_ == bytes_.size() || IsLineBreak(bytes_[at_])) {
        Fail(start, "glyph " + std::to_string(ordinal) + ": the line ends inside its " + what);
      }
      const char c = bytes_[at_];
      if (c >= '0' && c <= '9') {
        // At most five columns are read, so the value stays within 99999 and cannot overflow.
        value = value * 10 + (c - '0');
        digits = true;
      } else if (c != ' ' || digits) {
        // Blanks may only lead: "  8" is 8, but "8  " fails at its second column.
        Fail(at_, "glyph " + std::to_string(ordinal) + ": " + Shown(c) + " in its " + what +
                      ", which is " + std::to_string(columns) + " columns of digits");
      }
    }
    if (!digits) Fail(start, "glyph " + std::to_string(ordinal) + ": its " + what + " is blank");
    return value;
  }

  // The next vertex character, the line breaks inside a glyph passed over.
  int Coordinate(std::size_t ordinal, int vertex, int count) {
    while (at_ < bytes_.size() && IsLineBreak(bytes_[at_])) ++at_;
    if (at_ == bytes_.size()) {  // named at the glyph's line: the end has no line of its own
      Fail(glyphStart_, "glyph " + std::to_string(ordinal) + ": the file ends after " +
                            std::to_string(vertex) + " of its " + std::to_string(count) +
                            " vertices");
    }
    const char c = bytes_[at_];
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      Fail(at_, "glyph " + std::to_string(ordinal) + ": " + Shown(c) + " in vertex " +
                    std::to_string(vertex + 1) +
                    ", where a coordinate character (' ' to '~') belongs");
    }
    ++at_;
    // 'R' is 82, so ' ' (32) gives -50, 'R' gives 0 and '~' (126) gives 44.
    return byte - kOrigin;
  }

  HersheyGlyph Glyph(std::size_t ordinal) {
    HersheyGlyph glyph;
    glyph.offset = glyphStart_ = at_;
    glyph.number = Field(kNumberColumns, "glyph number", ordinal);
    // Kept because Field moves the cursor past the count before a 0 can be reported.
    const std::size_t countAt = at_;
    const int count = Field(kCountColumns, "vertex count", ordinal);
    if (count < 1) {
      Fail(countAt,
           "glyph " + std::to_string(ordinal) +
               ": the vertex count 0 leaves out the left and right bounds, its first pair");
    }
    glyph.left = Coordinate(ordinal, 0, count);
    glyph.right = Coordinate(ordinal, 0, count);
    bool penDown = false;
    // The count includes the bounds pair, so vertices start at 1; a count of 1 gives a glyph with
    // bounds and no strokes.
    for (int v = 1; v < count; ++v) {
      const int x = Coordinate(ordinal, v, count);
      const int y = Coordinate(ordinal, v, count);
      // The pair reads as (-50, 0), so no stroke can hold a vertex there.
      if (x == ' ' - kOrigin && y == 0) {  // " R": pen up
        penDown = false;
        continue;
      }
      // A stroke is added only once it has a vertex, so leading, trailing or repeated pen lifts
      // leave no empty stroke.
      if (!penDown) glyph.strokes.emplace_back();
      penDown = true;
      glyph.strokes.back().push_back({x, y});
    }
    // The rest of the line holds nothing: else the count and the vertices disagree.
    for (; at_ < bytes_.size() && !IsLineBreak(bytes_[at_]); ++at_) {
      if (!IsBlank(bytes_[at_])) {
        Fail(at_, "glyph " + std::to_string(ordinal) + ": " + Shown(bytes_[at_]) + " after its " +
                      std::to_string(count) +
                      " vertices; the vertex count does not match the line");
      }
    }
    // The cursor rests on the line break or the end; SkipBlankLines takes it from there.
    return glyph;
  }

  // The parser owns neither the bytes nor the path: both must outlive it.
  std::string_view bytes_;
  const std::filesystem::path& path_;
  std::size_t at_ = 0;
  std::size_t glyphStart_ = 0;
};

}  // namespace

std::vector<HersheyGlyph> ParseHershey(std::string_view bytes, const std::filesystem::path& path,
                                       std::size_t maxGlyphs) {
  return Parser(bytes, path).Glyphs(maxGlyphs);
}

std::vector<HersheyGlyph> ReadHersheyFile(const std::filesystem::path& path,
                                          std::size_t maxGlyphs) {
  const std::string bytes = ReadFontFile(path, kMaxHersheyBytes, "a Hershey font");
  return ParseHershey(bytes, path, maxGlyphs);
}

}  // namespace glyphdot::fontimport
