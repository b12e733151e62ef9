#include "platform/qt/cli/program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "foldercheck/check_run.h"

namespace glyphdot {

void PrepareProcess() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int null = open("/dev/null", O_RDONLY);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
  }
#endif
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

int FinishOutput(int status) {
  // std::cout writes through to stdout's buffer (it is synchronised with stdio): this one
  // flush sends both and says why it failed.
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  std::cout.flush();
  if (flushed && std::cout.good() && !std::ferror(stdout)) return status;
  PrintProblem(std::cerr, std::string("cannot write to standard output") +
                              (flushed ? "" : std::string(": ") + std::strerror(error)));
  return 2;
}

}  // namespace glyphdot
