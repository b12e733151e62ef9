#include "fontimport/stroke_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glyphdot::fontimport {
namespace {

// A turn sharper than this keeps its vertex as a point: cos 40 degrees.
constexpr double kCornerCosine = 0.766;

// How many step counts above the fewest are tried one by one.
constexpr long kMoreStepsTried = 8;

UnitPoint Rounded(StrokeVertex v) {
  return {static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y))};
}

double Length(StrokeVertex a, StrokeVertex b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::int64_t SquaredDistance(UnitPoint a, UnitPoint b) {
  const std::int64_t dx = a.x - b.x;
  const std::int64_t dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Whether the stroke turns sharply at vertex `i` (neither end).
bool IsCorner(const std::vector<StrokeVertex>& stroke, std::size_t i) {
  const StrokeVertex a = stroke[i - 1], b = stroke[i], c = stroke[i + 1];
  const double in = Length(a, b), out = Length(b, c);
  if (in == 0 || out == 0) return false;
  const double cosine = ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) / (in * out);
  return cosine < kCornerCosine;
}

// A run of the stroke between corners: its vertices and the length along it to each.
struct Run {
  std::vector<StrokeVertex> vertices;
  std::vector<double> along;  // along[0] is 0
};

// The point `distance` along `run`.
StrokeVertex At(const Run& run, double distance) {
  auto next = std::upper_bound(run.along.begin(), run.along.end(), distance);
  if (next == run.along.end()) return run.vertices.back();
  const auto i = static_cast<std::size_t>(next - run.along.begin());
  const double span = run.along[i] - run.along[i - 1];
  const double t = span > 0 ? (distance - run.along[i - 1]) / span : 0;
  const StrokeVertex a = run.vertices[i - 1], b = run.vertices[i];
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The points of `run` after its first, at `steps` equal steps along it; the last is its end.
std::vector<UnitPoint> Steps(const Run& run, long steps) {
  std::vector<UnitPoint> points;
  points.reserve(static_cast<std::size_t>(steps));
  const double length = run.along.back();
  for (long i = 1; i < steps; ++i) {
    points.push_back(
        Rounded(At(run, length * static_cast<double>(i) / static_cast<double>(steps))));
  }
  points.push_back(Rounded(run.vertices.back()));
  return points;
}

void Append(const std::vector<UnitPoint>& next, std::vector<UnitPoint>& points) {
  for (const UnitPoint p : next) {
    if (!(p == points.back())) points.push_back(p);
  }
}

bool Keeps(UnitPoint start, const std::vector<UnitPoint>& points, std::int64_t limit) {
  UnitPoint last = start;
  for (const UnitPoint p : points) {
    if (SquaredDistance(last, p) > limit) return false;
    last = p;
  }
  return true;
}

void AddRun(const Run& run, int spacing, std::vector<UnitPoint>& points) {
  const std::int64_t limit = static_cast<std::int64_t>(spacing) * spacing;
  const double length = run.along.back();
  // Rounding moves each point by at most half a unit on each axis, 0.71 in all: steps of
  // spacing - 1.42 along the run cannot come out farther apart than the spacing.
  const long safe = std::max(1L, static_cast<long>(std::ceil(length / (spacing - std::sqrt(2.0)))));
  const long fewest = std::max(1L, static_cast<long>(std::ceil(length / spacing)));
  // The fewest steps, then one more at a time, then a tenth more at a time: a few dozen
  // tries at most, however long the run.
  for (long steps = fewest; steps < safe;
       steps = steps < fewest + kMoreStepsTried ? steps + 1 : steps + std::max(1L, steps / 10)) {
    std::vector<UnitPoint> next = Steps(run, steps);
    if (Keeps(points.back(), next, limit)) return Append(next, points);
  }
  Append(Steps(run, safe), points);
}

}  // namespace

std::vector<UnitPoint> StrokePoints(const std::vector<StrokeVertex>& stroke, int spacing) {
  std::vector<UnitPoint> points;
  if (stroke.empty()) return points;
  points.push_back(Rounded(stroke.front()));
  Run run{{stroke.front()}, {0}};
  for (std::size_t i = 1; i < stroke.size(); ++i) {
    run.vertices.push_back(stroke[i]);
    run.along.push_back(run.along.back() + Length(stroke[i - 1], stroke[i]));
    if (i + 1 == stroke.size() || IsCorner(stroke, i)) {
      AddRun(run, spacing, points);
      run = Run{{stroke[i]}, {0}};
    }
  }
  return points;
}

}  // namespace glyphdot::fontimport
