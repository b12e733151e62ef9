// What a file held, told apart from what it held before without keeping its bytes: the size
// and a 128-bit hash of the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace glyphdot {

struct ContentDigest {
  std::uint64_t size = 0;
  std::array<std::uint64_t, 2> hash{};

  // The digest of `bytes`. Two lanes of 64 bits, each word multiplied in and every bit of the
  // result spread over the lane, then both lanes and the size mixed once more: a change of
  // any bytes, a swap of two words included, gives another digest but for odds near 2^-128.
  // Not made to stand against someone forging a file that collides on purpose, which no one
  // rewriting a glyph file has a reason to do.
  static ContentDigest Of(std::span<const std::uint8_t> bytes);

  friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
};

}  // namespace glyphdot
