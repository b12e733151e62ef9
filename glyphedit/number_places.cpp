#include "glyphedit/number_places.h"

#include <stdexcept>

#include "fileinput/file_input.h"
#include "platform/runtime/binary_file.h"

namespace glyphdot {

void NumberPlaces::Start() {
  marks_.clear();
  numbers_ = 0;
  firstMissing_ = 0;
  missing_ = {};
  haveLast_ = false;
}

void NumberPlaces::Add(const NumberPlace& x, const NumberPlace& y) {
  const std::size_t j = numbers_ / 2;
  if (j % kStride == 0) marks_.push_back(x.offset);
  if (firstMissing_ == numbers_) {
    // Every number is found up to the first that is not; none after it is.
    if (!x.found) {
      missing_ = x;
    } else if (!y.found) {
      missing_ = y;
      ++firstMissing_;
    } else {
      firstMissing_ += 2;
    }
  }
  numbers_ += 2;
}

void NumberPlaces::WriteOut(const std::vector<std::uint64_t>& offsets) {
  if (offsets.size() != numbers_ - firstMissing_) throw std::invalid_argument("not every missing number");
  // The marks of points whose x was missing: the file's end until now.
  for (std::size_t mark = 0; mark < marks_.size(); ++mark) {
    const std::size_t x = mark * kStride * 2;
    if (x >= firstMissing_) marks_[mark] = offsets[x - firstMissing_];
  }
  if (!offsets.empty()) {
    // The place read last may have been a missing one; it is kept only when found.
    haveLast_ = haveLast_ && lastIndex_ < firstMissing_;
    firstMissing_ = numbers_;
  }
}

NumberPlace NumberPlaces::At(std::span<const std::uint8_t> bytes, std::size_t i) const {
  if (i >= numbers_) throw std::out_of_range("no such number");
  if (i >= firstMissing_) return missing_;
  // Read on from the last place read when it comes before, and not far; else from the mark.
  std::size_t at = 0;
  std::uint64_t from = 0;
  if (haveLast_ && lastIndex_ <= i && i - lastIndex_ <= 2 * kStride) {
    if (lastIndex_ == i) return last_;
    at = lastIndex_ + 1;
    // The byte that ended a number went with it; one that ran to the end leaves nothing.
    from = last_.end < bytes.size() ? last_.end + 1 : last_.end;
  } else {
    const std::size_t mark = i / 2 / kStride;
    at = mark * kStride * 2;
    from = marks_[mark];
  }
  BinaryFile file;
  file.OpenBytes("places", bytes.subspan(static_cast<std::size_t>(from)));
  NumberPlace place;
  for (; at <= i; ++at) {
    const FileInput::Token token = FileInput::ReadToken(file);
    place = {token.offset + from, token.end + from, token.found};
  }
  lastIndex_ = i;
  last_ = place;
  haveLast_ = true;
  return place;
}

}  // namespace glyphdot
