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

// One word into a lane: the position of the word counts through the lane's state, so that
// words swapped give another value.
constexpr std::uint64_t Absorb(std::uint64_t lane, std::uint64_t word, std::uint64_t key) {
  return Rotl(lane ^ Spread(word + key), 27) * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL;
}

std::uint64_t Word(const std::uint8_t* at, std::size_t n) {
  std::uint8_t buffer[8] = {};
  std::memcpy(buffer, at, n);
  // Little-endian whatever the machine, so that the digest is the same everywhere.
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | buffer[i];
  return word;
}

}  // namespace

ContentDigest ContentDigest::Of(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t kKeyA = 0x243f6a8885a308d3ULL;  // the digits of pi, two keys
  constexpr std::uint64_t kKeyB = 0x13198a2e03707344ULL;
  std::uint64_t a = 0xa4093822299f31d0ULL;
  std::uint64_t b = 0x082efa98ec4e6c89ULL;
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  for (; left >= 8; at += 8, left -= 8) {
    const std::uint64_t word = Word(at, 8);
    a = Absorb(a, word, kKeyA);
    b = Absorb(b, Rotl(word, 32), kKeyB);
  }
  if (left > 0) {
    const std::uint64_t word = Word(at, left) ^ (std::uint64_t{left} << 59);
    a = Absorb(a, word, kKeyA);
    b = Absorb(b, Rotl(word, 32), kKeyB);
  }
  ContentDigest digest;
  digest.size = bytes.size();
  digest.hash[0] = Spread(a ^ Spread(b + digest.size));
  digest.hash[1] = Spread(b ^ Spread(a - digest.size));
  return digest;
}

}  // namespace glyphdot
