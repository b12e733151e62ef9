/*
 * Turns a glyph folder into one ExportFont, with every default already settled for the writers.
 * ReadFolderFont collects the files' bytes in ascending code order and hands them to FontOfFiles,
 * which runs each through the loader's check and sorts it into kept, blank or failed. Only after
 * all files are read are the font's metrics worked out, from the notes first and the points
 * otherwise. Origins and widths of the single glyphs come last, as they fall back on those
 * metrics.
 */
#include "glyphexport/export_font.h"

#include <algorithm>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"

namespace glyphdot::glyphexport {
namespace {

struct ReadGlyph {
  bool failed = false;
  std::vector<NotePoint> points;
  glyphnotes::GlyphNotes notes;
};

// Runs the loader's check on the bytes in memory, with a recorder that gathers the points and
// their places in the text. ReadNotes needs those places to relate the notes to points. On failure
// the points gathered so far are dropped, and only the flag is returned.
ReadGlyph Read(const GlyphFile& file) {
  BinaryFile in;
  in.OpenBytes(file.path, file.bytes);
  NoCanvas canvas;
  glyphnotes::PlaceRecorder recorder;
  const GlyphCheck check = CheckGlyph(in, file.code, canvas, &recorder);
  ReadGlyph glyph;
  glyph.failed = check.state == GlyphState::Failed;
  if (glyph.failed) return glyph;
  glyph.notes = glyphnotes::ReadNotes(file.bytes, recorder.places);
  glyph.points = std::move(recorder.points);
  return glyph;
}

}  // namespace

// Each lift ends one run and starts the next: 10 points with lifts 3 and 7 give [0, 3), [3, 7) and
// [7, 10). Lifts must ascend and not exceed the number of points, as callers index points with
// these bounds.
std::vector<std::pair<std::size_t, std::size_t>> ExportGlyph::Strokes() const {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  if (!strokes) {
    for (std::size_t i = 0; i < points.size(); ++i) runs.emplace_back(i, i + 1);
    return runs;
  }
  std::size_t first = 0;
  for (const std::size_t lift : lifts) {
    runs.emplace_back(first, lift);
    first = lift;
  }
  if (first < points.size()) runs.emplace_back(first, points.size());
  return runs;
}

// Returns a pointer into glyphs, valid only until that vector changes, or null for a code that was
// left out.
const ExportGlyph* ExportFont::Glyph(int code) const {
  for (const ExportGlyph& glyph : glyphs) {
    if (glyph.code == code) return &glyph;
  }
  return nullptr;
}

std::string GlyphName(int code) {
  std::string name = std::to_string(code);
  // Control codes and 127 are not printable, so they are named by the number alone.
  if (code > ' ' && code < 0x7f) name += std::string(" '") + static_cast<char>(code) + "'";
  if (code == ' ') name += " (space)";
  return name;
}

// The files must come in ascending order of code, because glyphs, failed and blank simply keep the
// order given.
ExportFont FontOfFiles(std::string name, std::span<const GlyphFile> files) {
  ExportFont font;
  font.name = std::move(name);
  // Runs parallel to font.glyphs, one entry for each glyph kept; the last loop pairs the two by
  // position, so both must be appended together.
  std::vector<glyphnotes::GlyphNotes> notes;
  std::vector<NotePoint> all;
  for (const GlyphFile& file : files) {
    ReadGlyph read = Read(file);
    if (read.failed) {
      font.failed.push_back(file.code);
      continue;
    }
    // An empty glyph is left out, but for one whose notes give its width (a space).
    if (read.points.empty() && !read.notes.width) {
      if (!file.bytes.empty()) font.blank.push_back(file.code);
      continue;
    }
    ExportGlyph glyph;
    glyph.code = file.code;
    glyph.points = std::move(read.points);
    glyph.strokes = read.notes.strokes;
    glyph.lifts = std::move(read.notes.lifts);
    all.insert(all.end(), glyph.points.begin(), glyph.points.end());
    notes.push_back(std::move(read.notes));
    font.glyphs.push_back(std::move(glyph));
  }
  // The font's metrics: the first note that gives each, else from the points.
  const auto first = [&](auto member) {
    // An empty optional of the member's type, returned when no glyph has the note. decltype does
    // not evaluate its operand, so front() is harmless on an empty list.
    std::remove_cvref_t<decltype(notes.front().*member)> value;
    for (const auto& n : notes) {
      if (n.*member) return n.*member;
    }
    return value;
  };
  const std::optional<int> pitch = first(&glyphnotes::GlyphNotes::pitch);
  const std::optional<NotePoint> origin = first(&glyphnotes::GlyphNotes::origin);
  const std::optional<int> ascent = first(&glyphnotes::GlyphNotes::ascent);
  const std::optional<int> descent = first(&glyphnotes::GlyphNotes::descent);
  // With no points the lattice is 1, which keeps it usable as a divisor.
  font.lattice = all.empty() ? 1 : glyphnotes::Lattice(all);
  // Without a note, the lattice, but never closer than the circles stay apart at.
  font.pitch = pitch ? *pitch : std::max(font.lattice, kLeastPitch);
  // y grows downward, so the top is the least y and the bottom the greatest.
  int top = 0, bottom = 0;
  if (!all.empty()) {
    const auto [least, most] = std::minmax_element(
        all.begin(), all.end(), [](NotePoint a, NotePoint b) { return a.y < b.y; });
    top = least->y;
    bottom = most->y;
  }
  font.reference = origin ? *origin : (all.empty() ? NotePoint{} : all.front());
  font.baseline = origin ? origin->y : bottom;
  // With points from y 2 to 25 and an origin noted at 20, ascent is 18 and descent 5. Without that
  // note the baseline is 25, ascent 23 and descent 0. A baseline beyond all the points gives 0,
  // not a negative distance.
  font.ascent = ascent ? *ascent : std::max(0, font.baseline - top);
  font.descent = descent ? *descent : std::max(0, bottom - font.baseline);
  for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
    ExportGlyph& glyph = font.glyphs[k];
    const glyphnotes::GlyphNotes& own = notes[k];
    if (own.origin) {
      glyph.originX = own.origin->x;
    } else if (origin) {
      glyph.originX = origin->x;
    } else if (glyph.points.empty()) {
      // min_element on no points would return the end, which must not be dereferenced.
      glyph.originX = 0;
    } else {
      glyph.originX = std::min_element(glyph.points.begin(), glyph.points.end(),
                                       [](NotePoint a, NotePoint b) { return a.x < b.x; })->x;
    }
    // originX has to be settled first, as the rule measures from it. A glyph without points was
    // kept only for its width note, so the rule is never given an empty list.
    glyph.width = own.width ? *own.width : glyphnotes::RuleWidth(glyph.points, glyph.originX, font.pitch);
  }
  return font;
}

ExportFont ReadFolderFont(const GlyphFolder& folder) {
  std::vector<GlyphFile> files;
  std::vector<int> unreadable;
  for (int k = 0; k < kGlyphCount; ++k) {
    GlyphFile file{k, folder.Glyph(k), {}};
    try {
      BinaryFile in;
      in.Open(file.path, MissingFile::ReadAsEmpty);
      if (in.WhatWasFound() == Found::Nothing) continue;
      for (;;) {
        const auto buffered = in.Buffered();
        if (buffered.empty()) {
          // The end is known only after a read, so Eof is asked before the byte is kept.
          const std::uint8_t b = in.ReadByte();
          if (in.Eof()) break;
          file.bytes.push_back(b);
          continue;
        }
        file.bytes.insert(file.bytes.end(), buffered.begin(), buffered.end());
        in.Skip(buffered.size());
      }
    } catch (const ResourceError&) {
      // Caught ahead of FileError and passed on, so that a shortage ends the whole read and is not
      // recorded as one failed glyph.
      throw;
    } catch (const FileError&) {
      unreadable.push_back(k);
      continue;
    }
    files.push_back(std::move(file));
  }
  // The folder's own name, also where it was given as "." or with a "/" at its end.
  std::filesystem::path named = folder.path;
  // With an error code absolute reports failure without throwing, and the path is then used as
  // given.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder.path, ec);
  if (!ec) named = absolute.lexically_normal();
  // Normalizing "/a/fonts/." leaves "/a/fonts/", whose filename is empty; its parent path ends in
  // "fonts".
  if (named.filename().empty()) named = named.parent_path();
  const std::string name = PathText(named.filename());
  ExportFont font = FontOfFiles(name, files);
  font.failed.insert(font.failed.end(), unreadable.begin(), unreadable.end());
  // The unreadable codes were appended after those that failed to load, so sorting restores
  // ascending order.
  std::sort(font.failed.begin(), font.failed.end());
  return font;
}

}  // namespace glyphdot::glyphexport
