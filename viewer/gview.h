// GView, the program's window: its Command1 button loads the glyph folder and shows
// the glyphs one by one, one confirmation each, drawn point by point.
#pragma once

#include "platform/runtime/binary_file.h"
#include "viewer/form.h"
#include "viewer/glyph_table.h"

namespace glyphdot {

class GView {
public:
  explicit GView(Form& form) : form_(form) {}
  GView(const GView&) = delete;
  GView& operator=(const GView&) = delete;

  // The Click handler of Command1: one load. A load error stops the load and is shown.
  void Command1Click();

  // Reads the files "0" to "127" of the folder GLYFS beside the executable into `table`,
  // showing "ok" before each glyph that has points and then drawing it. A missing file is
  // created empty. Throws FileError at the first bad file; entries before it keep their values.
  void LoadGlyphs(GlyphTable& table);

  void Cls() { form_.Cls(); }
  void Circle(float x, float y, float radius) { form_.Circle(x, y, radius); }

  GlyphTable Glyphs{};

private:
  // Loads file `f` into entry `i` and draws it. False when the window closed meanwhile.
  bool LoadGlyph(GlyphTable& table, Int16 i, BinaryFile& f);

  Form& form_;
};

}  // namespace glyphdot
