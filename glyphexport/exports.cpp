/*
 * Chooses an export format from a file name's ending and passes a font to the writer for that
 * format; only the two bitmap-bearing formats, BDF and the C header, receive the options.
 */
#include "glyphexport/exports.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace glyphdot::glyphexport {

std::optional<ExportFormat> ExportFormatOf(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto ends = [&](std::string_view ending) {
    // The name must be longer than the ending, so "a.svg" matches but ".svg" alone does not.
    return lower.size() > ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0;
  };
  if (ends(".svg")) return ExportFormat::Svg;
  if (ends(".bdf")) return ExportFormat::Bdf;
  if (ends(".h")) return ExportFormat::CHeader;
  if (ends(".jhf")) return ExportFormat::Hershey;
  return std::nullopt;
}

ExportOutput WriteExport(const ExportFont& font, ExportFormat format, const ExportOptions& options) {
  switch (format) {
    case ExportFormat::Svg:
      return WriteSvgFont(font);
    case ExportFormat::Bdf:
      return WriteBdfFont(font, options);
    case ExportFormat::CHeader:
      return WriteCHeader(font, options);
    case ExportFormat::Hershey:
      return WriteHersheyFont(font);
  }
  // Reached only by a value outside the enumerators; the output is then empty and carries no
  // message.
  return {};
}

}  // namespace glyphdot::glyphexport
