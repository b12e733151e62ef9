// What a load read of a glyph file, told to whoever asks as it reads: the count and each
// point, with where each number's text stands in the file. The check and the editor learn
// the places from here, never from the order of the loader's drawing.
#pragma once

#include <cstdint>

#include "fileinput/file_input.h"
#include "platform/runtime/int16.h"

namespace glyphdot {

// Where a number stands: its "#" at `offset`, its text up to `end` (the byte that ended it
// not included). A number the file ran out before is not found, reads as 0, and both
// offsets are the file's end.
struct NumberPlace {
  std::uint64_t offset = 0;
  std::uint64_t end = 0;
  bool found = false;
};

// Where the number `token` was read from stands.
constexpr NumberPlace PlaceOf(const FileInput::Token& token) {
  return {token.offset, token.end, token.found};
}

// An observer may look at the file's bytes but never moves the file: the loader takes the
// numbers it read ahead as if nothing had moved it since (docs/hot-path.md).
class LoadObserver {
public:
  virtual ~LoadObserver() = default;
  // The point count `n`, read, rounded and the entry sized for it.
  virtual void Count(Int16 n, const NumberPlace& place) = 0;
  // Point `j`, its x and y as the table holds them, once its circle can be drawn and
  // before it is, with the tokens they were read from: their places are PlaceOf them. Handed
  // over as read, not copied into places, as the check hears of every point
  // (docs/hot-path.md).
  virtual void Point(Int16 j, Int16 x, Int16 y, const FileInput::Token& xToken,
                     const FileInput::Token& yToken) = 0;
};

}  // namespace glyphdot
