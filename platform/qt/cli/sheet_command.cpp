#include "platform/qt/cli/sheet_command.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/qt/cli/commands.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/files/whole_file.h"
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
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(err, QStringLiteral("cannot %1 the sheet \"%2\": %3").arg(QString::fromLatin1(what), path, why));
    return kExitProblem;
  };
  // Said before anything is drawn; looked at again when the sheet is written.
  const std::filesystem::path sheetFile = ArgumentPath(path);
  if (const auto problem = WholeFileProblem(sheetFile)) return cannot("write", *problem);

  const SheetPicture sheet = DrawSheet(folder, *format, scale);
  if (sheet.checked) PrintFindings(sheet.check, folder, out);
  if (sheet.problem) return cannot("make", *sheet.problem);
  if (const auto problem = WriteWholeFile(sheetFile, sheet.bytes)) return cannot("write", *problem);
  return StatusOf(sheet.check);
}

}  // namespace glyphdot
