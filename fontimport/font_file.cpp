/*
 * Reads a whole font file into a string in pieces of 64 KiB, after turning away with FileError
 * what is missing, a folder or no plain file. The limit is applied while reading, so the file's
 * length is never asked for beforehand.
 */
#include "fontimport/font_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>

#include "platform/runtime/file_error.h"

namespace glyphdot::fontimport {

namespace fs = std::filesystem;

std::string ReadFontFile(const fs::path& path, std::size_t maxBytes, const char* what) {
  const std::string kind = what;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) throw FileError(path, std::nullopt, "does not exist");
  if (fs::is_directory(status)) throw FileError(path, std::nullopt, "is a folder, not " + kind);
  if (!fs::is_regular_file(status)) throw FileError(path, std::nullopt, "is not a plain file");
  // Cleared so that a nonzero value after a failed open does not stem from an earlier call.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno;
    throw FileError(path, std::nullopt,
                    "cannot be opened: " + (error != 0 ? std::string(std::strerror(error))
                                                       : std::string("unknown reason")));
  }
  std::string bytes;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read may come up short and end the loop, but the bytes it got still count.
    const auto got = static_cast<std::size_t>(in.gcount());
    // Tested before appending, so `bytes` never outgrows `maxBytes`; a file of exactly that length
    // passes.
    if (bytes.size() + got > maxBytes) {
      throw FileError(path, std::nullopt,
                      "is larger than " + std::to_string(maxBytes / (1024 * 1024)) +
                          " MiB, too large for " + kind);
    }
    bytes.append(buffer, got);
  }
  if (in.bad()) throw FileError(path, bytes.size(), "cannot be read");
  if (bytes.empty()) throw FileError(path, std::nullopt, "is empty, not " + kind);
  return bytes;
}

}  // namespace glyphdot::fontimport
