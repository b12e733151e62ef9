// A pen stroke as dots: points along its path at most a given distance apart, in pen order.
#pragma once

#include <vector>

#include "fontimport/font_points.h"
#include "fontimport/import_options.h"

namespace glyphdot::fontimport {

// A vertex of a stroke at the import's scale, before it is rounded to whole units.
struct StrokeVertex {
  double x = 0;
  double y = 0;
};

// Points along the polyline `stroke`, from its first vertex to its last, rounded to whole
// units, so that no two consecutive points are more than `spacing` (kSmallestSpacing or
// more) apart. Each run of the stroke between its corners (turns sharper than 40 degrees)
// is cut into equal steps along its length, so a curve of many short lines is dotted as
// evenly as a straight line, in about as few steps as keep the promise after rounding
// (the fewest the length allows, then a few more tried one by one, then a tenth more at a
// time, up to steps short enough that no rounding can break it). The ends and the corners are
// points themselves. A point equal to the one before is left out, so a one-vertex stroke is one
// point. Time and memory grow with the stroke's length over the spacing.
std::vector<UnitPoint> StrokePoints(const std::vector<StrokeVertex>& stroke, int spacing);

}  // namespace glyphdot::fontimport
