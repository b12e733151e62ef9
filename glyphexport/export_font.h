// A glyph folder as the exports see it: every glyph that loads and has points, with its
// notes, widths and the font's metrics worked out once, by the loader and glyphnotes/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foldercheck/glyph_check.h"
#include "glyphnotes/glyph_notes.h"
#include "viewer/glyph_folder.h"

namespace glyphdot::glyphexport {

using glyphnotes::NotePoint;

struct ExportGlyph {
  int code = 0;  // 0 to 127
  std::vector<NotePoint> points;  // as the table holds them, in drawing order, y down
  bool strokes = false;
  std::vector<std::size_t> lifts;  // as GlyphNotes::lifts; empty in a glyph of dots
  int width = 0;    // its width note's, else by the rule
  int originX = 0;  // its origin's x: its note's, the font's, else its leftmost point's

  // The strokes as runs of points [first, last): one per point in a glyph of dots.
  std::vector<std::pair<std::size_t, std::size_t>> Strokes() const;
};

// A message of an export about one glyph (`code`) or the whole font (-1).
struct ExportMessage {
  int code = -1;
  Severity severity = Severity::Warning;
  std::string text;
};

// The pitch of a folder that names none and whose lattice is finer: the closest whole pitch at
// which the circles, 3.3 units across, stay apart.
inline constexpr int kLeastPitch = 4;

struct ExportFont {
  std::string name;        // the folder's name: "rowmans", "GLYFS"
  // By ascending code: those loaded with points, and those without whose notes give a
  // width (a space); missing and other empty glyphs are left out.
  std::vector<ExportGlyph> glyphs;
  std::vector<int> failed;          // the glyphs left out for an error
  // The glyphs left out that load with no point and no width note from a file that holds
  // something ("#0", a space drawn as nothing), ascending; a file of no byte at all, as a
  // press leaves for a glyph never drawn, is left out as a missing one is.
  std::vector<int> blank;
  int pitch = 1;       // the pitch note's, else the lattice's, at least kLeastPitch
  int lattice = 1;     // the largest step dividing every coordinate difference
  NotePoint reference;  // a point on the lattice: the origin where noted, else the first point
  int baseline = 0;    // the origin's y: the first origin note's, else the lowest point's
  int ascent = 0;      // the notes', else from the baseline to the highest point
  int descent = 0;     // the notes', else from the lowest point to the baseline

  const ExportGlyph* Glyph(int code) const;
};

// One glyph file's text as the exports read it: loaded as the window loads it.
struct GlyphFile {
  int code = 0;
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
};

// The font of the files given (missing ones are left out of `files`), named `name`.
ExportFont FontOfFiles(std::string name, std::span<const GlyphFile> files);

// The font of `folder`, its files read creating nothing. Throws ResourceError when the
// system is short of something; a file that cannot be read is a failed glyph.
ExportFont ReadFolderFont(const GlyphFolder& folder);

// "65 'A'", "32 (space)", as the exports name a glyph.
std::string GlyphName(int code);

}  // namespace glyphdot::glyphexport
