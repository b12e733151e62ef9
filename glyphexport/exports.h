// The formats a glyph folder is exported to, each written whole into memory: an SVG font, a
// BDF bitmap font, a C header for microcontrollers and a Hershey font. Whoever writes the
// bytes to a file does so whole or not at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glyphexport/export_font.h"

namespace glyphdot::glyphexport {

enum class ExportFormat { Svg, Bdf, CHeader, Hershey };

// The format a file's name asks for by its ending (".svg", ".bdf", ".h", ".jhf", in any case).
std::optional<ExportFormat> ExportFormatOf(std::string_view name);

struct ExportOptions {
  std::optional<int> pitch;  // units a pixel for the bitmaps; none: the folder's lattice
};

struct ExportOutput {
  std::string bytes;
  std::vector<ExportMessage> messages;  // an error for each glyph left out of the output
};

// An SVG 1.1 font: y upward, strokes as open paths, each dot a segment of length zero.
ExportOutput WriteSvgFont(const ExportFont& font);
// A BDF 2.1 font, each point a pixel.
ExportOutput WriteBdfFont(const ExportFont& font, const ExportOptions& options);
// A C header: the points with their lifts and widths, and the bitmap in the GFXfont layout.
ExportOutput WriteCHeader(const ExportFont& font, const ExportOptions& options);
// A Hershey font in the .jhf text form, characters 32 to 127 one a line.
ExportOutput WriteHersheyFont(const ExportFont& font);

ExportOutput WriteExport(const ExportFont& font, ExportFormat format, const ExportOptions& options);

// The largest pitch that may be asked for.
inline constexpr int kLargestPitch = 1000;

}  // namespace glyphdot::glyphexport
