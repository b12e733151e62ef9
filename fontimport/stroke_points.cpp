#include "fontimport/stroke_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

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

// How far from where its step falls ApartSteps may move a point.
constexpr double kMostMoved = 2.0;

// The same steps as Steps, each point between the first and the last moved to a whole-unit
// point at most kMostMoved from where its step falls, so that every two neighbours keep their
// circles apart and are no farther apart than `limit` (squared), the points moved as little
// as can be in all (the least sum of their squared moves, found step by step over every
// choice). Empty when no choice keeps both. The last is the run's end, rounded, or when
// `endMoves`, a point as near it as the others are to theirs (its moves counting double).
std::vector<UnitPoint> ApartSteps(const Run& run, long steps, UnitPoint start, std::int64_t limit,
                                  bool endMoves) {
  struct Choice {
    UnitPoint at;
    double cost = 0;   // the least sum of moves from the start to here
    int from = -1;     // the choice of the step before it that gives that sum
  };
  const double length = run.along.back();
  const UnitPoint end = Rounded(run.vertices.back());
  auto fits = [limit](UnitPoint a, UnitPoint b) {
    return CirclesApart(a, b) && SquaredDistance(a, b) <= limit;
  };
  std::vector<std::vector<Choice>> choices;
  choices.reserve(static_cast<std::size_t>(steps) + 1);
  choices.push_back({{start, 0, -1}});
  for (long i = 1; i <= steps; ++i) {
    std::vector<Choice> here;
    if (i == steps && !endMoves) {
      here.push_back({end, 0, -1});
    } else {
      const StrokeVertex at = i == steps ? run.vertices.back()
                                         : At(run, length * static_cast<double>(i) /
                                                       static_cast<double>(steps));
      const double weight = i == steps ? 4 : 1;
      const int x0 = static_cast<int>(std::floor(at.x)), y0 = static_cast<int>(std::floor(at.y));
      here.reserve(36);
      for (int x = x0 - 2; x <= x0 + 3; ++x) {
        for (int y = y0 - 2; y <= y0 + 3; ++y) {
          const double off = (x - at.x) * (x - at.x) + (y - at.y) * (y - at.y);
          if (off <= kMostMoved * kMostMoved) here.push_back({{x, y}, weight * off, -1});
        }
      }
    }
    const std::vector<Choice>& before = choices.back();
    std::vector<Choice> reached;
    reached.reserve(here.size());
    for (Choice c : here) {
      const double own = c.cost;
      for (std::size_t b = 0; b < before.size(); ++b) {
        if (!fits(before[b].at, c.at)) continue;
        if (c.from < 0 || before[b].cost + own < c.cost) {
          c.cost = before[b].cost + own;
          c.from = static_cast<int>(b);
        }
      }
      if (c.from >= 0) reached.push_back(c);
    }
    if (reached.empty()) return {};
    choices.push_back(std::move(reached));
  }
  std::vector<UnitPoint> points(static_cast<std::size_t>(steps));
  int at = 0;
  for (std::size_t i = choices.size() - 1; i > 0; --i) {
    const Choice& c = choices[i][static_cast<std::size_t>(at)];
    points[i - 1] = c.at;
    at = c.from;
  }
  return points;
}

void Append(const std::vector<UnitPoint>& next, std::vector<UnitPoint>& points) {
  for (const UnitPoint p : next) {
    if (!(p == points.back())) points.push_back(p);
  }
}

// What a try of a step count gives: no two neighbours beyond the spacing, and whether all
// of them also keep their circles apart.
struct Kept {
  bool spacing = false;
  bool apart = false;
};

Kept Keeps(UnitPoint start, const std::vector<UnitPoint>& points, std::int64_t limit) {
  Kept kept{true, true};
  UnitPoint last = start;
  for (const UnitPoint p : points) {
    if (SquaredDistance(last, p) > limit) return {};
    kept.apart = kept.apart && CirclesApart(last, p);
    last = p;
  }
  return kept;
}

long FewestSteps(double length, int spacing) {
  return std::max(1L, static_cast<long>(std::ceil(length / spacing)));
}

// `endStays`: the run's end is a point already (a dot of a dotted stroke), and stays where it
// is, crowded out by none of the run's own points. Whether the points keep both the spacing
// and their circles apart.
bool AddRun(const Run& run, int spacing, std::vector<UnitPoint>& points, bool endStays) {
  const std::int64_t limit = static_cast<std::int64_t>(spacing) * spacing;
  const double length = run.along.back();
  // Rounding moves each point by at most half a unit on each axis, 0.71 in all: steps of
  // spacing - 1.42 along the run cannot come out farther apart than the spacing.
  const long safe = std::max(1L, static_cast<long>(std::ceil(length / (spacing - std::sqrt(2.0)))));
  const long fewest = FewestSteps(length, spacing);
  // The fewest steps, then one more at a time, then a tenth more at a time: a few dozen
  // tries at most, however long the run. The first count whose points keep the spacing and
  // their circles apart is taken; failing that, the first that keeps the spacing.
  std::vector<UnitPoint> first;
  for (long steps = fewest; steps <= safe;
       steps = steps < fewest + kMoreStepsTried ? steps + 1 : steps + std::max(1L, steps / 10)) {
    // Steps shorter than a circle less the rounding cannot keep their circles apart.
    if (!first.empty() && length / static_cast<double>(steps) < kCircleDiameter - 2 * std::sqrt(2.0)) {
      break;
    }
    std::vector<UnitPoint> next = Steps(run, steps);
    const Kept kept = Keeps(points.back(), next, limit);
    if (kept.apart) {
      Append(next, points);
      return true;
    }
    if (kept.spacing && first.empty()) first = next;
    // Rounding put two neighbours too close or too far: a neighbouring whole-unit point
    // of a step may keep both.
    if (spacing >= kCircleDiameter && steps <= fewest + kMoreStepsTried) {
      std::vector<UnitPoint> moved = ApartSteps(run, steps, points.back(), limit, false);
      if (!moved.empty()) {
        Append(moved, points);
        return true;
      }
    }
  }
  // Where the end itself must move for the neighbours to keep both (a short straight run
  // whose length no whole-unit steps fit), it moves as little as can be; one step fewer
  // may then do.
  if (spacing >= kCircleDiameter && !endStays) {
    for (long steps = std::max(1L, fewest - 1); steps <= fewest + kMoreStepsTried; ++steps) {
      std::vector<UnitPoint> moved = ApartSteps(run, steps, points.back(), limit, true);
      if (!moved.empty()) {
        Append(moved, points);
        return true;
      }
    }
  }
  std::vector<UnitPoint> next = first.empty() ? Steps(run, safe) : first;
  if (endStays && spacing >= kCircleDiameter) {
    // A point closer than a circle to the end would crowd it out where the glyph's points
    // are kept apart: the end stays, such a point goes.
    const UnitPoint end = next.back();
    next.erase(std::remove_if(next.begin(), next.end() - 1,
                              [end](UnitPoint p) { return !CirclesApart(p, end); }),
               next.end() - 1);
  }
  Append(next, points);
  return false;
}

// The runs of `stroke` between its corners, each handed to `add` as it ends. A corner less
// than a circle from the run's start or from the stroke's end is passed through: a point
// there could not keep its circle apart from its neighbour, and the steps go round it.
template <typename Add>
void ForEachRun(const std::vector<StrokeVertex>& stroke, Add add) {
  double total = 0;
  for (std::size_t i = 1; i < stroke.size(); ++i) total += Length(stroke[i - 1], stroke[i]);
  double before = 0;  // along the stroke to the start of the run
  Run run{{stroke.front()}, {0}};
  for (std::size_t i = 1; i < stroke.size(); ++i) {
    run.vertices.push_back(stroke[i]);
    run.along.push_back(run.along.back() + Length(stroke[i - 1], stroke[i]));
    const bool corner = i + 1 < stroke.size() && IsCorner(stroke, i) &&
                        run.along.back() >= kCircleDiameter &&
                        total - before - run.along.back() >= kCircleDiameter;
    if (i + 1 == stroke.size() || corner) {
      add(run);
      before += run.along.back();
      run = Run{{stroke[i]}, {0}};
    }
  }
}

// The points kept so far in squares of one circle's side, rounded up to whole units: a point
// closer than a circle to another lies in its square or in one of the eight round it.
class NearbyPoints {
public:
  bool ApartFromAll(UnitPoint p) const {
    // A glyph's few points are looked through one by one; the squares serve the many.
    if (cells_.empty()) {
      return std::all_of(few_.begin(), few_.end(), [p](UnitPoint q) { return CirclesApart(p, q); });
    }
    const auto [cx, cy] = Cell(p);
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const auto found = cells_.find(Key(cx + dx, cy + dy));
        if (found == cells_.end()) continue;
        for (const UnitPoint q : found->second) {
          if (!CirclesApart(p, q)) return false;
        }
      }
    }
    return true;
  }
  void Add(UnitPoint p) {
    if (cells_.empty() && few_.size() < kFew) {
      few_.push_back(p);
      return;
    }
    for (const UnitPoint q : few_) InCell(q);
    few_.clear();
    InCell(p);
  }

private:
  static constexpr std::size_t kFew = 128;
  void InCell(UnitPoint p) {
    const auto [cx, cy] = Cell(p);
    cells_[Key(cx, cy)].push_back(p);
  }
  static constexpr int kSide = static_cast<int>(kCircleDiameter) + 1;
  static std::pair<int, int> Cell(UnitPoint p) {
    auto floorDiv = [](int a) { return a >= 0 ? a / kSide : -((-a + kSide - 1) / kSide); };
    return {floorDiv(p.x), floorDiv(p.y)};
  }
  static std::int64_t Key(int cx, int cy) {
    return static_cast<std::int64_t>(cx) * 0x100000000LL + static_cast<std::uint32_t>(cy);
  }
  std::vector<UnitPoint> few_;
  std::unordered_map<std::int64_t, std::vector<UnitPoint>> cells_;
};

// Whether `stroke` is dots already: every vertex a whole-unit point and every two neighbours'
// circles apart, as a dotted glyph's strokes are. Its vertices are kept as its points.
bool IsDotted(const std::vector<StrokeVertex>& stroke) {
  for (std::size_t i = 0; i < stroke.size(); ++i) {
    const StrokeVertex v = stroke[i];
    if (v.x != std::nearbyint(v.x) || v.y != std::nearbyint(v.y)) return false;
    if (i > 0 && !CirclesApart(Rounded(stroke[i - 1]), Rounded(v))) return false;
  }
  return true;
}

// Each line of a dotted stroke on its own, as a run of two vertices: a line no longer than
// the spacing needs no point between its ends, a longer one (a gap where a point was dropped
// at a join) gets the steps that a run of its length gets.
template <typename Add>
void ForEachLine(const std::vector<StrokeVertex>& stroke, Add add) {
  for (std::size_t i = 1; i < stroke.size(); ++i) {
    add(Run{{stroke[i - 1], stroke[i]}, {0, Length(stroke[i - 1], stroke[i])}});
  }
}

// The points of one line of a dotted stroke after `start`: its end stays where it is when
// steps can keep both the spacing and their circles apart; where none can, the end moves as
// a run's end does, unless `clear` says that none of those points would be kept (a gap left
// where a point was dropped, whose end stays).
template <typename Clear>
std::vector<UnitPoint> LinePoints(const Run& line, UnitPoint start, int spacing, Clear clear) {
  std::vector<UnitPoint> stays{start};
  if (AddRun(line, spacing, stays, true)) return stays;
  std::vector<UnitPoint> moved{start};
  AddRun(line, spacing, moved, false);
  return std::any_of(moved.begin() + 1, moved.end(), clear) ? moved : stays;
}

// The points of the glyph's strokes in pen order, each as StrokePoints dots it (a stroke of
// dots line by line, a line's end moved only where some of its points would be kept), the
// later of two points closer than a circle left out, a lift before the first point kept of
// every stroke but the first that keeps one.
DottedGlyph DotOnce(const std::vector<std::vector<StrokeVertex>>& strokes, int spacing) {
  DottedGlyph glyph;
  NearbyPoints kept;
  for (const std::vector<StrokeVertex>& stroke : strokes) {
    bool lift = !glyph.points.empty();
    const auto offer = [&](UnitPoint p) {
      if (!kept.ApartFromAll(p)) return;
      if (lift) glyph.lifts.push_back(glyph.points.size());
      lift = false;
      kept.Add(p);
      glyph.points.push_back(p);
    };
    if (stroke.empty()) continue;
    if (!IsDotted(stroke)) {
      for (const UnitPoint p : StrokePoints(stroke, spacing)) offer(p);
      continue;
    }
    UnitPoint last = Rounded(stroke.front());
    offer(last);
    ForEachLine(stroke, [&](const Run& line) {
      const std::vector<UnitPoint> points = LinePoints(
          line, last, spacing, [&kept](UnitPoint p) { return kept.ApartFromAll(p); });
      for (std::size_t i = 1; i < points.size(); ++i) offer(points[i]);
      last = points.back();
    });
  }
  return glyph;
}

// The strokes of a dotted glyph, its points as vertices, split at its lifts.
std::vector<std::vector<StrokeVertex>> StrokesOf(const DottedGlyph& glyph) {
  std::vector<std::vector<StrokeVertex>> strokes;
  auto lift = glyph.lifts.begin();
  for (std::size_t i = 0; i < glyph.points.size(); ++i) {
    if (strokes.empty() || (lift != glyph.lifts.end() && *lift == i)) {
      if (!strokes.empty()) ++lift;
      strokes.emplace_back();
    }
    const UnitPoint p = glyph.points[i];
    strokes.back().push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  return strokes;
}

// How many times at most a glyph is dotted again before its dots stay as they are: each time
// may move a gap one point along a stroke (a point taken in it crowds out the next); the
// Hershey fonts need a few, never near this many.
constexpr int kMostRedottings = 64;

}  // namespace

bool CirclesApart(UnitPoint a, UnitPoint b) {
  constexpr std::int64_t kDiameterTwips = 2 * layout::kCircleRadius;
  return SquaredDistance(a, b) * layout::kTwipsPerUnit * layout::kTwipsPerUnit >=
         kDiameterTwips * kDiameterTwips;
}

std::vector<UnitPoint> StrokePoints(const std::vector<StrokeVertex>& stroke, int spacing) {
  std::vector<UnitPoint> points;
  if (stroke.empty()) return points;
  points.push_back(Rounded(stroke.front()));
  if (IsDotted(stroke)) {
    ForEachLine(stroke, [&](const Run& line) {
      const std::vector<UnitPoint> next =
          LinePoints(line, points.back(), spacing, [](UnitPoint) { return true; });
      points.insert(points.end(), next.begin() + 1, next.end());
    });
  } else {
    ForEachRun(stroke, [&](const Run& run) { AddRun(run, spacing, points, false); });
  }
  return points;
}

std::size_t FewestStrokePoints(const std::vector<StrokeVertex>& stroke, int spacing) {
  if (stroke.empty()) return 0;
  std::size_t count = 1;
  const auto add = [&](const Run& run) {
    count += static_cast<std::size_t>(FewestSteps(run.along.back(), spacing));
  };
  if (IsDotted(stroke)) {
    ForEachLine(stroke, add);
  } else {
    ForEachRun(stroke, add);
  }
  return count;
}

DottedGlyph StrokeGlyphPoints(const std::vector<std::vector<StrokeVertex>>& strokes, int spacing) {
  DottedGlyph glyph = DotOnce(strokes, spacing);
  // Where a point was dropped at a join, the line across its gap may get a point that is
  // clear of every other when the dots are dotted again (as a Hershey font written from them
  // and read back is): dotted again until nothing changes, the glyph is its own dotting.
  for (int i = 0; i < kMostRedottings; ++i) {
    DottedGlyph again = DotOnce(StrokesOf(glyph), spacing);
    if (again.points == glyph.points && again.lifts == glyph.lifts) break;
    glyph = std::move(again);
  }
  return glyph;
}

}  // namespace glyphdot::fontimport
