// The process's peak resident memory, for the benchmarks and for the tests that hold a load
// to flat memory.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace glyphdot::testkit {

// Starts a new peak of resident memory, so that the next PeakMemory covers what follows.
// False where the system cannot (not Linux): the peak is then the process's since its start.
inline bool ResetPeakMemory() {
#ifdef __linux__
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
#else
  return false;
#endif
}

// The peak resident memory of this process in bytes, or none where the system does not tell.
inline std::optional<std::uint64_t> PeakMemory() {
#ifdef __linux__
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
#endif
  return std::nullopt;
}

}  // namespace glyphdot::testkit
