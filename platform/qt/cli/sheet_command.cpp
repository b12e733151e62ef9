#include "platform/qt/cli/sheet_command.h"

#include <QGuiApplication>

#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/output_file.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "foldercheck/finding_text.h"
#include "viewer/program_name.h"

namespace glyphdot {
int RunSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
             std::ostream& err) {
  const OutputFile sheetFile(path, "sheet");
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  if (!format) return sheetFile.WrongEnding(err, ".png or .svg");
  if (const auto refused = sheetFile.Refused(folder, err)) return *refused;

  const SheetPicture sheet = DrawSheet(folder, *format, scale);
  if (sheet.checked) PrintFindings(sheet.check, folder, out);
  if (sheet.problem) return sheetFile.Cannot(err, "make", *sheet.problem);
  if (const auto failed = sheetFile.Write(sheet.bytes, err)) return *failed;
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
