// 16-bit signed integers as the glyph program computes with them: every step is
// checked for overflow, and doubles round to the nearest integer, halves to even.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/runtime/sse2.h"

namespace glyphdot {

using Int16 = std::int16_t;

// A result that does not fit in -32768 to 32767. It says which computation overflowed
// but not where in a file; the caller knows that and adds it.
class Int16Overflow : public std::overflow_error {
public:
  using std::overflow_error::overflow_error;
};

namespace detail {
[[noreturn]] void ThrowOverflow(int a, char op, int b, int result);
[[noreturn]] void ThrowOverflow(double value);

constexpr bool FitsInt16(int v) { return v >= INT16_MIN && v <= INT16_MAX; }

inline Int16 Checked(int a, char op, int b, int result) {
  if (!FitsInt16(result)) ThrowOverflow(a, op, b, result);
  return static_cast<Int16>(result);
}
}  // namespace detail

// The sum, difference or product of two 16-bit integers; Int16Overflow when it does not fit.
inline Int16 Add(Int16 a, Int16 b) { return detail::Checked(a, '+', b, a + b); }
inline Int16 Subtract(Int16 a, Int16 b) { return detail::Checked(a, '-', b, a - b); }
inline Int16 Multiply(Int16 a, Int16 b) { return detail::Checked(a, '*', b, a * b); }

namespace detail {
// RoundToInt16 on any target: adding 2^52 leaves no bits below the units, so the sum rounds
// to a whole number, halves to even, under the default rounding mode (which nothing here
// changes); taking 2^52 away again is exact. The same as std::nearbyint without a call to
// the library. Beyond 2^52 the result is no longer exact, but it is far out of range either
// way. Extra precision in double sums would spoil it: x87 code (32-bit x86 without SSE2) has
// it and takes the library call instead. Compiled everywhere, so that tests run it.
inline Int16 RoundToInt16BySum(double value) {
  double rounded = 0;
  if constexpr (FLT_EVAL_METHOD == 0) {
    const double big = std::copysign(0x1p52, value);
    rounded = (value + big) - big;
  } else {
    rounded = std::nearbyint(value);
  }
  if (!(rounded >= INT16_MIN && rounded <= INT16_MAX)) ThrowOverflow(value);
  return static_cast<Int16>(rounded);
}
}  // namespace detail

// `value` rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Int16Overflow when the result lies outside -32768 to 32767, or for NaN and infinities.
inline Int16 RoundToInt16(double value) {
#if GLYPHDOT_HAVE_SSE2
  // One instruction: cvtsd2si rounds by the current rounding mode, to nearest with halves to
  // even unless changed (nothing here changes it), and gives INT32_MIN for NaN and for
  // anything outside 32 bits, which the range test then refuses. The sum with 2^52 waits on
  // two additions and two comparisons of doubles, in every point's wait (docs/hot-path.md).
  const int rounded = _mm_cvtsd_si32(_mm_set_sd(value));
  if (!detail::FitsInt16(rounded)) detail::ThrowOverflow(value);
  return static_cast<Int16>(rounded);
#else
  return detail::RoundToInt16BySum(value);
#endif
}

}  // namespace glyphdot
