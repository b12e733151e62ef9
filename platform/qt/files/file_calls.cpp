/*
 * Turns errno values into text and writes bytes to a POSIX descriptor in as many calls as it
 * takes.
 */
#include "platform/qt/files/file_calls.h"

#include <cerrno>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace glyphdot {

QString SystemErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

#ifndef _WIN32
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so the caller would report a stale reason.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}
#endif

}  // namespace glyphdot
