// Times a headless load of the worst-case glyph folder, and the check of it, against reading
// the same bytes one by one through BinaryFile and in 64 KiB blocks, and reports the load's
// peak memory.
// Usage: load_bench [timed rounds, 7 unless given]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/worst_case_folder.h"
#include "bench/measure.h"
#include "fileinput/file_input.h"
#include "fileinput/token_stream.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "foldercheck/glyph_check.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot::bench {
namespace {


// A measurement that went wrong. Thrown rather than exiting, so that the scratch folder
// is still removed.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// The window-less form, with what the loader asks of it counted.
struct CountingForm final : Canvas {
  CountingForm() {
    boxes.onMessage = [this](std::string_view) { ++messages; };
  }
  CountingForm(const CountingForm&) = delete;
  CountingForm& operator=(const CountingForm&) = delete;

  void Cls() override {}
  void Circle(float, float, float) override { ++circles; }
  Form AsForm() { return boxes.With(*this); }

  HeadlessForm boxes;
  long messages = 0;
  long circles = 0;
};

// One load, the way a press of Command1 runs it, checked to have read every point.
void Load(const WorstCaseFolder& folder, CountingForm& counted, GView& view) {
  counted.messages = counted.circles = 0;
  try {
    view.LoadGlyphs(view.Glyphs);
  } catch (const FileError& error) {
    Fail("the load failed: " + error.Describe(folder.AppFolder()));
  }
  std::int64_t sum = 0;
  for (const GlyphShape& glyph : view.Glyphs) {
    sum = std::accumulate(glyph.Coords.begin(), glyph.Coords.end(), sum);
  }
  if (counted.messages != kGlyphs || counted.circles != long{kGlyphs} * kPoints ||
      sum != folder.ValueSum()) {
    Fail("the load did not read the folder as written: " + std::to_string(counted.messages) +
         " messages, " + std::to_string(counted.circles) + " circles, value sum " +
         std::to_string(sum) + " instead of " + std::to_string(folder.ValueSum()));
  }
}

// One check of the folder, as glyphdot --check runs it, checked to have seen every point.
void Check(const WorstCaseFolder& folder) {
  const CheckResult result = CheckGlyphs(GlyphFolder::BesideExecutable(folder.AppFolder()));
  if (result.errors != 0 || result.glyphs != kGlyphs || result.points != long{kGlyphs} * kPoints) {
    Fail("the check did not read the folder as written: " + std::to_string(result.glyphs) +
         " glyphs, " + std::to_string(result.points) + " points, " +
         std::to_string(result.errors) + " errors");
  }
}

// Every byte of the folder through BinaryFile::ReadByte, summed so the reads stay.
std::uint64_t ReadBytes(const WorstCaseFolder& folder) {
  BinaryFile f;
  std::uint64_t sum = 0;
  for (int i = 0; i < kGlyphs; ++i) {
    f.Open(folder.Glyph(i));
    for (;;) {
      const std::uint8_t b = f.ReadByte();
      if (f.Eof()) break;
      sum += b;
    }
    f.Close();
  }
  return sum;
}

// Every number of the folder, summed: the reader without the loader around it.
// `ReadAll(file)` reads one file's numbers and sums them.
template <class ReadAll>
double SumNumbers(const WorstCaseFolder& folder, ReadAll readAll) {
  BinaryFile f;
  double sum = 0;
  for (int i = 0; i < kGlyphs; ++i) {
    f.Open(folder.Glyph(i));
    sum += readAll(f);
    f.Close();
  }
  return sum;
}

// Through a FileInput::TokenStream, as the loader reads them.
double ReadNumbers(const WorstCaseFolder& folder) {
  return SumNumbers(folder, [](BinaryFile& f) {
    FileInput::TokenStream tokens(f);
    double sum = 0;
    while (!f.Eof()) sum += tokens.Next().value;
    return sum;
  });
}

// Through FileInput::ReadToken, one number at a time with no row read ahead.
double ReadNumbersOneByOne(const WorstCaseFolder& folder) {
  return SumNumbers(folder, [](BinaryFile& f) {
    double sum = 0;
    while (!f.Eof()) sum += FileInput::ReadNumber(f);
    return sum;
  });
}

// Every byte of the folder in 64 KiB blocks, unbuffered: what reading costs at the least.
std::uint64_t ReadBlocks(const WorstCaseFolder& folder) {
  std::vector<char> block(64 * 1024);
  std::uint64_t bytes = 0;
  for (int i = 0; i < kGlyphs; ++i) {
    std::FILE* file = std::fopen(folder.Glyph(i).string().c_str(), "rb");
    if (file == nullptr) Fail("cannot open " + folder.Glyph(i).string());
    std::setvbuf(file, nullptr, _IONBF, 0);
    for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
      bytes += got;
    }
    std::fclose(file);
  }
  return bytes;
}

void PrintTiming(const char* what, const Timings& t, std::uint64_t bytes) {
  std::printf("  %-42s %8.1f ms  [median %6.1f]  %6.0f MB/s\n", what, t.Best() * 1e3,
              t.Median() * 1e3, static_cast<double>(bytes) / 1e6 / t.Best());
}

int Run(int runs) {
  const WorstCaseFolder folder;
  const double megabytes = static_cast<double>(folder.Bytes()) / 1e6;
  std::printf("worst-case folder: %d glyphs x %d points, %.1f MB, in %s\n", kGlyphs, kPoints,
              megabytes, folder.AppFolder().string().c_str());

  CountingForm counted;
  GView view(counted.AsForm(), GlyphFolder::BesideExecutable(folder.AppFolder()));
  std::uint64_t byteSum = 0;
  double numberSum = 0;
  std::uint64_t blockBytes = 0;
  const auto load = [&] { Load(folder, counted, view); };
  const auto check = [&] { Check(folder); };
  double oneByOneSum = 0;
  const auto numbers = [&] { numberSum = ReadNumbers(folder); };
  const auto oneByOne = [&] { oneByOneSum = ReadNumbersOneByOne(folder); };
  const auto bytes = [&] { byteSum = ReadBytes(folder); };
  const auto blocks = [&] { blockBytes = ReadBlocks(folder); };

  // A warm-up round, its load alone in the peak of memory.
  const bool peakReset = ResetPeakMemory();
  load();
  const std::optional<std::uint64_t> peak = PeakMemory();
  check();
  numbers();
  oneByOne();
  if (oneByOneSum != numberSum) Fail("ReadToken and TokenStream read different numbers");
  bytes();
  blocks();
  if (blockBytes != folder.Bytes()) Fail("the block reads did not see every byte");

  // Round after round of all four, so that a slow spell of the machine hits them alike.
  Timings loadTimes, checkTimes, numberTimes, oneByOneTimes, byteTimes, blockTimes;
  for (int round = 0; round < runs; ++round) {
    loadTimes.Time(load);
    checkTimes.Time(check);
    numberTimes.Time(numbers);
    oneByOneTimes.Time(oneByOne);
    byteTimes.Time(bytes);
    blockTimes.Time(blocks);
  }

  std::printf("best of %d rounds after a warm-up round (page cache warm for all):\n", runs);
  PrintTiming("load (GView::LoadGlyphs, headless)", loadTimes, folder.Bytes());
  PrintTiming("check (glyphdot --check, headless)", checkTimes, folder.Bytes());
  PrintTiming("numbers only (FileInput::TokenStream)", numberTimes, folder.Bytes());
  PrintTiming("numbers one by one (FileInput::ReadToken)", oneByOneTimes, folder.Bytes());
  PrintTiming("byte reads (BinaryFile::ReadByte)", byteTimes, folder.Bytes());
  PrintTiming("block reads (std::fread, 64 KiB)", blockTimes, folder.Bytes());
  std::printf("checksums: bytes %llu, numbers %.1f\n", static_cast<unsigned long long>(byteSum),
              numberSum);
  if (peak) {
    std::printf("load peak memory: %.1f MB (VmHWM%s)\n", static_cast<double>(*peak) / 1e6,
                peakReset ? " over one load" : " since the start");
  } else {
    std::printf("load peak memory: unknown\n");
  }
  const double loadPerRead = loadTimes.Best() / byteTimes.Best();
  const double loadPerBlock = loadTimes.Best() / blockTimes.Best();
  std::printf("targets: load/read <= 4, load/block <= 18, check/load <= 1.2, peak memory < 64 MB\n");
  std::printf("load/block ratio: %.2f\n", loadPerBlock);
  std::printf("check/block ratio: %.2f\n", checkTimes.Best() / blockTimes.Best());
  std::printf("check/load ratio: %.2f\n", checkTimes.Best() / loadTimes.Best());
  std::printf("load/read ratio: %.2f\n", loadPerRead);
  return 0;
}

}  // namespace
}  // namespace glyphdot::bench

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  try {
    return glyphdot::bench::Run(runs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "load_bench: %s\n", error.what());
    return 1;
  }
}
