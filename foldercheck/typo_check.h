// The typing slips the loader reads past in silence, though they change the glyph: a number
// glued to a letter or a comma, a "#" used up as the byte that ends a number, digits with no
// "#" in front, and files named almost like glyph files. The check warns about each, at its
// place, saying what the reader did with the text.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"
#include "viewer/load_observer.h"

namespace glyphdot {

// Looks at the bytes after each number a load of `file` reads, as the load tells their
// places: the byte that ended the number, and the filler from there to the next number read.
// Only the bytes after the count are looked at, as the text before it is free. Two looks at
// them: the quick one, which finds how far the buffered bytes are plainly numbers and
// separators (PlainStretch), so that a point lying wholly in that stretch costs one
// comparison; and the full one, which states the slips (see typo_check.cpp) and looks at the
// bytes after one number at a time, for the points outside the stretch (docs/hot-path.md).
class TypoWatch {
public:
  explicit TypoWatch(const BinaryFile& file) : file_(file) {}

  void Count(const NumberPlace& place) { last_ = place; }
  void Point(const FileInput::Token& x, const FileInput::Token& y) {
    // A y read is at least "#", a digit and the byte that ended it, and every number read
    // before it was found too (last_ among them).
    if (y.found && y.offset < plainTo_) [[likely]] {
      last_ = PlaceOf(y);
      return;
    }
    PointOutsideStretch(PlaceOf(x), PlaceOf(y));
  }
  // The load has ended, or stopped at an error: what follows the last number read is looked
  // at now, while the file still holds it.
  void LoadEnded();
  // The findings, in the order of their places, once the load has ended. What the file no
  // longer held by the time it was looked at is read again from `file`, the same file.
  std::vector<Finding> Finish(BinaryFile& file);

private:
  // The bytes after a number that the file's buffer had moved past, to be read again.
  struct ToReadAgain {
    NumberPlace number;
    std::uint64_t fillerEnd;
    bool nextRead;
  };

  // A new plain stretch is looked for from the end of the last number, when the file still
  // holds the bytes there; a point outside that one too is looked at in full.
  void PointOutsideStretch(const NumberPlace& xPlace, const NumberPlace& yPlace);
  // One more number read: the bytes after the one before it are looked at in full, up to it.
  void Heard(const NumberPlace& place);
  // The full look at what follows `number`, up to `fillerEnd`; `nextRead`: a number was read
  // after it.
  void LookPast(const NumberPlace& number, std::uint64_t fillerEnd, bool nextRead);

  const BinaryFile& file_;
  // The last number read, not yet looked past, when found. Not found before the count and
  // once the file has run out of numbers: a number it ran out before reads as 0 at its end,
  // and so do all after it.
  NumberPlace last_;
  // Every stretch from the end of a number at or after last_'s end to the next "#", lying
  // wholly before this offset, is plain: it was found from the end of what was last_ then,
  // and last_ only moves on.
  std::uint64_t plainTo_ = 0;
  std::vector<ToReadAgain> toReadAgain_;
  std::vector<Finding> findings_;
};

// The files of `folder` that look like glyph files but are not read ("72.txt", "073", " 81",
// "A", "200"), one finding each, in the order of their names. Reads the folder's listing
// only.
std::vector<Finding> UnreadFileFindings(const GlyphFolder& folder);

}  // namespace glyphdot
