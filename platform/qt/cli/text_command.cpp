/*
 * Draws lines of text with a folder's glyphs and writes the picture to a file. The text is split
 * first; then the ending, the folder and the output path are tested, and only after that are the
 * glyphs checked, the font read and the picture drawn in memory. The findings are printed before
 * the file is written, and the exit status is the check's unless a step fails.
 */
#include "platform/qt/cli/text_command.h"

#include <iostream>
#include <optional>
#include <ostream>

#include "foldercheck/finding_text.h"
#include "glyphexport/export_font.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/output_file.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/sheet/text_line.h"

namespace glyphdot {

// Starts with one line, so empty text gives one empty line. The text a\nb\\n gives two lines: a,
// then b followed by a backslash and the letter n. A backslash before anything else, or at the
// end, is kept; one character outside 0x20 to 0x7e refuses the whole text.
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
  const OutputFile picture(path, "picture");
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  if (!format) return picture.WrongEnding(err, ".png or .svg");
  if (const auto refused = picture.Refused(folder, err)) return *refused;

  GlyphFolder reading = folder;
  reading.missing = MissingFile::ReadAsEmpty;
  const CheckResult check = CheckGlyphs(reading);
  const glyphexport::ExportFont font = glyphexport::ReadFolderFont(reading);
  const TextPicture drawn = DrawText(font, lines, *format, scale);
  for (const Finding& finding : check.findings) out << FormatFinding(finding, folder) << '\n';
  // These warnings are printed but not added to `check`, so neither the summary nor the exit
  // status counts them.
  for (const int code : drawn.missing) {
    const Finding finding{folder.Glyph(code), std::nullopt, Severity::Warning,
                          "the text's character " + glyphexport::GlyphName(code) +
                              " has no glyph to draw: a box stands in its place"};
    out << FormatFinding(finding, folder) << '\n';
  }
  out << FormatSummary(check, folder) << '\n';
  if (drawn.problem) return picture.Cannot(err, "make", *drawn.problem);
  if (const auto failed = picture.Write(drawn.bytes, err)) return *failed;
  return StatusOf(check);
}

// Drawn on Qt's offscreen platform whatever display there is, as the sheet is.
int RunTextCommand(char* program, const CommandLine& line) {
  // ParseCommandLine has found the text good.
  const std::vector<std::string> lines = TextLines(line.text).value_or(std::vector<std::string>{});
  const QuietQt quiet;
  // Comes after `quiet`, so that Qt's notices while starting are dropped too, and before
  // FolderFor, which may ask Qt for the executable's folder.
  StartOffscreenQt(program);
  const GlyphFolder folder = FolderFor(line);
  return WithoutShortage(folder, [&] { return RunText(folder, lines, line.sheet, line.scale, std::cout, std::cerr); });
}

}  // namespace glyphdot
