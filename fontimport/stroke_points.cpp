#include "fontimport/stroke_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glyphdot::fontimport {
namespace {

UnitPoint Rounded(double x, double y) {
  return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

std::int64_t SquaredDistance(UnitPoint a, UnitPoint b) {
  const std::int64_t dx = a.x - b.x;
  const std::int64_t dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The points of the segment from `a` to `b` after `a`, in `steps` equal steps.
std::vector<UnitPoint> Steps(StrokeVertex a, StrokeVertex b, long steps) {
  std::vector<UnitPoint> points;
  points.reserve(static_cast<std::size_t>(steps));
  for (long i = 1; i <= steps; ++i) {
    if (i == steps) {  // the vertex itself, with no error of the steps
      points.push_back(Rounded(b.x, b.y));
      break;
    }
    const double t = static_cast<double>(i) / static_cast<double>(steps);
    points.push_back(Rounded(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
  }
  return points;
}

bool Keeps(UnitPoint start, const std::vector<UnitPoint>& points, std::int64_t limit) {
  UnitPoint last = start;
  for (const UnitPoint p : points) {
    if (SquaredDistance(last, p) > limit) return false;
    last = p;
  }
  return true;
}

}  // namespace

std::vector<UnitPoint> StrokePoints(const std::vector<StrokeVertex>& stroke, int spacing) {
  std::vector<UnitPoint> points;
  if (stroke.empty()) return points;
  const std::int64_t limit = static_cast<std::int64_t>(spacing) * spacing;
  points.push_back(Rounded(stroke.front().x, stroke.front().y));
  for (std::size_t i = 1; i < stroke.size(); ++i) {
    const StrokeVertex a = stroke[i - 1];
    const StrokeVertex b = stroke[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Steps of at most one unit keep any spacing of 2 or more, whatever the rounding: each
    // coordinate then moves by one unit at most.
    const long most = std::max(1L, static_cast<long>(std::ceil(length)));
    long steps = std::max(1L, static_cast<long>(std::ceil(length / spacing)));
    std::vector<UnitPoint> next = Steps(a, b, steps);
    while (steps < most && !Keeps(points.back(), next, limit)) next = Steps(a, b, ++steps);
    for (const UnitPoint p : next) {
      if (!(p == points.back())) points.push_back(p);
    }
  }
  return points;
}

}  // namespace glyphdot::fontimport
