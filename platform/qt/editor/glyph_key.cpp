/*
 * Turns what a user types into a glyph number and a number back into a readable name, with digits
 * taken as numbers before single characters are tried.
 */
#include "platform/qt/editor/glyph_key.h"

#include <algorithm>

#include "viewer/glyph_table.h"

namespace glyphdot {
namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;

}  // namespace

std::optional<int> GlyphKeyOf(const QString& text) {
  bool isNumber = false;
  const int number = text.toInt(&isNumber, 10);
  // toInt takes " 65" and "+65" too: only plain digits are a number here.
  const bool digitsOnly =
      !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (isNumber && digitsOnly) {
    // A number out of range ends here: "128" gives none.
    if (number >= 0 && number < kGlyphCount) return number;
    return std::nullopt;
  }
  if (text.size() == 1 && text[0].unicode() >= kFirstPrintable && text[0].unicode() <= kLastPrintable) {
    return text[0].unicode();
  }
  return std::nullopt;
}

std::optional<QString> GlyphKeyNote(const QString& text) {
  if (text.size() != 1 || text[0] < u'0' || text[0] > u'9') return std::nullopt;
  // For "7", code 55, the digit is 7 and the glyph 55; arg fills both places marked %2.
  const int digit = text[0].unicode() - '0';
  return QStringLiteral("Glyph %1 (a control code) is open: a lone digit is a glyph's number. "
                        "The digit %1 is glyph %2; give %2 for it.")
      .arg(digit)
      .arg(text[0].unicode());
}

QString GlyphName(int k) {
  if (k == kFirstPrintable) return QStringLiteral("32 space");
  // 127 is past the last printable, so its name is the bare number.
  if (k > kFirstPrintable && k <= kLastPrintable) return QStringLiteral("%1 %2").arg(k).arg(QChar(k));
  return QString::number(k);
}

}  // namespace glyphdot
