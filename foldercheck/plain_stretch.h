// How far the text after a number is plainly numbers and separators, found 64 bytes at a time
// with the masks of Classify, so that the check need not look at the bytes around each number
// it hears of (docs/hot-path.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace glyphdot {

// "A" to "Z" and "a" to "z": the letters a slip can glue to a number.
constexpr bool IsAsciiLetter(std::uint8_t b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }

// `bytes` start at the byte that ended a number (the byte before them is a number's). Returns
// how many of them are plain: up to the first byte that is
//   - an ASCII letter;
//   - a number byte (digit, "-" or ".") after a byte that is neither a number byte nor "#";
//   - a "#" right after a number byte;
//   - the fourth in a row of bytes that are neither number bytes nor "#";
// or all of them. Within that many bytes, every number is "#" and its run of number bytes, and
// what lies from the byte that ends one to the next "#" is one to three bytes, the first no
// letter and none a number byte: no typing slip (TypoWatch) can lie there.
// Found with the widest kernel the processor runs (AVX2's where it can).
std::size_t PlainStretch(std::span<const std::uint8_t> bytes);

namespace detail {
// The same with the build's own vector kernel (SSE2 on x86-64), for tests to compare.
std::size_t PlainStretchNative(std::span<const std::uint8_t> bytes);
// The same with the portable kernel, on every target, for tests to compare.
std::size_t PlainStretchPortable(std::span<const std::uint8_t> bytes);
// The same one byte at a time: the rule as written above.
std::size_t PlainStretchByBytes(std::span<const std::uint8_t> bytes);
}  // namespace detail

}  // namespace glyphdot
