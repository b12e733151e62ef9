// Drawing benchmark: the largest glyph a file can hold, 16383 points, loaded and drawn in
// the real window, once yielding to the event loop after every point as the program does,
// once without yields (one repaint at the end), in the same run, and as many event passes
// with nothing to do; it prints what the yields add beyond those passes against the drawing. On the offscreen platform,
// and then, when there is a display (DISPLAY is set, as under xvfb-run), once more in a
// child process on xcb, a real X server; QT_QPA_PLATFORM measures the one platform it names.
#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/qt/window/glyph_window.h"
#include "viewer/gview.h"
#include "testkit/temp_folder.h"
#include "viewer/headless_form.h"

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
    fs::create_directories(app_ / "GLYFS");
    std::ofstream out(app_ / "GLYFS" / "0", std::ios::binary);
    out << '#' << kPoints << '\n';
    for (int k = 0; k < kPoints; ++k) {
      // x 0..139 and y 18..120 keep the circles inside the 312 x 213 pixel window.
      out << '#' << (k * 37) % 140 << " #" << 18 + (k * 53) % 103 << '\n';
    }
  }
  GlyphFolder(const GlyphFolder&) = delete;
  GlyphFolder& operator=(const GlyphFolder&) = delete;

  const fs::path& App() const { return app_.Path(); }

private:
  glyphdot::testkit::TempFolder app_;
};

// The window drawn on, with the program's window-less boxes: the message box answered at
// once (it is not what is measured), and the yield after each point either done or left out.
struct TimedForm {
  TimedForm(glyphdot::GlyphWindow& window, bool yield) : window_(window) {
    boxes.onMessage = [this](std::string_view) { ++messages; };
    boxes.onError = [this](std::string_view text) { error = text; };
    if (yield) boxes.onYield = [&window] { window.Yield(); };
  }
  TimedForm(const TimedForm&) = delete;
  TimedForm& operator=(const TimedForm&) = delete;

  glyphdot::Form AsForm() { return boxes.With(window_); }

  glyphdot::HeadlessForm boxes;
  long messages = 0;
  std::string error;

private:
  glyphdot::GlyphWindow& window_;
};

// One load of the folder into the window; the seconds it took, its last repaint included
// (brought forward, as the next box would, rather than waited for until the frame ends).
double TimeLoad(glyphdot::GlyphWindow& window, bool yield) {
  TimedForm form(window, yield);
  glyphdot::GView view(form.AsForm(),
                       glyphdot::GlyphFolder::BesideExecutable(window.ApplicationFolder()));
  const auto start = Clock::now();
  view.LoadGlyphs(view.Glyphs);
  window.Yield();
  window.ShowDrawing();
  const std::chrono::duration<double> took = Clock::now() - start;
  const std::size_t drawn = view.Glyphs[0].Coords.size() / 2 - 1;  // the points loaded
  if (!form.error.empty() || form.messages != 1 || drawn != kPoints) {
    std::fprintf(stderr, "draw_bench: the load went wrong (%ld boxes, %zu points) %s\n",
                 form.messages, drawn, form.error.c_str());
    std::exit(1);
  }
  return took.count();
}

// The seconds kPoints event passes take with nothing to do: what a yield costs at the least.
double TimeEventPasses() {
  const auto start = Clock::now();
  for (int k = 0; k < kPoints; ++k) QCoreApplication::processEvents();
  const std::chrono::duration<double> took = Clock::now() - start;
  return took.count();
}

// Measures on the platform the application runs on and prints the figures.
void Measure() {
  GlyphFolder folder;
  glyphdot::GlyphWindow window(folder.App());
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  double withYields = 1e9;
  double withoutYields = 1e9;
  double passes = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    withYields = std::min(withYields, TimeLoad(window, true));
    withoutYields = std::min(withoutYields, TimeLoad(window, false));
    passes = std::min(passes, TimeEventPasses());
  }

  const QString platform = QGuiApplication::platformName();
  std::printf("platform: %s, %d points, best of %d loads each, a repaint at most every %lld ms\n",
              qPrintable(platform), kPoints, kRounds,
              static_cast<long long>(window.FrameInterval().count()));
  std::printf("yield after every point: %8.2f ms (%6.2f us a point)\n", withYields * 1e3,
              withYields * 1e6 / kPoints);
  std::printf("no yields:               %8.2f ms (%6.2f us a point)\n", withoutYields * 1e3,
              withoutYields * 1e6 / kPoints);
  std::printf("event passes alone:       %8.2f ms (%6.2f us a pass)\n", passes * 1e3,
              passes * 1e6 / kPoints);
  std::printf("yield/no-yield ratio on %s: %.2f\n", qPrintable(platform),
              withYields / withoutYields);
  // What the yields cost beyond the event passes themselves (the repaints once a frame, the
  // pacer's timer, the drawing and the passes taking turns), against the drawing.
  std::printf("target: beyond the passes <= 0.10 of the drawing\n");
  std::printf("beyond-the-passes/drawing ratio on %s: %.3f\n", qPrintable(platform),
              (withYields - withoutYields - passes) / withoutYields);
  std::fflush(stdout);
}

// This benchmark again, on xcb, its output going where this one's does. Its exit status.
int MeasureOnXcb() {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(), {});
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
    std::fprintf(stderr, "draw_bench: the run on xcb failed: %s\n",
                 qPrintable(child.errorString()));
    return 1;
  }
  return child.exitCode();
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool platformNamed = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (!platformNamed) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Measure();
  if (platformNamed) return 0;
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::printf("xcb: not measured, there is no display (run under xvfb-run for it)\n");
    return 0;
  }
  return MeasureOnXcb();
}
