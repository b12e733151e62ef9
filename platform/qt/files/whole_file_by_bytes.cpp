// WriteWholeFile for a name Qt cannot hold (bytes that are not UTF-8): Qt names files in
// UTF-8 on Linux, so Qt's save file can neither open nor create "s\xfe.png". The file is written
// here the way Qt's save file writes it: into a temporary file beside it, synced and renamed over it.
#include "platform/qt/files/whole_file.h"

#include <string>

#include "platform/qt/files/file_calls.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace glyphdot::detail {

#ifdef _WIN32

std::optional<QString> WriteByBytes(const std::filesystem::path&, std::string_view) {
  return QStringLiteral("the name cannot be written on this system");
}

#else

std::optional<QString> WriteByBytes(const std::filesystem::path& path, std::string_view bytes) {
  if (auto problem = WholeFileProblem(path)) return problem;
  mode_t mode = 0;
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) {
    mode = status.st_mode & 07777;  // a file replaced keeps its permissions
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  std::string temporary = path.native() + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return SystemErrorText(errno);
  const auto fail = [&](int error) {
    close(fd);
    unlink(temporary.c_str());
    return SystemErrorText(error);
  };
  if (fchmod(fd, mode) != 0) return fail(errno);
  if (!WriteAll(fd, bytes)) return fail(errno);
  if (fsync(fd) != 0) return fail(errno);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return SystemErrorText(error);
  }
  if (auto problem = WholeFileProblem(path)) {
    unlink(temporary.c_str());
    return problem;
  }
  // The rename replaces whatever entry is at `path` by then without following it.
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return SystemErrorText(error);
  }
  return std::nullopt;
}

#endif

}  // namespace glyphdot::detail
