// How a path is written in messages: UTF-8, with forward slashes on every system, and
// nothing in it that a terminal or a reader of one finding a line would take for more.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace glyphdot {

// `path` as UTF-8 text in its generic form ("C:/glyphs/65" on Windows), whatever the
// system's own encoding of file names; the same bytes on every system.
inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// `text` with every byte that is not printable text escaped as C writes it, the way GNU
// tools quote file names: a line feed as "\n", escape as "\x1b", a backslash as "\\", and
// likewise the control characters U+0080 to U+009F and bytes that are not UTF-8. So a file
// name cannot forge a line of findings or send a sequence to the terminal; printable
// UTF-8 stays as it is.
std::string EscapedText(std::string_view text);

// `path` as messages write it: PathText, escaped.
inline std::string ShownText(const std::filesystem::path& path) { return EscapedText(PathText(path)); }

}  // namespace glyphdot
