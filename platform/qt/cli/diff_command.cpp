#include "platform/qt/cli/diff_command.h"

#include <filesystem>
#include <iostream>

#include "folderdiff/folder_diff.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/files/whole_file.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "platform/runtime/path_text.h"

namespace glyphdot {
namespace {

// The comparison printed, then its sheet drawn and written to `path`.
int DiffWithSheet(const GlyphFolder& a, const GlyphFolder& b, const CommandLine& line) {
  if (const auto problem = FoldersProblem(a, b)) {
    PrintProblem(std::cerr, *problem);
    return kExitProblem;
  }
  const std::filesystem::path sheetFile = ArgumentPath(line.sheet);
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(std::cerr, std::string("cannot ") + what + " the sheet \"" + ShownText(sheetFile) +
                                "\": " + why.toUtf8().toStdString());
    return kExitProblem;
  };
  // Said before anything is compared or drawn; looked at again when the sheet is written.
  if (const auto problem = WholeFileProblem(sheetFile)) return cannot("write", *problem);

  const FolderDifference difference = CompareFolders(a, b);
  const int status = PrintDifference(difference, a, b, line.verbose, std::cout);
  const SheetPicture sheet = DrawDifferenceSheet(a, b, difference, *SheetFormatOf(line.sheet), line.scale);
  if (sheet.problem) return cannot("make", *sheet.problem);
  if (const auto problem = WriteWholeFile(sheetFile, sheet.bytes)) return cannot("write", *problem);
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
