#include "glyphedit/content_digest.h"

#include <cstring>

namespace glyphdot {
namespace {

constexpr std::uint64_t Rotl(std::uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }

// Every input bit reaches every output bit (the finaliser of SplitMix64).
constexpr std::uint64_t Spread(std::uint64_t v) {
  v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ULL;
  v = (v ^ (v >> 27)) * 0x94d049bb133111ebULL;
  return v ^ (v >> 31);
}

// One word into a lane. For a given lane, each step is a bijection of the word and of the
// lane, so two contents that differ in one word never meet; the rotation and the position in
// the lane's state make swapped words differ too.
constexpr std::uint64_t Absorb(std::uint64_t lane, std::uint64_t word) {
  return Rotl(lane ^ (word * 0x9e3779b97f4a7c15ULL), 29) * 0xc2b2ae3d27d4eb4fULL;
}

std::uint64_t Word(const std::uint8_t* at, std::size_t n) {
  if (n == 0) return 0;  // `at` may be null then
  std::uint8_t buffer[8] = {};
  std::memcpy(buffer, at, n);
  // Little-endian whatever the machine, so that the digest is the same everywhere.
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | buffer[i];
  return word;
}

}  // namespace

ContentDigest ContentDigest::Of(std::span<const std::uint8_t> bytes) {
  // Two lanes, each word of 16 bytes into its own: they run side by side.
  std::uint64_t a = 0xa4093822299f31d0ULL;  // digits of pi, as seeds
  std::uint64_t b = 0x082efa98ec4e6c89ULL;
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 16; at += 16, left -= 16) {
    a = Absorb(a, Word(at, 8));
    b = Absorb(b, Word(at + 8, 8));
  }
  // The last 0 to 15 bytes, with how many they are.
  const std::size_t first = left < 8 ? left : 8;
  a = Absorb(a, Word(at, first) ^ (std::uint64_t{left} << 56));
  b = Absorb(b, left > 8 ? Word(at + 8, left - 8) : 0);
  ContentDigest digest;
  digest.size = bytes.size();
  digest.hash[0] = Spread(a ^ Spread(b + digest.size));
  digest.hash[1] = Spread(Rotl(b, 32) ^ Spread(a - digest.size));
  return digest;
}

}  // namespace glyphdot
