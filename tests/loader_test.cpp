// The loader, headless: what it stores in the table and what it asks of the window,
// in order, for glyph folders made on the spot.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "testkit/temp_folder.h"
#include "testkit/open_files.h"
#include "support/viewer.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Viewer;
using Requests = std::vector<std::string>;
using Coords = std::vector<Int16>;

// Runs LoadGlyphs, directly or through Command1Click, on scratch folders and compares the table's
// Coords, the ordered requests the form received and the files left on disk. A test writes its
// glyph files first, because the load walks files 0 to 127 in order and creates a missing one
// empty. The onYield and onMessage hooks run in the middle of a load, which is how tests close the
// window, rewrite a file or start a nested load. LoadGlyphs lets a FileError out, while
// Command1Click turns it into an "error" request.
const char* const kWorkedExample = "#2\n#10 #40\n#20 #50\n";

TEST(LoadGlyphs, WorkedExample) {
  Viewer v;
  v.Write(65, kWorkedExample);
  v.view.LoadGlyphs(v.view.Glyphs);

  // A point (x, y) is drawn at (x * 30 + 500, y * 30 - 500) with radius 50: (10, 40) gives 800 and
  // 700, (20, 50) gives 1100 and 1000.
  EXPECT_EQ(v.form.requests, (Requests{"message ok", "cls", "circle 800 700 50", "yield",
                                       "circle 1100 1000 50", "yield"}));
  // An entry holds 2 * count + 2 values: the count at index 0, x and y of point k at 2k - 1 and
  // 2k, and a last value that stays 0. Two points make 6.
  EXPECT_EQ(v.Entry(65), (Coords{2, 10, 40, 20, 50, 0}));
  for (int i = 0; i <= 127; ++i) {
    if (i != 65) {
      // These files did not exist before the load; each is created, and an empty file counts as
      // zero points.
      EXPECT_EQ(v.Entry(i), (Coords{0, 0})) << "entry " << i;
    }
    EXPECT_TRUE(fs::exists(v.Glyph(i))) << "file " << i;
  }
  // No file feeds entry 128, so it stays empty instead of becoming {0, 0}.
  EXPECT_TRUE(v.Entry(128).empty());
}

struct GlyphCase {
  const char* name;
  // GoogleTest finds this by argument lookup and prints a failing case by its name instead of the
  // struct's bytes.
  friend void PrintTo(const GlyphCase& c, std::ostream* os) { *os << c.name; }
  std::string bytes;
  Coords coords;
  Requests requests;
};

class LoadOneGlyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(LoadOneGlyph, StoresAndDraws) {
  const GlyphCase& c = GetParam();
  Viewer v;
  // The other files are created empty and ask nothing of the form, so all the requests compared
  // below come from glyph 3.
  v.Write(3, c.bytes);
  v.view.LoadGlyphs(v.view.Glyphs);
  EXPECT_EQ(v.Entry(3), c.coords);
  EXPECT_EQ(v.form.requests, c.requests);
}

// A glyph is shown only when a byte follows its count: "#3" gets its 8 zeros but no requests,
// while "#0\n" still gets the message and cls. Coordinates the file ends before stay 0 and are
// drawn all the same: "#2 #7 " gives (7, 0) at 710, -500 and (0, 0) at 500, -500.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadOneGlyph,
    ::testing::Values(
        GlyphCase{"ZeroPointsThenAByte", "#0\n", {0, 0}, {"message ok", "cls"}},
        GlyphCase{"CountRunningToTheEnd", "#3", {3, 0, 0, 0, 0, 0, 0, 0}, {}},
        GlyphCase{"HalfRoundsDownToEven", "#2.5", {2, 0, 0, 0, 0, 0}, {}},
        GlyphCase{"HalfRoundsUpToEven", "#3.5", {4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        GlyphCase{"FractionalPoint", "#1 #10.5 #11.5 ", {1, 10, 12, 0},
                  {"message ok", "cls", "circle 800 -140 50", "yield"}},
        GlyphCase{"LargestX", "#1 #1075 #0 ", {1, 1075, 0, 0},
                  {"message ok", "cls", "circle 32750 -500 50", "yield"}},
        GlyphCase{"SmallestXAndLargestY", "#1 #-1092 #1092 ", {1, -1092, 1092, 0},
                  {"message ok", "cls", "circle -32260 32260 50", "yield"}},
        GlyphCase{"FileEndsBeforeThePoints", "#2 #7 ", {2, 7, 0, 0, 0, 0},
                  {"message ok", "cls", "circle 710 -500 50", "yield", "circle 500 -500 50",
                   "yield"}}),
    testkit::CaseName());

TEST(LoadGlyphs, MissingFileIsCreatedEmpty) {
  Viewer v;
  // Writing glyph 16 also makes the glyph folder, without which the load would fail at file 0.
  v.Write(16, "#0 ");
  ASSERT_FALSE(fs::exists(v.Glyph(17)));
  v.view.LoadGlyphs(v.view.Glyphs);
  ASSERT_TRUE(fs::exists(v.Glyph(17)));
  EXPECT_EQ(fs::file_size(v.Glyph(17)), 0u);
  EXPECT_EQ(v.Entry(17), (Coords{0, 0}));
}

TEST(LoadGlyphs, SecondLoadReplacesEveryEntry) {
  Viewer v;
  v.Write(0, "#1 #1 #2 ");
  v.Write(127, "#1 #3 #4 ");
  v.view.LoadGlyphs(v.view.Glyphs);
  // Stale values a second load must not keep.
  for (auto& entry : v.view.Glyphs) entry.Coords = {9, 9, 9};
  // Cleared so that finding it empty afterwards shows that the load left this entry alone.
  v.view.Glyphs[128].Coords.clear();
  v.form.requests.clear();

  v.view.LoadGlyphs(v.view.Glyphs);
  EXPECT_EQ(v.Entry(0), (Coords{1, 1, 2, 0}));
  EXPECT_EQ(v.Entry(127), (Coords{1, 3, 4, 0}));
  for (int i = 1; i < 127; ++i) EXPECT_EQ(v.Entry(i), (Coords{0, 0})) << "entry " << i;
  EXPECT_TRUE(v.Entry(128).empty());
  EXPECT_EQ(v.form.requests, (Requests{"message ok", "cls", "circle 530 -440 50", "yield",
                                       "message ok", "cls", "circle 590 -380 50", "yield"}));
}

struct ErrorCase {
  const char* name;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
  std::optional<std::string> bytes;  // none: file 5 is a folder
  // Byte offset of the offending number's "#", or none when the fault has no place inside the
  // file.
  std::optional<std::uint64_t> offset;
  std::string reason;
};

class LoadError : public ::testing::TestWithParam<ErrorCase> {};

// The load stops at the bad file 5 with its path and place; the entries before it keep
// what they read, the files after it are not touched, and no file stays open.
TEST_P(LoadError, StopsAtTheBadFile) {
  const ErrorCase& c = GetParam();
  Viewer v;
  v.Write(4, "#1 #2 #3 ");
  if (c.bytes) {
    v.Write(5, *c.bytes);
  } else {
    // Makes only the last folder of the path; writing glyph 4 has already made its parent.
    fs::create_directory(v.Glyph(5));
  }
  // Counted before the load, so that a file left open when the exception passes shows as a
  // difference.
  const auto openBefore = testkit::OpenFileCount();
  try {
    v.view.LoadGlyphs(v.view.Glyphs);
    FAIL() << "the load went through";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), v.Glyph(5));
    EXPECT_EQ(e.Offset(), c.offset);
    EXPECT_EQ(e.Reason(), c.reason);
  }
  EXPECT_EQ(testkit::OpenFileCount(), openBefore);
  EXPECT_EQ(v.Entry(4), (Coords{1, 2, 3, 0}));
  EXPECT_FALSE(fs::exists(v.Glyph(6)));
}

// Two leading blanks put the "#" of 16384 at byte 2, and 2 * 16383 = 32766 is the last doubled
// count that fits. A drawing fault points at the coordinate itself: 1076 starts at byte 9, after
// "#2 #1 #1 ". The limits for x and y mirror each other: x is stopped above by + 500 and below by
// the product with 30, y above by the product and below by - 500.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadError,
    ::testing::Values(
        ErrorCase{"CountOutOfRange", "#40000 ", 0,
                  "the point count: 40000 does not fit in -32768 to 32767"},
        ErrorCase{"CountTooLargeToSize", "  #16384 ", 2,
                  "the point count 16384 is too large (at most 16383): 2 * 16384 = 32768 does "
                  "not fit in -32768 to 32767"},
        ErrorCase{"NegativeCount", "#-1 ", 0, "the point count -1 is negative"},
        ErrorCase{"NegativeCountBelowTheSizeLimit", "#-16385 ", 0,
                  "the point count -16385 is negative: 2 * -16385 = -32770 does not fit in "
                  "-32768 to 32767"},
        ErrorCase{"CoordinateOutOfRange", "#1 #5 #-32769 ", 6,
                  "y of point 1: -32769 does not fit in -32768 to 32767"},
        ErrorCase{"XOffTheSurface", "#2 #1 #1 #1076 #0 ", 9,
                  "point 2 cannot be drawn at x = 1076: x must lie in -1092 to 1075; 32280 + 500 "
                  "= 32780 does not fit in -32768 to 32767"},
        ErrorCase{"XTimesThirtyOverflows", "#1 #-1093 #0 ", 3,
                  "point 1 cannot be drawn at x = -1093: x must lie in -1092 to 1075; -1093 * "
                  "30 = -32790 does not fit in -32768 to 32767"},
        ErrorCase{"YOffTheSurface", "#1 #0 #-1076 ", 6,
                  "point 1 cannot be drawn at y = -1076: y must lie in -1075 to 1092; -32280 - "
                  "500 = -32780 does not fit in -32768 to 32767"},
        ErrorCase{"YTimesThirtyOverflows", "#1 #0 #1093 ", 6,
                  "point 1 cannot be drawn at y = 1093: y must lie in -1075 to 1092; 1093 * 30 = "
                  "32790 does not fit in -32768 to 32767"},
        ErrorCase{"NotANumber", "#1 #10 # ", 7, "\"#\" is not followed by a number"},
        ErrorCase{"GlyphIsAFolder", std::nullopt, std::nullopt, "is a folder, not a glyph file"}),
    testkit::CaseName());

// The load creates missing files but not the folder, so file 0 already fails and the form is asked
// for nothing.
TEST(LoadGlyphs, NoGlyphFolderIsAnError) {
  Viewer v;
  try {
    v.view.LoadGlyphs(v.view.Glyphs);
    FAIL() << "the load went through";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), v.Glyph(0));
    EXPECT_EQ(e.Describe(v.app.Path()), "GLYFS/0: the folder \"GLYFS\" does not exist");
  }
  EXPECT_TRUE(v.form.requests.empty());
}

TEST(Command1Click, ShowsTheErrorAndTheNextPressLoadsAgain) {
  Viewer v;
  v.Write(0, "#1 #1 #2 ");
  v.Write(1, "#1 #x ");
  v.view.Command1Click();
  // Byte 3 of "#1 #x " is column 4, since columns count from 1.
  EXPECT_EQ(v.form.requests.back(), "error GLYFS/1, line 1, column 4: \"#\" is not followed by a number");

  // With glyph 1 mended, the next press starts over at file 0, so glyph 0 is shown again before
  // the load runs on to 127.
  v.Write(1, "#0 ");
  v.form.requests.clear();
  v.view.Command1Click();
  EXPECT_EQ(v.form.requests, (Requests{"message ok", "cls", "circle 530 -440 50", "yield",
                                       "message ok", "cls"}));
  EXPECT_TRUE(fs::exists(v.Glyph(127)));
}

// The error box names the line and column of the offending number's "#".
TEST(Command1Click, TheErrorNamesLineAndColumn) {
  Viewer v;
  v.Write(65, "#2\n#10 #40\n#20 # 50\n");
  v.view.Command1Click();
  // The blank after the second "#" is the fault: the digits must follow at once. That "#" comes
  // after "#20 ", hence column 5.
  EXPECT_EQ(v.form.requests.back(),
            "error GLYFS/65, line 3, column 5: \"#\" is not followed by a number");
}

// A folder given by name is loaded instead of GLYFS, its files named as it was written,
// and the folder beside the executable is left alone.
TEST(LoadGlyphs, AFolderGivenByName) {
  Viewer v;
  const fs::path other = v.app / "my glyphs";
  fs::create_directory(other);
  testkit::WriteFile(other / "65", kWorkedExample);
  testkit::WriteFile(other / "66", "#1 #x ");
  // This view shares the form but has its own folder and table; v.view never loads, so GLYFS must
  // not appear.
  GView view(v.form.AsForm(), GlyphFolder::AsGiven(other));
  view.Command1Click();

  EXPECT_EQ(view.Glyphs[65].Coords, (Coords{2, 10, 40, 20, 50, 0}));
  EXPECT_EQ(v.form.requests.back(),
            "error " + (other / "66").generic_string() + ", line 1, column 4: \"#\" is not followed by a number");
  // File 0 shows that missing files are created in the given folder too; the absence of 67 shows
  // that the load stopped at 66.
  EXPECT_TRUE(fs::exists(other / "0"));
  EXPECT_FALSE(fs::exists(other / "67"));
  EXPECT_FALSE(fs::exists(v.Folder()));
}

TEST(LoadGlyphs, ClosingTheWindowStopsTheLoad) {
  Viewer v;
  v.Write(0, kWorkedExample);
  v.Write(1, kWorkedExample);
  // The flag is seen once the yield returns, so the second circle is never requested and no error
  // is reported.
  v.form.onYield = [&] { v.form.closing = true; };
  const auto openBefore = testkit::OpenFileCount();
  v.view.Command1Click();
  EXPECT_EQ(v.form.requests, (Requests{"message ok", "cls", "circle 800 700 50", "yield"}));
  // Files 0 and 1 were written above, so 2 is the first one a load that went on would have
  // created.
  EXPECT_FALSE(fs::exists(v.Glyph(2)));
  EXPECT_EQ(testkit::OpenFileCount(), openBefore);
}

TEST(LoadGlyphs, ClosingWhileTheMessageIsUpStopsBeforeDrawing) {
  Viewer v;
  v.Write(0, kWorkedExample);
  v.form.onMessage = [&](std::string_view) { v.form.closing = true; };
  v.view.Command1Click();
  EXPECT_EQ(v.form.requests, (Requests{"message ok"}));
}

// A second press inside a yield runs a whole nested load; the outer load then goes on
// with its next point, reading its file where it stopped.
TEST(LoadGlyphs, NestedLoadFromAYield) {
  Viewer v;
  v.Write(65, kWorkedExample);
  int yields = 0;
  v.form.onYield = [&] {
    // The nested load's own yields come back through this hook; without the count, each would
    // start another load.
    if (++yields == 1) {
      v.form.requests.push_back("press");
      v.view.Command1Click();
      v.form.requests.push_back("nested load done");
    }
  };
  v.view.Command1Click();
  EXPECT_EQ(v.form.requests,
            (Requests{"message ok", "cls", "circle 800 700 50", "yield", "press",
                      "message ok", "cls", "circle 800 700 50", "yield", "circle 1100 1000 50",
                      "yield", "nested load done", "circle 1100 1000 50", "yield"}));
  EXPECT_EQ(v.Entry(65), (Coords{2, 10, 40, 20, 50, 0}));
}

struct ShrinkCase {
  const char* name;
  friend void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }
  std::string rewrite;  // glyph 65 as the nested load finds it
  std::string reason;
  // It tells how far the outer load got, since a value that still fits is read before the fault.
  std::uint64_t offset;  // where the outer load's file stands: before the number it would read
};

class NestedLoadShrinkingTheGlyph : public ::testing::TestWithParam<ShrinkCase> {};

// A nested load that finds the glyph shorter than the outer load sized it: the outer
// load's next index no longer exists, which is an error, not a write out of bounds.
TEST_P(NestedLoadShrinkingTheGlyph, TheOuterLoadStops) {
  const ShrinkCase& c = GetParam();
  Viewer v;
  v.Write(65, kWorkedExample);
  int yields = 0;
  v.form.onYield = [&] {
    if (++yields == 1) {
      // This first yield follows point 1, so the outer load is halfway through glyph 65 when the
      // file and its entry change.
      v.Write(65, c.rewrite);
      v.view.LoadGlyphs(v.view.Glyphs);
    }
  };
  try {
    v.view.LoadGlyphs(v.view.Glyphs);
    FAIL() << "the outer load went through";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Reason(), c.reason);
    EXPECT_EQ(e.Offset(), c.offset);
  }
}

// The outer load has read "#2\n#10 #40\n", 11 bytes, when it is interrupted; x of point 2 belongs
// at index 3 and y at index 4. After "#0" the entry has 2 values, so x fails at byte 11. After "#1
// #5 #5 " it has 4, so x still fits, "#20 " is read, and y fails at byte 15.
INSTANTIATE_TEST_SUITE_P(
    Rewrites, NestedLoadShrinkingTheGlyph,
    ::testing::Values(
        ShrinkCase{"ToNoPoints", "#0", "index 3 lies outside the 2 values of glyph 65", 11},
        // One point has 4 values, and the outer load's y of point 2 is index 4: just past.
        ShrinkCase{"ToOnePointJustPastTheNextIndex", "#1 #5 #5 ",
                   "index 4 lies outside the 4 values of glyph 65", 15}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot
