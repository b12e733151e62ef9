#include "platform/runtime/path_text.h"

#include <cstddef>
#include <cstdint>

namespace glyphdot {
namespace {

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two bytes or more that starts `text`; 0
// when there is none (a lone continuation byte, an overlong form, a surrogate, a cut end).
std::size_t SequenceLength(std::string_view text) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = at(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(at(k))) return 0;
  }
  return length;
}

void AppendHex(std::string& out, std::uint8_t b) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 0xF];
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[k]);
    if (b >= 0x20 && b < 0x7F) {
      if (b == '\\') out += '\\';
      out += static_cast<char>(b);
      ++k;
      continue;
    }
    const char* named = nullptr;
    switch (b) {
      case '\a': named = "\\a"; break;
      case '\b': named = "\\b"; break;
      case '\t': named = "\\t"; break;
      case '\n': named = "\\n"; break;
      case '\v': named = "\\v"; break;
      case '\f': named = "\\f"; break;
      case '\r': named = "\\r"; break;
      default: break;
    }
    if (named != nullptr) {
      out += named;
      ++k;
      continue;
    }
    const std::size_t length = b >= 0x80 ? SequenceLength(text.substr(k)) : 0;
    // U+0080 to U+009F, written C2 80 to C2 9F, are controls too (U+009B opens a sequence).
    const bool control = length == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[k + 1]) <= 0x9F;
    if (length == 0 || control) {
      const std::size_t escaped = control ? 2 : 1;
      for (std::size_t j = 0; j < escaped; ++j) AppendHex(out, static_cast<std::uint8_t>(text[k + j]));
      k += escaped;
      continue;
    }
    out.append(text.substr(k, length));
    k += length;
  }
  return out;
}

}  // namespace glyphdot
