#include "fileinput/file_input.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "fileinput/run_text.h"
#include "platform/runtime/file_error.h"

namespace glyphdot::FileInput {
namespace {

// Runs of any length, held in bounded memory.
using detail::RunText;

// A decimal number: an optional leading "-", digits, at most one ".", one digit at least.
bool IsDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  bool digit = false;
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

// True when the digits before the point are not all zero, so the value is at least 1.
bool HasWholePart(std::string_view text) {
  const auto point = text.find('.');
  const auto whole = text.substr(0, point);
  return std::any_of(whole.begin(), whole.end(), [](char c) { return c >= '1' && c <= '9'; });
}

[[noreturn]] void ThrowNotANumber(const BinaryFile& file, std::uint64_t offset,
                                  std::string_view text) {
  if (text.empty()) throw FileError(file.Path(), offset, "\"#\" is not followed by a number");
  constexpr std::size_t kShown = 24;
  std::string shown = "\"#";
  shown.append(text.substr(0, kShown));
  if (text.size() > kShown) shown.append("...");
  shown.append("\" is not a number");
  throw FileError(file.Path(), offset, std::move(shown));
}

double Convert(const BinaryFile& file, std::uint64_t offset, std::string_view text) {
  if (!IsDecimal(text)) ThrowNotANumber(file, offset, text);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (error == std::errc::result_out_of_range) {
    // Too small to tell from 0 is 0; too large for a double is no number we can use.
    if (!HasWholePart(text)) return 0;
    throw FileError(file.Path(), offset, "the number is too large");
  }
  if (error != std::errc() || stop != end) ThrowNotANumber(file, offset, text);
  return value;
}

// The value of the digit `b`, above 9 for any other byte.
constexpr unsigned DigitValue(std::uint8_t b) { return b - unsigned{'0'}; }

// Adds the digits from `p` on to `mantissa`, stopping at the first other byte or at `end`.
const std::uint8_t* ReadDigits(const std::uint8_t* p, const std::uint8_t* end,
                               std::uint64_t& mantissa) {
  for (; p != end && DigitValue(*p) <= 9; ++p) mantissa = mantissa * 10 + DigitValue(*p);
  return p;
}

// A decimal with this many digits at most, the point left out, has an exact integer
// mantissa, and dividing that by an exact power of ten rounds once: the very double that
// from_chars gives for its text.
constexpr int kExactDigits = 15;
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};


// Reads the next token in place from the file's buffer into `token` when it is a short plain
// decimal ("-12", "12.5", ".5", "7.") that lies in the buffer whole, its terminator included;
// the file then stands just where byte-wise reading would have left it. False for anything
// else, which is left to byte-wise reading with nothing consumed.
bool ReadBufferedToken(BinaryFile& file, Token& token) {
  const std::span<const std::uint8_t> bytes = file.Buffered();
  const std::uint8_t* const begin = bytes.data();
  const std::uint8_t* const end = begin + bytes.size();
  const std::uint8_t* p = begin;
  while (p != end && *p != '#') ++p;
  if (p == end) return false;
  const std::uint64_t offset = file.Position() + static_cast<std::uint64_t>(p - begin);

  ++p;
  const bool negative = p != end && *p == '-';
  p += negative;
  std::uint64_t mantissa = 0;  // every digit, the point left out
  const std::uint8_t* const whole = p;
  p = ReadDigits(p, end, mantissa);
  std::ptrdiff_t digits = p - whole;
  std::ptrdiff_t fractionDigits = 0;
  if (p != end && *p == '.') {
    const std::uint8_t* const fraction = p + 1;
    p = ReadDigits(fraction, end, mantissa);
    fractionDigits = p - fraction;
    digits += fractionDigits;
  }
  if (p == end || IsNumberChar(*p) || digits == 0 || digits > kExactDigits) return false;

  token.end = file.Position() + static_cast<std::uint64_t>(p - begin);
  file.Skip(static_cast<std::size_t>(p + 1 - begin));  // the terminator goes with the token
  // The mantissa is below 10^15, so it converts as a signed number, exactly. Most tokens
  // have no fraction and can spare the division's wait.
  double magnitude = static_cast<double>(static_cast<std::int64_t>(mantissa));
  if (fractionDigits != 0) magnitude /= kPowersOfTen[fractionDigits];
  token.value = negative ? -magnitude : magnitude;  // "-0" is -0.0, as from_chars has it
  token.offset = offset;
  token.found = true;
  return true;
}

// The other tokens, read byte by byte. Kept out of ReadToken so that the common case stays
// small; it is rare enough to afford the call.
Token ReadTokenByteWise(BinaryFile& file) {
  std::uint8_t b = 0;
  do {
    b = file.ReadByte();
  } while (b != '#' && !file.Eof());
  if (file.Eof()) return Token{0, file.Position(), false, file.Position()};

  const std::uint64_t offset = file.Position() - 1;
  RunText text;
  b = file.ReadByte();
  while (IsNumberChar(b)) {
    text.Append(static_cast<char>(b));
    b = file.ReadByte();
  }
  // b now holds the byte that ended the run; it is not put back.
  const std::uint64_t end = file.Eof() ? file.Position() : file.Position() - 1;
  return Token{Convert(file, offset, text.View()), offset, true, end};
}

}  // namespace

Token ReadToken(BinaryFile& file, ReadPath& path) {
  Token token;
  path = ReadPath::InPlace;
  if (ReadBufferedToken(file, token)) return token;
  path = ReadPath::ByteWise;
  return ReadTokenByteWise(file);
}

}  // namespace glyphdot::FileInput
