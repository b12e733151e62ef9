/*
 * Turns positions in twips into glyph units and words why a point is unseen or cannot be drawn,
 * taking the sizes and limits it quotes from the header's constants so that the messages follow
 * the layout.
 */
#include "viewer/drawing_area.h"

#include <algorithm>
#include <cmath>

namespace glyphdot::layout {
namespace {

Int16 Nearest(double units) {
  // Floor of units + 0.5 sends halves up on both sides of zero: 2.5 gives 3 and -2.5 gives -2,
  // where std::round would give -3. The clamp comes before the cast because converting an
  // out-of-range double to Int16 is undefined.
  return static_cast<Int16>(std::clamp(std::floor(units + 0.5), double{INT16_MIN}, double{INT16_MAX}));
}

}  // namespace

GlyphPoint NearestPoint(double x, double y) {
  return {Nearest(UnitAt(Axis::X, x)), Nearest(UnitAt(Axis::Y, y))};
}

std::string SightText(Sight sight) {
  switch (sight) {
    case Sight::Outside:
      return "lies wholly outside the " + std::to_string(Pixels(kClientWidth)) + " x " +
             std::to_string(Pixels(kClientHeight)) + " drawing area";
    case Sight::UnderCommand1:
      return "lies wholly under Command1";
    case Sight::Seen:
      break;
  }
  return "is seen";
}

std::string NotDrawableText(Axis axis, long long value) {
  const std::string name = NameOf(axis);
  const AxisRange& range = Drawable(axis);
  return "cannot be drawn at " + name + " = " + std::to_string(value) + ": " + name +
         " must lie in " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

std::optional<std::string> WhyNotDrawable(long long x, long long y) {
  // x is tested first, so a point bad on both axes, such as (1076, 2000), is reported for x alone.
  if (!kDrawableX.Holds(x)) return NotDrawableText(Axis::X, x);
  if (!kDrawableY.Holds(y)) return NotDrawableText(Axis::Y, y);
  return std::nullopt;
}

}  // namespace glyphdot::layout
