#include "platform/qt/cli/text_command.h"

#include <optional>
#include <ostream>

#include "foldercheck/finding_text.h"
#include "glyphexport/export_font.h"
#include "platform/qt/cli/commands.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/save_by_bytes.h"
#include "platform/qt/cli/sheet_command.h"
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
  const std::string shown = path.toUtf8().toStdString();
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
  if (QtCanName(path, ArgumentPath(path))) {
    if (const auto problem = OutProblem(path)) return cannot("write", *problem);
  }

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
  if (const auto problem = WriteSheet(path, picture.bytes)) return cannot("write", *problem);
  return StatusOf(check);
}

}  // namespace glyphdot
