// A process with every file descriptor it may have in use, for as long as the object lives:
// what a program that leaks descriptors, or runs under a low `ulimit -n`, meets.
#pragma once

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace glyphdot::testkit {

// The sanitizers' own checks need descriptors (a pipe to test that memory can be read), so
// under them a process with none left reports itself rather than running on.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizersNeedDescriptors = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizersNeedDescriptors = true;
#else
inline constexpr bool kSanitizersNeedDescriptors = false;
#endif
#else
inline constexpr bool kSanitizersNeedDescriptors = false;
#endif
inline constexpr const char* kSanitizersNeedDescriptorsWhy =
    "the sanitizers' own checks need file descriptors, and report their lack first";

class NoDescriptorsLeft {
public:
  NoDescriptorsLeft() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    // A low limit, so that using it up takes a moment.
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd = ::dup(2); fd >= 0; fd = ::dup(2)) held_.push_back(fd);
  }
  ~NoDescriptorsLeft() {
    for (const int fd : held_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
  NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
  rlimit saved_{};
  std::vector<int> held_;
};

}  // namespace glyphdot::testkit
#endif
