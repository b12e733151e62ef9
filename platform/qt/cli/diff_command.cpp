/*
 * Compares two folders along one of two paths. Without a sheet name, RunDiff does all the work;
 * with one, Qt is started offscreen first, and a single comparison feeds both the printed text and
 * the picture. Either way a shortage ends the run through WithoutShortage.
 */
#include "platform/qt/cli/diff_command.h"

#include <iostream>

#include "folderdiff/folder_diff.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/output_file.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/sheet/contact_sheet.h"

namespace glyphdot {
namespace {

// The comparison printed, then its sheet drawn and written to `path`.
int DiffWithSheet(const GlyphFolder& a, const GlyphFolder& b, const CommandLine& line) {
  const OutputFile sheetFile(line.sheet, "sheet");
  // Asked before comparing, so a refused output file ends the run with nothing on stdout.
  if (const auto refused = sheetFile.Refused(a, b, std::cerr)) return *refused;
  const FolderDifference difference = CompareFolders(a, b);
  const int status = PrintDifference(difference, a, b, line.verbose, std::cout);
  // The dereference relies on line.sheet having an ending SheetFormatOf knows, .png or .svg.
  const SheetPicture sheet = DrawDifferenceSheet(a, b, difference, *SheetFormatOf(line.sheet), line.scale);
  if (sheet.problem) return sheetFile.Cannot(std::cerr, "make", *sheet.problem);
  if (const auto failed = sheetFile.Write(sheet.bytes, std::cerr)) return *failed;
  // The comparison's status is returned once the sheet is written; a failure to draw or write
  // replaces it.
  return status;
}

}  // namespace

int RunDiffCommand(char* program, const CommandLine& line) {
  const GlyphFolder a = GlyphFolder::AsGiven(ArgumentPath(*line.folder));
  const GlyphFolder b = GlyphFolder::AsGiven(ArgumentPath(line.otherFolder));
  if (line.sheet.isEmpty()) {
    return WithoutShortage(a, [&] { return RunDiff(a, b, line.verbose, std::cout, std::cerr); });
  }
  const QuietQt quiet;
  StartOffscreenQt(program);
  return WithoutShortage(a, [&] { return DiffWithSheet(a, b, line); });
}

}  // namespace glyphdot
