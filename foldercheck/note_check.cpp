#include "foldercheck/note_check.h"

#include <cstdint>
#include <utility>

#include "glyphnotes/glyph_notes.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot {

std::vector<Finding> NoteFindings(BinaryFile& file, int k) {
  std::vector<std::uint8_t> bytes;
  file.Rewind();
  for (;;) {
    const auto buffered = file.Buffered();
    if (buffered.empty()) {
      const std::uint8_t b = file.ReadByte();
      if (file.Eof()) break;
      bytes.push_back(b);
      continue;
    }
    bytes.insert(bytes.end(), buffered.begin(), buffered.end());
    file.Skip(buffered.size());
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
