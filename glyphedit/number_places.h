// Where the numbers of a glyph file's points stand, kept small: the place of every
// kStride-th point's x, and the rest read again from the bytes when asked. Every number
// begins at its "#", and reading on from one gives the numbers after it just as the loader
// read them, so a place read again is the loader's own. A glyph of the most points a file
// holds keeps 512 offsets instead of 32,766 places.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/load_observer.h"

namespace glyphdot {

class NumberPlaces {
public:
  static constexpr std::size_t kStride = 32;

  // Forgets every place, for a new load.
  void Start();
  // The next point's x and y, as the load read them, in order.
  void Add(const NumberPlace& x, const NumberPlace& y);
  // How many numbers there are places of: two a point.
  std::size_t Size() const { return numbers_; }
  // The place of number `i` (point i / 2's x for even i, its y for odd), i < Size(), in
  // `bytes`, those the load read. Reading in increasing order costs the bytes between; any
  // other order, at most kStride points.
  NumberPlace At(std::span<const std::uint8_t> bytes, std::size_t i) const;
  // The numbers from FirstMissing() on are now in the bytes, number FirstMissing() + k with
  // its "#" at `offsets[k]`.
  void WriteOut(const std::vector<std::uint64_t>& offsets);
  // The first number the file ran out before (not found), or Size() when there is none.
  std::size_t FirstMissing() const { return firstMissing_; }

private:
  std::vector<std::uint64_t> marks_;  // the x's "#" of point k * kStride
  std::size_t numbers_ = 0;
  std::size_t firstMissing_ = 0;
  NumberPlace missing_;  // what the load says of a number not found
  // The last place read again, to read on from.
  mutable std::size_t lastIndex_ = 0;
  mutable NumberPlace last_;
  mutable bool haveLast_ = false;
};

}  // namespace glyphdot
