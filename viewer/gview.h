// GView, the program's window: its Command1 button loads the glyph folder and shows
// the glyphs one by one, one confirmation each, drawn point by point.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/runtime/binary_file.h"
#include "viewer/form.h"
#include "viewer/glyph_folder.h"
#include "viewer/glyph_table.h"

namespace glyphdot {

// What one glyph file held beyond what the table keeps: where its count stood, whether
// it was shown, whether the file ran out before its points did.
struct GlyphReport {
  bool counted = false;           // the file holds a "#": there is a count
  std::uint64_t countOffset = 0;  // where the count's "#" stands
  Int16 count = 0;
  bool shown = false;       // there was a byte after the count: "ok", Cls and the points
  Int16 pointsInFile = 0;   // the points whose numbers were all in the file
  bool closed = false;      // the window closed meanwhile; the load stops
};

class GView {
public:
  // Loads `folder`, or without one the folder GLYFS beside the executable, as the form
  // names it.
  explicit GView(Form& form, std::optional<GlyphFolder> folder = std::nullopt)
      : form_(form), folder_(std::move(folder)) {}
  GView(const GView&) = delete;
  GView& operator=(const GView&) = delete;

  // The Click handler of Command1: one load. A load error stops the load and is shown.
  void Command1Click();

  // Reads the files "0" to "127" of the glyph folder into `table`, showing "ok" before each
  // glyph that has points and then drawing it. A missing file is created empty (unless the
  // folder says otherwise). Throws FileError at the first bad file; entries before it keep
  // their values.
  void LoadGlyphs(GlyphTable& table);

  // Loads the open glyph file `f` into entry `i` of `table` and draws it: one step of
  // LoadGlyphs, for those who go through the files themselves. Throws FileError.
  GlyphReport LoadGlyph(GlyphTable& table, Int16 i, BinaryFile& f);

  // Where this view loads from.
  GlyphFolder Folder() const;

  void Cls() { form_.Cls(); }
  void Circle(float x, float y, float radius) { form_.Circle(x, y, radius); }

  GlyphTable Glyphs{};

private:
  GlyphReport LoadGlyphSteps(GlyphTable& table, Int16 i, BinaryFile& f);

  Form& form_;
  std::optional<GlyphFolder> folder_;  // none: GLYFS beside the executable
};

}  // namespace glyphdot
