#include "foldercheck/plain_stretch.h"

#include <bit>

#include "fileinput/byte_scan.h"
#include "fileinput/file_input.h"

namespace glyphdot {
namespace {

// What the bytes before the next one were: carried from block to block, and into the bytes
// after the last whole block.
struct Before {
  bool number = true;  // the byte before `bytes` ended a number's text
  bool hash = false;
  unsigned others = 0;  // neither number bytes nor "#", in a row, up to 3
};

// The rule one byte at a time, from `from` on, `before` as the bytes before it left it.
std::size_t ByBytes(std::span<const std::uint8_t> bytes, std::size_t from, Before before) {
  for (std::size_t k = from; k < bytes.size(); ++k) {
    const std::uint8_t b = bytes[k];
    const bool number = FileInput::IsNumberChar(b);
    const bool hash = b == '#';
    before.others = number || hash ? 0 : before.others + 1;
    if (IsAsciiLetter(b) || (number && !before.number && !before.hash) || (hash && before.number) ||
        before.others >= 4) {
      return k;
    }
    before.number = number;
    before.hash = hash;
  }
  return bytes.size();
}

// What the rule asks of 16 bytes, as masks: number bytes, "#"s and letters.
struct Kinds16 {
  std::uint32_t numbers, hashes, letters;
};

struct WordKinds {
  GLYPHDOT_ALWAYS_INLINE static Kinds16 Of(const std::uint8_t* p) {
    using Scan = FileInput::detail::WordScan;
    const FileInput::detail::ByteKinds kinds = Scan::Kinds(p);
    return {kinds.numbers, kinds.hashes, Scan::Letters(p)};
  }
};

#if GLYPHDOT_HAVE_SSE2
struct Sse2Kinds {
  GLYPHDOT_ALWAYS_INLINE static Kinds16 Of(const std::uint8_t* p) {
    const __m128i bytes = _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(p)));
    // The number bytes are "-" to "9" but "/": b - "-" as an unsigned byte is at most 12.
    const __m128i fromMinus = _mm_sub_epi8(bytes, _mm_set1_epi8('-'));
    const __m128i numbers = _mm_andnot_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('/')),
                                             _mm_cmpeq_epi8(_mm_min_epu8(fromMinus, _mm_set1_epi8(12)), fromMinus));
    // (b | 0x20) - "a" as an unsigned byte is at most 25 for the ASCII letters alone.
    const __m128i fromA = _mm_sub_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i letters = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(numbers)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('#')))),
            static_cast<std::uint32_t>(_mm_movemask_epi8(letters))};
  }
};
#endif

// Blocks of 64 bytes as masks, bit k for byte k: the rule for all 64 at once.
template <class Kinds>
std::size_t ByBlocks(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kBlock = 64;
  std::uint64_t numberBefore = 1;  // bit 0: the byte before the block was a number byte
  std::uint64_t hashBefore = 0;
  std::uint64_t othersBefore = 0;  // the block before's "others" mask
  std::size_t at = 0;
  for (; bytes.size() - at >= kBlock; at += kBlock) {
    // Written out, as compilers keep the loop over the four otherwise.
    const std::uint8_t* const block = bytes.data() + at;
    const Kinds16 k0 = Kinds::Of(block);
    const Kinds16 k1 = Kinds::Of(block + 16);
    const Kinds16 k2 = Kinds::Of(block + 32);
    const Kinds16 k3 = Kinds::Of(block + 48);
    const auto join = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
      return std::uint64_t{a} | std::uint64_t{b} << 16 | std::uint64_t{c} << 32 | std::uint64_t{d} << 48;
    };
    const std::uint64_t numbers = join(k0.numbers, k1.numbers, k2.numbers, k3.numbers);
    const std::uint64_t hashes = join(k0.hashes, k1.hashes, k2.hashes, k3.hashes);
    const std::uint64_t letters = join(k0.letters, k1.letters, k2.letters, k3.letters);
    const std::uint64_t others = ~(numbers | hashes);
    const std::uint64_t afterNumber = (numbers << 1) | numberBefore;
    const std::uint64_t afterHash = (hashes << 1) | hashBefore;
    // Four in a row: two in a row, and two in a row two bytes before.
    const std::uint64_t twoOthers = others & ((others << 1) | (othersBefore >> 63));
    const std::uint64_t twoBefore = (twoOthers << 2) | ((othersBefore & (othersBefore << 1)) >> 62);
    const std::uint64_t breaks = letters | (numbers & ~(afterNumber | afterHash)) |
                                 (hashes & afterNumber) | (twoOthers & twoBefore);
    if (breaks != 0) return at + static_cast<std::size_t>(std::countr_zero(breaks));
    numberBefore = numbers >> 63;
    hashBefore = hashes >> 63;
    othersBefore = others;
  }
  if (at == 0) return ByBytes(bytes, 0, Before{});
  Before before;
  before.number = numberBefore != 0;
  before.hash = hashBefore != 0;
  while (before.others < 3 && ((othersBefore >> (63 - before.others)) & 1) != 0) ++before.others;
  return ByBytes(bytes, at, before);
}

}  // namespace

std::size_t PlainStretch(std::span<const std::uint8_t> bytes) {
#if GLYPHDOT_HAVE_SSE2
  return ByBlocks<Sse2Kinds>(bytes);
#else
  return ByBlocks<WordKinds>(bytes);
#endif
}

namespace detail {
std::size_t PlainStretchWords(std::span<const std::uint8_t> bytes) {
  return ByBlocks<WordKinds>(bytes);
}
std::size_t PlainStretchByBytes(std::span<const std::uint8_t> bytes) {
  return ByBytes(bytes, 0, Before{});
}
}  // namespace detail

}  // namespace glyphdot
