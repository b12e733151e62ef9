#include "platform/runtime/binary_file.h"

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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"

namespace glyphdot {
namespace fs = std::filesystem;
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

// A system error while opening or reading: the program's own shortage (out of descriptors
// or memory) is a ResourceError, anything else the file's.
[[noreturn]] void ThrowSystemError(const fs::path& path, std::optional<std::uint64_t> offset,
                                   const char* what, int error) {
  std::string reason = what + SystemReason(error);
  if (IsResourceShortage(error)) throw ResourceError(path, offset, std::move(reason));
  throw FileError(path, offset, std::move(reason));
}

// The folder a glyph file lives in must exist; only the file itself may be missing.
void RequireFolder(const fs::path& path) {
  const fs::path folder = path.parent_path();
  if (auto problem = WhyNotAFolder(folder, ShownText(folder.filename()))) {
    throw FileError(path, std::nullopt, std::move(*problem));
  }
}

[[noreturn]] void ThrowIsAFolder(const fs::path& path) {
  throw FileError(path, std::nullopt, "is a folder, not a glyph file");
}

// A pipe would block the read until someone writes to it, and a device such as /dev/zero
// never runs dry: either would hang the load for good.
[[noreturn]] void ThrowNotAPlainFile(const fs::path& path) {
  throw FileError(path, std::nullopt, "is not a plain file");
}

// The descriptor of the file at `path` opened for reading, or of a new empty file created
// there with `create`; -1 with errno set when it cannot be. Exclusive creation does not
// follow a symbolic link, so a link in the glyph folder can never make us create a file
// elsewhere, and the test for "missing" and the creation are one step.
//
// What is opened is tested on the descriptor, not on the path beforehand: the path may be
// swapped for a pipe or a device between a test and the open. So nothing in the open may
// block or take over a terminal (O_NONBLOCK, O_NOCTTY) until the descriptor is known to be
// a regular file.
int OpenDescriptor(const fs::path& path, bool create) {
#ifdef _WIN32
  // Windows keeps pipes and devices outside every folder, and opening a file never waits.
  const int flags = _O_RDONLY | _O_BINARY | _O_NOINHERIT;
  return create ? _wopen(path.c_str(), flags | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE)
                : _wopen(path.c_str(), flags);
#else
  const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  return ::open(path.c_str(), create ? flags | O_CREAT | O_EXCL : flags, 0666);
#endif
}

void CloseDescriptor(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

// Throws unless `fd` is a regular file; then makes its reads blocking again. Closes `fd`
// when it throws.
void RequireRegularFile(const fs::path& path, int fd) {
#ifdef _WIN32
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info{};
  const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
  if (!disk || !GetFileInformationByHandle(handle, &info)) {
    CloseDescriptor(fd);
    ThrowNotAPlainFile(path);
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseDescriptor(fd);
    ThrowIsAFolder(path);
  }
#else
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    CloseDescriptor(fd);
    ThrowSystemError(path, std::nullopt, "cannot be opened: ", error);
  }
  if (!S_ISREG(status.st_mode)) {
    CloseDescriptor(fd);
    if (S_ISDIR(status.st_mode)) ThrowIsAFolder(path);
    ThrowNotAPlainFile(path);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    const int error = errno;
    CloseDescriptor(fd);
    ThrowSystemError(path, std::nullopt, "cannot be opened: ", error);
  }
#endif
}

// A stream on `fd`, which it then owns. Closes `fd` when it throws.
std::FILE* StreamOn(const fs::path& path, int fd) {
#ifdef _WIN32
  std::FILE* stream = _fdopen(fd, "rb");
#else
  std::FILE* stream = ::fdopen(fd, "rb");
#endif
  if (stream == nullptr) {
    const int error = errno;
    CloseDescriptor(fd);
    ThrowSystemError(path, std::nullopt, "cannot be opened: ", error);
  }
  return stream;
}

}  // namespace

std::optional<std::string> WhyNotAFolder(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (fs::is_directory(status)) return std::nullopt;
  if (fs::exists(status)) return "\"" + name + "\" is not a folder";
  return "the folder \"" + name + "\" does not exist";
}

BinaryFile::~BinaryFile() { Close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept { *this = std::move(other); }

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    Close();
    blockSize_ = other.blockSize_;
    file_ = std::exchange(other.file_, nullptr);
    open_ = std::exchange(other.open_, false);
    eof_ = std::exchange(other.eof_, false);
    found_ = other.found_;
    path_ = std::move(other.path_);
    buffer_ = std::move(other.buffer_);
    start_ = std::exchange(other.start_, nullptr);
    next_ = std::exchange(other.next_, nullptr);
    end_ = std::exchange(other.end_, nullptr);
    bufferOffset_ = std::exchange(other.bufferOffset_, 0);
    overread_ = std::exchange(other.overread_, 0);
    // A stream of either must not take the bytes for those it read ahead in.
    generation_ = std::max(generation_, other.generation_) + 1;
    ++other.generation_;
  }
  return *this;
}

void BinaryFile::Open(const fs::path& path, MissingFile missing) {
  Close();
  Found found = Found::File;
  int fd = OpenDescriptor(path, false);
  if (fd < 0) {
    const int error = errno;
    if (error != ENOENT && error != ENOTDIR) {
#ifdef _WIN32
      // Windows refuses to open a folder as a file.
      std::error_code ec;
      if (error == EACCES && fs::is_directory(path, ec)) ThrowIsAFolder(path);
#endif
      ThrowSystemError(path, std::nullopt, "cannot be opened: ", error);
    }
    RequireFolder(path);
    // A glyph that is not there yet is created empty when asked. Where it cannot be, it
    // simply reads as an empty file; so does a link whose target does not exist.
    if (missing == MissingFile::Create) {
      fd = OpenDescriptor(path, true);
      if (fd < 0 && IsResourceShortage(errno)) {
        ThrowSystemError(path, std::nullopt, "cannot be created: ", errno);
      }
      found = Found::Created;
    }
    if (fd < 0) {
      path_ = path;
      open_ = true;
      found_ = Found::Nothing;
      return;
    }
  }
  RequireRegularFile(path, fd);
  std::FILE* stream = StreamOn(path, fd);
  // The stream's own buffer would only copy bytes twice: ours is the one that counts.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  try {
    // Zeroed once: a scan may load the spare room, and bytes a short read left alone.
    if (!buffer_) buffer_ = std::make_unique<std::uint8_t[]>(kKept + blockSize_ + kOverread);
  } catch (...) {
    std::fclose(stream);
    throw;
  }
  file_ = stream;
  path_ = path;
  open_ = true;
  found_ = found;
  start_ = next_ = end_ = Fresh();
  overread_ = kOverread;
}

void BinaryFile::OpenBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  Close();
  path_ = path;
  open_ = true;
  found_ = Found::File;
  // The whole text is one buffer; once it is used up, there is no file to refill it from.
  start_ = next_ = bytes.data();
  end_ = next_ + bytes.size();
  overread_ = 0;
}

void BinaryFile::Rewind() {
  eof_ = false;
  ++generation_;
  if (file_ == nullptr) {  // bytes in memory, or nothing: all of it is still at hand
    next_ = start_;
    return;
  }
  if (std::fseek(file_, 0, SEEK_SET) != 0) {
    ThrowSystemError(path_, std::nullopt, "cannot be read: ", errno);
  }
  bufferOffset_ = 0;
  start_ = next_ = end_ = Fresh();
}

void BinaryFile::Close() noexcept {
  ++generation_;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  open_ = false;
  eof_ = false;
  start_ = next_ = end_ = buffer_ ? Fresh() : nullptr;
  bufferOffset_ = 0;
  overread_ = 0;
}

std::uint8_t BinaryFile::Refill() {
  if (file_ == nullptr || eof_) {
    eof_ = true;
    return 0;
  }
  // The last bytes of this filling are kept before the next one's, so that a reader can still
  // look back at what it has just passed.
  const auto kept = static_cast<std::size_t>(std::min<std::ptrdiff_t>(end_ - start_, kKept));
  const std::uint64_t position = Position();
  std::memmove(Fresh() - kept, end_ - kept, kept);
  ++generation_;
  const std::size_t got = std::fread(Fresh(), 1, blockSize_, file_);
  if (got == 0 && std::ferror(file_)) ThrowSystemError(path_, position, "cannot be read: ", errno);
  bufferOffset_ = position - kept;
  start_ = Fresh() - kept;
  next_ = Fresh();
  end_ = next_ + got;
  if (got == 0) {
    eof_ = true;
    return 0;
  }
  return *next_++;
}

}  // namespace glyphdot
