// Checked 16-bit arithmetic and rounding halves to even.
#include "platform/runtime/int16.h"

#include <gtest/gtest.h>

#include <limits>

namespace glyphdot {
namespace {

// Pins the checked 16-bit helpers at the edges of -32768 to 32767. Sums, differences and products
// that just fit come back exact, and one step further throws Int16Overflow, whose text carries the
// true result, such as 32780. Rounding runs the same inputs through RoundToInt16 and
// detail::RoundToInt16BySum, so the two must agree.
TEST(Int16, ArithmeticAtTheLimits) {
  EXPECT_EQ(Add(32766, 1), 32767);
  EXPECT_EQ(Subtract(-32767, 1), -32768);
  EXPECT_EQ(Multiply(1075, 30), 32250);
  EXPECT_EQ(Multiply(-1092, 30), -32760);
  EXPECT_THROW((void)Add(32767, 1), Int16Overflow);
  EXPECT_THROW((void)Subtract(-32768, 1), Int16Overflow);
  EXPECT_THROW((void)Multiply(2, 16384), Int16Overflow);
  EXPECT_THROW((void)Multiply(-1, -32768), Int16Overflow);
}

TEST(Int16, OverflowSaysWhatOverflowed) {
  try {
    (void)Add(32280, 500);
    FAIL() << "no overflow";
  } catch (const Int16Overflow& e) {
    EXPECT_STREQ(e.what(), "32280 + 500 = 32780 does not fit in -32768 to 32767");
  }
}

struct RoundCase {
  double value;
  Int16 expected;
};

TEST(Int16, RoundsHalvesToEven) {
  // Ties decide the range's ends: 32766.5 goes to the even 32766 and -32768.5 to -32768, so both
  // fit. 0.49999999999999994 is the double just below 0.5; adding 0.5 and taking the floor would
  // give 1.
  const RoundCase cases[] = {
      {2.5, 2},         {3.5, 4},           {-2.5, -2},        {-3.5, -4},     {0.5, 0},
      {1.5, 2},         {2.4999, 2},        {2.5001, 3},       {-0.4, 0},      {32766.5, 32766},
      {32767.4, 32767}, {-32768.5, -32768}, {-32768.4, -32768}, {-0.5, 0},     {-1.5, -2},
      {0.49999999999999994, 0}, {-7.5, -8}, {-6.5, -6}};
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToInt16(c.value), c.expected) << c.value;
    EXPECT_EQ(detail::RoundToInt16BySum(c.value), c.expected) << c.value << " by the sum";
  }
}

TEST(Int16, RoundingOutOfRangeOverflows) {
  // Past 32 bits too, and at 2^31 itself, where the processor's conversion gives up.
  const double cases[] = {32767.5, -32768.6, 40000.7, 1e300, -1e300, 2147483648.0, -2147483648.0,
                          4294967296.5, std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  // 32767.5 overflows because its even neighbour is 32768. NaN fails every ordered comparison, so
  // a range check has to reject it too.
  for (const double value : cases) {
    EXPECT_THROW((void)RoundToInt16(value), Int16Overflow) << value;
    EXPECT_THROW((void)detail::RoundToInt16BySum(value), Int16Overflow) << value << " by the sum";
  }
}

}  // namespace
}  // namespace glyphdot
