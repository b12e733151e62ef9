// The editor's own figures for edit_bench: a point of a 16383-point glyph moved in the
// editor window and the view repainted, against that glyph drawn once on the window's
// surface; and the worst-case folder opened in the editor, against --check of it.
#pragma once

namespace glyphdot::bench {

// Prints the figures, ending with "edit/draw ratio: R" and "open/check ratio: R". Makes its
// own QApplication on the offscreen platform. Returns the exit status.
int RunEditorFigures(int argc, char** argv, int rounds);

}  // namespace glyphdot::bench
