/*
 * Words the check's findings as lines that name file, line and column, and its totals as one
 * summary line. Formatted builds the line of each finding; its callers differ in how they turn a
 * byte offset into a position: a lookup in the file for a single finding, or a TextPositionWalk
 * shared by consecutive findings of one file. The walk reads through a BinaryFile, which therefore
 * has to be opened before it and outlive it.
 */
#include "foldercheck/finding_text.h"

#include <optional>
#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/text_position.h"

namespace glyphdot {

std::string Grouped(long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  // Works from the right, so an inserted comma never shifts the places still to come: 1234567
  // becomes 1234,567 and then 1,234,567. Stopping at 3 keeps 123 from becoming ,123.
  for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return (n < 0 ? "-" : "") + digits;
}

std::string Counted(long n, const char* one, const char* many) {
  return Grouped(n) + " " + (n == 1 ? one : many);
}

namespace {

// The finding's line, after `shown`, its file as shown; its position found by `place` from
// its offset.
template <class Place>
std::string Formatted(const Finding& finding, const std::string& shown, Place place) {
  std::string text;
  text.reserve(shown.size() + finding.text.size() + 40);
  text += shown;
  std::string note;
  if (finding.offset) {
    if (const std::optional<TextPosition> at = place(*finding.offset)) {
      text.append(":").append(std::to_string(at->line)).append(":").append(std::to_string(at->column));
    } else {
      // Without a line and column the byte offset is still told, but after the text, so that the
      // line starts just as one about the whole file does.
      note = " (at " + PlaceText(std::nullopt, *finding.offset) + ")";
    }
  }
  text += finding.severity == Severity::Error ? ": error: " : ": warning: ";
  return text.append(finding.text).append(note);
}

}  // namespace

std::string FormatFinding(const Finding& finding, const GlyphFolder& folder) {
  return Formatted(finding, folder.Shown(finding.file), [&](std::uint64_t offset) {
    return FindTextPosition(finding.file, offset);
  });
}

std::string FormatFinding(const Finding& finding, const GlyphFolder& folder,
                          std::span<const std::uint8_t> bytes) {
  return FormatFindings(std::span(&finding, 1), folder, bytes).front();
}

std::vector<std::string> FormatFindings(std::span<const Finding> findings, const GlyphFolder& folder,
                                        std::span<const std::uint8_t> bytes) {
  std::vector<std::string> lines;
  if (findings.empty()) return lines;
  BinaryFile file;
  file.OpenBytes(findings.front().file, bytes);
  TextPositionWalk walk(file);  // the findings come in file order: one pass for them all
  // They are all about one file, as a rule: its name is worded once for them.
  const std::filesystem::path* named = nullptr;
  std::string shown;
  lines.reserve(findings.size());
  for (const Finding& finding : findings) {
    // `named` points into `findings`, which stays unchanged through the loop; while it is null,
    // the first finding gets its name worded.
    if (named == nullptr || finding.file.native() != named->native()) {
      named = &finding.file;
      shown = folder.Shown(finding.file);
    }
    lines.push_back(Formatted(finding, shown, [&](std::uint64_t offset) { return walk.At(offset); }));
  }
  return lines;
}

std::string FormatSummary(const CheckResult& result, const GlyphFolder& folder) {
  return folder.Shown() + ": " + Counted(result.glyphs, "glyph", "glyphs") + ", " +
         Counted(result.points, "point", "points") + ", " +
         (result.empty > 0 ? Counted(result.empty, "empty file", "empty files") + ", " : std::string()) +
         Counted(result.missing, "file missing", "files missing") + "; " +
         Counted(result.errors, "error", "errors") + ", " +
         Counted(result.warnings, "warning", "warnings");
}

void PrintFindings(const CheckResult& result, const GlyphFolder& folder, std::ostream& out) {
  // Each file is read once for all its findings, which come in file order, however many.
  std::filesystem::path walked;
  BinaryFile file;
  std::optional<TextPositionWalk> walk;
  const auto place = [&](const Finding& finding, std::uint64_t offset) -> std::optional<TextPosition> {
    if (!walk || finding.file != walked) {
      // The old walk is dropped before its file is opened anew. When opening fails, `walk` stays
      // empty, so a later finding of the same file tries again instead of using another file's
      // positions.
      walk.reset();
      walked = finding.file;
      try {
        file.Open(walked, MissingFile::ReadAsEmpty);
      } catch (const ResourceError&) {
        // A shortage ends the printing, while another file error costs the finding only its line
        // and column.
        throw;
      } catch (const FileError&) {
        return std::nullopt;
      }
      walk.emplace(file);
    }
    return walk->At(offset);
  };
  for (const Finding& finding : result.findings) {
    out << Formatted(finding, folder.Shown(finding.file),
                     [&](std::uint64_t offset) { return place(finding, offset); })
        << '\n';
  }
  out << FormatSummary(result, folder) << '\n';
}

}  // namespace glyphdot
