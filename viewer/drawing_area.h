// The window's drawing area, in one place: where the circle of a glyph file's point stands on
// it, in twips (15 to a pixel), and back; which points can be drawn at all; which of those
// are seen, and which lie out of sight, outside the area or under the button Command1; and
// how all that is said to an author. The loader, the check, the editor, the import and the
// tests all ask here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/runtime/int16.h"

namespace glyphdot {

// A point of a glyph file, in the file's units.
struct GlyphPoint {
  Int16 x = 0;
  Int16 y = 0;
  friend bool operator==(const GlyphPoint&, const GlyphPoint&) = default;
};

namespace layout {

inline constexpr int kTwipsPerPixel = 15;

// The client area, the drawing surface: 312 x 213 pixels.
inline constexpr int kClientWidth = 4680;
inline constexpr int kClientHeight = 3195;

// Command1: left 224, top 24, 57 x 33 pixels.
inline constexpr int kCommand1Left = 3360;
inline constexpr int kCommand1Top = 360;
inline constexpr int kCommand1Width = 855;
inline constexpr int kCommand1Height = 495;

// The radius of every circle the loader draws.
inline constexpr int kCircleRadius = 50;

// A glyph file's unit: 30 twips, 2 pixels.
inline constexpr int kTwipsPerUnit = 30;
// Where the point (0, 0) is drawn: 500 twips right of the window's left edge, 500 above its top.
inline constexpr int kOriginX = 500;
inline constexpr int kOriginY = -500;

// The most points a glyph holds: the table keeps 2n + 2 values, and 2n + 1 must fit in 16 bits.
inline constexpr int kMostPoints = (INT16_MAX - 1) / 2;

// Twips in pixels, for the window's own layout.
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

// The two axes, x to the right and y down, and what the area has on each.
enum class Axis { X, Y };
constexpr const char* NameOf(Axis axis) { return axis == Axis::X ? "x" : "y"; }
constexpr int OriginOn(Axis axis) { return axis == Axis::X ? kOriginX : kOriginY; }
constexpr int AreaOn(Axis axis) { return axis == Axis::X ? kClientWidth : kClientHeight; }
constexpr int Command1StartOn(Axis axis) { return axis == Axis::X ? kCommand1Left : kCommand1Top; }
constexpr int Command1SizeOn(Axis axis) { return axis == Axis::X ? kCommand1Width : kCommand1Height; }

struct Twips {
  int x = 0;
  int y = 0;
};

// The centre of the circle of value `v` on `axis`, in twips. The loader works it out in
// checked 16-bit arithmetic, which a value outside Drawable(axis) overflows; for the values
// that pass, this is what it gets.
constexpr int CentreOn(Axis axis, int v) { return v * kTwipsPerUnit + OriginOn(axis); }
constexpr Twips CentreOf(GlyphPoint p) { return {CentreOn(Axis::X, p.x), CentreOn(Axis::Y, p.y)}; }

// The inverse, for the editor: the value on `axis` whose centre stands at `twips`, unrounded.
constexpr double UnitAt(Axis axis, double twips) {
  return (twips - OriginOn(axis)) / kTwipsPerUnit;
}
// The first value of `axis` whose centre stands at `twips` or beyond it, and the last whose
// centre stands at `twips` or before it.
constexpr int FirstUnitFrom(Axis axis, int twips);
constexpr int LastUnitTo(Axis axis, int twips);
// The point whose centre is nearest to (x, y) in twips: what a click there snaps to. Halves
// round up; kept in 16 bits, but not to what can be drawn.
GlyphPoint NearestPoint(double x, double y);

// A run of values of one axis, both ends included.
struct AxisRange {
  int min = 0;
  int max = -1;
  constexpr bool Holds(long long v) const { return v >= min && v <= max; }
  friend bool operator==(const AxisRange&, const AxisRange&) = default;
};

// `a` divided by `b` (not 0), rounded down and up to a whole number: how many units or
// pitches a stretch of twips or units holds, for every room that maps one onto the other.
constexpr int DivideDown(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
constexpr int DivideUp(int a, int b) { return a / b + (a % b != 0 && (a < 0) == (b < 0)); }

namespace detail {
// The values v of `axis` for which both v * kTwipsPerUnit and that plus the origin fit in
// 16 bits.
constexpr AxisRange DrawableOn(Axis axis) {
  const int origin = OriginOn(axis);
  const int low = DivideUp(INT16_MIN, kTwipsPerUnit);
  const int high = DivideDown(INT16_MAX, kTwipsPerUnit);
  const int lowShifted = DivideUp(INT16_MIN - origin, kTwipsPerUnit);
  const int highShifted = DivideDown(INT16_MAX - origin, kTwipsPerUnit);
  return {low > lowShifted ? low : lowShifted, high < highShifted ? high : highShifted};
}
}  // namespace detail

constexpr int FirstUnitFrom(Axis axis, int twips) {
  return DivideUp(twips - OriginOn(axis), kTwipsPerUnit);
}
constexpr int LastUnitTo(Axis axis, int twips) {
  return DivideDown(twips - OriginOn(axis), kTwipsPerUnit);
}

// The values a point's coordinate must have for its circle to be drawn at all: -1092 to 1075
// for x, -1075 to 1092 for y. The loader stops at a point outside them.
inline constexpr AxisRange kDrawableX = detail::DrawableOn(Axis::X);
inline constexpr AxisRange kDrawableY = detail::DrawableOn(Axis::Y);
constexpr const AxisRange& Drawable(Axis axis) { return axis == Axis::X ? kDrawableX : kDrawableY; }
constexpr bool Drawable(GlyphPoint p) { return kDrawableX.Holds(p.x) && kDrawableY.Holds(p.y); }

// What is seen of a circle. It is drawn with a pen a pixel wide, which may reach a pixel
// beyond its radius, so it is out of sight only where that pixel is too: wholly outside the
// area (outside it on one axis or the other), or wholly under Command1 (under it on both).
inline constexpr int kReach = kCircleRadius + kTwipsPerPixel;
constexpr bool InAreaOn(Axis axis, int v) {
  const int centre = CentreOn(axis, v);
  return centre + kReach >= 0 && centre - kReach < AreaOn(axis);
}
constexpr bool UnderCommand1On(Axis axis, int v) {
  const int centre = CentreOn(axis, v);
  return centre - kReach >= Command1StartOn(axis) &&
         centre + kReach < Command1StartOn(axis) + Command1SizeOn(axis);
}

namespace detail {
// The drawable values of `axis` for which `test` holds, which must be one unbroken run.
constexpr AxisRange RunOf(Axis axis, bool (*test)(Axis, int)) {
  const AxisRange drawable = DrawableOn(axis);
  int v = drawable.min;
  while (v <= drawable.max && !test(axis, v)) ++v;
  AxisRange run{v, v - 1};
  while (v <= drawable.max && test(axis, v)) run.max = v++;
  return run;
}
// That the run is all of it: no drawable value past it holds.
constexpr bool OneRun(Axis axis, bool (*test)(Axis, int)) {
  const AxisRange run = RunOf(axis, test);
  if (run.max < run.min) return false;
  for (int v = run.max + 1; v <= DrawableOn(axis).max; ++v) {
    if (test(axis, v)) return false;
  }
  return true;
}
}  // namespace detail

// The values of each axis at which a circle's pen reaches into the area, and at which the
// whole circle lies within Command1's extent.
inline constexpr AxisRange kInAreaX = detail::RunOf(Axis::X, InAreaOn);
inline constexpr AxisRange kInAreaY = detail::RunOf(Axis::Y, InAreaOn);
inline constexpr AxisRange kUnderCommand1X = detail::RunOf(Axis::X, UnderCommand1On);
inline constexpr AxisRange kUnderCommand1Y = detail::RunOf(Axis::Y, UnderCommand1On);
static_assert(detail::OneRun(Axis::X, InAreaOn) && detail::OneRun(Axis::Y, InAreaOn) &&
              detail::OneRun(Axis::X, UnderCommand1On) && detail::OneRun(Axis::Y, UnderCommand1On));
static_assert(kDrawableX == AxisRange{-1092, 1075} && kDrawableY == AxisRange{-1075, 1092});
static_assert(kInAreaX == AxisRange{-18, 141} && kInAreaY == AxisRange{15, 125});
static_assert(kUnderCommand1X == AxisRange{98, 121} && kUnderCommand1Y == AxisRange{31, 42});

enum class Sight { Seen, Outside, UnderCommand1 };

// Whether the window shows the circle of `p`, a drawable point.
constexpr Sight SightOf(GlyphPoint p) {
  if (!(kInAreaX.Holds(p.x) && kInAreaY.Holds(p.y))) return Sight::Outside;
  if (kUnderCommand1X.Holds(p.x) && kUnderCommand1Y.Holds(p.y)) return Sight::UnderCommand1;
  return Sight::Seen;
}

// How a point out of sight is said to lie: "lies wholly outside the 312 x 213 drawing area",
// "lies wholly under Command1".
std::string SightText(Sight sight);

// What is said of a value that cannot be drawn, after the point's name: "cannot be drawn at
// x = 1076: x must lie in -1092 to 1075".
std::string NotDrawableText(Axis axis, long long value);
// None when the point (x, y), given in a wider type than any coordinate, can be drawn; else
// NotDrawableText of its first coordinate that cannot.
std::optional<std::string> WhyNotDrawable(long long x, long long y);

}  // namespace layout
}  // namespace glyphdot
