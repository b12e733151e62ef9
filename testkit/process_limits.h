// What tests of resource faults share: whether the build runs under AddressSanitizer (which
// reserves and pads memory of its own), and a file size limit held for a while.
#pragma once

#include <cstddef>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace glyphdot::testkit {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#ifndef _WIN32
// While it lives, files may grow to `bytes` only, and a write past that fails with EFBIG
// instead of a signal ending the test.
class FileSizeLimit {
public:
  explicit FileSizeLimit(std::size_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit before_{};
  void (*signal_)(int) = nullptr;
};
#endif

}  // namespace glyphdot::testkit
