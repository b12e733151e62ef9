// Sheet benchmark: `glyphdot --sheet` on the worst-case folder (128 glyphs of 16383 points)
// against drawing the same circles, read by the same check, on one window surface without a
// sheet, in the same run; then the sheet's peak memory at scale 1 and at the largest scale.
// The sheets are written to memory (/dev/shm) where there is such a folder: committing a
// file waits for the disk (QSaveFile syncs it), which is the disk's time, not the sheet's.
// Usage: sheet_bench [timed rounds, 5 unless given]
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "testkit/worst_case_folder.h"
#include "bench/measure.h"
#include "platform/qt/cli/sheet_command.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "platform/qt/window/surface.h"
#include "foldercheck/glyph_check.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

// The window's drawing surface in the window's colours, as a load's canvas; boxes are
// answered at once.
struct SurfaceForm {
  SurfaceForm() {
    surface.Fit(QSize(312, 213), 1.0, paper);
    boxes.onError = [](std::string_view text) { Fail("the load failed: " + std::string(text)); };
  }
  SurfaceForm(const SurfaceForm&) = delete;
  SurfaceForm& operator=(const SurfaceForm&) = delete;

  const QColor paper = QGuiApplication::palette().color(QPalette::Window);
  const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
  HeadlessForm boxes;
  Surface surface;
  SurfaceCanvas canvas{surface, paper, ink};
};

// Where the sheets go: a scratch folder in memory where the system has one, else `fallback`.
class SheetFolder {
public:
  explicit SheetFolder(const fs::path& fallback) : path_(fallback) {
    std::error_code ec;
    const fs::path memory = "/dev/shm";
    if (!fs::is_directory(memory, ec)) return;
    const fs::path mine = memory / ("glyphdot-sheet-bench-" + fallback.filename().string());
    if (fs::create_directory(mine, ec)) path_ = owned_ = mine;
  }
  ~SheetFolder() {
    std::error_code ec;
    if (!owned_.empty()) fs::remove_all(owned_, ec);
  }
  SheetFolder(const SheetFolder&) = delete;
  SheetFolder& operator=(const SheetFolder&) = delete;

  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
  fs::path owned_;  // made here, removed here
};

std::string Megabytes(std::optional<std::uint64_t> bytes) {
  if (!bytes) return "unknown";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(*bytes) / 1e6);
  return text;
}

void PrintTiming(const char* what, const Timings& t) {
  std::printf("  %-44s %8.1f ms  [median %7.1f]\n", what, t.Best() * 1e3, t.Median() * 1e3);
}

int Run(int rounds) {
  const WorstCaseFolder worst;
  const GlyphFolder folder = GlyphFolder::BesideExecutable(worst.AppFolder());
  const SheetFolder sheets(worst.AppFolder());
  const fs::path out = sheets.Path() / "sheet.png";
  const fs::path svg = sheets.Path() / "sheet.svg";
  std::printf("worst-case folder: %d glyphs x %d points, %.1f MB; sheets written to %s\n", kGlyphs,
              kPoints, static_cast<double>(worst.Bytes()) / 1e6, sheets.Path().string().c_str());

  long points = 0;
  // The check drawing every glyph on one surface, Cls before each: the sheet without a sheet.
  const auto draw = [&] {
    SurfaceForm drawn;
    const CheckResult result = CheckGlyphs(folder, &drawn.canvas);
    if (result.errors != 0 || result.points != long{kGlyphs} * kPoints) {
      Fail("the check did not draw every point");
    }
    points = result.points;
  };
  // What a press does, for comparison: the loader alone, drawing on one surface.
  const auto press = [&] {
    SurfaceForm drawn;
    GView view(drawn.boxes.With(drawn.canvas), folder);
    view.LoadGlyphs(view.Glyphs);  // a failure is caught by the boxes
  };
  const auto sheet = [&](const fs::path& path, double scale) {
    std::ostringstream findings, problems;
    const int status = RunSheet(folder, QString::fromStdString(path.string()), scale, findings, problems);
    if (status != 0 || !fs::exists(path)) {
      Fail("the sheet failed with status " + std::to_string(status) + ": " + problems.str());
    }
  };

  // A warm-up round, the sheet alone in the peak of memory.
  const bool peakReset = ResetPeakMemory();
  sheet(out, 1.0);
  const std::optional<std::uint64_t> peak = PeakMemory();
  draw();
  press();
  sheet(svg, 1.0);

  Timings drawTimes, sheetTimes, pressTimes, svgTimes;
  for (int round = 0; round < rounds; ++round) {
    drawTimes.Time(draw);
    sheetTimes.Time([&] { sheet(out, 1.0); });
    pressTimes.Time(press);
    svgTimes.Time([&] { sheet(svg, 1.0); });
  }

  // Once more at the largest scale, for its memory.
  ResetPeakMemory();
  const auto largestStart = Clock::now();
  sheet(out, kLargestSheetScale);
  const double largestSeconds = std::chrono::duration<double>(Clock::now() - largestStart).count();
  const std::optional<std::uint64_t> largestPeak = PeakMemory();

  std::printf("%ld circles drawn (%ld points), best of %d rounds after a warm-up round:\n",
              long{kGlyphs} * kPoints, points, rounds);
  PrintTiming("draw: the check drawing on one surface", drawTimes);
  PrintTiming("sheet: --sheet OUT.png, scale 1, written", sheetTimes);
  PrintTiming("a press's load drawing on one surface", pressTimes);
  PrintTiming("--sheet OUT.svg, scale 1, written", svgTimes);
  std::printf("sheet/press ratio: %.2f\n", sheetTimes.Best() / pressTimes.Best());
  std::printf("sheet peak memory: %s at scale 1 (VmHWM%s); %s at scale %g, in %.1f s\n",
              Megabytes(peak).c_str(), peakReset ? " over one sheet" : " since the start",
              Megabytes(largestPeak).c_str(), kLargestSheetScale, largestSeconds);
  std::printf("target: sheet/draw <= 1.0\n");
  std::printf("sheet/draw ratio: %.2f\n", sheetTimes.Best() / drawTimes.Best());
  return 0;
}

}  // namespace
}  // namespace glyphdot::bench

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  try {
    return glyphdot::bench::Run(rounds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sheet_bench: %s\n", error.what());
    return 1;
  }
}
