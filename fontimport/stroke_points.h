// A pen stroke as dots: points along its path at most a given distance apart, in pen order;
// a glyph's strokes as dots no two of which are closer than one circle, and where its pen lifts.
#pragma once

#include <cstddef>
#include <vector>

#include "fontimport/font_points.h"
#include "fontimport/import_options.h"
#include "viewer/drawing_area.h"

namespace glyphdot::fontimport {

// One circle's diameter in glyph units: the loader draws every circle kCircleRadius twips
// round its centre, and a unit is kTwipsPerUnit twips: 100 / 30, 3.33 units.
inline constexpr double kCircleDiameter =
    2.0 * layout::kCircleRadius / static_cast<double>(layout::kTwipsPerUnit);

// Whether the circles of `a` and `b` stay apart (they may touch): the points are at least
// kCircleDiameter apart. Worked out in whole twips, with no rounding.
bool CirclesApart(UnitPoint a, UnitPoint b);

// A vertex of a stroke at the import's scale, before it is rounded to whole units.
struct StrokeVertex {
  double x = 0;
  double y = 0;
};

// Points along the polyline `stroke`, from its first vertex to its last, rounded to whole
// units, so that no two consecutive points are more than `spacing` (kSmallestSpacing or
// more) apart. Each run of the stroke between its corners (turns sharper than 40 degrees;
// a corner less than a circle from the run's start or the stroke's end is gone round, not
// kept) is cut into equal steps along its length, so a curve of many short lines is dotted as
// evenly as a straight line, in about as few steps as keep the promise after rounding
// (the fewest the length allows, then a few more tried one by one, then a tenth more at a
// time, up to steps short enough that no rounding can break it). The ends and the corners are
// points themselves. A point equal to the one before is left out, so a one-vertex stroke is one
// point. Where the spacing is at least a circle, each run also keeps every two neighbours
// CirclesApart where it can: with the fewest steps whose rounded points do, else with points
// moved up to 2 units from their steps (the least moves in all), else with its end moved too.
// Where none of these can, the spacing alone is kept. A stroke that is dots already (every
// vertex a whole-unit point, CirclesApart from the next) keeps every vertex as a point: each
// line longer than the spacing is stepped on its own with its end where it is, and only
// where no such steps keep both does its end move as a run's does. Time and memory grow with
// the stroke's length over the spacing.
std::vector<UnitPoint> StrokePoints(const std::vector<StrokeVertex>& stroke, int spacing);

// How many points `stroke` needs at `spacing`: its first vertex and the fewest steps of each
// run (each line, for a stroke of dots) of StrokePoints that the spacing allows (StrokePoints makes about as many, a few more
// where rounding asks for them, or one fewer a run where an end moves). Worked out from the vertices alone,
// without making a point, so that a glyph too large for a file is known before it is made.
std::size_t FewestStrokePoints(const std::vector<StrokeVertex>& stroke, int spacing);

struct DottedGlyph {
  std::vector<UnitPoint> points;
  std::vector<std::size_t> lifts;  // as SourceGlyph::lifts
};

// The strokes of one glyph as dots, each stroke by StrokePoints, in pen order. A point closer
// than one circle to one kept before it (where strokes join or cross, or where rounding puts
// two neighbours too close) is left out, the later one; a stroke with no point left goes, and
// so does its lift. A lift stands between the last point of one stroke and the first of the next.
// Dotting the result again (its points as the vertices of its strokes, split at its lifts)
// gives it back unchanged: the glyph is dotted again from its own dots until nothing changes,
// and in a stroke of dots a line whose steps cannot keep both keeps its end where none of the
// moved points would be kept (a gap where a point was dropped).
DottedGlyph StrokeGlyphPoints(const std::vector<std::vector<StrokeVertex>>& strokes, int spacing);

}  // namespace glyphdot::fontimport
