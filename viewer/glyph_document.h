// One glyph file as its author wrote it, being edited: its bytes, and the points a press
// draws from them. Every edit rewrites only the numbers it changes (or, for a point added or
// removed, that point's numbers with the filler that belongs to them, and the count), so a
// file whose points only moved keeps every other byte: the text before the count, the
// filler and comments between numbers, the line endings and the numbers after the last
// point. The points, their places and the findings always come from reading the current
// bytes through the loader, exactly as a press and the check read the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/int16.h"
#include "viewer/glyph_check.h"
#include "viewer/glyph_folder.h"
#include "viewer/load_observer.h"

namespace glyphdot {

// A point of a glyph file, in the file's units.
struct GlyphPoint {
  Int16 x = 0;
  Int16 y = 0;
  friend bool operator==(const GlyphPoint&, const GlyphPoint&) = default;
};

// The range a point must lie in to be drawn at all: -1092..1075 for x, -1075..1092 for y.
// None when `point` lies in it, else why not, for the author ("x must lie in -1092 to 1075").
std::optional<std::string> WhyNotDrawable(GlyphPoint point);

// `points` as a new glyph file, in the layout of the sample files: the count on a line of
// its own, then "#x #y" a line, each line ended by CR LF. `header`, when given, is a first
// line before the count; it must hold no "#".
std::string GlyphFileText(std::span<const GlyphPoint> points, std::string_view header = {});

// Points as text to copy: "#x #y" a line, ended by LF. What Points() of such text reads back.
std::string PointsText(std::span<const GlyphPoint> points);
// The points in `text`, read with the glyph reader as pairs of numbers (any text a glyph
// file's points could be: "#10 #40\n#20 #50"), rounded as the loader rounds them. None when
// a number is bad or a pair is not drawable; `why` says which.
std::optional<std::vector<GlyphPoint>> ReadPointsText(std::string_view text, std::string* why = nullptr);

class GlyphDocument {
public:
  // Glyph `k` of `folder` as it is on disk now, read creating nothing; a missing file is an
  // empty glyph that does not exist yet.
  static GlyphDocument Read(const GlyphFolder& folder, int k);
  // Glyph `k` at `path`, with `bytes` as its content; `exists` says whether the file is there.
  GlyphDocument(std::filesystem::path path, int k, std::vector<std::uint8_t> bytes, bool exists);

  const std::filesystem::path& Path() const { return path_; }
  int Number() const { return k_; }
  bool Exists() const { return exists_; }
  // The file's bytes with every edit made so far.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  // The points a press draws from Bytes(), in drawing order (none for a glyph a press does
  // not show), up to the file's error if it has one.
  const std::vector<GlyphPoint>& Points() const { return points_; }
  // What the check says of Bytes(): errors and warnings, placed in Bytes().
  const GlyphCheck& Check() const { return check_; }
  // The findings as lines, "GLYFS/65:3:5: warning: ...", line and column counted in Bytes().
  std::vector<std::string> FindingLines(const GlyphFolder& folder) const;
  // False while the file has an error: it is shown up to the error but not edited.
  bool Editable() const { return check_.state != GlyphState::Failed; }

  // The edits. Each rewrites Bytes() and reads them again; each returns why it was refused
  // (the file has an error, a point would not be drawable, more than 16383 points, an index
  // out of range), none when done. Indices are into Points().
  std::optional<std::string> MovePoints(std::span<const int> indices, int dx, int dy);
  std::optional<std::string> SetPoint(int index, GlyphPoint to);
  // Inserts `points` after point `after` (-1: before the first), in the file's own layout.
  std::optional<std::string> InsertPoints(int after, std::span<const GlyphPoint> points);
  std::optional<std::string> RemovePoints(std::span<const int> indices);
  // Puts back bytes taken from Bytes() earlier: what undo and redo do.
  void SetBytes(std::vector<std::uint8_t> bytes);

private:
  void Reread();

  std::filesystem::path path_;
  int k_ = 0;
  bool exists_ = false;
  std::vector<std::uint8_t> bytes_;
  std::vector<GlyphPoint> points_;
  GlyphCheck check_;
  NumberPlace count_;               // where the count stands
  std::vector<NumberPlace> places_; // x and y of each point, 2j and 2j+1
};

}  // namespace glyphdot
