// The check run as a command: what it prints where and the status it ends with, and the
// exit statuses and the one-line problems every command shares. No Qt.
#pragma once

#include <iosfwd>
#include <string_view>

#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {

// The exit statuses of every command.
enum ExitStatus : int {
  kExitClean = 0,     // done, and no file has an error
  kExitFindings = 1,  // done, and some file has an error
  kExitProblem = 2,   // a usage error, or a folder, file or resource problem
};

// Writes one line on `err` for a problem that ends a command: "glyphdot: <text>".
void PrintProblem(std::ostream& err, std::string_view text);

// kExitFindings when any file of `result` has an error, kExitClean otherwise.
int StatusOf(const CheckResult& result);

// glyphdot --check: the findings and the summary on `out`, a folder problem on `err`.
int RunCheck(const GlyphFolder& folder, std::ostream& out, std::ostream& err);

}  // namespace glyphdot
