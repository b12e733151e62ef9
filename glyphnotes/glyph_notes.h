// The notes a glyph file may carry for those who take its glyph out of the workshop: that it
// is drawn in strokes, where the pen is lifted, and its width, origin and the folder's pitch.
// They are filler, which the loader skips: a file with them draws exactly what it draws
// without them. docs/glyph-format.md gives their forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/load_observer.h"

namespace glyphdot::glyphnotes {

// The first line's notes open with this and close with "]".
inline constexpr std::string_view kNoteOpen = "[glyphdot";
// The note that a glyph is drawn in strokes.
inline constexpr std::string_view kStrokeNote = "[glyphdot strokes]";
// A pen lift: a line holding exactly this, between two points of a stroked glyph.
inline constexpr std::string_view kLiftLine = "pen up";

struct NotePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const NotePoint&, const NotePoint&) = default;
};

// Where a load found the numbers of one file: what the notes are read between.
struct GlyphPlaces {
  bool counted = false;  // the count was read
  NumberPlace count;
  std::vector<std::pair<NumberPlace, NumberPlace>> points;  // x and y of each point read
};

// Hears a load and keeps the places of its numbers, and the points as the table holds them.
class PlaceRecorder final : public LoadObserver {
public:
  void Count(Int16 n, const NumberPlace& place) override;
  void Point(Int16 j, Int16 x, Int16 y, const FileInput::Token& xToken,
             const FileInput::Token& yToken) override;

  GlyphPlaces places;
  std::vector<NotePoint> points;
};

// A note that is not read as what it looks like, at its place in the file.
struct NoteProblem {
  std::uint64_t offset = 0;
  std::string text;
};

// Where the text of one number of a note stands in the file: its bytes, no "#" before them.
struct NoteText {
  std::size_t offset = 0;
  std::size_t length = 0;
  friend bool operator==(const NoteText&, const NoteText&) = default;
};

struct GlyphNotes {
  bool strokes = false;
  // Each entry i, 0 < i < the number of points, ascending: the pen is lifted between point
  // i - 1 and point i. Empty in a glyph drawn in dots.
  std::vector<std::size_t> lifts;
  std::optional<int> width;    // the advance: the next glyph's origin, this many units right
  std::optional<NotePoint> origin;
  std::optional<int> ascent;   // units above the origin's line
  std::optional<int> descent;  // units below it
  std::optional<int> pitch;    // the folder's: units between neighbouring pixels
  std::vector<NoteProblem> problems;  // in file order
  // Where the numbers of the width and of the origin read above stand, to be rewritten.
  std::optional<NoteText> widthText;
  std::optional<std::pair<NoteText, NoteText>> originText;
};

// Whether `bytes` may hold a note at all: a quick look, so that a file with none costs little.
bool MayHoldNotes(std::span<const std::uint8_t> bytes);

// The notes of the file whose text is `bytes`, read between the numbers at `places`.
GlyphNotes ReadNotes(std::span<const std::uint8_t> bytes, const GlyphPlaces& places);

// The note of a glyph's width and the font's metrics, as the import writes it in the first
// line: "[glyphdot width 24 origin 30 70 ascent 44 descent 12 pitch 4]"; items with no
// value are left out, and there is no note when none has one.
std::string MetricsNote(std::optional<int> width, std::optional<NotePoint> origin,
                        std::optional<int> ascent, std::optional<int> descent,
                        std::optional<int> pitch);

// The largest whole step that divides every difference between the coordinates of
// `points`, x with x and y with y; 1 when there is no difference.
int Lattice(std::span<const NotePoint> points);

// The one rule for a glyph's width where its file has no width note: its points' extent
// from `left` (the origin's x where there is one, else the leftmost point's), plus one pitch.
int RuleWidth(std::span<const NotePoint> points, std::optional<int> originX, int pitch);

// A glyph's width: its note's, else by the rule.
int WidthOf(const GlyphNotes& notes, std::span<const NotePoint> points, int pitch);

}  // namespace glyphdot::glyphnotes
