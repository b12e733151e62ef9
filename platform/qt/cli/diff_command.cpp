#include "platform/qt/cli/diff_command.h"

#include <iostream>
#include <new>

#include "folderdiff/folder_diff.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/runtime/file_error.h"

namespace glyphdot {

int RunDiffCommand(const CommandLine& line) {
  const GlyphFolder a = GlyphFolder::AsGiven(ArgumentPath(*line.folder));
  const GlyphFolder b = GlyphFolder::AsGiven(ArgumentPath(line.otherFolder));
  try {
    return RunDiff(a, b, line.verbose, std::cout, std::cerr);
  } catch (const ResourceError& error) {
    PrintProblem(std::cerr, "stopped, the system is short of resources: " + error.Describe());
  } catch (const std::bad_alloc&) {
    PrintProblem(std::cerr, "stopped, out of memory");
  }
  return kExitProblem;
}

}  // namespace glyphdot
