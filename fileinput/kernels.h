// The two pieces of the hot path written for the processor's vector instructions, each with a
// portable twin that gives the same result bit for bit: Classify, what kind each of 64 bytes
// is, and TwoEightDigitValues, two words of digits turned into two doubles. SSE2 is the
// vector kernel, baseline on every x86-64 target; elsewhere the native kernel is the portable
// one. docs/hot-path.md tells how each works.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/runtime/sse2.h"

// Whether the build holds a classifier for AVX2 beside the SSE2 one, for the processors that
// have it, chosen at run time (HaveAvx2): GCC and clang on x86-64, but not for Windows, where
// GCC does not align the stack that AVX's registers may be spilled to.
#if GLYPHDOT_HAVE_SSE2 && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#include <immintrin.h>
#define GLYPHDOT_HAVE_AVX2 1
// Code built for AVX2; a function with it inlines every call it makes (flatten), as the
// kernel's own functions cannot be inlined into code built without it.
#define GLYPHDOT_AVX2_TARGET __attribute__((target("avx2")))
#define GLYPHDOT_AVX2_FLATTEN __attribute__((target("avx2"), flatten))
#else
#define GLYPHDOT_HAVE_AVX2 0
#endif

// The kernels are short and sit in the readers' inner loops: a call would
// cost more than they do.
#if defined(__GNUC__) || defined(__clang__)
#define GLYPHDOT_ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define GLYPHDOT_ALWAYS_INLINE __forceinline
#else
#define GLYPHDOT_ALWAYS_INLINE inline
#endif

namespace glyphdot::FileInput {

// Which kernel: the vector one where the build has it (else the portable one), or the
// portable one on every target, so that tests and fuzzers hold the two to each other; or
// AVX2's, only where GLYPHDOT_HAVE_AVX2 and HaveAvx2(), and only in code built for it.
enum class Kernel { Native, Portable, Avx2 };

// True when the build has the AVX2 kernel and the processor runs it.
bool HaveAvx2();
// The widest kernel this processor runs: AVX2's where HaveAvx2(), else Native.
inline Kernel BestKernel() { return HaveAvx2() ? Kernel::Avx2 : Kernel::Native; }

inline constexpr std::size_t kBlockBytes = 64;

// What kind each of 64 bytes is, as masks: bit k set when byte k is of that kind.
struct ByteBlock {
  std::uint64_t hashes = 0;
  std::uint64_t numbers = 0;  // the bytes a number is written with: digits, "-" and "."
  std::uint64_t minus = 0;
  std::uint64_t points = 0;
  std::uint64_t letters = 0;  // "A" to "Z" and "a" to "z"
};

namespace detail {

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

// The number that 8 digit values (0 to 9, one a byte, the first in the lowest byte) spell.
constexpr std::uint64_t EightDigits(std::uint64_t v) {
  v = v * 10 + (v >> 8);  // bytes 0, 2, 4, 6 hold two digits' worth each
  return (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

// The number that eight digits (EightDigits' word) spell divided by `divisor`, with its sign
// bit set when `negative` is 1: set in the bits, not branched on, as signs come in no order.
// "-0" is -0.0.
GLYPHDOT_ALWAYS_INLINE double EightDigitValue(std::uint64_t digits, double divisor, unsigned negative) {
  const double magnitude = static_cast<double>(static_cast<std::int64_t>(EightDigits(digits))) / divisor;
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t{negative} << 63);
}

// A word at a time: each byte test leaves its verdict in the byte's top bit, and the eight
// top bits are gathered into a mask.
struct PortableKernel {
  static constexpr std::uint64_t kOnes = 0x0101010101010101;
  static constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  static constexpr std::uint64_t kTop = 0x8080808080808080;

  // The top bit of each byte that is 0, and no other bit. Exact: no carry crosses a byte.
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t ZeroBytes(std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); }
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t BytesEqual(std::uint64_t x, std::uint8_t b) {
    return ZeroBytes(x ^ (kOnes * b));
  }
  // The top bit of each byte from `low` to `high`, ASCII both.
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t BytesWithin(std::uint64_t x, std::uint8_t low, std::uint8_t high) {
    const std::uint64_t low7 = x & kLow7;
    const std::uint64_t atLeastLow = low7 + kOnes * (0x80 - low);
    const std::uint64_t pastHigh = low7 + kOnes * (0x80 - high - 1);
    return atLeastLow & ~pastHigh & ~x & kTop;
  }
  // Top bits (only) to a mask of 8 bits: the one of byte k lands on bit k.
  GLYPHDOT_ALWAYS_INLINE static std::uint64_t Gather(std::uint64_t tops) {
    return ((tops >> 7) * 0x0102040810204080) >> 56;
  }

  // The kinds of the eight bytes of `word`, as top bits.
  struct Tops {
    std::uint64_t hashes, numbers, minus, points, letters;
  };
  GLYPHDOT_ALWAYS_INLINE static Tops TopsOf(std::uint64_t word) {
    const std::uint64_t minus = BytesEqual(word, '-');
    const std::uint64_t points = BytesEqual(word, '.');
    // With bit 5 set, an upper-case letter is its lower case.
    return {BytesEqual(word, '#'), BytesWithin(word, '0', '9') | minus | points, minus, points,
            BytesWithin(word | kOnes * 0x20, 'a', 'z')};
  }
  // The eight words written out, each at its own place.
  template <std::size_t... k>
  GLYPHDOT_ALWAYS_INLINE static ByteBlock Join(const std::uint8_t* p, std::index_sequence<k...>) {
    const Tops words[] = {TopsOf(LoadWord(p + 8 * k))...};
    ByteBlock block;
    block.hashes = ((Gather(words[k].hashes) << (8 * k)) | ...);
    block.numbers = ((Gather(words[k].numbers) << (8 * k)) | ...);
    block.minus = ((Gather(words[k].minus) << (8 * k)) | ...);
    block.points = ((Gather(words[k].points) << (8 * k)) | ...);
    block.letters = ((Gather(words[k].letters) << (8 * k)) | ...);
    return block;
  }
  GLYPHDOT_ALWAYS_INLINE static ByteBlock Classify(const std::uint8_t* p) {
    return Join(p, std::make_index_sequence<kBlockBytes / 8>());
  }

  GLYPHDOT_ALWAYS_INLINE static void TwoEightDigitValues(std::uint64_t digits0, double divisor0,
                                                         unsigned negative0, std::uint64_t digits1,
                                                         double divisor1, unsigned negative1,
                                                         double& first, double& second) {
    first = EightDigitValue(digits0, divisor0, negative0);
    second = EightDigitValue(digits1, divisor1, negative1);
  }
};

#if GLYPHDOT_HAVE_SSE2
// Sixteen bytes at a time, each test one comparison of all of them.
struct Sse2Kernel {
  // The masks of 16 bytes, bit k for byte k.
  struct Masks16 {
    std::uint32_t hashes, numbers, minus, points, letters;
  };
  GLYPHDOT_ALWAYS_INLINE static std::uint32_t Mask(__m128i bytes) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
  }
  // The bytes from `low` to `low + span`: b - low as an unsigned byte is at most `span`.
  GLYPHDOT_ALWAYS_INLINE static __m128i Within(__m128i bytes, char low, char span) {
    const __m128i from = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(span)), from);
  }
  GLYPHDOT_ALWAYS_INLINE static Masks16 Classify16(const std::uint8_t* p) {
    const __m128i bytes = _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
    const __m128i digit = Within(bytes, '0', 9);
    const __m128i minus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'));
    const __m128i point = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
    // With bit 5 set, an upper-case letter is its lower case.
    const __m128i letters = Within(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 25);
    return {Mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'))), Mask(_mm_or_si128(digit, _mm_or_si128(minus, point))),
            Mask(minus), Mask(point), Mask(letters)};
  }

  // The four parts written out, each at its own place: compilers keep a loop over them.
  template <std::size_t... k>
  GLYPHDOT_ALWAYS_INLINE static ByteBlock Join(const std::uint8_t* p, std::index_sequence<k...>) {
    const Masks16 parts[] = {Classify16(p + 16 * k)...};
    ByteBlock block;
    block.hashes = ((std::uint64_t{parts[k].hashes} << (16 * k)) | ...);
    block.numbers = ((std::uint64_t{parts[k].numbers} << (16 * k)) | ...);
    block.minus = ((std::uint64_t{parts[k].minus} << (16 * k)) | ...);
    block.points = ((std::uint64_t{parts[k].points} << (16 * k)) | ...);
    block.letters = ((std::uint64_t{parts[k].letters} << (16 * k)) | ...);
    return block;
  }
  GLYPHDOT_ALWAYS_INLINE static ByteBlock Classify(const std::uint8_t* p) {
    return Join(p, std::make_index_sequence<kBlockBytes / 16>());
  }

  // EightDigitValue of both, in one register: the digits of both added up
  // side by side and divided by one instruction, so that the two divisions do not wait on
  // each other.
  GLYPHDOT_ALWAYS_INLINE static void TwoEightDigitValues(std::uint64_t digits0, double divisor0,
                                                         unsigned negative0, std::uint64_t digits1,
                                                         double divisor1, unsigned negative1,
                                                         double& first, double& second) {
    const __m128i v = _mm_set_epi64x(static_cast<long long>(digits1), static_cast<long long>(digits0));
    // Each 16 bits hold two digits, the first low: 10 times the first plus the second, in the
    // low byte (the product's high byte is masked off).
    const __m128i pairs = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(v, _mm_set1_epi16(10)), _mm_srli_epi16(v, 8)),
                                        _mm_set1_epi16(0x00FF));
    // Each 32 bits: 100 times the first pair plus the second. Then each 64: 10000 times the
    // first four digits plus the last four, below 10^8.
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | 100));
    const __m128i eights = _mm_add_epi64(_mm_mul_epu32(fours, _mm_set1_epi64x(10000)), _mm_srli_epi64(fours, 32));
    const __m128d magnitudes = _mm_div_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(eights, _MM_SHUFFLE(3, 1, 2, 0))),
                                          _mm_set_pd(divisor1, divisor0));
    const __m128i signs = _mm_set_epi64x(static_cast<long long>(std::uint64_t{negative1} << 63),
                                         static_cast<long long>(std::uint64_t{negative0} << 63));
    const __m128d values = _mm_or_pd(magnitudes, _mm_castsi128_pd(signs));
    _mm_storel_pd(&first, values);
    _mm_storeh_pd(&second, values);
  }
};
using NativeKernel = Sse2Kernel;
#else
using NativeKernel = PortableKernel;
#endif

#if GLYPHDOT_HAVE_AVX2
// Thirty-two bytes at a time, as the SSE2 kernel does sixteen; the conversion is SSE2's.
struct Avx2Kernel : Sse2Kernel {
  struct Masks32 {
    std::uint32_t hashes, numbers, minus, points, letters;
  };
  GLYPHDOT_AVX2_TARGET static std::uint32_t Mask(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
  }
  GLYPHDOT_AVX2_TARGET static __m256i Within(__m256i bytes, char low, char span) {
    const __m256i from = _mm256_sub_epi8(bytes, _mm256_set1_epi8(low));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(from, _mm256_set1_epi8(span)), from);
  }
  GLYPHDOT_AVX2_TARGET static Masks32 Classify32(const std::uint8_t* p) {
    const __m256i bytes = _mm256_loadu_si256(static_cast<const __m256i*>(static_cast<const void*>(p)));
    const __m256i digit = Within(bytes, '0', 9);
    const __m256i minus = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-'));
    const __m256i point = _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('.'));
    const __m256i letters = Within(_mm256_or_si256(bytes, _mm256_set1_epi8(0x20)), 'a', 25);
    return {Mask(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('#'))),
            Mask(_mm256_or_si256(digit, _mm256_or_si256(minus, point))), Mask(minus), Mask(point), Mask(letters)};
  }
  GLYPHDOT_AVX2_TARGET static ByteBlock Classify(const std::uint8_t* p) {
    const Masks32 low = Classify32(p);
    const Masks32 high = Classify32(p + 32);
    ByteBlock block;
    block.hashes = std::uint64_t{low.hashes} | std::uint64_t{high.hashes} << 32;
    block.numbers = std::uint64_t{low.numbers} | std::uint64_t{high.numbers} << 32;
    block.minus = std::uint64_t{low.minus} | std::uint64_t{high.minus} << 32;
    block.points = std::uint64_t{low.points} | std::uint64_t{high.points} << 32;
    block.letters = std::uint64_t{low.letters} | std::uint64_t{high.letters} << 32;
    return block;
  }
};
// Classify with the AVX2 kernel, called rather than inlined: for the tests, built without it.
ByteBlock ClassifyAvx2(const std::uint8_t* p);
#endif

template <Kernel kernel>
struct KernelFor {
  using Type = std::conditional_t<kernel == Kernel::Native, NativeKernel, PortableKernel>;
};
#if GLYPHDOT_HAVE_AVX2
template <>
struct KernelFor<Kernel::Avx2> {
  using Type = Avx2Kernel;
};
#endif
template <Kernel kernel>
using KernelOf = typename KernelFor<kernel>::Type;

}  // namespace detail

// What kind each of the 64 bytes from `p` is. All 64 must be loadable.
template <Kernel kernel = Kernel::Native>
GLYPHDOT_ALWAYS_INLINE ByteBlock Classify(const std::uint8_t* p) {
  return detail::KernelOf<kernel>::Classify(p);
}

// EightDigitValue of two runs at once, into `first` and `second`: the same two doubles from
// either kernel.
template <Kernel kernel = Kernel::Native>
GLYPHDOT_ALWAYS_INLINE void TwoEightDigitValues(std::uint64_t digits0, double divisor0, unsigned negative0,
                                                std::uint64_t digits1, double divisor1, unsigned negative1,
                                                double& first, double& second) {
  detail::KernelOf<kernel>::TwoEightDigitValues(digits0, divisor0, negative0, digits1, divisor1, negative1,
                                                first, second);
}

}  // namespace glyphdot::FileInput
