// One glyph file as its author wrote it, being edited: its bytes, and the points a press
// draws from them. Every edit rewrites only the numbers it changes (or, for a point added or
// removed, that point's numbers with the filler that belongs to them, and the count), so a
// file whose points only moved keeps every other byte: the text before the count, the
// filler and comments between numbers, the line endings and the numbers after the last
// point. The points, their places and the findings always come from reading the current
// bytes through the loader, exactly as a press and the check read the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/int16.h"
#include "foldercheck/glyph_check.h"
#include "glyphedit/number_places.h"
#include "glyphnotes/glyph_notes.h"
#include "viewer/glyph_folder.h"
#include "viewer/load_observer.h"
#include "viewer/drawing_area.h"
#include "viewer/form.h"

namespace glyphdot {

// `points` as a new glyph file, in the layout of the sample files: the count on a line of
// its own, then "#x #y" a line, each line ended by CR LF. Every glyph file the program
// writes anew is this text, the editor's and the import's (docs/glyph-format.md). `header`,
// when given, is a first line before the count (with the notes the import writes at its end);
// it must hold no "#". A line "pen up" stands before each point that `lifts` names (each i,
// ascending, lifts the pen between point i - 1 and point i).
std::string GlyphFileText(std::span<const GlyphPoint> points, std::string_view header = {},
                          std::span<const std::size_t> lifts = {});

// Points as text to copy: "#x #y" a line, ended by LF. What Points() of such text reads back.
// A line "pen up" stands before each point `lifts` names, as in a glyph file.
std::string PointsText(std::span<const GlyphPoint> points, std::span<const std::size_t> lifts = {});
// The points in `text`, read with the glyph reader and rounded as the loader rounds them:
// pairs of numbers (any text a glyph file's points could be: "#10 #40\n#20 #50"), or a whole
// glyph file's text, its count on a line of its own and then the points it counts, as a
// text editor copies it ("#2\r\n#10 #40\r\n#20 #50\r\n"). None when there are no numbers,
// a number is bad, the numbers are neither, or a point is not drawable; `why` then says
// plainly what the text holds ("the clipboard holds 3 numbers, which are not pairs ...").
// `lifts`, when given, gets each i (ascending) whose point a line holding exactly "pen up"
// stands before, after point i - 1: the pen lifts as a stroked glyph's file holds them.
std::optional<std::vector<GlyphPoint>> ReadPointsText(std::string_view text, std::string* why = nullptr,
                                                      std::vector<std::size_t>* lifts = nullptr);

class GlyphDocument {
public:
  // Glyph `k` of `folder` as it is on disk now, read creating nothing; a missing file is an
  // empty glyph that does not exist yet. Throws nothing: a file that cannot be read (a
  // folder in its place, say) is a document with that error and no bytes, not editable.
  // Its bytes are read whole now; reading them through the loader and the check waits
  // until something of that reading is first asked for (its points, findings, places or
  // picture): an editor opened on 128 long glyphs reads those it shows. What is asked for
  // is the same either way, as the reading depends on nothing but the bytes.
  static GlyphDocument Read(const GlyphFolder& folder, int k);
  // Glyph `k` at `path`, with `bytes` as its content; `exists` says whether the file is there.
  GlyphDocument(std::filesystem::path path, int k, std::vector<std::uint8_t> bytes, bool exists);

  const std::filesystem::path& Path() const { return path_; }
  int Number() const { return k_; }
  bool Exists() const { return exists_; }
  // The file's bytes with every edit made so far.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // The points a press draws from Bytes(), in drawing order (none for a glyph a press does
  // not show), up to the file's error if it has one. A document Read() from a folder reads
  // them from its bytes when first asked, and keeps them from then on: an editor opened on
  // 128 long glyphs holds the points of those it shows.
  const std::vector<GlyphPoint>& Points() const;
  // What the check says of Bytes(): errors and warnings, placed in Bytes().
  const GlyphCheck& Check() const;
  // Draws Bytes() on `canvas` as a press draws them (Cls before a shown glyph, then its
  // circles), through the loader: the list's pictures. A document whose check is not read
  // yet is checked by the same reading.
  void Draw(Canvas& canvas) const;
  // The findings as lines, "GLYFS/65:3:5: warning: ...", line and column counted in Bytes().
  std::vector<std::string> FindingLines(const GlyphFolder& folder) const;
  // The point whose numbers stand at byte `offset` of Bytes(): from its x's "#" up to the
  // next point's, or for the last point, to the byte that ended its y. None before the first
  // point and past the last.
  std::optional<int> PointAt(std::uint64_t offset) const;
  // The notes of Bytes() (docs/glyph-format.md): whether the glyph is drawn in strokes, and
  // where its pen lifts. Read when first asked for after each change.
  const glyphnotes::GlyphNotes& Notes() const;
  // Whether the pen is lifted between point `after` and the next.
  bool LiftedAfter(int after) const;
  // Whether Bytes() have been read through the loader and the check since they were set;
  // only a document Read() from a folder and not asked about since has not.
  bool Checked() const { return checked_; }
  // False while the file has an error: it is shown up to the error but not edited.
  bool Editable() const { return Check().state != GlyphState::Failed; }

  // The edits. Each rewrites Bytes() and reads them again; each returns why it was refused
  // (the file has an error, a point would not be drawable, more points than a glyph holds,
  // an index out of range), none when done. Indices are into Points(), in any order, repeats
  // counting once. An edit that changes no point (no indices, a move by 0) is done without
  // touching a byte. A refused edit leaves the bytes as they were.
  //  - A move or a set replaces the text of the numbers whose value changes by "#" and the
  //    integer, nothing else; moving back gives the old text only if it was a plain integer.
  //  - Points go in after the text of point `after`'s y (of the count, for -1), each as
  //    the filler that follows a point in this file, then "#x", the filler between this
  //    file's x and y, and "#y"; the byte that ended the number they follow ends the last.
  //  - A removed run of points takes its numbers and the filler up to the next point's "#";
  //    a run that ends the glyph takes the filler before it instead.
  //  - Insertions and removals rewrite the count's text; nothing else of the count changes.
  //  - A glyph a press does not show (no byte after the count, or no count) becomes a shown
  //    one on its first insertion: the count and the points in the sample layout take the
  //    place of the count, or follow the bytes when there is none, in the file's line ends.
  //  - When the count promises points the file does not hold (a press draws them at 0, 0),
  //    the first change writes them out as "#0" numbers in the file's layout, so that the
  //    file says what it shows.
  std::optional<std::string> MovePoints(std::span<const int> indices, int dx, int dy);
  std::optional<std::string> SetPoint(int index, GlyphPoint to);
  // Sets point indices[i] to targets[i], all at once: the numbers whose value changes are
  // rewritten and the bytes read again once. Refused whole when one target cannot be drawn,
  // the two differ in length, or one point is given two different targets.
  std::optional<std::string> SetPoints(std::span<const int> indices, std::span<const GlyphPoint> targets);
  // Inserts `points` after point `after` (-1: before the first), in the file's own layout.
  // In a glyph drawn in strokes, a "pen up" line goes before each of them that `lifts` names
  // (i lifts the pen between points[i - 1] and points[i]); a glyph of dots takes no lift.
  // The filler copied from the file for the new points never carries a lift of its own.
  std::optional<std::string> InsertPoints(int after, std::span<const GlyphPoint> points,
                                          std::span<const std::size_t> lifts = {});
  // In a glyph drawn in strokes, a lift among or next to the removed points is kept between
  // the points on either side of them, so that strokes stay apart.
  std::optional<std::string> RemovePoints(std::span<const int> indices);
  // Makes the glyph drawn in strokes (or in dots): writes the note "[glyphdot strokes]" at
  // the end of the first line before the count, or as a first line of its own when the
  // count is on the first line; or takes that note out, with the space or the line it was
  // given. Nothing else changes: the lifts stay as they are.
  std::optional<std::string> SetStrokes(bool strokes);
  // Lifts the pen between point `after` and the next (a line "pen up", in the file's line
  // ends, after the first line end between them, or on a line of its own there), or lowers
  // it (takes out each line that lifted it). Only in a glyph drawn in strokes.
  std::optional<std::string> SetLift(int after, bool lifted);
  // Puts back bytes taken from Bytes() earlier: what undo and redo do.
  void SetBytes(std::vector<std::uint8_t> bytes);
  // The file on disk now holds Bytes(), written by a save: it exists, and what was said of
  // the file as it was before (a link to nothing) no longer holds.
  void MarkWritten();
  // Whether the file could not be read at all: its bytes are not known.
  bool Unreadable() const { return unreadable_; }
  // The document is glyph Number() of another folder now, at `path`: the file there holds
  // Bytes() when `written`, else there is none. What was said of the old file goes with it.
  void MovedTo(std::filesystem::path path, bool written);

private:
  // A document Read() from a folder, its bytes not yet read through the loader.
  GlyphDocument(std::filesystem::path path, int k, bool exists);
  // Reads the bytes through the loader and the check, drawing them on `canvas` when given:
  // the check, the count and the places, and the points when they are held.
  void Reread(Canvas* canvas = nullptr) const;
  // Reread(), when Read() put it off and nothing has asked for it since.
  void ReadIfPutOff() const {
    if (!checked_) Reread();
  }
  // Reads the points from the bytes, when they are not held yet.
  void ReadPoints() const;
  // Whether the press shows the glyph: there is a byte after the count.
  bool Shown() const;
  // Why no edit can be made now; none when one can.
  std::optional<std::string> WhyNotEditable() const;
  // Writes out, as "#0" numbers, the points the count promises beyond the file's end, so
  // that the file says what the press draws. Done before the first change of such a file;
  // returns the bytes as they were when it wrote anything.
  std::optional<std::vector<std::uint8_t>> WriteOutMissingNumbers();
  // Makes `next` the bytes when they read back as exactly `expected`, with the count equal
  // to the points; else puts back the bytes as they were before the edit (`before`, or the
  // current ones) and says so.
  std::optional<std::string> Commit(std::vector<std::uint8_t> next,
                                    const std::vector<GlyphPoint>& expected,
                                    std::optional<std::vector<std::uint8_t>> before);
  // The points as `expected`, the same number of them: only the numbers whose value changes
  // rewritten in the bytes, then Commit.
  std::optional<std::string> CommitMoved(const std::vector<GlyphPoint>& expected);
  // Commit, and then the notes must read back as `strokes` with exactly `lifts`.
  std::optional<std::string> CommitNoted(std::vector<std::uint8_t> next,
                                         const std::vector<GlyphPoint>& expected,
                                         std::optional<std::vector<std::uint8_t>> before, bool strokes,
                                         const std::vector<std::size_t>& lifts);
  // `gap`, filler between two points, with a "pen up" line in it.
  std::string Lifted(const std::string& gap) const;
  // The layout this file uses, copied into what an edit adds.
  std::string LineEnd() const;
  std::string PairGap() const;
  std::string GapAfter(int j) const;
  std::string Text(std::uint64_t from, std::uint64_t to) const;
  // Where number i of the points stands: point i / 2's x for even i, its y for odd.
  NumberPlace Place(std::size_t i) const { return places_.At(bytes_, i); }

  std::filesystem::path path_;
  int k_ = 0;
  bool exists_ = false;
  std::vector<std::uint8_t> bytes_;
  mutable std::vector<GlyphPoint> points_;
  mutable bool pointsHeld_ = true;  // points_ holds the points; else they are read when asked
  mutable std::optional<glyphnotes::GlyphNotes> notes_;  // read when asked
  // What the reading of the bytes through the loader found, up to date while `checked_`.
  mutable bool checked_ = true;
  mutable GlyphCheck check_;
  mutable NumberPlace count_;       // where the count stands
  mutable Int16 countValue_ = 0;    // what the count says
  mutable bool counted_ = false;    // the loader got as far as reading a count
  // Findings about the file rather than its bytes (a link to nothing, a file that cannot be
  // read), kept from Read(); `unreadable_`: the bytes could not be read at all.
  std::vector<Finding> fileFindings_;
  bool unreadable_ = false;
  mutable NumberPlaces places_;  // x and y of each point, 2j and 2j+1
};

}  // namespace glyphdot
