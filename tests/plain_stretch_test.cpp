// The plain stretch after a number: its three scans (the native kernel, the portable one, one
// byte at a time) against each other, and the rule on a few texts.
#include "foldercheck/plain_stretch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace glyphdot {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// All four on the first `size` bytes of `text`, in an allocation of their exact size, so
// that the sanitizer sees a read past them.
::testing::AssertionResult ScansAgree(const std::string& text, std::size_t size) {
  const std::vector<std::uint8_t> exact(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
  const std::span<const std::uint8_t> bytes(exact);
  const std::size_t rule = detail::PlainStretchByBytes(bytes);
  const std::size_t portable = detail::PlainStretchPortable(bytes);
  const std::size_t native = detail::PlainStretchNative(bytes);
  const std::size_t widest = PlainStretch(bytes);
  if (rule == portable && rule == native && rule == widest) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "byte by byte " << rule << ", portable " << portable
                                       << ", native " << native << ", widest " << widest << " of " << size;
}

struct StretchCase {
  const char* name;
  friend void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }
  std::string text;  // from the byte that ended a number
  std::size_t plain;
};

class PlainStretchRule : public ::testing::TestWithParam<StretchCase> {};

TEST_P(PlainStretchRule, EndsAtTheFirstByteThatMayBeASlip) {
  const StretchCase& c = GetParam();
  EXPECT_EQ(detail::PlainStretchByBytes(Bytes(c.text)), c.plain);
  // The same after two plain blocks, and with a block's worth of letters after it, so that
  // the block scans meet the text within a block of their own.
  std::string blocks;
  for (int k = 0; k < 7; ++k) blocks += " #1 #-2.5,#30\r\n#4";
  blocks += " #1234567";  // 128 bytes, the last a number's
  ASSERT_EQ(blocks.size(), 128u);
  ASSERT_EQ(detail::PlainStretchByBytes(Bytes(blocks)), blocks.size());
  const std::string later = blocks + c.text + std::string(64, 'x');
  EXPECT_EQ(PlainStretch(Bytes(later)), blocks.size() + c.plain);
  EXPECT_EQ(detail::PlainStretchNative(Bytes(later)), blocks.size() + c.plain);
  EXPECT_EQ(detail::PlainStretchPortable(Bytes(later)), blocks.size() + c.plain);
  EXPECT_EQ(detail::PlainStretchByBytes(Bytes(later)), blocks.size() + c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PlainStretchRule,
    ::testing::Values(StretchCase{"Nothing", "", 0},
                      StretchCase{"PlainPoints", " #1 #-2.5,#30\r\n#4", 17},
                      StretchCase{"ThreeBytesBetween", ",\r\n#1", 5},
                      StretchCase{"FourBytesBetween", ", \r\n#1", 3},
                      StretchCase{"LetterEndsTheNumber", "O #1", 0},
                      StretchCase{"LetterInTheFiller", " x#1", 1},
                      StretchCase{"LetterAfterANumber", " #12a", 4},
                      StretchCase{"HashEndsTheNumber", "#40 #1", 0},
                      StretchCase{"DigitsWithNoHash", " 40 #1", 1},
                      StretchCase{"CommaThenDigits", ",5 #1", 1},
                      StretchCase{"MinusWithNoHash", " -#1", 1},
                      StretchCase{"PointWithNoHash", " #1 .5", 4},
                      StretchCase{"HashAfterAHash", " ##1", 4},
                      StretchCase{"BytesPastAscii", " \xC3\xA9#1", 5},
                      StretchCase{"FourthBlankAfterTheLastNumber", " #1    ", 6},
                      StretchCase{"DigitAfterThreeBlanks", "   5#20", 3},
                      StretchCase{"DigitsOfANote", " 3: #20", 1},
                      StretchCase{"DigitsBeforeALetter", " 7x\r\n#51", 1}),
    testkit::CaseName());

// Every byte value at every place of a window two blocks and a tail long, in plain texts of
// different rhythms: a mask shifted the wrong way, a carry between blocks dropped, a class off
// by one at its range's edge ("," "/" ":" "@" "[" "`" "{" and 0x80 on) shows here.
TEST(PlainStretch, ScansAgreeOnEveryByteAtEveryPlace) {
  const std::string kRhythms[] = {" #1 #-2.5,#30\r\n#4", ", #123 #7\n#0.25;#-9", "#1#2 #3  #44 ",
                                  " ,\n#12\t;\r#3"};  // three blanks at every place of a block
  for (const std::string& rhythm : kRhythms) {
    std::string plain;
    while (plain.size() < 150) plain += rhythm;
    for (std::size_t at = 0; at < 150 && !HasFailure(); ++at) {
      for (int b = 0; b < 256; ++b) {
        std::string text = plain;
        text[at] = static_cast<char>(b);
        EXPECT_TRUE(ScansAgree(text, 150)) << "byte " << b << " at " << at << " in \"" << rhythm << "\"";
      }
    }
    for (std::size_t size = 0; size <= 150 && !HasFailure(); ++size) {
      EXPECT_TRUE(ScansAgree(plain, size)) << "\"" << rhythm << "\" cut at " << size;
    }
  }
}

TEST(PlainStretch, ScansAgreeOnRandomTexts) {
  std::mt19937 random(64);
  const char kHard[] = {'#', '#', '1', '9', '-', '.', ' ', ' ', ',', '\n', '/', ':', 'a', 'Z', '@', '[', '`', '{'};
  std::uniform_int_distribution<std::size_t> hard(0, sizeof kHard - 1);
  std::uniform_int_distribution<std::size_t> length(0, 400);
  std::uniform_int_distribution<int> anyByte(0, 255);
  for (int n = 0; n < 20000 && !HasFailure(); ++n) {
    std::string text(length(random), ' ');
    // Mostly plain numbers, so that stretches run long; then a few bytes of anything.
    for (std::size_t k = 0; k < text.size(); ++k) {
      const unsigned pick = random() % 16;
      text[k] = pick < 4 ? '#' : pick < 11 ? static_cast<char>('0' + random() % 10) : pick < 14 ? ' ' : kHard[hard(random)];
    }
    if (!text.empty() && n % 2 == 0) text[random() % text.size()] = static_cast<char>(anyByte(random));
    EXPECT_TRUE(ScansAgree(text, text.size())) << "text " << n;
  }
}

}  // namespace
}  // namespace glyphdot
