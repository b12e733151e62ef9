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

  // The digest of `bytes`: two lanes of 64 bits, the 8-byte words taken into them in turn,
  // each by a step that is a bijection of the word and of the lane, then both lanes and the
  // size mixed so that every bit reaches every bit. Contents that differ in one word never
  // share a digest; others by odds near 2^-64 or less. Not made to stand against someone
  // forging a file that collides on purpose, which no one rewriting a glyph has a reason to do.
  static ContentDigest Of(std::span<const std::uint8_t> bytes);

  friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
};

}  // namespace glyphdot
