/*
 * Turns a folder check into output and an exit status: a folder that cannot be checked ends the
 * run before any glyph is read, with nothing written to `out`.
 */
#include "foldercheck/check_run.h"

#include <ostream>

#include "foldercheck/finding_text.h"
#include "viewer/program_name.h"

namespace glyphdot {

void PrintProblem(std::ostream& err, std::string_view text) {
  err << kProgramName << ": " << text << '\n';
}

// Warnings alone still give kExitClean.
int StatusOf(const CheckResult& result) { return result.errors > 0 ? kExitFindings : kExitClean; }

int RunCheck(const GlyphFolder& folder, std::ostream& out, std::ostream& err) {
  if (const auto problem = FolderProblem(folder)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  const CheckResult result = CheckGlyphs(folder);
  PrintFindings(result, folder, out);
  return StatusOf(result);
}

}  // namespace glyphdot
