// A transform of the whole folder: every glyph moved about one centre, worked out on copies of
// the documents, so that the folder is changed whole or not at all.
//
// The centre is the middle of the box around all the folder's points, so a mirror leaves that
// box where it was and a scale keeps one baseline and the glyphs' proportions to each other.
// Each glyph with points has them moved about it; the width and origin notes move as the
// transform moves them about that centre (MovedNotes):
//  - a shift moves every origin by (dx, dy);
//  - a scale scales every width by the factor, and every origin about the centre;
//  - a mirror left-right keeps the width, and moves the origin's x as far as it moves the box
//    around that glyph's own points: the mirror about the folder's centre is the glyph's own
//    mirror, which keeps its origin, followed by a shift. So the glyph sits in its advance box
//    (from its origin's x to the width past it) just as its own mirror leaves it, its bearings
//    as they were, and a width worked out by the rule, where it has no note, stays the same;
//  - a mirror top-bottom keeps the origin: the baseline stays the font's one baseline, and the
//    glyphs are turned over inside the box around the folder's points, which stays where it
//    was (so the ascent and descent worked out from it still hold);
//  - a round to the grid keeps both.
// A glyph without points, a space, has its notes moved by a shift or a scale as any other (the
// first origin note of the folder is often a space's, and it gives the font's baseline); a
// mirror or a round to the grid leaves it. A glyph that is missing or changes in no byte is
// not among the changes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "glyphedit/glyph_document.h"
#include "glyphedit/glyph_transform.h"

namespace glyphdot {

// One glyph's bytes once the folder is transformed.
struct FolderGlyphChange {
  int glyph = 0;  // its number, 0 to 127
  std::vector<std::uint8_t> after;
};

// Why the folder is not transformed: the first glyph (by number) that refused, and its reason
// ("point 3 would go to (1080, 61): ...", "the note's width 20000 would leave 16 bits"); -1
// for a transform that is none ("a scale must be by a number greater than 0").
struct FolderTransformRefusal {
  int glyph = 0;
  std::string why;
};

// The middle of the box around every point of `documents`.
TransformCentre FolderCentre(std::span<const GlyphDocument* const> documents);

// The glyphs of `documents` (the folder's, each at most once) that `transform` changes, by
// ascending number, with their bytes after it; or the refusal, when one glyph's result cannot
// be drawn, a note would leave 16 bits, or a glyph that has points or a file cannot be edited
// for an error. The documents are not changed.
std::variant<std::vector<FolderGlyphChange>, FolderTransformRefusal> FolderTransform(
    std::span<const GlyphDocument* const> documents, const Transform& transform);

}  // namespace glyphdot
