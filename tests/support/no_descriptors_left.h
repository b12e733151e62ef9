// A process with every file descriptor it may have in use, for as long as the object lives:
// what a program that leaks descriptors, or runs under a low `ulimit -n`, meets.
#pragma once

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace glyphdot::testing {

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

}  // namespace glyphdot::testing
#endif
