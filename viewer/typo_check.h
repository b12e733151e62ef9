// The typing slips the loader reads past in silence, though they change the glyph: a number
// glued to a letter or a comma, a "#" used up as the byte that ends a number, digits with no
// "#" in front, and files named almost like glyph files. The check warns about each, at its
// place, saying what the reader did with the text.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "viewer/glyph_check.h"
#include "viewer/glyph_folder.h"
#include "viewer/load_observer.h"

namespace glyphdot {

namespace detail {
// 1 for the letters, or the digits, of ASCII; 0 for every other byte.
constexpr std::array<unsigned, 256> ByteTable(bool letters) {
  std::array<unsigned, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    table[b] = letters ? ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) : (b >= '0' && b <= '9');
  }
  return table;
}
inline constexpr std::array<unsigned, 256> kLetters = ByteTable(true);
inline constexpr std::array<unsigned, 256> kDigits = ByteTable(false);
}  // namespace detail

// Looks at the bytes around each number a load of `file` reads, as the load tells their
// places: the byte that ended the number, and the filler from there to the next number
// read. Only the bytes after the count are looked at, as the text before it is free. The
// check's observer passes each place on as it hears it; the common case, a number ended by
// a blank or a line end, costs a few table lookups on bytes still in the file's buffer.
class TypoWatch {
public:
  explicit TypoWatch(const BinaryFile& file) : file_(file) {}

  void Count(const NumberPlace& place) { Read(place); }
  void Point(const NumberPlace& xPlace, const NumberPlace& yPlace) {
    if (previous_.found && xPlace.found && yPlace.found) {  // the common case, in one step
      Look(previous_, xPlace.offset, true);
      Look(xPlace, yPlace.offset, true);
      previous_ = yPlace;
    } else {
      Read(xPlace);
      Read(yPlace);
    }
  }
  // The load has ended, or stopped at an error: what follows the last number read is looked
  // at now, while the file still holds it.
  void LoadEnded();
  // The findings, in the order of their places, once the load has ended. What the file no
  // longer held by the time it was looked at is read again from `file`, the same file.
  std::vector<Finding> Finish(BinaryFile& file);

private:
  struct Later {
    NumberPlace place;
    std::uint64_t fillerEnd;
    bool nextRead;
  };

  // previous_.found is false before the count and once the file has run out of numbers: a
  // number it ran out before reads as 0 at its end, and so do all after it.
  void Read(const NumberPlace& place) {
    if (previous_.found) {
      Look(previous_, place.offset, place.found);
      previous_ = place;
    } else if (!started_) {
      started_ = true;
      previous_ = place;
    }
  }

  // No slip without a letter ending the number or a digit in the filler. Most numbers end
  // at a blank, a comma or a line end, with at most two bytes more before the next one's
  // "#", all still in the file's buffer: those are told apart here without a branch on their
  // bytes, as the separators come in no order. Bytes past the filler belong to the next
  // number, read already, and are masked off.
  void Look(const NumberPlace& place, std::uint64_t fillerEnd, bool nextRead) {
    const std::uint64_t end = place.end;
    const std::uint64_t behind = file_.BehindOffset();
    const std::uint64_t length = fillerEnd - end;  // the ending byte and the filler
    if (end >= behind && end + 3 <= file_.Position() && length - 1 < 3) {
      const std::uint8_t* p = file_.Behind().data() + (end - behind);
      const unsigned slip = detail::kLetters[p[0]] |
                            (static_cast<unsigned>(length > 1) & detail::kDigits[p[1]]) |
                            (static_cast<unsigned>(length > 2) & detail::kDigits[p[2]]);
      if (slip == 0) return;
    }
    LookClosely(place, fillerEnd, nextRead);
  }
  void LookClosely(const NumberPlace& place, std::uint64_t fillerEnd, bool nextRead);

  const BinaryFile& file_;
  NumberPlace previous_;      // the last number read, not yet looked past, when found
  bool started_ = false;      // the count has been read
  std::vector<Later> later_;  // stretches the file's buffer had moved past
  std::vector<Finding> findings_;
};

// The files of `folder` that look like glyph files but are not read ("72.txt", "073", " 81",
// "A", "200"), one finding each, in the order of their names. Reads the folder's listing
// only.
std::vector<Finding> UnreadFileFindings(const GlyphFolder& folder);

}  // namespace glyphdot
