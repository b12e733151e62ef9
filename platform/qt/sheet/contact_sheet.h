// glyphdot --sheet: one picture of all 128 glyphs of a folder, each in its cell as the
// window shows it, with the check's findings printed on the way.
#pragma once

#include <QString>

class QIODevice;

#include <iosfwd>
#include <optional>

#include "viewer/glyph_check.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

enum class SheetFormat { Png, Svg };

inline constexpr double kSmallestSheetScale = 0.25;
inline constexpr double kLargestSheetScale = 8;

// The format a sheet file's name asks for: ".png" or ".svg", in any case; none for others.
std::optional<SheetFormat> SheetFormatOf(const QString& path);

// The label under glyph k's cell: its number, its character for 32 to 126, and "error" for
// a glyph that failed.
QString SheetLabel(int k, GlyphState state);

// A sheet drawn: the check's result, or why there is no picture.
struct DrawnSheet {
  CheckResult result;
  std::optional<QString> notMade;      // no room for the picture: nothing drawn, nothing checked
  std::optional<QString> notFinished;  // drawn and checked, but the picture not written out
};

// Checks `folder` as --check does, drawing each glyph in its cell of a sheet `scale` times the
// window's size (kSmallestSheetScale to kLargestSheetScale), and writes the picture to
// `picture` as `format` asks; an SVG is titled `title`. Needs a QGuiApplication. The whole
// of --sheet but the printing and the file.
DrawnSheet DrawSheet(const GlyphFolder& folder, SheetFormat format, double scale,
                     QIODevice& picture, const QString& title);

// Checks `folder` as --check does, drawing each glyph in its cell, and writes the sheet to
// `path` (as ProgramArguments gives it: ArgumentPath names the file) whole or not at all, `scale` times the window's size (kSmallestSheetScale to
// kLargestSheetScale). Prints the check's findings and summary on `out` and a problem on
// `err`. Needs a QGuiApplication. Returns the exit status: as the check's, and 2 when the
// folder or the file is the problem.
int PrintSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
               std::ostream& err);

}  // namespace glyphdot
