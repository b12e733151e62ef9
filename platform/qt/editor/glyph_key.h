// How an author names a glyph: by its number, 0 to 127, or by its character.
#pragma once

#include <QString>

#include <optional>

namespace glyphdot {

// The glyph `text` names: "65" is 65, "A" is 65, " " is 32. A lone digit is a number ("7" is
// 7, not the character 7); none when `text` is neither a number from 0 to 127 nor one
// printable character (32 to 126).
std::optional<int> GlyphKeyOf(const QString& text);

// What to tell an author who named a glyph by `text`, when the rule may not be what they
// meant: a lone digit names glyph 0 to 9, a control code, not the digit's glyph. For "5":
// "Glyph 5 (a control code) is open: a lone digit is a glyph's number. The digit 5 is glyph
// 53; give 53 for it." None for any other text.
std::optional<QString> GlyphKeyNote(const QString& text);

// "65 A", "32 space", "7": the glyph as the editor names it in titles and messages.
QString GlyphName(int k);

}  // namespace glyphdot
