/*
 * Checks a glyph folder, converts it to the format the output's ending selects, and reports both
 * steps before writing. The output name is settled first, then the check and the font reader work
 * from the same view of the folder. The bytes are built in memory and written last, so findings
 * are already printed if writing fails.
 */
#include "platform/qt/cli/export_command.h"

#include <QCoreApplication>

#include <iostream>
#include <ostream>
#include <string>

#include "foldercheck/finding_text.h"
#include "glyphexport/exports.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/output_file.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/cli/program_arguments.h"

namespace glyphdot {

int RunExport(const GlyphFolder& folder, const QString& path, std::optional<int> pitch,
              std::ostream& out, std::ostream& err) {
  const OutputFile exportFile(path, "export");
  const std::optional<glyphexport::ExportFormat> format =
      glyphexport::ExportFormatOf(path.toUtf8().toStdString());
  if (!format) return exportFile.WrongEnding(err, ".svg, .bdf, .h or .jhf");
  if (const auto refused = exportFile.Refused(folder, err)) return *refused;

  // Only this copy reads missing files as empty; messages still name paths through the caller's
  // folder.
  GlyphFolder reading = folder;
  reading.missing = MissingFile::ReadAsEmpty;
  const CheckResult check = CheckGlyphs(reading);
  const glyphexport::ExportFont font = glyphexport::ReadFolderFont(reading);
  const glyphexport::ExportOutput output = glyphexport::WriteExport(font, *format, {pitch});

  for (const Finding& finding : check.findings) out << FormatFinding(finding, folder) << '\n';
  bool leftOut = false;
  for (const glyphexport::ExportMessage& message : output.messages) {
    // A negative code belongs to no glyph and is reported on the folder: 65 names glyph 65's file,
    // -1 the folder itself.
    const Finding finding{message.code >= 0 ? folder.Glyph(message.code) : folder.path, std::nullopt,
                          message.severity, message.text};
    leftOut = leftOut || message.severity == Severity::Error;
    out << FormatFinding(finding, folder) << '\n';
  }
  // The summary counts the check's findings alone; export messages are printed above but not
  // added.
  out << FormatSummary(check, folder) << '\n';
  if (const auto failed = exportFile.Write(output.bytes, err)) return *failed;
  // An export error forces kExitFindings even when the check found nothing; export warnings leave
  // the check's status alone.
  return leftOut ? kExitFindings : StatusOf(check);
}

int RunExportCommand(char* program, const CommandLine& line) {
  // No display is needed, nor any platform.
  WindowlessArguments qt(program);
  const CommandStartGuard guard;
  const QCoreApplication app(qt.argc, qt.argv);
  // Must follow the application: without a FOLDER argument, FolderFor asks Qt for the executable's
  // directory.
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] { return RunExport(folder, line.exportTo, line.pitch, std::cout, std::cerr); });
}

}  // namespace glyphdot
