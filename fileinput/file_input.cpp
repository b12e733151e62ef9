#include "fileinput/file_input.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/runtime/file_error.h"

namespace glyphdot::FileInput {
namespace {

// The text of one run. Runs are short, so they stay in place; a pathological one
// (ten thousand digits) moves to the heap rather than being cut.
class RunText {
public:
  void Append(char c) {
    if (size_ < kInline) {
      inline_[size_++] = c;
      return;
    }
    if (size_ == kInline) heap_.assign(inline_, kInline);
    heap_.push_back(c);
    ++size_;
  }
  std::string_view View() const {
    return size_ <= kInline ? std::string_view(inline_, size_) : std::string_view(heap_);
  }

private:
  static constexpr std::size_t kInline = 64;
  char inline_[kInline];
  std::size_t size_ = 0;
  std::string heap_;
};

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
  std::string shown = "#" + std::string(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  throw FileError(file.Path(), offset, "\"" + shown + "\" is not a number");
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

}  // namespace

Token ReadToken(BinaryFile& file) {
  std::uint8_t b = 0;
  do {
    b = file.ReadByte();
  } while (b != '#' && !file.Eof());
  if (file.Eof()) return Token{0, file.Position(), false};

  const std::uint64_t offset = file.Position() - 1;
  RunText text;
  b = file.ReadByte();
  while (IsNumberChar(b)) {
    text.Append(static_cast<char>(b));
    b = file.ReadByte();
  }
  // b now holds the byte that ended the run; it is not put back.
  return Token{Convert(file, offset, text.View()), offset, true};
}

}  // namespace glyphdot::FileInput
