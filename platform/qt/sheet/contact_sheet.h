// A contact sheet: one picture of all 128 glyphs of a folder, each in its cell as the window
// shows it, drawn in memory as a PNG or an SVG while the folder is checked.
#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <string>

#include "folderdiff/folder_diff.h"
#include "foldercheck/glyph_check.h"
#include "platform/qt/sheet/sheet_layout.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

struct SheetColours;

enum class SheetFormat { Png, Svg };

inline constexpr double kSmallestSheetScale = 0.25;
inline constexpr double kLargestSheetScale = 8;

// The format a sheet file's name asks for: ".png" or ".svg", in any case; none for others.
std::optional<SheetFormat> SheetFormatOf(const QString& path);

// The label under glyph k's cell: its number, its character for 32 to 126, and "error" for
// a glyph that failed.
QString SheetLabel(int k, GlyphState state);

// The colour of that label: grey for a missing file, red for an error, else the ink's.
QColor SheetLabelColour(GlyphState state, const SheetColours& colours);

// A sheet drawn: the check it was drawn by, and the picture's bytes, or why there are none.
struct SheetPicture {
  CheckResult check;
  bool checked = false;            // the check went through every file
  std::string bytes;               // the whole PNG or SVG file
  std::optional<QString> problem;  // why it could not be made (short of memory, say)
};

// Checks `folder` as --check does, drawing each glyph in its cell, `scale` times the window's
// size (kSmallestSheetScale to kLargestSheetScale), and returns the picture. Needs a
// QGuiApplication; sets up Qt's global thread pool for itself.
SheetPicture DrawSheet(const GlyphFolder& folder, SheetFormat format, double scale);

// The sheet of what differs between the folders `a` and `b`, as `difference` found it: the
// glyphs that differ and those that fail to load in either, in glyph order, laid out as
// SheetLayout(scale, those glyphs) lays them out. Each that differs is drawn in its cell as the
// window draws it, a's circles in one colour and b's over them in another; each that fails is
// left blank and marked as an error. Where there are none, the picture is one empty slot that
// says "no glyph differs". Its `check` is left empty.
SheetPicture DrawDifferenceSheet(const GlyphFolder& a, const GlyphFolder& b,
                                 const FolderDifference& difference, SheetFormat format, double scale);
// The same, the picture showing only the rows `rows`, their cells and labels laid out as
// SheetLayout(scale, rows) lays them out; the check still goes through every file.
SheetPicture DrawSheet(const GlyphFolder& folder, SheetFormat format, double scale, SheetRows rows);

}  // namespace glyphdot
