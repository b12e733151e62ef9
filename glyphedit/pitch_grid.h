// The grid the editor draws and snaps to: lines every `pitch` units through an origin, in x
// and in y. Where the folder's notes give a pitch (the import writes one), the grid starts
// at it, through the folder's origin; elsewhere at every unit. It is the editor's own: no
// glyph file is written for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "glyphedit/edited_folder.h"
#include "viewer/drawing_area.h"

namespace glyphdot {

// The pitches the editor offers, in units.
inline constexpr int kLeastGridPitch = 1;
inline constexpr int kLargestGridPitch = 50;

struct PitchGrid {
  int pitch = 1;
  GlyphPoint origin{};  // a crossing of the grid's lines
  bool snap = true;     // clicks, drags and arrows land on the lines
  friend bool operator==(const PitchGrid&, const PitchGrid&) = default;
};

// What a folder's notes say of its grid: the pitch and the origin of the first glyph file
// (0 to 127) whose notes give each, as the export takes them.
struct GridNotes {
  std::optional<int> pitch;
  std::optional<GlyphPoint> origin;
  friend bool operator==(const GridNotes&, const GridNotes&) = default;
};

// The grid notes of glyph `k`'s file whose text is `bytes`; none of either for a file whose
// first line holds no note, which is not read further.
GridNotes GridNotesOfFile(std::span<const std::uint8_t> bytes, int k);
// Those of the folder, from its documents as they are now.
GridNotes GridNotesOf(const EditedFolder& folder);

// The grid the editor starts with on a folder: at the noted pitch where it is one on offer,
// else 1; through the noted origin, else through `firstPoint` (the folder's first point, whose
// neighbours lie on the lattice with it), else through 0, 0. Snapping on.
PitchGrid StartingGrid(const GridNotes& notes, std::optional<GlyphPoint> firstPoint);

// The folder's lattice: the largest step that divides the differences of its points'
// coordinates (glyphnotes::Lattice over every point of every glyph), 1 without two points.
int FolderLattice(const EditedFolder& folder);

// `v` moved to the nearest line `pitch` apart through `origin`. A tie goes as RoundToInt16
// rounds it, to the even line counted from the first line at or right of 0 (o, for the origin
// taken modulo the pitch into 0 to pitch - 1). A line beyond what 16 bits hold gives the one
// before it.
int SnapToPitch(int v, int pitch, int origin);
// `p` on the grid's nearest crossing; `p` itself while snapping is off. A coordinate that can
// be drawn (layout::Drawable) whose nearest line cannot takes the line before it, on the
// drawing area's side, so that a click on the area near its edge is never refused for the snap.
GlyphPoint Snapped(GlyphPoint p, const PitchGrid& grid);
// Where Insert adds a point beside `from`: while snapping, a pitch right of `from`'s crossing
// (Snapped), on the grid, as a click there would land; else a unit right of `from`. Where that
// cannot be drawn, as far left instead.
GlyphPoint StepBeside(GlyphPoint from, const PitchGrid& grid);
// The line `steps` lines from `v` (right or down for steps > 0), counting the first line
// past `v` as one: `v` + steps pitches for a `v` on a line. Not limited to 16 bits.
int StepOnPitch(int v, int steps, int pitch, int origin);

// The name the program's settings keep a folder's grid under: its absolute path with its
// links resolved as far as it exists (the rest, or all where it cannot be looked at, lexically
// normal), each byte but letters, digits, "-", "." and "_" as %XX, so that a folder reached
// through a link or ".." is the one key of the folder, and any name (even one in bytes that
// are not text) is one key and never a path of groups.
std::string GridSettingsKey(const std::filesystem::path& folder);

}  // namespace glyphdot
