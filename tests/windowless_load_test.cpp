// The loader on the window-less form itself, whose event pass the point loop asks directly
// rather than through its interface: its hook still runs after every point, its flag still
// stops the load, and whatever the hook does to the file is seen by the next number read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "testkit/temp_folder.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot {
namespace {

using Coords = std::vector<Int16>;

struct CountingCanvas final : Canvas {
  void Cls() override {}
  void Circle(float, float, float) override { ++circles; }
  int circles = 0;
};

// Glyph 65 with ten points (1, 2), (3, 4) ... (19, 20): long enough that its numbers are
// read ahead in a row.
const char* const kTenPoints = "#10\n#1 #2\n#3 #4\n#5 #6\n#7 #8\n#9 #10\n#11 #12\n#13 #14\n#15 #16\n#17 #18\n#19 #20\n";

struct Windowless {
  testkit::TempFolder app;
  HeadlessForm form;
  CountingCanvas canvas;
  GView view{form.With(canvas), GlyphFolder::BesideExecutable(app.Path())};
  BinaryFile file;

  GlyphReport Load(const std::string& bytes) {
    testkit::WriteGlyph(app.Path(), 65, bytes);
    file.Open(app / "GLYFS" / "65");
    return view.LoadGlyph(view.Glyphs, 65, file);
  }
  const Coords& Entry() const { return view.Glyphs[65].Coords; }
};

TEST(WindowlessLoad, WithoutAHookReadsEveryPoint) {
  Windowless w;
  const GlyphReport report = w.Load(kTenPoints);
  EXPECT_FALSE(report.closed);
  EXPECT_EQ(report.pointsInFile, 10);
  EXPECT_EQ(w.canvas.circles, 10);
  EXPECT_EQ(w.Entry(), (Coords{10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0}));
}

TEST(WindowlessLoad, TheHookRunsAfterEveryPointAndClosingStops) {
  Windowless w;
  int yields = 0;
  w.form.onYield = [&] {
    EXPECT_EQ(w.canvas.circles, yields + 1) << "one yield after each circle";
    if (++yields == 3) w.form.closing = true;
  };
  const GlyphReport report = w.Load(kTenPoints);
  EXPECT_TRUE(report.closed);
  EXPECT_EQ(yields, 3);
  EXPECT_EQ(w.canvas.circles, 3);
  EXPECT_EQ(w.Entry(), (Coords{10, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Closing found by the event pass after a point, set there by other means than its hook.
TEST(WindowlessLoad, ClosingSetWhileDrawingStopsAfterThePoint) {
  Windowless w;
  struct ClosingCanvas final : Canvas {
    HeadlessForm* form = nullptr;
    void Cls() override {}
    void Circle(float, float, float) override { form->closing = true; }
  } closer;
  closer.form = &w.form;
  GView view(w.form.With(closer), GlyphFolder::BesideExecutable(w.app.Path()));
  testkit::WriteGlyph(w.app.Path(), 65, kTenPoints);
  w.file.Open(w.app / "GLYFS" / "65");
  const GlyphReport report = view.LoadGlyph(view.Glyphs, 65, w.file);
  EXPECT_TRUE(report.closed);
  EXPECT_EQ(view.Glyphs[65].Coords,
            (Coords{10, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A hook that reads on in the glyph's own file: the next point is read from where the file
// then stands, as one number at a time would read it, not from what was read ahead.
TEST(WindowlessLoad, AHookThatReadsTheFileIsSeenByTheNextPoint) {
  Windowless w;
  int yields = 0;
  w.form.onYield = [&] {
    if (++yields != 1) return;
    for (int k = 0; k < 3; ++k) w.file.ReadByte();  // "#3 " of the second point's x
  };
  const GlyphReport report = w.Load(kTenPoints);
  EXPECT_EQ(report.pointsInFile, 9) << "the file ran out before the last point";
  EXPECT_EQ(w.Entry(), (Coords{10, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0, 0}));
}

}  // namespace
}  // namespace glyphdot
