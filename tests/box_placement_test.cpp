// Where the "ok" box and the error box come up: below the window, else above, else right,
// else left, each only with the whole box on the screen; else where it hides least.
#include "viewer/box_placement.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/case_name.h"

namespace glyphdot::layout {
namespace {

struct PlaceCase {
  const char* name;
  friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
  Box screen;
  Box window;  // its frame
  int width;   // of the box
  int height;
  int left;    // where the box must go
  int top;
};

constexpr Box kScreen{0, 0, 1024, 768};
constexpr int kWidth = 300;
constexpr int kHeight = 120;

class PlaceBoxTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceBoxTest, LeavesTheWindowInView) {
  const PlaceCase& c = GetParam();
  const Box placed = PlaceBox(c.screen, c.window, c.width, c.height);
  EXPECT_EQ(placed, (Box{c.left, c.top, c.width, c.height}))
      << "placed at " << placed.left << "," << placed.top;
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, PlaceBoxTest,
    ::testing::Values(
        // Room on every side: below, and not beside the window.
        PlaceCase{"BelowNotBesideAlthoughThereIsRoomBelow", kScreen, {100, 100, 312, 240}, kWidth,
                  kHeight, 100, 348},
        PlaceCase{"BelowWithNoRowToSpare", kScreen, {100, 400, 312, 240}, kWidth, kHeight, 100, 648},
        PlaceCase{"AboveWhereBelowIsOneRowShort", kScreen, {100, 400, 312, 240}, kWidth, kHeight + 1,
                  100, 271},
        // Below would run 20 rows off the bottom of the screen: that is no room.
        PlaceCase{"APlaceThatRunsOffTheScreenIsNotFree", kScreen, {100, 420, 312, 240}, kWidth,
                  kHeight, 100, 292},
        // The window near the bottom right corner: above it, not over it.
        PlaceCase{"AboveAWindowNearTheBottomRight", kScreen, {600, 540, 312, 240}, kWidth, kHeight,
                  600, 412},
        PlaceCase{"BelowMovedLeftToStayOnTheScreen", kScreen, {900, 100, 312, 240}, kWidth, kHeight,
                  724, 348},
        PlaceCase{"RightOfATallWindow", kScreen, {100, 50, 312, 660}, kWidth, kHeight, 420, 50},
        PlaceCase{"RightMovedUpToStayOnTheScreen", kScreen, {100, 100, 312, 660}, kWidth, 700, 420, 68},
        PlaceCase{"LeftOfATallWindowAtTheRightEdge", kScreen, {600, 50, 312, 660}, kWidth, kHeight,
                  292, 50},
        // No side has room: of the sides moved onto the screen, above hides 20 rows of the
        // window, below 52, right and left 120.
        PlaceCase{"NoRoomAnywhereTheLeastOverlap", kScreen, {50, 100, 924, 600}, kWidth, kHeight, 50,
                  0},
        PlaceCase{"NoRoomAnywhereTheFirstOfEqualOverlaps", kScreen, {50, 50, 924, 668}, kWidth,
                  kHeight, 50, 648},
        // A window 592 rows tall on a screen of 1000: neither a row above it nor below it is
        // free for a box of 200, but moved up against the screen's bottom edge the box below
        // hides none of it.
        PlaceCase{"NoRoomAnywhereYetOneThatHidesNothing", {0, 0, 1000, 1000}, {0, 207, 1000, 592},
                  200, 200, 0, 800},
        PlaceCase{"ABoxLargerThanTheScreenAtItsTopLeft", {0, 0, 640, 480}, {0, 0, 312, 240}, 700, 500,
                  0, 0},
        PlaceCase{"ASecondScreenBesideTheFirst", {1024, 0, 1280, 1024}, {1100, 100, 312, 240}, kWidth,
                  kHeight, 1100, 348},
        // Above would reach 18 rows into the task bar over the screen's top 40 rows.
        PlaceCase{"AboveIntoATaskBarIsNoRoom", {0, 40, 1024, 728}, {100, 150, 312, 540}, kWidth,
                  kHeight, 420, 150}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot::layout
