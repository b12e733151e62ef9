// The editor's grid without a window: a unit coordinate snapped to a pitch and an origin,
// ties as RoundToInt16 rounds them; the arrows' steps from the line or off it; the grid an
// editor starts with from a folder's notes; the folder's lattice; the settings' key.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "glyphedit/pitch_grid.h"
#include "platform/runtime/int16.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A case's name as GoogleTest takes it: letters, digits and "_".
const auto CaseName = [](const auto& test) {
  std::string name = test.param.name;
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
};

struct SnapCase {
  const char* name;
  int v, pitch, origin;
  int snapped;
};

class SnapToPitchTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnapToPitchTest, LandsOnTheNearestLine) {
  const SnapCase& c = GetParam();
  EXPECT_EQ(SnapToPitch(c.v, c.pitch, c.origin), c.snapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapToPitchTest,
    ::testing::Values(
        SnapCase{"every unit is a line", 37, 1, 3, 37},
        SnapCase{"on a line", 39, 4, 31, 39},
        SnapCase{"one past a line", 40, 4, 31, 39},
        SnapCase{"one before a line", 42, 4, 31, 43},
        // Halfway: to the even count of pitches from the first line at or right of 0 (3).
        SnapCase{"a tie to the even line above", 41, 4, 31, 43},
        SnapCase{"a tie to the even line below", 45, 4, 31, 43},
        SnapCase{"a tie at the origin's side of 0", 2, 4, 0, 0},
        SnapCase{"a tie at 6 goes up to 8", 6, 4, 0, 8},
        SnapCase{"a tie below 0 goes to 0", -2, 4, 0, 0},
        SnapCase{"a tie at -6 goes to -8", -6, 4, 0, -8},
        SnapCase{"the origin taken modulo the pitch", 40, 4, -1, 39},
        SnapCase{"an odd pitch has no ties", 7, 5, 0, 5},
        SnapCase{"the largest pitch", 76, 50, 0, 100},
        SnapCase{"a negative coordinate", -13, 10, 0, -10},
        SnapCase{"beyond 16 bits, the line before", 32767, 2, 0, 32766},
        SnapCase{"beyond 16 bits below, the line after", -32768, 4, 3, -32765}),
    CaseName);

TEST(SnapToPitch, AgreesWithTheRoundingHelper) {
  // Every tie of pitch 2 from -20 to 20: (v - 0) / 2 rounded as RoundToInt16 rounds, times 2.
  for (int v = -21; v <= 21; v += 2) EXPECT_EQ(SnapToPitch(v, 2, 0), 2 * RoundToInt16(v / 2.0)) << v;
}

TEST(Snapped, LeavesThePointWhileSnappingIsOff) {
  const PitchGrid on{4, {31, 88}, true};
  EXPECT_EQ(Snapped({40, 90}, on), (GlyphPoint{39, 88}));
  PitchGrid off = on;
  off.snap = false;
  EXPECT_EQ(Snapped({40, 90}, off), (GlyphPoint{40, 90}));
}

// A coordinate that can be drawn stays drawable when its nearest line cannot be: it takes the
// line before, on the area's side. One that cannot be drawn is snapped as ever (and refused
// where it is added).
TEST(Snapped, KeepsADrawablePointOnTheArea) {
  const PitchGrid tens{10, {0, 0}, true};
  EXPECT_EQ(Snapped({1075, 1092}, tens), (GlyphPoint{1070, 1090}));
  EXPECT_EQ(Snapped({-1092, -1075}, tens), (GlyphPoint{-1090, -1070}));
  EXPECT_EQ(Snapped({1074, 1086}, tens), (GlyphPoint{1070, 1090}));
  EXPECT_EQ(Snapped({1200, -1200}, tens), (GlyphPoint{1200, -1200}));
}

struct BesideCase {
  const char* name;
  GlyphPoint from;
  PitchGrid grid;
  GlyphPoint to;
};

class StepBesideTest : public ::testing::TestWithParam<BesideCase> {};

TEST_P(StepBesideTest, IsOneStepRightOnTheGrid) {
  const BesideCase& c = GetParam();
  EXPECT_EQ(StepBeside(c.from, c.grid), c.to);
}

constexpr PitchGrid kNoSnap{4, {31, 88}, false};
constexpr PitchGrid kFours{4, {31, 88}, true};
constexpr PitchGrid kZeroFours{4, {0, 0}, true};
constexpr PitchGrid kFives{5, {0, 0}, true};
constexpr PitchGrid kTens{10, {0, 0}, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, StepBesideTest,
    ::testing::Values(BesideCase{"no snap, a unit right", {40, 53}, kNoSnap, {41, 53}},
                      BesideCase{"no snap, at the right edge a unit left", {1075, 5}, kNoSnap, {1074, 5}},
                      BesideCase{"a pitch right of a crossing", {39, 52}, kFours, {43, 52}},
                      BesideCase{"off the grid, a pitch right of its crossing", {40, 53}, kFours, {43, 52}},
                      BesideCase{"at the right edge a pitch left", {1072, 0}, kZeroFours, {1068, 0}},
                      BesideCase{"its crossing past the edge: the line before, a pitch left", {1075, 0}, kTens, {1060, 0}},
                      BesideCase{"its y's line past the bottom: the line above", {0, 1091}, kFives, {5, 1090}},
                      BesideCase{"at the left edge, right", {-1092, 0}, kZeroFours, {-1088, 0}},
                      BesideCase{"a pitch of one is a unit", {10, 10}, PitchGrid{1, {0, 0}, true}, {11, 10}}),
    CaseName);

struct StepCase {
  const char* name;
  int v, steps, pitch, origin;
  int to;
};

class StepOnPitchTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepOnPitchTest, GoesToTheLineSoManyAway) {
  const StepCase& c = GetParam();
  EXPECT_EQ(StepOnPitch(c.v, c.steps, c.pitch, c.origin), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepOnPitchTest,
    ::testing::Values(StepCase{"a unit", 10, 1, 1, 0, 11}, StepCase{"ten units back", 10, -10, 1, 0, 0},
                      StepCase{"from a line, one pitch", 39, 1, 4, 31, 43},
                      StepCase{"from a line, back one", 39, -1, 4, 31, 35},
                      StepCase{"from a line, ten pitches", 39, 10, 4, 31, 79},
                      StepCase{"off a line, to the next", 40, 1, 4, 31, 43},
                      StepCase{"off a line, back to the last", 40, -1, 4, 31, 39},
                      StepCase{"off a line, ten back", 40, -10, 4, 31, 3},
                      StepCase{"below 0", -5, 1, 4, 0, -4}, StepCase{"below 0, back", -5, -1, 4, 0, -8},
                      StepCase{"past 16 bits", 32760, 1, 50, 0, 32800}),
    CaseName);

constexpr std::string_view kImported =
    "Fixed, character 65 'A', 13 px bitmap, 4 units a pixel [glyphdot width 24 origin 31 88 ascent 44 "
    "descent 8 pitch 4]\r\n#2\r\n#39 #52\r\n#35 #56\r\n";

struct NotesCase {
  const char* name;
  std::string_view text;
  GridNotes notes;
};

class GridNotesTest : public ::testing::TestWithParam<NotesCase> {};

TEST_P(GridNotesTest, ReadsTheFirstLinesNotes) {
  EXPECT_EQ(GridNotesOfFile(Bytes(GetParam().text), 65), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridNotesTest,
    ::testing::Values(
        NotesCase{"imported", kImported, {4, GlyphPoint{31, 88}}},
        NotesCase{"pitch alone", "[glyphdot pitch 7]\n#1\n#1 #1\n", {7, std::nullopt}},
        NotesCase{"no note", "#1\n#1 #1\n", {}},
        NotesCase{"a note not on the first line", "#1\n[glyphdot pitch 7]\n#1 #1\n", {}},
        NotesCase{"a note in the samples' words", "dots [glyphdot strokes]\n#1\n#1 #1\n", {}}),
    CaseName);

struct StartCase {
  const char* name;
  GridNotes notes;
  std::optional<GlyphPoint> first;
  PitchGrid grid;
};

class StartingGridTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartingGridTest, FromTheNotes) {
  EXPECT_EQ(StartingGrid(GetParam().notes, GetParam().first), GetParam().grid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartingGridTest,
    ::testing::Values(StartCase{"noted", {4, GlyphPoint{31, 88}}, GlyphPoint{39, 52}, {4, {31, 88}, true}},
                      StartCase{"noted pitch, the first point", {4, std::nullopt}, GlyphPoint{39, 52}, {4, {39, 52}, true}},
                      StartCase{"no notes", {}, GlyphPoint{39, 52}, {1, {39, 52}, true}},
                      StartCase{"nothing at all", {}, std::nullopt, {1, {0, 0}, true}},
                      StartCase{"the largest on offer", {50, std::nullopt}, std::nullopt, {50, {0, 0}, true}},
                      StartCase{"a pitch past what is offered", {51, std::nullopt}, std::nullopt, {1, {0, 0}, true}}),
    CaseName);

TEST(GridNotesOf, TakesTheFirstFileGivingEach) {
  testkit::TempFolder scratch;
  const auto folder = scratch / "GLYFS";
  std::filesystem::create_directory(folder);
  testkit::WriteFile(folder / "40", "[glyphdot pitch 6]\n#1\n#1 #1\n");
  testkit::WriteFile(folder / "65", std::string(kImported));
  const EditedFolder edited(GlyphFolder::AsGiven(folder));
  EXPECT_EQ(GridNotesOf(edited), (GridNotes{6, GlyphPoint{31, 88}}));
}

TEST(FolderLattice, IsTheLatticeOfEveryGlyphsPoints) {
  testkit::TempFolder scratch;
  const auto folder = scratch / "GLYFS";
  std::filesystem::create_directory(folder);
  testkit::WriteFile(folder / "65", "#2\n#31 #90\n#39 #90\n");
  EXPECT_EQ(FolderLattice(EditedFolder(GlyphFolder::AsGiven(folder))), 8);
  testkit::WriteFile(folder / "66", "#1\n#35 #94\n");
  EXPECT_EQ(FolderLattice(EditedFolder(GlyphFolder::AsGiven(folder))), 4);
  testkit::WriteFile(folder / "67", "#1\n#36 #94\n");
  EXPECT_EQ(FolderLattice(EditedFolder(GlyphFolder::AsGiven(folder))), 1);
}

TEST(GridSettingsKey, IsTheAbsolutePathOneKey) {
  EXPECT_EQ(GridSettingsKey("/home/x/../GLYFS/"), GridSettingsKey("/home/GLYFS"));
  EXPECT_EQ(GridSettingsKey(std::filesystem::path("GLYFS")),
            GridSettingsKey(std::filesystem::current_path() / "GLYFS"));
  EXPECT_NE(GridSettingsKey("/home/GLYFS"), GridSettingsKey("/home/GLYFS2"));
#ifndef _WIN32
  // A POSIX name is its bytes, whatever they are; on Windows "/home" is on the current drive.
  EXPECT_EQ(GridSettingsKey("/home/a b/GLYFS"), "%2Fhome%2Fa%20b%2FGLYFS");
  EXPECT_EQ(GridSettingsKey(std::string("/g\xff")), "%2Fg%FF");
#endif
}

// One folder is one key however it is reached: through a link to it or to a folder above it,
// and through ".." after a link, which goes up from where the link leads, not from the link.
TEST(GridSettingsKey, IsTheFolderWithItsLinksResolved) {
  testkit::TempFolder scratch;
  const std::filesystem::path real = scratch / "real";
  std::filesystem::create_directories(real / "GLYFS");
  std::filesystem::create_directories(real / "inner");
  std::filesystem::create_directories(scratch / "GLYFS");
  std::error_code error;
  std::filesystem::create_directory_symlink(real / "GLYFS", scratch / "to-glyfs", error);
  if (error) GTEST_SKIP() << "no links here: " << error.message();
  std::filesystem::create_directory_symlink(real, scratch / "to-real");
  std::filesystem::create_directory_symlink(real / "inner", scratch / "to-inner");
  const std::string key = GridSettingsKey(real / "GLYFS");
  EXPECT_EQ(GridSettingsKey(scratch / "to-glyfs"), key);
  EXPECT_EQ(GridSettingsKey(scratch / "to-glyfs/"), key);
  EXPECT_EQ(GridSettingsKey(scratch / "to-real" / "GLYFS"), key);
  EXPECT_EQ(GridSettingsKey(scratch / "to-inner" / ".." / "GLYFS"), key);
  EXPECT_EQ(GridSettingsKey(real / "inner" / ".." / "GLYFS" / "."), key);
  EXPECT_NE(GridSettingsKey(scratch / "GLYFS"), key);
  // Where the folder is not there (yet), the part that is has its links resolved and the
  // rest is taken as written.
  EXPECT_EQ(GridSettingsKey(scratch / "to-real" / "new" / ".." / "NEW"), GridSettingsKey(real / "NEW"));
#ifndef _WIN32
  // A name in bytes that are not text is resolved as any other.
  const std::filesystem::path bytes = scratch / std::string("g\xff");
  std::filesystem::create_directory(bytes);
  std::filesystem::create_directory_symlink(bytes, scratch / "to-bytes");
  EXPECT_EQ(GridSettingsKey(scratch / "to-bytes"), GridSettingsKey(bytes));
  EXPECT_EQ(GridSettingsKey(bytes).substr(GridSettingsKey(bytes).size() - 4), "g%FF");
#endif
}

}  // namespace
}  // namespace glyphdot
