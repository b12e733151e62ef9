// The one error a load can end with: what went wrong, in which file, and where in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace glyphdot {

class FileError : public std::runtime_error {
public:
  // `offset` is the byte where the offending token starts; none when the fault is the
  // file as a whole (it cannot be opened, say).
  FileError(std::filesystem::path path, std::optional<std::uint64_t> offset, std::string reason);

  const std::filesystem::path& Path() const noexcept { return path_; }
  const std::optional<std::uint64_t>& Offset() const noexcept { return offset_; }
  const std::string& Reason() const noexcept { return reason_; }

  // "GLYFS/65, line 3, column 5: <reason>", the path shown as ShownPath gives it. The line
  // and column are worked out from the file as it is now; where it can no longer be read
  // that far, the byte offset stands in: "GLYFS/65, byte 12: <reason>".
  std::string Describe(const std::filesystem::path& base = {}) const;

private:
  std::filesystem::path path_;
  std::optional<std::uint64_t> offset_;
  std::string reason_;
};

// A failure that belongs to the program and not to the file: the system is out of file
// descriptors or of memory. It is a FileError, so that a press shows it like any other, but
// the check does not blame it on the file: it ends the whole check instead.
class ResourceError : public FileError {
public:
  using FileError::FileError;
};

// True for the system errors that say the program, not the file, is short of something
// (EMFILE, ENFILE, ENOMEM).
bool IsResourceShortage(int error) noexcept;

// `path` as messages name it: relative to `base` when it lies inside it, else as written;
// escaped as ShownText escapes it.
std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& base);

}  // namespace glyphdot
