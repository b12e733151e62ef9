// The typing slips the loader reads past in silence, though they change the glyph: a number
// glued to a letter or a comma, a "#" used up as the byte that ends a number, digits with no
// "#" in front, and files named almost like glyph files. The check warns about each, at its
// place, saying what the reader did with the text.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"
#include "viewer/load_observer.h"
#include "foldercheck/plain_stretch.h"

namespace glyphdot {

namespace detail {
// What Plain asks of a byte: whether it is an ASCII letter, or an ASCII digit.
inline constexpr std::uint8_t kLetter = 1;
inline constexpr std::uint8_t kDigit = 2;
constexpr std::array<std::uint8_t, 256> ByteKinds() {
  std::array<std::uint8_t, 256> kinds{};
  for (unsigned b = 0; b < 256; ++b) {
    if (IsAsciiLetter(static_cast<std::uint8_t>(b))) kinds[b] = kLetter;
    if (b >= '0' && b <= '9') kinds[b] = kDigit;
  }
  return kinds;
}
inline constexpr std::array<std::uint8_t, 256> kByteKinds = ByteKinds();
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
  // Nearly always the first test alone: both numbers lie in the plain stretch found last,
  // which began at the end of an earlier number, so that nothing from the end of the last
  // number looked past to y's "#" can be a slip.
  void Point(const FileInput::Token& x, const FileInput::Token& y) {
    if (previous_.found && x.found && y.found && y.offset < plainTo_) [[likely]] {
      previous_ = PlaceOf(y);
      return;
    }
    PointPastStretch(PlaceOf(x), PlaceOf(y));
  }
  // A point outside the plain stretches looked at byte by byte, when that is quick: true when
  // it has looked at both numbers and found no slip; false, and nothing looked at, for the
  // point to be looked at in full. That is
  // when both numbers were read and all from the end of the number before them is still in
  // the file's buffer. One test of that first end covers the rest, as every later place is
  // further on and the loader has read past y's text: each number is at least "#" and a
  // byte, and its ending byte was used up, so three bytes from either end are there to look
  // at (Plain). One test a point instead of three a number took the check's work a point
  // of the worst-case folder from 133 instructions to 113 (callgrind), its time from 101 ms
  // to 97.5 (load_bench).
  bool PlainPoint(const NumberPlace& xPlace, const NumberPlace& yPlace) {
    const std::uint64_t behind = file_.BehindOffset();
    if (!(previous_.found && xPlace.found && yPlace.found && previous_.end >= behind)) {
      return false;
    }
    const std::uint8_t* bytes = file_.Behind().data();
    if (!Plain(bytes + (previous_.end - behind), xPlace.offset - previous_.end) ||
        !Plain(bytes + (xPlace.end - behind), yPlace.offset - xPlace.end)) {
      return false;
    }
    previous_ = yPlace;
    return true;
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

  // A point not wholly in the plain stretch: a new one is looked for from the end of the last
  // number looked past, when the file still holds the bytes there, and the point is looked
  // at as before when it lies outside that one too.
  void PointPastStretch(const NumberPlace& xPlace, const NumberPlace& yPlace);

  // Both numbers of a point looked at one after the other. Out of line, so that the common
  // case of Point makes no call but this last one, and saves and restores no register.
  void PointInFull(const NumberPlace& xPlace, const NumberPlace& yPlace);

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
  // "#": those are told apart here without a branch on their bytes, as the separators come
  // in no order. `p` is the ending byte, `length` it and the filler, the three bytes from
  // `p` at hand. True only when there is no slip; false sends the number to LookClosely.
  // The second byte is tested even when it is no filler: then it is the next number's "#"
  // and passes, and where it is not (LoadEnded) the worst is a close look for nothing. The
  // third, when the filler is empty, is the next number's first and is masked off. One
  // table of byte kinds and one mask took Plain from 21 instructions a number to 17.5
  // (callgrind, the worst-case folder).
  static bool Plain(const std::uint8_t* p, std::uint64_t length) {
    const std::uint8_t thirdDigit = length > 1 ? detail::kDigit : 0;
    const unsigned slip = (detail::kByteKinds[p[0]] & detail::kLetter) |
                          (detail::kByteKinds[p[1]] & detail::kDigit) |
                          (detail::kByteKinds[p[2]] & thirdDigit);
    return length - 1 < 3 && slip == 0;
  }

  // Looks at what follows the number at `place`, up to `fillerEnd`: at once when Plain can
  // tell, else closely.
  void Look(const NumberPlace& place, std::uint64_t fillerEnd, bool nextRead) {
    const std::uint64_t end = place.end;
    const std::uint64_t behind = file_.BehindOffset();
    if (end >= behind && end + 3 <= file_.Position() &&
        Plain(file_.Behind().data() + (end - behind), fillerEnd - end)) {
      return;
    }
    LookClosely(place, fillerEnd, nextRead);
  }
  void LookClosely(const NumberPlace& place, std::uint64_t fillerEnd, bool nextRead);

  const BinaryFile& file_;
  NumberPlace previous_;      // the last number read, not yet looked past, when found
  bool started_ = false;      // the count has been read
  // Every stretch from the end of a number at or after previous_'s end to the next "#",
  // lying wholly before this offset, is plain (PlainStretch): it was found from the end of
  // what was previous_ then, and previous_ only moves on.
  std::uint64_t plainTo_ = 0;
  std::vector<Later> later_;  // stretches the file's buffer had moved past
  std::vector<Finding> findings_;
};

// The files of `folder` that look like glyph files but are not read ("72.txt", "073", " 81",
// "A", "200"), one finding each, in the order of their names. Reads the folder's listing
// only.
std::vector<Finding> UnreadFileFindings(const GlyphFolder& folder);

}  // namespace glyphdot
