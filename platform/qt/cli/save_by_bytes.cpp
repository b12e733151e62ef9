/*
 * Checks whether Qt's encoding of a name gives back the exact path and, on POSIX, replaces a file
 * through system calls alone. SaveByBytes first takes the mode from what stands at the path, then
 * fills a temporary file and renames it. Once that file exists, each failure path removes it and
 * returns the system's error text.
 */
#include "platform/qt/cli/save_by_bytes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace glyphdot {

bool QtCanName(const QString& shown, const std::filesystem::path& path) {
#ifdef _WIN32
  (void)shown;
  (void)path;
  return true;
#else
  // A byte 0xFE decoded by DecodeArgument is the lone surrogate U+DCFE, which does not encode back
  // to 0xFE, so the comparison fails.
  return QFile::encodeName(shown) == QByteArray::fromStdString(path.native());
#endif
}

#ifdef _WIN32

std::optional<QString> SaveByBytes(const std::filesystem::path&, std::string_view) {
  return QStringLiteral("the name cannot be written on this system");
}

#else

namespace {

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Writes all of `bytes`, again after an interruption or a short write; false with errno set.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 sets no errno, so the caller would report a stale one.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<QString> SaveByBytes(const std::filesystem::path& path, std::string_view bytes) {
  mode_t mode = 0;
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) {
    if (S_ISLNK(status.st_mode)) return QStringLiteral("it is a symbolic link");
    if (S_ISDIR(status.st_mode)) return QStringLiteral("it is a folder");
    if (!S_ISREG(status.st_mode)) return QStringLiteral("it is not a regular file");
    mode = status.st_mode & 07777;
  } else if (errno == ENOENT) {
    // The mask can be read only by setting it, so it is put back at once. With mask 022 the mode
    // is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  } else {
    return SystemError(errno);
  }

  std::string temporary = path.native() + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return SystemError(errno);
  // `error` is a copy of errno, taken before close and unlink can change it.
  const auto fail = [&](int error) {
    close(fd);
    unlink(temporary.c_str());
    return SystemError(error);
  };
  // mkostemp creates the file with mode 0600; fchmod sets the wanted mode without applying the
  // umask again.
  if (fchmod(fd, mode) != 0) return fail(errno);
  if (!WriteAll(fd, bytes)) return fail(errno);
  if (fsync(fd) != 0) return fail(errno);
  // Not through `fail`, which would close the descriptor a second time.
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return SystemError(error);
  }
  // The rename replaces whatever entry is at `path` by then without following it.
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return SystemError(error);
  }
  return std::nullopt;
}

#endif

}  // namespace glyphdot
