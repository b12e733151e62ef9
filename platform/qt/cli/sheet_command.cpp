#include "platform/qt/cli/sheet_command.h"

#include <QGuiApplication>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/files/whole_file.h"
#include "platform/runtime/path_text.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "foldercheck/finding_text.h"
#include "viewer/program_name.h"

namespace glyphdot {
namespace {

void PrintProblem(std::ostream& err, const QString& text) {
  glyphdot::PrintProblem(err, text.toUtf8().toStdString());
}

}  // namespace

int RunSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
             std::ostream& err) {
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  if (!format) {
    PrintProblem(err, QStringLiteral("the sheet \"%1\" must end in .png or .svg").arg(path));
    return kExitProblem;
  }
  if (const auto problem = FolderProblem(folder)) {
    glyphdot::PrintProblem(err, *problem);
    return kExitProblem;
  }
  const std::filesystem::path sheetFile = ArgumentPath(path);
  // The name as messages show paths: its bytes that are not UTF-8 escaped ("s\xfe.png").
  const QString shown = QString::fromStdString(ShownText(sheetFile));
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(err, QStringLiteral("cannot %1 the sheet \"%2\": %3").arg(QString::fromLatin1(what), shown, why));
    return kExitProblem;
  };
  // Said before anything is drawn; looked at again when the sheet is written.
  if (const auto problem = WholeFileProblem(sheetFile)) return cannot("write", *problem);

  const SheetPicture sheet = DrawSheet(folder, *format, scale);
  if (sheet.checked) PrintFindings(sheet.check, folder, out);
  if (sheet.problem) return cannot("make", *sheet.problem);
  if (const auto problem = WriteWholeFile(sheetFile, sheet.bytes)) return cannot("write", *problem);
  return StatusOf(sheet.check);
}

// The sheet is drawn on images only: Qt's offscreen platform serves, whatever display there
// is or is not, and Qt is given none of the arguments, so that no -platform overrides it.
// Qt's notices (a plugin it could not map, a glyph it could not load) are dropped: the
// command's stderr holds its own one-line reports.
int RunSheetCommand(char* program, const CommandLine& line) {
  const QuietQt quiet;
  StartOffscreenQt(program);
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder,
                         [&] { return RunSheet(folder, line.sheet, line.scale, std::cout, std::cerr); });
}

}  // namespace glyphdot
