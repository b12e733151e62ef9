// Two glyph folders compared as the loader reads them, not as text: for each glyph "0" to
// "127", whether it is in both, where its points differ, and whether the notes a press and the
// exports draw by (pen lifts, the width and the origin) differ. Files that differ only in other
// filler load the same and are the same glyph.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "foldercheck/glyph_check.h"
#include "glyphnotes/glyph_notes.h"
#include "platform/runtime/int16.h"
#include "viewer/glyph_folder.h"
#include "viewer/glyph_table.h"

namespace glyphdot {

struct LoadedPoint {
  Int16 x = 0;
  Int16 y = 0;
  friend bool operator==(const LoadedPoint&, const LoadedPoint&) = default;
};

// What a glyph's notes say of how it is drawn and set: the pen's lifts, the width, the origin.
struct DrawingNotes {
  bool strokes = false;
  std::vector<std::size_t> lifts;
  std::optional<int> width;
  std::optional<glyphnotes::NotePoint> origin;
  friend bool operator==(const DrawingNotes&, const DrawingNotes&) = default;
};

// One glyph of one folder as a check loads it.
struct LoadedGlyph {
  GlyphState state = GlyphState::Missing;
  std::vector<LoadedPoint> points;  // as loaded, up to an error
};

// How glyph k of A and of B compare.
enum class GlyphComparison {
  Same,        // the same bytes, or both missing
  SameLoaded,  // other bytes that load to the same points: only filler differs
  OnlyInA,     // a file in A, none in B
  OnlyInB,
  Differs,     // both load, to other points or with other lifts, width or origin
  Failed,      // fails to load in A or in B (or both)
};

// Whether glyph k is not the same in both: in one only, or other points.
constexpr bool IsDifference(GlyphComparison comparison) {
  return comparison == GlyphComparison::OnlyInA || comparison == GlyphComparison::OnlyInB ||
         comparison == GlyphComparison::Differs;
}

struct GlyphDifference {
  int glyph = 0;
  GlyphComparison comparison = GlyphComparison::Same;
  long pointsInA = 0;
  long pointsInB = 0;
  long moved = 0;            // points at the same number in both, at another place
  long firstMoved = 0;       // the number of the first of them, from 1
  double largestMove = 0.0;  // the farthest any of them moved, in glyph units
  DrawingNotes notesInA;     // for Differs and SameLoaded
  DrawingNotes notesInB;
  std::vector<Finding> errorsInA;  // for Failed: the errors it stopped at
  std::vector<Finding> errorsInB;
  // The points past the ones both have: added when B has more, removed when A has.
  long Added() const { return pointsInB > pointsInA ? pointsInB - pointsInA : 0; }
  long Removed() const { return pointsInA > pointsInB ? pointsInA - pointsInB : 0; }
};

struct FolderDifference {
  std::array<GlyphDifference, kGlyphCount> glyphs{};
  int same = 0;                 // Same and SameLoaded
  int differ = 0;               // OnlyInA, OnlyInB and Differs
  int failed = 0;
};

// How the points of one glyph compare, both loaded in full.
GlyphDifference ComparePoints(int glyph, const std::vector<LoadedPoint>& a,
                              const std::vector<LoadedPoint>& b);

// Loads every glyph of both folders, creating nothing, and compares them.
FolderDifference CompareFolders(const GlyphFolder& a, const GlyphFolder& b);

// The line for a glyph that is not the same: "b/65: 2 points moved, the first point 3, the
// largest move 1.4 units", "b/65: the width 24 in a, 28 in b"; for a glyph that differs only in filler, "b/65: the same glyph;
// only filler differs". Empty for the same bytes and for a glyph that failed.
std::string DifferenceLine(const GlyphDifference& difference, const GlyphFolder& a,
                           const GlyphFolder& b);

// "a and b: 125 glyphs the same, 3 differ, 0 fail to load".
std::string DifferenceSummary(const FolderDifference& difference, const GlyphFolder& a,
                              const GlyphFolder& b);

// The lines RunDiff prints for `difference`, then its summary, on `out`; the exit status.
int PrintDifference(const FolderDifference& difference, const GlyphFolder& a, const GlyphFolder& b,
                    bool verbose, std::ostream& out);

// Why A or B cannot be compared at all (it does not exist, or is no folder); none when both can.
std::optional<std::string> FoldersProblem(const GlyphFolder& a, const GlyphFolder& b);

// glyphdot --diff A B: the errors as --check prints them and a line for each glyph that
// differs (and, `verbose`, each that differs only in filler) in glyph order, then the summary,
// on `out`; a folder problem on `err`. The exit status: 0 when every glyph loads the same, 1
// when one differs or fails to load, 2 when a folder cannot be compared.
int RunDiff(const GlyphFolder& a, const GlyphFolder& b, bool verbose, std::ostream& out,
            std::ostream& err);

}  // namespace glyphdot
