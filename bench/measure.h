// What the benchmarks measure with: the time of each round of a piece of work, and the
// process's peak memory.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "testkit/peak_memory.h"

namespace glyphdot::bench {

using testkit::PeakMemory;
using testkit::ResetPeakMemory;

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

}  // namespace glyphdot::bench
