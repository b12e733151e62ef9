#include "fontimport/font_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <optional>
#include <system_error>

#include "platform/runtime/file_error.h"

namespace glyphdot::fontimport {
namespace {

namespace fs = std::filesystem;

std::string SystemReason(int error) { return std::generic_category().message(error); }

[[noreturn]] void ThrowSystemError(const fs::path& path, std::optional<std::uint64_t> offset,
                                   const std::string& what, int error) {
  std::string reason = what + SystemReason(error);
  if (IsResourceShortage(error)) throw ResourceError(path, offset, std::move(reason));
  throw FileError(path, offset, std::move(reason));
}

// A font's descriptor, closed when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
#ifdef _WIN32
    _close(fd_);
#else
    ::close(fd_);
#endif
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

// The descriptor of `path` opened for reading; -1 with errno set when it cannot be. What is
// opened is judged on the descriptor, not on the path beforehand, which may be swapped for
// a pipe in between: so the open itself must not wait for a writer (O_NONBLOCK) nor take
// over a terminal (O_NOCTTY) until the descriptor is known to be a regular file.
int OpenForReading(const fs::path& path) {
#ifdef _WIN32
  // Windows keeps pipes and devices outside every folder, and opening a file never waits.
  return _wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
#else
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
}

// Throws unless `fd` is a regular file, then makes its reads blocking again; its size.
std::uint64_t RequireRegularFile(const fs::path& path, int fd, const std::string& kind) {
#ifdef _WIN32
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
    throw FileError(path, std::nullopt, "is not a plain file");
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw FileError(path, std::nullopt, "is a folder, not " + kind);
  }
  return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
#else
  struct stat status {};
  if (::fstat(fd, &status) != 0) ThrowSystemError(path, std::nullopt, "cannot be opened: ", errno);
  if (S_ISDIR(status.st_mode)) throw FileError(path, std::nullopt, "is a folder, not " + kind);
  // A pipe would wait for a writer, and a device such as /dev/zero never runs dry.
  if (!S_ISREG(status.st_mode)) throw FileError(path, std::nullopt, "is not a plain file");
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    ThrowSystemError(path, std::nullopt, "cannot be opened: ", errno);
  }
  return static_cast<std::uint64_t>(status.st_size);
#endif
}

// Up to `count` bytes at `into`; 0 at the end, -1 with errno set on an error.
long ReadSome(int fd, char* into, std::size_t count) {
#ifdef _WIN32
  return _read(fd, into, static_cast<unsigned>(count));
#else
  for (;;) {
    const ssize_t got = ::read(fd, into, count);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
#endif
}

[[noreturn]] void ThrowTooLarge(const fs::path& path, std::size_t maxBytes, const std::string& kind) {
  throw FileError(path, std::nullopt,
                  "is larger than " + std::to_string(maxBytes / (1024 * 1024)) +
                      " MiB, too large for " + kind);
}

}  // namespace

std::string ReadFontFile(const fs::path& path, std::size_t maxBytes, const char* what) {
  const std::string kind = what;
  errno = 0;
  const int fd = OpenForReading(path);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) throw FileError(path, std::nullopt, "does not exist");
#ifdef _WIN32
    // Windows refuses to open a folder as a file.
    std::error_code ec;
    if (error == EACCES && fs::is_directory(path, ec)) {
      throw FileError(path, std::nullopt, "is a folder, not " + kind);
    }
#endif
    ThrowSystemError(path, std::nullopt, "cannot be opened: ", error);
  }
  const Descriptor file(fd);
  const std::uint64_t size = RequireRegularFile(path, file.Get(), kind);
  if (size > maxBytes) ThrowTooLarge(path, maxBytes, kind);
  // Read straight into the string, the size the file has and one block more, so that a
  // file that grows while it is read is still read whole (and held to the limit).
  constexpr std::size_t kBlock = 64 * 1024;
  std::string bytes(static_cast<std::size_t>(size) + kBlock, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (bytes.size() - filled < kBlock) bytes.resize(bytes.size() + kBlock);
    const long got = ReadSome(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) ThrowSystemError(path, filled, "cannot be read: ", errno);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled > maxBytes) ThrowTooLarge(path, maxBytes, kind);
  }
  bytes.resize(filled);
  if (bytes.empty()) throw FileError(path, std::nullopt, "is empty, not " + kind);
  return bytes;
}

}  // namespace glyphdot::fontimport
