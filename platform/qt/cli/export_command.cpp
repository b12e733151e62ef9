#include "platform/qt/cli/export_command.h"

#include <ostream>
#include <string>

#include "foldercheck/finding_text.h"
#include "glyphexport/exports.h"
#include "platform/qt/cli/commands.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/save_by_bytes.h"
#include "platform/qt/cli/sheet_command.h"

namespace glyphdot {

int RunExport(const GlyphFolder& folder, const QString& path, std::optional<int> pitch,
              std::ostream& out, std::ostream& err) {
  const std::optional<glyphexport::ExportFormat> format =
      glyphexport::ExportFormatOf(path.toUtf8().toStdString());
  if (!format) {
    PrintProblem(err, "the export \"" + path.toUtf8().toStdString() +
                          "\" must end in .svg, .bdf, .h or .jhf");
    return kExitProblem;
  }
  if (const auto problem = FolderProblem(folder)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(err, std::string("cannot ") + what + " the export \"" + path.toUtf8().toStdString() +
                          "\": " + why.toUtf8().toStdString());
    return kExitProblem;
  };
  // Said before anything is read; looked at again when the export is written.
  if (QtCanName(path, ArgumentPath(path))) {
    if (const auto problem = OutProblem(path)) return cannot("write", *problem);
  }

  GlyphFolder reading = folder;
  reading.missing = MissingFile::ReadAsEmpty;
  const CheckResult check = CheckGlyphs(reading);
  const glyphexport::ExportFont font = glyphexport::ReadFolderFont(reading);
  const glyphexport::ExportOutput output = glyphexport::WriteExport(font, *format, {pitch});

  for (const Finding& finding : check.findings) out << FormatFinding(finding, folder) << '\n';
  bool leftOut = false;
  for (const glyphexport::ExportMessage& message : output.messages) {
    const Finding finding{message.code >= 0 ? folder.Glyph(message.code) : folder.path, std::nullopt,
                          message.severity, message.text};
    leftOut = leftOut || message.severity == Severity::Error;
    out << FormatFinding(finding, folder) << '\n';
  }
  out << FormatSummary(check, folder) << '\n';
  if (const auto problem = WriteSheet(path, output.bytes)) return cannot("write", *problem);
  return leftOut ? kExitFindings : StatusOf(check);
}

}  // namespace glyphdot
