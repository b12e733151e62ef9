// How many files the test process holds open, to show that nothing leaks.
#pragma once

#include <filesystem>
#include <iterator>
#include <system_error>

namespace glyphdot::testkit {

// The number of open file descriptors; 0 where the system does not tell (not Linux).
inline long OpenFileCount() {
#ifndef __linux__
  // Elsewhere there is no /proc/self/fd, and under Wine "/proc/self/fd" would name Linux's
  // folder through drive Z:, listing Wine's own descriptors rather than the program's files.
  return 0;
#else
  std::error_code ec;
  const std::filesystem::directory_iterator fds("/proc/self/fd", ec);
  if (ec) return 0;
  return static_cast<long>(std::distance(fds, std::filesystem::directory_iterator{}));
#endif
}

}  // namespace glyphdot::testkit
