// The bytes of a font file, read whole up to a limit, with the file's own problems as
// FileError: missing, a folder, unreadable, empty or too large.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace glyphdot::fontimport {

// Reads all of `path`; throws FileError when it cannot, or when it is empty or longer than
// `maxBytes` (`what` names the kind of file in the messages: "a font").
std::string ReadFontFile(const std::filesystem::path& path, std::size_t maxBytes, const char* what);

}  // namespace glyphdot::fontimport
