// The typing slips the loader reads past in silence, though they change the glyph: a number
// glued to a letter or a comma, a "#" used up as the byte that ends a number, digits with no
// "#" in front, and files named almost like glyph files. The check warns about each, at its
// place, saying what the reader did with the text.
#pragma once

#include <optional>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "viewer/glyph_check.h"
#include "viewer/glyph_folder.h"
#include "viewer/load_observer.h"

namespace glyphdot {

// Hears the places of the numbers a load of `file` reads and looks at the bytes around each:
// the byte that ended it, and the filler from there to the next number read. Only the bytes
// after the count are looked at, as the text before it is free. Everything is passed on to
// `also`.
class TypoWatch final : public LoadObserver {
public:
  explicit TypoWatch(const BinaryFile& file, LoadObserver* also = nullptr)
      : file_(file), also_(also) {}

  void Count(Int16 n, const NumberPlace& place) override;
  void Point(Int16 j, Int16 x, Int16 y, const NumberPlace& xPlace,
             const NumberPlace& yPlace) override;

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
  void Read(const NumberPlace& place);
  void Look(const NumberPlace& place, std::uint64_t fillerEnd, bool nextRead);
  [[gnu::noinline]] void LookClosely(const NumberPlace& place, std::uint64_t fillerEnd, bool nextRead);

  const BinaryFile& file_;
  LoadObserver* also_;
  NumberPlace previous_;  // the last number read, not yet looked past, when found
  bool started_ = false;  // the count has been read
  std::vector<Later> later_;             // stretches the file's buffer had moved past
  std::vector<Finding> findings_;
};

// The files of `folder` that look like glyph files but are not read ("72.txt", "073", " 81",
// "A", "200"), one finding each, in the order of their names. Reads the folder's listing
// only.
std::vector<Finding> UnreadFileFindings(const GlyphFolder& folder);

}  // namespace glyphdot
