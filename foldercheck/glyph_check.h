// The check of a glyph folder: every file "0" to "127" run through the loader without a
// window, creating and changing nothing, each file on its own, and what a glyph author
// should hear about each: the errors a press would stop at, and the slips it passes over.
// This is the analysis only; finding_text.h words it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "viewer/form.h"
#include "viewer/glyph_folder.h"
#include "viewer/glyph_table.h"
#include "viewer/load_observer.h"

namespace glyphdot {

enum class Severity { Warning, Error };

struct Finding {
  std::filesystem::path file;
  std::optional<std::uint64_t> offset;  // the "#" of the number it is about; none: the whole file
  Severity severity = Severity::Error;
  std::string text;
};

// What became of one glyph file.
enum class GlyphState {
  Missing,  // no file (or a link to nothing): an empty glyph
  Loaded,   // read to its end, drawn if it had points
  Failed,   // stopped at an error; what was drawn before it stays
};

// The check of one glyph file.
struct GlyphCheck {
  GlyphState state = GlyphState::Missing;
  std::vector<Finding> findings;  // in file order
  long points = 0;                // the circles drawn
};

struct CheckResult {
  std::vector<Finding> findings;  // in file order
  std::array<GlyphState, kGlyphCount> states{};
  int glyphs = 0;   // the files that are there and hold something
  int empty = 0;    // the files that are there and hold no byte (a press makes one for each missing glyph)
  long points = 0;  // the circles drawn
  int missing = 0;
  int errors = 0;
  int warnings = 0;
};

// Checks glyph `k`, already opened in `file` (a file of a folder, opened creating nothing, or
// bytes in memory), through the loader a press uses, drawing it on `canvas` as a press would
// (Cls before a shown glyph, then its circles). `also`, when given, hears what the load read.
GlyphCheck CheckGlyph(BinaryFile& file, int k, Canvas& canvas, LoadObserver* also = nullptr);

// Opens file k of `folder`, creating nothing, into `file` and checks it as CheckGlyph does; a
// file that cannot be opened at all is Failed with that error as its finding. Throws
// ResourceError when the system is short of what it needs to go on.
GlyphCheck CheckGlyphFile(const GlyphFolder& folder, int k, BinaryFile& file, Canvas& canvas,
                          LoadObserver* also = nullptr);

// Checks the files of `folder` in order, each as CheckGlyph does, but creates no file, shows
// no box and stops no file at another's error. When `draw` is given, the glyphs are drawn on
// it, and `beforeGlyph(k)` is called before file k is read.
CheckResult CheckGlyphs(const GlyphFolder& folder, Canvas* draw = nullptr,
                        const std::function<void(int)>& beforeGlyph = {});

// Puts `findings` in the order of their places, those at one place in the order they came.
// Findings nearly always come in that order already, or as two runs in order (one look's
// after another's), and are then left as they are or merged: a glyph with a slip at every
// point has tens of thousands of findings, which a sort would move about every time the
// glyph is read.
void OrderByPlace(std::vector<Finding>& findings);

// Why `folder` cannot be checked at all (it does not exist, or is no folder); none when it can.
std::optional<std::string> FolderProblem(const GlyphFolder& folder);

}  // namespace glyphdot
