#include "glyphedit/pitch_grid.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "foldercheck/glyph_check.h"
#include "glyphnotes/glyph_notes.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/int16.h"
#include "viewer/form.h"

namespace glyphdot {
namespace {

// Whether the file's first line may give the grid's notes: a note's opening, and "pitch" or
// "origin", without which a file (a stroke font's, say) is not read again.
bool FirstLineMayGiveGrid(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{'\n'});
  const auto holds = [&](std::string_view word) {
    return std::search(bytes.begin(), end, word.begin(), word.end(), [](std::uint8_t b, char c) {
             return b == static_cast<std::uint8_t>(c);
           }) != end;
  };
  return holds(glyphnotes::kNoteOpen) && (holds("pitch") || holds("origin"));
}

// The loader's reading of `bytes` as glyph `k`, heard by `recorder`.
void Load(std::span<const std::uint8_t> bytes, int k, glyphnotes::PlaceRecorder& recorder) {
  BinaryFile file;
  file.OpenBytes("glyph", bytes);
  NoCanvas canvas;
  (void)CheckGlyph(file, k, canvas, &recorder);
}

int Modulo(int v, int pitch) { return ((v % pitch) + pitch) % pitch; }

}  // namespace

GridNotes GridNotesOfFile(std::span<const std::uint8_t> bytes, int k) {
  if (!FirstLineMayGiveGrid(bytes)) return {};
  glyphnotes::PlaceRecorder recorder;
  Load(bytes, k, recorder);
  const glyphnotes::GlyphNotes notes = glyphnotes::ReadNotes(bytes, recorder.places);
  GridNotes grid;
  grid.pitch = notes.pitch;
  if (notes.origin && detail::FitsInt16(notes.origin->x) && detail::FitsInt16(notes.origin->y)) {
    grid.origin = GlyphPoint{static_cast<Int16>(notes.origin->x), static_cast<Int16>(notes.origin->y)};
  }
  return grid;
}

GridNotes GridNotesOf(const EditedFolder& folder) {
  GridNotes grid;
  for (int k = 0; k < kGlyphCount && !(grid.pitch && grid.origin); ++k) {
    const GridNotes own = GridNotesOfFile(folder.Document(k).Bytes(), k);
    if (!grid.pitch) grid.pitch = own.pitch;
    if (!grid.origin) grid.origin = own.origin;
  }
  return grid;
}

PitchGrid StartingGrid(const GridNotes& notes, std::optional<GlyphPoint> firstPoint) {
  PitchGrid grid;
  if (notes.pitch && *notes.pitch >= kLeastGridPitch && *notes.pitch <= kLargestGridPitch) grid.pitch = *notes.pitch;
  grid.origin = notes.origin ? *notes.origin : firstPoint.value_or(GlyphPoint{});
  return grid;
}

int FolderLattice(const EditedFolder& folder) {
  std::vector<glyphnotes::NotePoint> all;
  for (int k = 0; k < kGlyphCount; ++k) {
    glyphnotes::PlaceRecorder recorder;
    Load(folder.Document(k).Bytes(), k, recorder);
    all.insert(all.end(), recorder.points.begin(), recorder.points.end());
  }
  return all.empty() ? 1 : glyphnotes::Lattice(all);
}

int SnapToPitch(int v, int pitch, int origin) {
  if (pitch <= 1) return v;
  const int o = Modulo(origin, pitch);
  // Within 16 bits for any 16-bit v: |v - o| / pitch stays below 2^15 for a pitch of 2 or more.
  const int steps = RoundToInt16(static_cast<double>(v - o) / pitch);
  int snapped = o + steps * pitch;
  if (snapped > INT16_MAX) snapped -= pitch;
  if (snapped < INT16_MIN) snapped += pitch;
  return snapped;
}

namespace {

// `v` on its nearest line, or on the line before it where `v` can be drawn on `axis` and that
// line cannot; a pitch is far smaller than the area.
int SnapOnArea(int v, int pitch, int origin, layout::Axis axis) {
  const layout::AxisRange& area = layout::Drawable(axis);
  const int snapped = SnapToPitch(v, pitch, origin);
  if (!area.Holds(v) || area.Holds(snapped)) return snapped;
  return snapped > area.max ? snapped - pitch : snapped + pitch;
}

}  // namespace

GlyphPoint Snapped(GlyphPoint p, const PitchGrid& grid) {
  if (!grid.snap) return p;
  return {static_cast<Int16>(SnapOnArea(p.x, grid.pitch, grid.origin.x, layout::Axis::X)),
          static_cast<Int16>(SnapOnArea(p.y, grid.pitch, grid.origin.y, layout::Axis::Y))};
}

GlyphPoint StepBeside(GlyphPoint from, const PitchGrid& grid) {
  const bool onGrid = grid.snap && grid.pitch > 1;
  const GlyphPoint start = onGrid ? Snapped(from, grid) : from;
  const int step = onGrid ? grid.pitch : 1;
  const int right = start.x + step;
  const int x = layout::kDrawableX.Holds(right) ? right : start.x - step;
  return {static_cast<Int16>(x), start.y};
}

int StepOnPitch(int v, int steps, int pitch, int origin) {
  if (pitch <= 1 || steps == 0) return v + steps * std::max(pitch, 1);
  const int off = Modulo(v - origin, pitch);  // how far past the line at or before v
  if (steps > 0) return v - off + steps * pitch;
  return v - off + (off == 0 ? steps : steps + 1) * pitch;
}

std::string GridSettingsKey(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) absolute = folder;
  // The links resolved as far as the path exists, so that a folder reached through a link, or
  // through ".." after one, is the folder itself; beyond that, and where the path cannot be
  // looked at (a folder on the way that may not be searched), it is taken as written.
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  absolute = error ? absolute.lexically_normal() : resolved.lexically_normal();
  // "/a/b/" and "/a/b" are one folder.
  if (!absolute.has_filename() && absolute.has_parent_path() && absolute != absolute.root_path()) {
    absolute = absolute.parent_path();
  }
  const std::u8string text = absolute.generic_u8string();
  std::string key;
  for (const char8_t c8 : text) {
    const auto c = static_cast<unsigned char>(c8);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_') {
      key += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      key += hex;
    }
  }
  return key;
}

}  // namespace glyphdot
