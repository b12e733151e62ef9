// Mirror, scale, shift and round to a grid: where each chosen point of a glyph goes, worked
// out in the file's units, before the document moves their numbers and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "glyphedit/glyph_document.h"

namespace glyphdot {

enum class TransformKind {
  MirrorLeftRight,  // x about the centre
  MirrorTopBottom,  // y about the centre
  Scale,            // by `factor` about the centre
  Shift,            // by `dx`, `dy`
  RoundToGrid,      // each coordinate to the nearest line of the grid of `pitch` through `origin`
};

struct Transform {
  TransformKind kind = TransformKind::Shift;
  double factor = 1.0;  // Scale: greater than 0
  int dx = 0;           // Shift
  int dy = 0;
  int pitch = 1;        // RoundToGrid: at least 1
  GlyphPoint origin{};  // RoundToGrid: a crossing of the grid's lines
};

// A place about which a mirror or a scale works, in the file's units; may fall between two.
struct TransformCentre {
  double x = 0;
  double y = 0;
};

// The middle of the box around `points`: where a mirror of them leaves that box where it was.
// The middle of (0, 0) when there are none.
TransformCentre BoxCentre(std::span<const GlyphPoint> points);

// Where `points` go under `transform` about `centre`, in their order: whole units, halves
// rounded to even. Why not, for the author, when one would leave the range a point can be
// drawn in ("point 3 would go to (1200, 40): x must lie in ...") or the transform is no
// transform (a scale by 0, a pitch of 0); `numbers`, when given, are the points' numbers
// from 1 for that message, else their places in `points` are.
std::variant<std::vector<GlyphPoint>, std::string> Transformed(std::span<const GlyphPoint> points,
                                                               const Transform& transform,
                                                               TransformCentre centre,
                                                               std::span<const int> numbers = {});

// The bytes of a glyph file, `bytes` with its `notes` (read from them), once `transform` has
// moved the whole glyph about `centre`: the numbers of its width and origin notes moved as the
// transform moves the glyph, every other byte kept. A shift moves the origin by (dx, dy); a
// scale scales the width and the origin about the centre, rounded as the points are; a mirror
// and a round to the grid keep both (a mirror turns the glyph over inside its own box, which
// stays where it was on the font's baseline). A number is rewritten only where its value
// changes. Why not, when a moved note would leave 16 bits.
// `own`, when given, is the middle of the box around the glyph's own points, for a transform
// about another centre (the folder's, FolderTransform): a mirror left-right then moves the
// origin's x as far as it moves that box (by 2 centre.x - 2 own.x), so that the glyph sits in
// its advance box just as its own mirror leaves it; a mirror top-bottom keeps the origin, the
// font's one baseline.
std::variant<std::vector<std::uint8_t>, std::string> MovedNotes(std::span<const std::uint8_t> bytes,
                                                                const glyphnotes::GlyphNotes& notes,
                                                                const Transform& transform,
                                                                TransformCentre centre,
                                                                std::optional<TransformCentre> own = std::nullopt);

// Applies `transform` to the points `chosen` of `document` (indices into its Points(); every
// point when none are chosen), about the middle of the box around those points, as one edit
// that rewrites only the numbers it changes; with none chosen, the width and origin notes move
// with the glyph (MovedNotes). Why not, when refused; the bytes are as they were.
std::optional<std::string> ApplyTransform(GlyphDocument& document, std::span<const int> chosen,
                                          const Transform& transform);

}  // namespace glyphdot
