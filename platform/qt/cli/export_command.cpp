#include "platform/qt/cli/export_command.h"

#include <QCoreApplication>

#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>

#include "foldercheck/finding_text.h"
#include "glyphexport/exports.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/files/whole_file.h"
#include "platform/runtime/path_text.h"

namespace glyphdot {

int RunExport(const GlyphFolder& folder, const QString& path, std::optional<int> pitch,
              std::ostream& out, std::ostream& err) {
  const std::filesystem::path file = ArgumentPath(path);
  // The name as messages show paths: its bytes that are not UTF-8 escaped.
  const std::string shown = ShownText(file);
  const std::optional<glyphexport::ExportFormat> format =
      glyphexport::ExportFormatOf(path.toUtf8().toStdString());
  if (!format) {
    PrintProblem(err, "the export \"" + shown + "\" must end in .svg, .bdf, .h or .jhf");
    return kExitProblem;
  }
  if (const auto problem = FolderProblem(folder)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(err, std::string("cannot ") + what + " the export \"" + shown + "\": " +
                          why.toUtf8().toStdString());
    return kExitProblem;
  };
  // Said before anything is read; looked at again when the export is written.
  if (const auto problem = WholeFileProblem(file)) return cannot("write", *problem);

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
  if (const auto problem = WriteWholeFile(file, output.bytes)) return cannot("write", *problem);
  return leftOut ? kExitFindings : StatusOf(check);
}

int RunExportCommand(char* program, const CommandLine& line) {
  // No display is needed, nor any platform.
  WindowlessArguments qt(program);
  const CommandStartGuard guard;
  const QCoreApplication app(qt.argc, qt.argv);
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] { return RunExport(folder, line.exportTo, line.pitch, std::cout, std::cerr); });
}

}  // namespace glyphdot
