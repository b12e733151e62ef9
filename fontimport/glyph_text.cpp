#include "fontimport/glyph_text.h"


namespace glyphdot::fontimport {
namespace {

// Filler the loader skips whatever it holds: no "#", and the line stays one line.
std::string Filler(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up stay, so UTF-8 names survive.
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

}  // namespace glyphdot::fontimport
