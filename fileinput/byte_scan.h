// Sixteen bytes at a time: where the "#"s are, which bytes a number is written with, and
// which are "-" and "." (and, in words, which are letters), each as a 16-bit mask, bit k
// for byte k. Two ways to the same masks: SSE2, baseline on every x86-64 target, and plain
// 64-bit words, on any target.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/runtime/sse2.h"

// The scans are a few instructions each and sit in the reader's inner loop: a call would
// cost more than they do.
#if defined(__GNUC__) || defined(__clang__)
#define GLYPHDOT_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define GLYPHDOT_ALWAYS_INLINE __forceinline
#else
#define GLYPHDOT_ALWAYS_INLINE inline
#endif

namespace glyphdot::FileInput::detail {

// The bytes of a stretch of 16 as masks: bit k set when byte k is of that kind.
struct ByteKinds {
  std::uint32_t hashes = 0;
  std::uint32_t numbers = 0;  // the bytes a number is written with: digits, "-" and "."
  std::uint32_t minus = 0;
  std::uint32_t points = 0;
};

// Eight bytes as one word, byte 0 the lowest on every byte order.
GLYPHDOT_ALWAYS_INLINE std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    for (int k = 0; k < 8; ++k) word |= std::uint64_t{p[k]} << (8 * k);
  }
  return word;
}

// Word at a time ("SIMD within a register"): a byte test leaves its verdict in the byte's
// top bit, and the eight top bits are gathered into a mask.
struct WordScan {
  static constexpr std::uint64_t kOnes = 0x0101010101010101;
  static constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  static constexpr std::uint64_t kTop = 0x8080808080808080;

  // The top bit of each byte that is 0, and no other bit. Exact: no carry crosses a byte.
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t ZeroBytes(std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); }
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t BytesEqual(std::uint64_t x, std::uint8_t b) {
    return ZeroBytes(x ^ (kOnes * b));
  }
  // The top bit of each byte from "0" to "9".
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t DigitBytes(std::uint64_t x) {
    const std::uint64_t low = x & kLow7;
    const std::uint64_t atLeast0 = low + kOnes * (0x80 - '0');
    const std::uint64_t atLeast10 = low + kOnes * (0x80 - '9' - 1);
    return atLeast0 & ~atLeast10 & ~x & kTop;
  }
  // The top bit of each ASCII letter: with bit 5 set, the upper case is the lower.
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t LetterBytes(std::uint64_t x) {
    const std::uint64_t low = (x | kOnes * 0x20) & kLow7;
    const std::uint64_t atLeastA = low + kOnes * (0x80 - 'a');
    const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    return atLeastA & ~pastZ & ~x & kTop;
  }
  // Top bits (only) to a mask of 8 bits: the one of byte k lands on bit 56 + k.
  GLYPHDOT_ALWAYS_INLINE static std::uint32_t Gather(std::uint64_t tops) {
    return static_cast<std::uint32_t>(((tops >> 7) * 0x0102040810204080) >> 56);
  }

  // The kinds of the eight bytes of `word`, as top bits.
  struct WordKinds {
    std::uint64_t hashes, numbers, minus, points;
  };
  GLYPHDOT_ALWAYS_INLINE static WordKinds KindsOf(std::uint64_t word) {
    const std::uint64_t minus = BytesEqual(word, '-');
    const std::uint64_t points = BytesEqual(word, '.');
    return {BytesEqual(word, '#'), DigitBytes(word) | minus | points, minus, points};
  }

  GLYPHDOT_ALWAYS_INLINE static ByteKinds Kinds(const std::uint8_t* p) {
    const WordKinds lo = KindsOf(LoadWord(p));
    const WordKinds hi = KindsOf(LoadWord(p + 8));
    return {Gather(lo.hashes) | Gather(hi.hashes) << 8, Gather(lo.numbers) | Gather(hi.numbers) << 8,
            Gather(lo.minus) | Gather(hi.minus) << 8, Gather(lo.points) | Gather(hi.points) << 8};
  }
  // The ASCII letters of 16 bytes.
  GLYPHDOT_ALWAYS_INLINE static std::uint32_t Letters(const std::uint8_t* p) {
    return Gather(LetterBytes(LoadWord(p))) | Gather(LetterBytes(LoadWord(p + 8))) << 8;
  }
};

#if GLYPHDOT_HAVE_SSE2
struct Sse2Scan {
  GLYPHDOT_ALWAYS_INLINE static __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
  }
  GLYPHDOT_ALWAYS_INLINE static std::uint32_t Mask(__m128i bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
  }

  GLYPHDOT_ALWAYS_INLINE static ByteKinds Kinds(const std::uint8_t* p) {
    const __m128i bytes = Load(p);
    // b - "0" as an unsigned byte is at most 9 for the digits alone.
    const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
    const __m128i minus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'));
    const __m128i point = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
    return {Mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'))),
            Mask(_mm_or_si128(digit, _mm_or_si128(minus, point))), Mask(minus), Mask(point)};
  }
};
#endif

}  // namespace glyphdot::FileInput::detail
