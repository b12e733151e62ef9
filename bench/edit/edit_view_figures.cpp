#include "bench/edit/edit_view_figures.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "testkit/worst_case_folder.h"
#include "bench/measure.h"
#include "foldercheck/check_run.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/window/glyph_window.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot::bench {
namespace {

namespace fs = std::filesystem;

// An application folder whose GLYFS holds glyph 0 alone, kPoints points all on the window,
// as the drawing benchmark has it: every circle is drawn, in the window and in the view.
class OneLongGlyph {
public:
  OneLongGlyph() {
    app_ = fs::temp_directory_path() /
           ("glyphdot-edit-bench-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(app_ / "GLYFS");
    std::ofstream out(app_ / "GLYFS" / "0", std::ios::binary);
    out << '#' << kPoints << '\n';
    for (int k = 0; k < kPoints; ++k) out << '#' << (k * 37) % 140 << " #" << 18 + (k * 53) % 103 << '\n';
  }
  ~OneLongGlyph() {
    std::error_code ec;
    fs::remove_all(app_, ec);
  }
  OneLongGlyph(const OneLongGlyph&) = delete;
  OneLongGlyph& operator=(const OneLongGlyph&) = delete;

  const fs::path& App() const { return app_; }
  GlyphFolder Folder() const { return GlyphFolder::BesideExecutable(app_); }

private:
  fs::path app_;
};

void WaitExposed(QWidget& window) {
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  QCoreApplication::processEvents();
}

// The glyph loaded and drawn once in the viewer's window without yields, its repaint
// included: the drawing benchmark's no-yield figure.
void DrawOnce(GlyphWindow& window) {
  HeadlessForm boxes;
  GView view(boxes.With(window), GlyphFolder::BesideExecutable(window.ApplicationFolder()));
  view.LoadGlyphs(view.Glyphs);
  window.Yield();
  window.ShowDrawing();
}

// Discards what --check prints.
class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return c; }
};

}  // namespace

int RunEditorFigures(int argc, char** argv, int rounds) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  // One point moved and the view repainted, as an arrow key does it, against the glyph
  // drawn once in the viewer's window; interleaved round by round.
  {
    const OneLongGlyph glyph;
    GlyphWindow window(glyph.App());
    window.show();
    WaitExposed(window);
    EditorWindow editor(glyph.Folder(), 0);
    editor.show();
    WaitExposed(editor);
    if (editor.Document(0).Points().size() != static_cast<std::size_t>(kPoints)) {
      std::fprintf(stderr, "edit_bench: the editor does not show %d points\n", kPoints);
      return 1;
    }
    const std::vector<int> middle{kPoints / 2};
    editor.findChild<GlyphView*>()->Select(middle);
    Timings draw;
    Timings edit;
    bool refused = false;
    const auto move = [&](int round) {
      refused |= !editor.MovePoints(middle, round % 2 == 0 ? 1 : -1, 0, 0);
      // The paint of what changed, as the next pass of the event loop delivers it.
      QCoreApplication::processEvents();
    };
    DrawOnce(window);  // warming up
    move(0);
    for (int round = 1; round <= rounds; ++round) {
      draw.Time([&] { DrawOnce(window); });
      edit.Time([&] { move(round); });
    }
    if (refused) {
      std::fprintf(stderr, "edit_bench: a move was refused\n");
      return 1;
    }
    std::printf("editor: %d points on the window, %d timed rounds\n", kPoints, rounds);
    std::printf("draw once in the window (load, no yields): best %.3f ms, median %.3f ms\n",
                draw.Best() * 1e3, draw.Median() * 1e3);
    std::printf("move one point and repaint the view:     best %.3f ms, median %.3f ms\n",
                edit.Best() * 1e3, edit.Median() * 1e3);
    std::printf("edit/draw ratio: %.3f\n", edit.Best() / draw.Best());
  }

  // The worst-case folder opened in the editor (read, shown and painted), against --check.
  {
    const WorstCaseFolder folder;
    const GlyphFolder glyphs = GlyphFolder::BesideExecutable(folder.AppFolder());
    NullBuffer nothing;
    std::ostream out(&nothing);
    Timings open;
    Timings check;
    constexpr int kOpenRounds = 5;
    for (int round = 0; round < kOpenRounds; ++round) {
      check.Time([&] { RunCheck(glyphs, out, out); });
      open.Time([&] {
        EditorWindow editor(glyphs);
        editor.show();
        WaitExposed(editor);
      });
    }
    std::printf("worst-case folder: %llu bytes, best of %d\n",
                static_cast<unsigned long long>(folder.Bytes()), kOpenRounds);
    std::printf("--check:             best %.1f ms, median %.1f ms\n", check.Best() * 1e3,
                check.Median() * 1e3);
    std::printf("open in the editor:  best %.1f ms, median %.1f ms\n", open.Best() * 1e3,
                open.Median() * 1e3);
    std::printf("open/check ratio: %.2f\n", open.Best() / check.Best());
  }
  return 0;
}

}  // namespace glyphdot::bench
