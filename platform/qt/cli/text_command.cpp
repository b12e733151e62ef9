#include "platform/qt/cli/text_command.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>

#include "foldercheck/finding_text.h"
#include "glyphexport/export_font.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/files/whole_file.h"
#include "platform/runtime/path_text.h"
#include "platform/qt/sheet/text_line.h"

namespace glyphdot {

std::optional<std::vector<std::string>> TextLines(const QString& text) {
  std::vector<std::string> lines(1);
  for (qsizetype k = 0; k < text.size(); ++k) {
    const char16_t c = text[k].unicode();
    if (c == u'\n') {
      lines.emplace_back();
    } else if (c == u'\\' && k + 1 < text.size() && text[k + 1] == QChar('n')) {
      lines.emplace_back();
      ++k;
    } else if (c == u'\\' && k + 1 < text.size() && text[k + 1] == QChar('\\')) {
      lines.back() += '\\';
      ++k;
    } else if (c >= 0x20 && c < 0x7f) {
      lines.back() += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  return lines;
}

int RunText(const GlyphFolder& folder, const std::vector<std::string>& lines, const QString& path,
            double scale, std::ostream& out, std::ostream& err) {
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  const std::filesystem::path file = ArgumentPath(path);
  // The name as messages show paths: its bytes that are not UTF-8 escaped.
  const std::string shown = ShownText(file);
  if (!format) {
    PrintProblem(err, "the picture \"" + shown + "\" must end in .png or .svg");
    return kExitProblem;
  }
  if (const auto problem = FolderProblem(folder)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(err, std::string("cannot ") + what + " the picture \"" + shown + "\": " +
                          why.toUtf8().toStdString());
    return kExitProblem;
  };
  // Said before anything is drawn; looked at again when the picture is written.
  if (const auto problem = WholeFileProblem(file)) return cannot("write", *problem);

  GlyphFolder reading = folder;
  reading.missing = MissingFile::ReadAsEmpty;
  const CheckResult check = CheckGlyphs(reading);
  const glyphexport::ExportFont font = glyphexport::ReadFolderFont(reading);
  const TextPicture picture = DrawText(font, lines, *format, scale);
  for (const Finding& finding : check.findings) out << FormatFinding(finding, folder) << '\n';
  for (const int code : picture.missing) {
    const Finding finding{folder.Glyph(code), std::nullopt, Severity::Warning,
                          "the text's character " + glyphexport::GlyphName(code) +
                              " has no glyph to draw: a box stands in its place"};
    out << FormatFinding(finding, folder) << '\n';
  }
  out << FormatSummary(check, folder) << '\n';
  if (picture.problem) return cannot("make", *picture.problem);
  if (const auto problem = WriteWholeFile(file, picture.bytes)) return cannot("write", *problem);
  return StatusOf(check);
}

// Drawn on Qt's offscreen platform whatever display there is, as the sheet is.
int RunTextCommand(char* program, const CommandLine& line) {
  // ParseCommandLine has found the text good.
  const std::vector<std::string> lines = TextLines(line.text).value_or(std::vector<std::string>{});
  const QuietQt quiet;
  StartOffscreenQt(program);
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] { return RunText(folder, lines, line.sheet, line.scale, std::cout, std::cerr); });
}

}  // namespace glyphdot
