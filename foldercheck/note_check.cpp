/*
 * Finds the notes in a glyph file that are not read as they look. LookAtFirstLine judges the first
 * line from bytes still buffered when the count is read, and its answer lets NoteFindings skip a
 * long file. Otherwise the bytes are gathered again and loaded once more onto no canvas, to record
 * where the numbers stand for ReadNotes.
 */
#include "foldercheck/note_check.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "glyphnotes/glyph_notes.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot {

namespace {

constexpr std::uint64_t kShortFile = 64 * 1024;
constexpr std::size_t kMostBytes = 4 * 1024 * 1024;

}  // namespace

FirstLine LookAtFirstLine(const BinaryFile& file, const NumberPlace& count) {
  // The buffer must still start at offset 0 and reach the count; an offset equal to its size will
  // do, as only the bytes before it are taken.
  if (!count.found || file.AlreadyReadOffset() != 0 || count.offset > file.AlreadyRead().size()) {
    return FirstLine::Unknown;
  }
  const auto before = file.AlreadyRead().first(static_cast<std::size_t>(count.offset));
  const auto lineEnd = std::find(before.begin(), before.end(), std::uint8_t{'\n'});
  const std::string_view open = glyphnotes::kNoteOpen;
  const bool note = std::search(before.begin(), lineEnd, open.begin(), open.end(), [](std::uint8_t b, char c) {
                      return b == static_cast<std::uint8_t>(c);
                    }) != lineEnd;
  return note ? FirstLine::Note : FirstLine::NoNote;
}

std::vector<Finding> NoteFindings(BinaryFile& file, int k, FirstLine first) {
  // Asked before Rewind, while the position still tells how far the load got. Unknown does not
  // skip a long file.
  const bool longFile = file.Position() > kShortFile;
  if (longFile && first == FirstLine::NoNote) return {};
  std::vector<std::uint8_t> bytes;
  file.Rewind();
  while (bytes.size() < kMostBytes) {
    const auto buffered = file.Buffered();
    if (buffered.empty()) {
      // An empty buffer need not mean the end: a read settles it, and its byte is kept unless Eof
      // follows.
      const std::uint8_t b = file.ReadByte();
      if (file.Eof()) break;
      bytes.push_back(b);
      continue;
    }
    const std::size_t taken = std::min(buffered.size(), kMostBytes - bytes.size());
    bytes.insert(bytes.end(), buffered.begin(), buffered.begin() + static_cast<std::ptrdiff_t>(taken));
    file.Skip(taken);
  }
  if (!glyphnotes::MayHoldNotes(bytes)) return {};

  // The places of the numbers, from the loader itself, read from the bytes just taken.
  BinaryFile again;
  again.OpenBytes(file.Path(), bytes);
  NoCanvas canvas;
  HeadlessForm form;
  GView view(form.With(canvas), {});
  glyphnotes::PlaceRecorder recorder;
  try {
    view.LoadGlyph(view.Glyphs, static_cast<Int16>(k), again, &recorder);
  } catch (const ResourceError&) {
    throw;
  } catch (const FileError&) {
    // The load stops here, as the check has said: the notes up to it are looked at.
  }
  std::vector<Finding> findings;
  for (glyphnotes::NoteProblem& problem : glyphnotes::ReadNotes(bytes, recorder.places).problems) {
    findings.push_back({file.Path(), problem.offset, Severity::Warning, std::move(problem.text)});
  }
  return findings;
}

}  // namespace glyphdot
