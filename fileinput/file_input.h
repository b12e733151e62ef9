// Reads the numbers of a glyph file, one per call. A number is "#" followed by a run of
// digits, "-" and "."; the byte that ends the run is consumed with it, and every byte
// before the "#" is skipped.
#pragma once

#include <cstdint>

#include "platform/runtime/binary_file.h"

namespace glyphdot::FileInput {

// True for the bytes a number is written with: "0" to "9", "-" and ".".
constexpr bool IsNumberChar(std::uint8_t b) {
  if (b == '-' || b == '.') return true;
  if (b > '9' || b < '0') return false;
  return true;
}

struct Token {
  double value = 0;         // 0 when no "#" was left
  std::uint64_t offset = 0; // where its "#" stands; the file's position when none was found
  bool found = false;       // false when the file ended before a "#"
  // Just past the number's text: where the byte that ended it stands, or the file's end. The
  // number is written in the bytes [offset, end); the ending byte, used up with it, is not.
  std::uint64_t end = 0;
};

// Which way a token was read: in a row read ahead by a TokenStream (a short plain decimal
// well inside the buffer), in place from the file's buffer (a plain decimal of up to 15
// digits that lies in the buffer whole) or byte by byte (everything else). The same token
// every way; tests ask (TokenStream::LastPath, ReadToken's `path`), to know that their cases
// reach each. ReadToken takes the last two.
enum class ReadPath { Row, InPlace, ByteWise };

// The next number and where it stands, and in `path` which way it was read. Throws FileError when the
// run after the "#" is not a number: empty, a lone "-" or ".", a "-" after the start, two "." ...
Token ReadToken(BinaryFile& file, ReadPath& path);
// The same, for those who do not ask which way.
inline Token ReadToken(BinaryFile& file) {
  ReadPath path;
  return ReadToken(file, path);
}

// The next number of the file, or 0 when no "#" is left.
inline double ReadNumber(BinaryFile& file) { return ReadToken(file).value; }

}  // namespace glyphdot::FileInput
