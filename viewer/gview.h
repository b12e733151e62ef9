// GView is the program's window as the original form knew it: a window whose one button,
// Command1, loads the glyph folder and shows the glyphs one by one, one confirmation each,
// drawn point by point. Here it is the window's logic without any toolkit: the Form is what
// it needs of a real window (a Canvas with Cls to clear it and Circle to draw, the boxes, the
// event pass), Command1Click is the button's Click handler, and Glyphs is the table it fills.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/runtime/binary_file.h"
#include "viewer/form.h"
#include "viewer/glyph_folder.h"
#include "viewer/glyph_table.h"
#include "viewer/load_observer.h"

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
  // Where the loader stopped reading: just past the last point's numbers, or past the count
  // when the glyph was not shown. Numbers from here on are never read.
  std::uint64_t readTo = 0;
};

class GView {
public:
  // Loads `folder`, drawing on the form's canvas.
  GView(Form form, GlyphFolder folder) : form_(form), folder_(std::move(folder)) {}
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
  // LoadGlyphs, for those who go through the files themselves. `observer`, when given, hears
  // of the count and of each point as they are read. Throws FileError.
  GlyphReport LoadGlyph(GlyphTable& table, Int16 i, BinaryFile& f,
                        LoadObserver* observer = nullptr);

  // Where this view loads from.
  const GlyphFolder& Folder() const { return folder_; }

  void Cls() { form_.canvas.Cls(); }

  GlyphTable Glyphs{};

private:
  GlyphReport LoadGlyphSteps(GlyphTable& table, Int16 i, BinaryFile& f, LoadObserver* observer);

  Form form_;
  GlyphFolder folder_;
};

}  // namespace glyphdot
