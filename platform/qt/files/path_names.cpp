/*
 * Converts paths to Qt's UTF-16 text and back. On POSIX, DecodeArgument walks the bytes one valid
 * UTF-8 sequence at a time and turns each byte outside one into a lone low surrogate;
 * EncodeArgument turns these back into bytes, so both must keep to the same escape range.
 * QtCanName builds on the decoding to tell whether Qt's own encoding of the text gives the path's
 * bytes again. On Windows the text is the path's UTF-16 and needs no escapes.
 */
#include "platform/qt/files/path_names.h"

#include <QChar>
#include <QFile>

#include <string>

namespace glyphdot {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte b >= 0x80 not in valid UTF-8: U+DC00 + b

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence that starts `bytes`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view bytes) {
  // Needs at least one byte, which DecodeArgument's loop ensures.
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    // A stray continuation byte, the overlong leads 0xC0 and 0xC1, or 0xF5 and above.
    return 0;
  }
  // A sequence cut short gives 0 too: for E2 82 at the end, the caller escapes E2, then 82, each
  // on its own.
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(at(k))) return 0;
  }
  return length;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

QString DecodeArgument(std::string_view bytes) {
  QString text;
  while (!bytes.empty()) {
    const std::size_t length = SequenceLength(bytes);
    if (length == 0) {
      // 0xFE becomes U+DCFE. Only one byte is dropped, since a valid sequence may start at the
      // next.
      text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0])));
      bytes.remove_prefix(1);
    } else {
      text += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
      bytes.remove_prefix(length);
    }
  }
  return text;
}

std::string EncodeArgument(const QString& text) {
  std::string bytes;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const char16_t unit = text[k].unicode();
    // Pairs go first: U+10080 is D800 DC80, whose second half alone would be taken below for the
    // escaped byte 0x80.
    if (QChar::isHighSurrogate(unit) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[k + 1].unicode()));
      ++k;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      bytes += static_cast<char>(unit - kEscapeBase);
    } else if (QChar::isSurrogate(unit)) {
      AppendUtf8(bytes, QChar::ReplacementCharacter);  // no argument decodes to this
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return bytes;
}

#ifdef _WIN32

QString QtText(const std::filesystem::path& path) {
  return QString::fromStdWString(path.native());
}

std::filesystem::path QtPath(const QString& text) { return std::filesystem::path(text.toStdWString()); }

bool QtCanName(const std::filesystem::path&) { return true; }

#else

QString QtText(const std::filesystem::path& path) { return DecodeArgument(path.native()); }

std::filesystem::path QtPath(const QString& text) { return std::filesystem::path(EncodeArgument(text)); }

bool QtCanName(const std::filesystem::path& path) {
  // An escaped byte is a lone surrogate, which encodeName does not turn back into that byte, so
  // the two sides differ.
  return QFile::encodeName(QtText(path)) == QByteArray::fromStdString(path.native());
}

#endif

}  // namespace glyphdot
