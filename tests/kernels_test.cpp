// The kernels of the hot path: Classify's masks from the native kernel and the portable one,
// each against the other and against what the bytes are, and the two kernels' conversion of
// two runs of digits, bit for bit.
#include "fileinput/kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "fileinput/file_input.h"

namespace glyphdot::FileInput {
namespace {

// The masks byte by byte, as the kinds are defined.
ByteBlock Expected(const std::uint8_t* p) {
  ByteBlock block;
  for (unsigned k = 0; k < kBlockBytes; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    const std::uint8_t b = p[k];
    if (b == '#') block.hashes |= bit;
    if (IsNumberChar(b)) block.numbers |= bit;
    if (b == '-') block.minus |= bit;
    if (b == '.') block.points |= bit;
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) block.letters |= bit;
  }
  return block;
}

::testing::AssertionResult SameBlock(const ByteBlock& got, const ByteBlock& expected) {
  if (got.hashes == expected.hashes && got.numbers == expected.numbers && got.minus == expected.minus &&
      got.points == expected.points && got.letters == expected.letters) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hex << "hashes " << got.hashes << " for " << expected.hashes
                                       << ", numbers " << got.numbers << " for " << expected.numbers << ", minus "
                                       << got.minus << " for " << expected.minus << ", points " << got.points
                                       << " for " << expected.points << ", letters " << got.letters << " for "
                                       << expected.letters;
}

// Every kernel on the 64 bytes at `p`, which need not be aligned (AVX2's where the processor
// runs it).
void ExpectKernelsAgree(const std::uint8_t* p, const std::string& what) {
  const ByteBlock expected = Expected(p);
  EXPECT_TRUE(SameBlock(Classify<Kernel::Portable>(p), expected)) << "portable, " << what;
  EXPECT_TRUE(SameBlock(Classify<Kernel::Native>(p), expected)) << "native, " << what;
#if GLYPHDOT_HAVE_AVX2
  if (HaveAvx2()) {
    EXPECT_TRUE(SameBlock(detail::ClassifyAvx2(p), expected)) << "AVX2, " << what;
  }
#endif
}

// Every byte value at every place of the block, among neighbours of every kind: a carry or
// borrow that crossed from one byte into the next, a mask put in the wrong 8 or 16 bits, or a
// test off by one at a range's edge ("/" and ":" around the digits, "@" "[" "`" "{" around
// the letters, 0x80 and up) shows here.
TEST(Classify, EveryByteAtEveryPlace) {
  std::array<std::uint8_t, kBlockBytes + 1> window{};
  const int kBackgrounds[] = {0x00, 0xFF, '#', '0', '9', '-', '.', '/', ':', 'A', 'z', '@', '[', '`', '{', 0x80,
                              0x7F, 0xB0, 0xC1, 0xFA};
  for (const int background : kBackgrounds) {
    for (unsigned at = 0; at < kBlockBytes && !HasFailure(); ++at) {
      for (int b = 0; b < 256; ++b) {
        window.fill(static_cast<std::uint8_t>(background));
        window[1 + at] = static_cast<std::uint8_t>(b);
        ExpectKernelsAgree(window.data() + 1, "byte " + std::to_string(b) + " at " + std::to_string(at) +
                                                  " among " + std::to_string(background));
      }
    }
  }
}

TEST(Classify, RandomBlocks) {
  std::mt19937 random(16);
  std::uniform_int_distribution<int> anyByte(0, 255);
  const std::uint8_t kHard[] = {'#', '-', '.', '0', '9', '/', ':', 'a', 'Z', '@', '[', 0x80,
                                0xFF, 0x00, 0xAD, 0xAE, 0xB0, 0xB9, 0xC1, 0xDA, 0xE1, 0xFA};
  std::uniform_int_distribution<std::size_t> hard(0, std::size(kHard) - 1);
  std::array<std::uint8_t, 2 * kBlockBytes> bytes{};
  for (int n = 0; n < 20000 && !HasFailure(); ++n) {
    for (std::uint8_t& b : bytes) {
      b = (anyByte(random) & 1) != 0 ? kHard[hard(random)] : static_cast<std::uint8_t>(anyByte(random));
    }
    const std::size_t at = static_cast<std::size_t>(n % 64);
    std::string shown;
    for (std::size_t k = 0; k < kBlockBytes; ++k) shown += std::to_string(bytes[at + k]) + " ";
    ExpectKernelsAgree(bytes.data() + at, "block " + shown);
  }
}

// Eight digit values (0 to 9) as a word, the first in the lowest byte.
std::uint64_t DigitWord(const std::array<int, 8>& digits) {
  std::uint64_t word = 0;
  for (unsigned k = 0; k < 8; ++k) word |= std::uint64_t(digits[k]) << (8 * k);
  return word;
}

// The two kernels convert two runs to the same doubles, bit for bit, and to the number the
// digits spell divided by the divisor: a pair's lanes swapped, a digit pair weighed wrongly
// or a sign lost (on 0 too) shows here.
TEST(TwoEightDigitValues, BothKernelsGiveTheSameDoubles) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> place(0, 8);
  const double kDivisors[9] = {1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1, 1e0};
  for (int n = 0; n < 100000 && !HasFailure(); ++n) {
    std::array<int, 8> first{};
    std::array<int, 8> second{};
    for (int& d : first) d = n % 7 == 0 ? 0 : digit(random);
    for (int& d : second) d = n % 5 == 0 ? 9 : digit(random);
    const double divisor0 = kDivisors[place(random)];
    const double divisor1 = kDivisors[place(random)];
    const unsigned negative0 = static_cast<unsigned>(random() & 1);
    const unsigned negative1 = static_cast<unsigned>(random() & 1);
    double nativeFirst = 0, nativeSecond = 0, portableFirst = 0, portableSecond = 0;
    TwoEightDigitValues<Kernel::Native>(DigitWord(first), divisor0, negative0, DigitWord(second), divisor1,
                                        negative1, nativeFirst, nativeSecond);
    TwoEightDigitValues<Kernel::Portable>(DigitWord(first), divisor0, negative0, DigitWord(second), divisor1,
                                          negative1, portableFirst, portableSecond);
    double spelled0 = 0, spelled1 = 0;
    for (unsigned k = 0; k < 8; ++k) {
      spelled0 = spelled0 * 10 + first[k];
      spelled1 = spelled1 * 10 + second[k];
    }
    const double expected0 = (negative0 != 0 ? -spelled0 : spelled0) / divisor0;
    const double expected1 = (negative1 != 0 ? -spelled1 : spelled1) / divisor1;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(nativeFirst), std::bit_cast<std::uint64_t>(expected0)) << n;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(nativeSecond), std::bit_cast<std::uint64_t>(expected1)) << n;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(portableFirst), std::bit_cast<std::uint64_t>(expected0)) << n;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(portableSecond), std::bit_cast<std::uint64_t>(expected1)) << n;
  }
}

}  // namespace
}  // namespace glyphdot::FileInput
