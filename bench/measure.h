// What the benchmarks measure with: the time of each round of a piece of work, and the
// process's peak memory.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace glyphdot::bench {

// How long one piece of work took over the timed rounds.
class Timings {
public:
  template <class Work>
  void Time(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    seconds_.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double Best() const { return *std::min_element(seconds_.begin(), seconds_.end()); }
  double Median() const {
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
  }

private:
  std::vector<double> seconds_;
};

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

}  // namespace glyphdot::bench
