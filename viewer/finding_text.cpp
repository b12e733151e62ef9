/*
 * Turns check findings and their totals into lines of text. Both FormatFinding overloads hand
 * Formatted a lookup from byte offset to line and column, so the wording is the same whether the
 * position comes from the file on disk or from bytes in memory. PrintFindings writes the findings
 * in their stored order, then the summary.
 */
#include "viewer/finding_text.h"

#include <optional>
#include <ostream>

#include "platform/runtime/text_position.h"

namespace glyphdot {

std::string Counted(long n, const char* one, const char* many) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Goes from the right, so an inserted comma never shifts the places still to come: 1234567
  // becomes 1234,567, then 1,234,567.
  for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return (n < 0 ? "-" : "") + digits + " " + (n == 1 ? one : many);
}

namespace {

// The finding's line, its position found by `place` from its offset.
template <class Place>
std::string Formatted(const Finding& finding, const GlyphFolder& folder, Place place) {
  std::string text = folder.Shown(finding.file);
  std::string note;
  if (finding.offset) {
    if (const std::optional<TextPosition> at = place(*finding.offset)) {
      text += ":" + std::to_string(at->line) + ":" + std::to_string(at->column);
    } else {
      // An offset that yields no line and column is still reported, after the text instead of
      // before it.
      note = " (at " + PlaceText(std::nullopt, *finding.offset) + ")";
    }
  }
  text += finding.severity == Severity::Error ? ": error: " : ": warning: ";
  return text + finding.text + note;
}

}  // namespace

std::string FormatFinding(const Finding& finding, const GlyphFolder& folder) {
  return Formatted(finding, folder, [&](std::uint64_t offset) {
    return FindTextPosition(finding.file, offset);
  });
}

std::string FormatFinding(const Finding& finding, const GlyphFolder& folder,
                          std::span<const std::uint8_t> bytes) {
  // Counts lines in the caller's bytes, since edited content can differ from the file of that
  // name. Runs only for a finding with an offset.
  return Formatted(finding, folder, [&](std::uint64_t offset) {
    BinaryFile file;
    file.OpenBytes(finding.file, bytes);
    return FindTextPosition(file, offset);
  });
}

std::string FormatSummary(const CheckResult& result, const GlyphFolder& folder) {
  return folder.Shown() + ": " + Counted(result.glyphs, "glyph", "glyphs") + ", " +
         Counted(result.points, "point", "points") + ", " +
         Counted(result.missing, "file missing", "files missing") + "; " +
         Counted(result.errors, "error", "errors") + ", " +
         Counted(result.warnings, "warning", "warnings");
}

void PrintFindings(const CheckResult& result, const GlyphFolder& folder, std::ostream& out) {
  for (const Finding& finding : result.findings) out << FormatFinding(finding, folder) << '\n';
  out << FormatSummary(result, folder) << '\n';
}

}  // namespace glyphdot
