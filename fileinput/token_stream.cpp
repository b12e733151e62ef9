#include "fileinput/token_stream.h"

#include <algorithm>
#include <bit>
#include <span>

#include "fileinput/kernels.h"

namespace glyphdot::FileInput {
namespace {

using detail::LoadWord;

// The place of the lowest bit of `x`, which is not 0. std::countr_zero would test for 0 first.
GLYPHDOT_ALWAYS_INLINE unsigned LowestBit(std::uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_ctzll(x));
#else
  return static_cast<unsigned>(std::countr_zero(x));
#endif
}

constexpr std::uint64_t kZeroDigits = 0x3030303030303030;  // "0" in every byte

// 10^(8 - k): what the eight digits that spell a number with k digits before its point and
// zeros after its digits are divided by.
constexpr double kDivisors[9] = {1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0};

// The bytes are classified a block at a time; a block's "#"s are taken up to kLastHash, so
// that each of their runs, read in a row only when its digits and point fill one word
// (kRowDigits bytes, after a sign), lies in the block with the byte that ends it.
constexpr std::size_t kBlock = kBlockBytes;
constexpr unsigned kRowDigits = 8;
static_assert((kRowDigits & (kRowDigits - 1)) == 0, "a power of two: two counts below it are one test");
constexpr unsigned kLastHash = kBlock - 1 - (kRowDigits + 2) - 1;
// The bytes loaded from a block's start: the block, and the word of digits that a run near
// its end may load past it.
constexpr std::size_t kBlockReach = kBlock + 8;
static_assert(kBlockReach <= BinaryFile::kOverread, "a block must fit in the buffer's spare room");

// Masks of the bytes below byte k of a word, k from 0 to 8.
constexpr std::uint64_t kBytesBelow[9] = {
    0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~std::uint64_t{0}};

// What a row ended with: its tokens, and how far the bytes after the last of them are known
// to be filler.
struct Row {
  int count = 0;
  const std::uint8_t* filler = nullptr;
};

// How the reading of a block's tokens ended.
enum class BlockEnd { Read, Rare, Full };

// The digits of a run, one a byte from the first in the lowest, without the point and with
// zeros after them: eight digits that spell the run's mantissa times 10^(8 - digits). `run`
// is its first byte, `negative` 1 when that is a "-", `point` the place of its point after
// the sign (or of its end, when it has none), `digits` how many (1 to 8, with the point in
// the first 8 bytes after the sign).
GLYPHDOT_ALWAYS_INLINE std::uint64_t RunDigits(const std::uint8_t* run, unsigned negative,
                                               unsigned point, unsigned digits) {
  const std::uint64_t word = LoadWord(run + negative);
  const std::uint64_t below = kBytesBelow[point];
  const std::uint64_t closed = (word & below) | ((word >> 8) & ~below);
  return (closed - kZeroDigits) & kBytesBelow[digits];
}

// A run's measures, from its first byte's bit and the bit of the byte that ends it.
struct RunShape {
  unsigned first;     // the place of its first byte in the block
  unsigned stop;      // the place of the byte that ends it
  unsigned negative;  // 1 when it starts with "-"
  unsigned spelled;   // the digits and the point, after the sign
  unsigned digits;
  std::uint64_t points;  // its "."s
};

GLYPHDOT_ALWAYS_INLINE RunShape ShapeOf(const ByteBlock& kinds, std::uint64_t firstBit,
                                        std::uint64_t endBit) {
  RunShape run{};
  run.points = kinds.points & (endBit - firstBit);
  run.first = LowestBit(firstBit);
  run.stop = LowestBit(endBit);
  run.negative = (kinds.minus & firstBit) != 0 ? 1 : 0;
  const auto hasPoint = static_cast<unsigned>((run.points | (~run.points + 1)) >> 63);  // no branch
  run.spelled = run.stop - run.first - run.negative;
  run.digits = run.spelled - hasPoint;
  return run;
}

// No digit, or more digits and point than a word holds: both counts less 1 below 8.
GLYPHDOT_ALWAYS_INLINE bool TooShortOrLong(const RunShape& run) {
  return ((run.digits - 1) | (run.spelled - 1)) >= kRowDigits;
}

// The point's place after the sign; the run's end when there is none.
GLYPHDOT_ALWAYS_INLINE unsigned PointOf(const RunShape& run, std::uint64_t endBit) {
  return LowestBit(run.points | endBit) - run.first - run.negative;
}

// Puts the token of `run`, whose end is `endBit`, at `next`, and moves `next` on; `after`
// is then just past the byte that ended it, which goes with it. Dividing the eight digits by
// 10^(8 - whole digits) is one division of exact doubles (both below 2^53) with the
// mantissa's own quotient, so it rounds just as ReadToken's division of the mantissa by
// 10^(fraction digits).
GLYPHDOT_ALWAYS_INLINE void PutToken(const std::uint8_t* block, const RunShape& run,
                                     std::uint64_t endBit, TokenStream::Ahead*& next,
                                     const std::uint8_t*& after) {
  const unsigned point = PointOf(run, endBit);
  const std::uint8_t* const first = block + run.first;
  after = block + run.stop + 1;
  next->value = detail::EightDigitValue(RunDigits(first, run.negative, point, run.digits), kDivisors[point],
                                        run.negative);
  next->hash = first - 1;
  next->after = after;
  ++next;
}

// The same for two runs one after the other, with room for both.
template <Kernel kernel>
GLYPHDOT_ALWAYS_INLINE void PutTwoTokens(const std::uint8_t* block, const RunShape& run0,
                                         std::uint64_t endBit0, const RunShape& run1,
                                         std::uint64_t endBit1, TokenStream::Ahead*& next,
                                         const std::uint8_t*& after) {
  const unsigned point0 = PointOf(run0, endBit0);
  const unsigned point1 = PointOf(run1, endBit1);
  const std::uint8_t* const first0 = block + run0.first;
  const std::uint8_t* const first1 = block + run1.first;
  TwoEightDigitValues<kernel>(RunDigits(first0, run0.negative, point0, run0.digits), kDivisors[point0],
                              run0.negative, RunDigits(first1, run1.negative, point1, run1.digits),
                              kDivisors[point1], run1.negative, next[0].value, next[1].value);
  next[0].hash = first0 - 1;
  next[0].after = block + run0.stop + 1;
  after = block + run1.stop + 1;
  next[1].hash = first1 - 1;
  next[1].after = after;
  next += 2;
}

// Reads into the row, from `next` on, the tokens of a plain block at `block` (see ReadAhead):
// `starts` has the first byte of each run to read, `terminators` the byte that ends it, one
// for each, in order. Stops at the first token that is rare even there (no digit, more digits
// and point than a word holds) or a full row; `after` is then just past the last run read.
// No token waits for the one before it to be measured, so that they are read side by side.
template <Kernel kernel>
GLYPHDOT_ALWAYS_INLINE BlockEnd ReadPlainBlock(const ByteBlock& kinds, std::uint64_t starts,
                                               std::uint64_t terminators, const std::uint8_t* block,
                                               TokenStream::Ahead*& next, TokenStream::Ahead* full,
                                               const std::uint8_t*& after) {
  // Two runs at a time while two are left and the row has room for both.
  while ((starts & (starts - 1)) != 0 && full - next >= 2) {
    const std::uint64_t firstBit0 = starts & (~starts + 1);
    const std::uint64_t endBit0 = terminators & (~terminators + 1);
    starts ^= firstBit0;
    terminators ^= endBit0;
    const std::uint64_t firstBit1 = starts & (~starts + 1);
    const std::uint64_t endBit1 = terminators & (~terminators + 1);
    starts ^= firstBit1;
    terminators ^= endBit1;
    const RunShape run0 = ShapeOf(kinds, firstBit0, endBit0);
    const RunShape run1 = ShapeOf(kinds, firstBit1, endBit1);
    if ((int{TooShortOrLong(run0)} | int{TooShortOrLong(run1)}) != 0) [[unlikely]] {  // one branch
      if (!TooShortOrLong(run0)) PutToken(block, run0, endBit0, next, after);
      return BlockEnd::Rare;
    }
    PutTwoTokens<kernel>(block, run0, endBit0, run1, endBit1, next, after);
  }
  if (next == full) return BlockEnd::Full;
  while (starts != 0) {
    const std::uint64_t firstBit = starts & (~starts + 1);
    const std::uint64_t endBit = terminators & (~terminators + 1);
    starts ^= firstBit;
    terminators ^= endBit;
    const RunShape run = ShapeOf(kinds, firstBit, endBit);
    if (TooShortOrLong(run)) [[unlikely]] return BlockEnd::Rare;
    PutToken(block, run, endBit, next, after);
    if (next == full) return BlockEnd::Full;
  }
  return BlockEnd::Read;
}

// The same for any other block: `hashes` are the "#"s to read, `ends` the bytes that end a
// run (bit 63 as well). Each token is tested for every rare case, and a "#" that ends a run
// is used up with it.
GLYPHDOT_ALWAYS_INLINE BlockEnd ReadBlock(const ByteBlock& kinds, std::uint64_t ends,
                                          std::uint64_t hashes, const std::uint8_t* block,
                                          const std::uint8_t* end, TokenStream::Ahead*& next,
                                          TokenStream::Ahead* full, const std::uint8_t*& after) {
  while (hashes != 0) {
    const std::uint64_t hashBit = hashes & (~hashes + 1);
    hashes ^= hashBit;
    // The run from the byte after the "#" to the first end after it, when it is not empty.
    const std::uint64_t firstBit = hashBit << 1;
    const std::uint64_t laterEnds = ends & ~(firstBit - 1);
    const std::uint64_t endBit = laterEnds & (~laterEnds + 1);
    const RunShape run = ShapeOf(kinds, firstBit, endBit);
    // One branch for everything rare, as all of it is, but in a rare file: besides what a
    // plain block may hold, an empty run, a "-" but a leading one, two points, a run the
    // buffer's end cuts.
    if (TooShortOrLong(run) | ((kinds.numbers & firstBit) == 0) |
        (((kinds.minus & (endBit - firstBit) & ~firstBit) | (run.points & (run.points - 1))) != 0) |
        (block + run.stop >= end)) [[unlikely]] {
      return BlockEnd::Rare;
    }
    hashes &= ~endBit;  // the byte that ended the run, if a "#"
    PutToken(block, run, endBit, next, after);
    if (next == full) return BlockEnd::Full;
  }
  return BlockEnd::Read;
}

// Reads ahead into `row` the tokens of the buffered `bytes` (`overread` bytes past them
// loadable) up to the first that is not a short plain decimal lying well inside them, at
// most TokenStream::kRow of them.
template <Kernel kernel>
inline Row ReadAhead(std::span<const std::uint8_t> bytes, std::size_t overread, TokenStream::Ahead* row) {
  const std::uint8_t* const end = bytes.data() + bytes.size();
  const std::uint8_t* const reach = end + overread;
  const std::uint8_t* at = bytes.data();  // where the next "#" is looked for
  TokenStream::Ahead* next = row;
  TokenStream::Ahead* const full = row + TokenStream::kRow;
  while (at < end && reach - at >= static_cast<std::ptrdiff_t>(kBlockReach)) {
    const std::uint8_t* const block = at;
    const ByteBlock kinds = detail::KernelOf<kernel>::Classify(block);
    // The "#"s from `at` on; those past kLastHash are the next block's.
    const std::uint64_t hashes = kinds.hashes & ((std::uint64_t{2} << kLastHash) - 1);
    // A plain block, as nearly all are: every "#" is followed by a number byte and none
    // follows one, every "-" follows a "#", no run has two points (adding the points carries
    // the lower of two in one run onto the higher), no run to read goes past the block (adding
    // its first bit carries through it to the byte that ends it, and out of the word when
    // none does), and all 64 bytes are the file's.
    const std::uint64_t starts = hashes << 1;
    const std::uint64_t carried = kinds.numbers + starts;
    const bool plain = ((starts & ~kinds.numbers) | (hashes & (kinds.numbers << 1)) |
                        (kinds.minus & ~(kinds.hashes << 1)) |
                        ((kinds.numbers + kinds.points) & kinds.points)) == 0 &&
                       carried >= kinds.numbers && end - block >= static_cast<std::ptrdiff_t>(kBlock);
    const std::uint8_t* after = block;  // just past the last run read in the block
    BlockEnd read = BlockEnd::Read;
    if (plain) [[likely]] {
      read = ReadPlainBlock<kernel>(kinds, starts, carried & ~kinds.numbers, block, next, full, after);
    } else {
      // The bytes that end a run: not a number byte, the byte before one; and bit 63.
      const std::uint64_t ends = ((kinds.numbers << 1) & ~kinds.numbers) | std::uint64_t{1} << 63;
      read = ReadBlock(kinds, ends, hashes, block, end, next, full, after);
    }
    if (read == BlockEnd::Rare) return {static_cast<int>(next - row), after};
    if (read == BlockEnd::Full) return {TokenStream::kRow, after};
    // Every "#" up to kLastHash is read: the next block starts after it, or after the run
    // of the last, which may end further on.
    at = std::max(block + kLastHash + 1, after);
  }
  return {static_cast<int>(next - row), std::min(at, end)};  // a block may reach past the end
}

Row ReadAheadNative(std::span<const std::uint8_t> bytes, std::size_t overread, TokenStream::Ahead* row) {
  return ReadAhead<Kernel::Native>(bytes, overread, row);
}
Row ReadAheadPortable(std::span<const std::uint8_t> bytes, std::size_t overread, TokenStream::Ahead* row) {
  return ReadAhead<Kernel::Portable>(bytes, overread, row);
}
#if GLYPHDOT_HAVE_AVX2
GLYPHDOT_AVX2_FLATTEN Row ReadAheadAvx2(std::span<const std::uint8_t> bytes, std::size_t overread,
                                       TokenStream::Ahead* row) {
  return ReadAhead<Kernel::Avx2>(bytes, overread, row);
}
#endif

}  // namespace

bool HaveAvx2() {
#if GLYPHDOT_HAVE_AVX2
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
#else
  return false;
#endif
}

#if GLYPHDOT_HAVE_AVX2
GLYPHDOT_AVX2_FLATTEN ByteBlock detail::ClassifyAvx2(const std::uint8_t* p) { return Avx2Kernel::Classify(p); }
#endif

bool TokenStream::ReadRow() {
  next_ = last_ = row_;
  if (file_.Eof()) [[unlikely]] {
    // Past the end every number is one not found, where the file stands, as ReadToken reads
    // it byte-wise: a count that promises thousands of points the file does not hold costs
    // one test for each of their numbers.
    lastPath_ = ReadPath::ByteWise;
    const std::uint64_t end = file_.Position();
    rare_ = Token{0, end, false, end};
    return false;
  }
  const std::span<const std::uint8_t> bytes = file_.Buffered();
#if GLYPHDOT_HAVE_AVX2
  const Row row = kernel_ == Kernel::Avx2   ? ReadAheadAvx2(bytes, file_.Overread(), row_)
                  : kernel_ == Kernel::Native ? ReadAheadNative(bytes, file_.Overread(), row_)
                                              : ReadAheadPortable(bytes, file_.Overread(), row_);
#else
  const Row row = kernel_ == Kernel::Native ? ReadAheadNative(bytes, file_.Overread(), row_)
                                            : ReadAheadPortable(bytes, file_.Overread(), row_);
#endif
  if (row.count == 0) {
    // Filler is passed over just as ReadToken would pass it; the next token is its.
    file_.Skip(static_cast<std::size_t>(row.filler - bytes.data()));
    rare_ = ReadToken(file_, lastPath_);
    return false;
  }
  last_ = row_ + row.count;
  addressToOffset_ = file_.Position() - static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(bytes.data()));
  generation_ = file_.BufferGeneration();
  lastPath_ = ReadPath::Row;
  return true;
}

}  // namespace glyphdot::FileInput
