// The text of one run of number bytes, held in bounded memory however long the run is:
// a run of a billion digits must not take a billion bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glyphdot::FileInput::detail {

// Append() takes the run byte by byte (number bytes only); View() gives a text that
// converts as the whole run would: the same double, the same verdict (not a number, too
// large), and, for a run that is no number, the same first bytes to show. A run of up to
// kKept bytes is kept as it is, in place. A longer one is kept shortened: leading zeros go,
// zeros after the point and before the first significant digit stop counting past what
// makes the value 0 anyway, and digits past the kSignificant-th significant one only tell
// whether the rest is 0, which one digit 1 then stands for. No double needs more than 767
// significant digits to round correctly, so the shortened text rounds to the very same
// double.
class RunText {
public:
  void Append(char c) {
    if (size_ < kKept) {
      head_[size_++] = c;
      return;
    }
    if (size_ == kKept) {
      for (std::size_t k = 0; k < kKept; ++k) Note(head_[k], k == 0);
    }
    ++size_;
    Note(c, false);
  }

  std::string_view View() {
    if (size_ <= kKept) return std::string_view(head_, size_);
    if (!valid_) {
      // Still no number, with the run's own first bytes: a "-" after the first byte never
      // makes a decimal.
      short_.assign(head_, kKept);
      short_ += '-';
    } else if (sticky_) {
      short_ += '1';
      sticky_ = false;
    }
    return short_;
  }

private:
  static constexpr std::size_t kKept = 64;
  // More than the 767 digits a double's correct rounding can depend on.
  static constexpr std::size_t kSignificant = 800;
  // Zeros after the point, the whole part 0, past which the value is below every double.
  static constexpr std::size_t kLeadingZeros = 401;

  void Note(char c, bool first) {
    if (c == '-') {
      if (first) {
        short_ += c;
      } else {
        valid_ = false;
      }
    } else if (c == '.') {
      if (point_) valid_ = false;
      point_ = true;
      short_ += c;
    } else {
      NoteDigit(c);
    }
  }

  void NoteDigit(char c) {
    if (significant_ == 0 && c == '0') {
      // Zeros before the first significant digit: one in the whole part is all it takes,
      // and after the point only so many of them matter.
      if (!point_) {
        if (!wholeZero_) short_ += c;
        wholeZero_ = true;
      } else if (leadingZeros_ < kLeadingZeros) {
        short_ += c;
        ++leadingZeros_;
      }
      return;
    }
    if (significant_ < kSignificant) {
      short_ += c;
      ++significant_;
    } else if (c != '0') {
      sticky_ = true;
    }
  }

  char head_[kKept];  // the first kKept bytes as they came
  std::size_t size_ = 0;
  // Past kKept bytes: the shortened text, or for a run that is no number, what shows it.
  std::string short_;
  bool valid_ = true;  // no "-" but a first one, no second "."
  bool point_ = false;
  bool wholeZero_ = false;  // a 0 of the whole part is in short_
  std::size_t leadingZeros_ = 0;
  std::size_t significant_ = 0;
  bool sticky_ = false;  // a digit past kSignificant was not 0
};

}  // namespace glyphdot::FileInput::detail
