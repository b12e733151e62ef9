// The one place where the Qt rooms turn a path into Qt's text and back. A name on POSIX is a
// string of bytes that need not be UTF-8; Qt's text holds UTF-16. Every such conversion goes
// through here, so that no name is lost and none throws on the way.
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace glyphdot {

// `path` as Qt's text, losing nothing: on Windows its UTF-16 itself; elsewhere its bytes
// decoded as UTF-8, each byte that is not part of valid UTF-8 as a lone surrogate
// U+DC80 + byte, which no valid text holds. For showing, and for QtPath to give back.
QString QtText(const std::filesystem::path& path);

// The path QtText gave `text` for, byte for byte; for any other text, its UTF-8.
std::filesystem::path QtPath(const QString& text);

// Whether Qt's file classes reach `path` under the name QtText(path): always on Windows,
// where Qt names files in UTF-16; elsewhere when the bytes are UTF-8. Where not, a file is
// opened by its bytes (WriteWholeFile does).
bool QtCanName(const std::filesystem::path& path);

// The POSIX half of QtText and QtPath, on bytes.
QString DecodeArgument(std::string_view bytes);
std::string EncodeArgument(const QString& text);

}  // namespace glyphdot
