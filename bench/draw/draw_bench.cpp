// Drawing benchmark: the largest glyph a file can hold, 16383 points, loaded and drawn in
// the real window, once yielding to the event loop after every point as the program does,
// once without yields (one repaint at the end), in the same run. Offscreen unless
// QT_QPA_PLATFORM names another platform (run it under xvfb-run with xcb for a real server).
#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/qt/glyph_window.h"
#include "viewer/gview.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPoints = 16383;
constexpr int kRounds = 5;

// A scratch application folder whose GLYFS holds only glyph 0 with kPoints points, spread
// over the drawable part of the window so that every circle lands on it.
class GlyphFolder {
public:
  GlyphFolder() {
    app_ = fs::temp_directory_path() /
           ("glyphdot-draw-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(app_ / "GLYFS");
    std::ofstream out(app_ / "GLYFS" / "0", std::ios::binary);
    out << '#' << kPoints << '\n';
    for (int k = 0; k < kPoints; ++k) {
      // x 0..139 and y 18..120 keep the circles inside the 312 x 213 pixel window.
      out << '#' << (k * 37) % 140 << " #" << 18 + (k * 53) % 103 << '\n';
    }
  }
  ~GlyphFolder() {
    std::error_code ec;
    fs::remove_all(app_, ec);
  }
  GlyphFolder(const GlyphFolder&) = delete;
  GlyphFolder& operator=(const GlyphFolder&) = delete;

  const fs::path& App() const { return app_; }

private:
  fs::path app_;
};

// The window as the loader's Form, with the message box answered at once (it is not what
// is measured) and the yield after each point either done or left out.
class TimedForm : public glyphdot::Form {
public:
  TimedForm(glyphdot::GlyphWindow& window, bool yield) : window_(window), yield_(yield) {}

  void ShowMessage(std::string_view) override { ++messages; }
  void ShowError(std::string_view text) override { error = text; }
  void Cls() override { window_.Cls(); }
  void Circle(float x, float y, float radius) override {
    ++circles;
    window_.Circle(x, y, radius);
  }
  void Yield() override {
    if (yield_) window_.Yield();
  }
  bool IsClosing() const override { return window_.IsClosing(); }
  fs::path ApplicationFolder() const override { return window_.ApplicationFolder(); }

  long messages = 0;
  long circles = 0;
  std::string error;

private:
  glyphdot::GlyphWindow& window_;
  bool yield_;
};

// One load of the folder into the window; the seconds it took, its last repaint included.
double TimeLoad(glyphdot::GlyphWindow& window, bool yield) {
  TimedForm form(window, yield);
  glyphdot::GView view(form);
  const auto start = Clock::now();
  view.LoadGlyphs(view.Glyphs);
  window.Yield();
  const std::chrono::duration<double> took = Clock::now() - start;
  if (!form.error.empty() || form.messages != 1 || form.circles != kPoints) {
    std::fprintf(stderr, "draw_bench: the load went wrong (%ld boxes, %ld circles) %s\n",
                 form.messages, form.circles, form.error.c_str());
    std::exit(1);
  }
  return took.count();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  GlyphFolder folder;
  glyphdot::GlyphWindow window(folder.App());
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  double withYields = 1e9;
  double withoutYields = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    withYields = std::min(withYields, TimeLoad(window, true));
    withoutYields = std::min(withoutYields, TimeLoad(window, false));
  }

  std::printf("platform: %s, %d points, best of %d loads each\n",
              qPrintable(QGuiApplication::platformName()), kPoints, kRounds);
  std::printf("yield after every point: %8.2f ms (%6.2f us a point)\n", withYields * 1e3,
              withYields * 1e6 / kPoints);
  std::printf("no yields:               %8.2f ms (%6.2f us a point)\n", withoutYields * 1e3,
              withoutYields * 1e6 / kPoints);
  std::printf("yield/no-yield ratio: %.2f\n", withYields / withoutYields);
  return 0;
}
