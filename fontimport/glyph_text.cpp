#include "fontimport/glyph_text.h"

#include "glyphnotes/glyph_notes.h"

namespace glyphdot::fontimport {
namespace {

// Filler the loader skips whatever it holds: no "#", and the line stays one line.
std::string Filler(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '#' || byte < 0x20 || byte == 0x7f) c = ' ';
  }
  return out;
}

}  // namespace

std::string CharacterName(int code) {
  std::string name = "character " + std::to_string(code);
  if (code > ' ' && code < 0x7f && code != '#') {
    name += std::string(" '") + static_cast<char>(code) + "'";
  }
  if (code == ' ') name += " (space)";
  return name;
}

std::string HeaderLine(std::string_view fontName, int code, std::string_view sizeText) {
  return Filler(fontName) + ", " + CharacterName(code) + ", " + Filler(sizeText);
}

std::string GlyphFileText(std::string_view header, const std::vector<UnitPoint>& points,
                          std::string_view notes, const std::vector<std::size_t>& lifts) {
  std::string text = Filler(header);
  if (!notes.empty()) text += " " + Filler(notes);
  text += "\n#" + std::to_string(points.size()) + "\n";
  auto lift = lifts.begin();
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (lift != lifts.end() && *lift < i) ++lift;
    if (lift != lifts.end() && *lift == i && i > 0) text += std::string(glyphnotes::kLiftLine) + "\n";
    text += "#" + std::to_string(points[i].x) + " #" + std::to_string(points[i].y) + "\n";
  }
  return text;
}

}  // namespace glyphdot::fontimport
