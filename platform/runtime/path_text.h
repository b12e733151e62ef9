// How a path is written in messages: UTF-8, with forward slashes on every system.
#pragma once

#include <filesystem>
#include <string>

namespace glyphdot {

// `path` as UTF-8 text in its generic form ("C:/glyphs/65" on Windows), whatever the
// system's own encoding of file names; the same bytes on every system.
inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace glyphdot
