#include "platform/runtime/binary_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"

namespace glyphdot {
namespace fs = std::filesystem;
namespace {

std::FILE* OpenForReading(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Creates `path` empty. False when the folder does not let us (read-only, say) or when
// anything at all stands at `path` by now. Exclusive creation does not follow a symbolic
// link, so a link in the glyph folder can never make us create a file elsewhere, and the
// test for "missing" and the creation are one step.
bool CreateEmpty(const fs::path& path) {
#ifdef _WIN32
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                        _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  _close(fd);
#else
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
#endif
  return true;
}

// The folder a glyph file lives in must exist; only the file itself may be missing.
void RequireFolder(const fs::path& path) {
  const fs::path folder = path.parent_path();
  if (auto problem = WhyNotAFolder(folder, PathText(folder.filename()))) {
    throw FileError(path, std::nullopt, std::move(*problem));
  }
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
  }
  return *this;
}

void BinaryFile::Open(const fs::path& path, MissingFile missing) {
  Close();
  Found found = Found::File;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    RequireFolder(path);
    // A glyph that is not there yet is created empty when asked. Where it cannot be, it
    // simply reads as an empty file; so does a link whose target does not exist.
    if (missing == MissingFile::ReadAsEmpty || !CreateEmpty(path)) {
      path_ = path;
      open_ = true;
      found_ = Found::Nothing;
      return;
    }
    found = Found::Created;
  } else if (fs::is_directory(status)) {
    throw FileError(path, std::nullopt, "is a folder, not a glyph file");
  } else if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A pipe would block the open until someone writes to it, and a device such as
    // /dev/zero never runs dry: either would hang the load for good.
    throw FileError(path, std::nullopt, "is not a plain file");
  }

  std::FILE* stream = OpenForReading(path);
  if (stream == nullptr) {
    throw FileError(path, std::nullopt, "cannot be opened: " + SystemReason(errno));
  }
  // The stream's own buffer would only copy bytes twice: ours is the one that counts.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  // Not zeroed: every byte read is written by the system first.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_);
  file_ = stream;
  path_ = path;
  open_ = true;
  found_ = found;
  start_ = next_ = end_ = buffer_.get();
}

void BinaryFile::OpenBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  Close();
  path_ = path;
  open_ = true;
  found_ = Found::File;
  // The whole text is one buffer; once it is used up, there is no file to refill it from.
  start_ = next_ = bytes.data();
  end_ = next_ + bytes.size();
}

void BinaryFile::Close() noexcept {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  open_ = false;
  eof_ = false;
  start_ = next_ = end_ = buffer_.get();
  bufferOffset_ = 0;
}

std::uint8_t BinaryFile::Refill() {
  if (file_ == nullptr || eof_) {
    eof_ = true;
    return 0;
  }
  bufferOffset_ = Position();
  const std::size_t got = std::fread(buffer_.get(), 1, blockSize_, file_);
  if (got == 0) {
    if (std::ferror(file_)) {
      throw FileError(path_, bufferOffset_, "cannot be read: " + SystemReason(errno));
    }
    start_ = next_ = end_ = buffer_.get();
    eof_ = true;
    return 0;
  }
  start_ = next_ = buffer_.get();
  end_ = next_ + got;
  return *next_++;
}

}  // namespace glyphdot
