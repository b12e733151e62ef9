#include "viewer/glyph_check.h"

#include <algorithm>
#include <ostream>
#include <system_error>
#include <utility>

#include "fileinput/file_input.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "platform/runtime/text_position.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"
#include "viewer/window_layout.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
constexpr int kGlyphCount = 128;

// "1 point", "2 points", "1,311 points".
std::string Counted(long n, const char* one, const char* many) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  for (auto at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return (n < 0 ? "-" : "") + digits + " " + (n == 1 ? one : many);
}

// Where the next number after byte `start` of the file stands, reading it again: only for
// a finding.
std::optional<std::uint64_t> NumberAfter(const fs::path& path, std::uint64_t start) {
  try {
    BinaryFile f;
    f.Open(path, MissingFile::ReadAsEmpty);
    while (f.Position() < start) {
      const auto buffered = f.Buffered();
      if (buffered.empty()) {
        (void)f.ReadByte();
        if (f.Eof()) return std::nullopt;
        continue;
      }
      f.Skip(static_cast<std::size_t>(std::min<std::uint64_t>(buffered.size(), start - f.Position())));
    }
    const FileInput::Token token = FileInput::ReadToken(f);
    if (!token.found) return std::nullopt;
    return token.offset;
  } catch (const ResourceError&) {
    throw;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

constexpr char kOutside[] = "lies wholly outside the 312 x 213 drawing area";
constexpr char kUnderCommand1[] = "lies wholly under Command1";

// The points of a glyph drawn but not seen the same way: how many, and the first by number.
struct HiddenPoints {
  Int16 first = -1;
  long count = 0;
  // Counts point `j` when `hidden`; without a branch on it, as glyphs come in no order.
  void Note(Int16 j, bool hidden) {
    if (hidden && first < 0) first = j;  // rarely taken twice: predictable
    count += hidden;
  }
};

// Looks at the circles of the first `points` points of `coords`, their centres as the
// loader computes them from what the table holds, for those that cannot be seen: wholly
// outside the drawing area, or wholly under Command1. Allows a pixel for the pen, so that
// only circles plainly out of sight are named.
void FindHidden(const std::vector<Int16>& coords, Int16 points, HiddenPoints& outside,
                HiddenPoints& underCommand1) {
  using namespace layout;
  constexpr int kReach = kCircleRadius + kTwipsPerPixel;
  for (Int16 j = 0; j < points; ++j) {
    const auto at = static_cast<std::size_t>(2 * j + 1);
    const int x = coords[at] * 30 + 500;
    const int y = coords[at + 1] * 30 - 500;
    const bool out = (x + kReach < 0) | (x - kReach >= kClientWidth) | (y + kReach < 0) |
                     (y - kReach >= kClientHeight);
    const bool under = (x - kReach >= kCommand1Left) & (x + kReach < kCommand1Left + kCommand1Width) &
                       (y - kReach >= kCommand1Top) & (y + kReach < kCommand1Top + kCommand1Height);
    outside.Note(j, out);
    underCommand1.Note(j, under);
  }
}

GlyphFolder CreatingNothing(GlyphFolder folder) {
  folder.missing = MissingFile::ReadAsEmpty;
  return folder;
}

class Checker {
public:
  Checker(const GlyphFolder& folder, Form* draw) : folder_(CreatingNothing(folder)), draw_(draw) {
    // Where the loader goes on reading after the count and after each point: where each
    // point's numbers are looked for, so that a finding can name the point's place.
    form_.onCls = [this] {
      pointStarts_.clear();
      pointStarts_.push_back(file_.Position());
      if (draw_) draw_->Cls();
    };
    form_.onCircle = [this](float x, float y, float radius) {
      pointStarts_.push_back(file_.Position());
      if (draw_) draw_->Circle(x, y, radius);
    };
  }

  void Check(int k) {
    const fs::path path = folder_.Glyph(k);
    pointStarts_.clear();
    try {
      file_.Open(path, folder_.missing);
      const bool missing = file_.WhatWasFound() == Found::Nothing;
      const GlyphReport report = view_.LoadGlyph(view_.Glyphs, static_cast<Int16>(k), file_);
      result.states[static_cast<std::size_t>(k)] = missing ? GlyphState::Missing : GlyphState::Loaded;
      if (missing) {
        ++result.missing;
        NoteLinkToNothing(path);
      } else {
        ++result.glyphs;
        NoteSlips(k, path, report);
      }
    } catch (const ResourceError&) {
      throw;  // the program is short of something, not the file at fault: the check ends
    } catch (const FileError& error) {
      result.states[static_cast<std::size_t>(k)] = GlyphState::Failed;
      ++result.glyphs;
      Note(path, error.Offset(), Severity::Error, error.Reason());
    }
    file_.Close();
    // One start for the points to come, and one more after each point drawn.
    if (!pointStarts_.empty()) result.points += static_cast<long>(pointStarts_.size()) - 1;
  }

  CheckResult result;

private:
  void Note(const fs::path& path, std::optional<std::uint64_t> offset, Severity severity,
            std::string text) {
    ++(severity == Severity::Error ? result.errors : result.warnings);
    result.findings.push_back({path, offset, severity, std::move(text)});
  }

  void NoteLinkToNothing(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return;
    const fs::path target = fs::read_symlink(path, ec);
    Note(path, std::nullopt, Severity::Warning,
         "is a symbolic link to \"" + ShownText(target) +
             "\", which does not exist; it reads as an empty glyph");
  }

  // The slips a press passes over silently: a glyph never shown, points the file does not
  // hold or that cannot be seen, numbers never read.
  void NoteSlips(int k, const fs::path& path, const GlyphReport& report) {
    if (report.counted && !report.shown && report.count > 0) {
      Note(path, report.countOffset, Severity::Warning,
           "nothing follows the count " + std::to_string(report.count) +
               ", so the glyph is stored but never shown; a line break after it would show it");
      return;
    }
    if (!report.shown) return;
    if (report.pointsInFile < report.count) {
      const int lost = report.count - report.pointsInFile;
      Note(path, report.countOffset, Severity::Warning,
           "the count says " + Counted(report.count, "point", "points") +
               ", but the file ends after " + std::to_string(report.pointsInFile) +
               (lost == 1 ? "; the last one reads as 0 and falls outside the window"
                          : "; the other " + std::to_string(lost) +
                                " read as 0 and fall outside the window"));
    }
    // The points the file does not hold are named already.
    const auto& coords = view_.Glyphs[static_cast<std::size_t>(k)].Coords;
    HiddenPoints outside, underCommand1;
    FindHidden(coords, report.pointsInFile, outside, underCommand1);
    const bool outsideFirst = outside.count > 0 && (underCommand1.count == 0 || outside.first < underCommand1.first);
    NoteHidden(path, coords, outsideFirst ? outside : underCommand1,
               outsideFirst ? kOutside : kUnderCommand1);
    NoteHidden(path, coords, outsideFirst ? underCommand1 : outside,
               outsideFirst ? kUnderCommand1 : kOutside);
    if (report.pointsInFile == report.count) NoteLeftOver(path);
  }

  // One finding for all the points of a glyph hidden the same way, placed at the first.
  void NoteHidden(const fs::path& path, const std::vector<Int16>& coords,
                  const HiddenPoints& points, const char* how) {
    if (points.count == 0) return;
    const Int16 j = points.first;
    const auto at = static_cast<std::size_t>(2 * j + 1);
    std::string text = "point " + std::to_string(j + 1) + " at (" + std::to_string(coords[at]) +
                       ", " + std::to_string(coords[at + 1]) + ") " + how;
    if (points.count == 2) text += ", and so does 1 more point";
    if (points.count > 2) text += ", and so do " + Counted(points.count - 1, "more point", "more points");
    Note(path, NumberAfter(path, pointStarts_[static_cast<std::size_t>(j)]), Severity::Warning,
         std::move(text));
  }

  // Numbers after the last point: the loader never reads them.
  void NoteLeftOver(const fs::path& path) {
    std::optional<std::uint64_t> first;
    long count = 0;
    try {
      for (;;) {
        const FileInput::Token token = FileInput::ReadToken(file_);
        if (!token.found) break;
        if (!first) first = token.offset;
        ++count;
      }
    } catch (const ResourceError&) {
      throw;
    } catch (const FileError& error) {
      // Not even a number: still left over, and no further one is counted.
      if (!first) first = error.Offset();
      ++count;
    }
    if (count == 0) return;
    Note(path, first, Severity::Warning,
         Counted(count, "number follows", "numbers follow") +
             " the last point and " + (count == 1 ? "is" : "are") + " never read");
  }

  GlyphFolder folder_;
  Form* draw_;
  HeadlessForm form_;
  GView view_{form_, folder_};
  BinaryFile file_;
  std::vector<std::uint64_t> pointStarts_;
};

}  // namespace

CheckResult CheckGlyphs(const GlyphFolder& folder, Form* draw,
                        const std::function<void(int)>& beforeGlyph) {
  Checker checker(folder, draw);
  for (int k = 0; k < kGlyphCount; ++k) {
    if (beforeGlyph) beforeGlyph(k);
    checker.Check(k);
  }
  return std::move(checker.result);
}

std::optional<std::string> FolderProblem(const GlyphFolder& folder) {
  std::error_code ec;
  const fs::file_status status = fs::status(folder.path, ec);
  if (fs::is_directory(status)) return std::nullopt;
  const std::string name = "\"" + folder.Shown() + "\"";
  if (fs::exists(status)) return name + " is not a folder";
  return "the folder " + name + " does not exist";
}

std::string FormatFinding(const Finding& finding, const GlyphFolder& folder) {
  std::string text = folder.Shown(finding.file);
  std::string note;
  if (finding.offset) {
    if (const auto at = FindTextPosition(finding.file, *finding.offset)) {
      text += ":" + std::to_string(at->line) + ":" + std::to_string(at->column);
    } else {
      note = " (at byte " + std::to_string(*finding.offset) + " of the file as it was)";
    }
  }
  text += finding.severity == Severity::Error ? ": error: " : ": warning: ";
  return text + finding.text + note;
}

std::string FormatSummary(const CheckResult& result, const GlyphFolder& folder) {
  return folder.Shown() + ": " + Counted(result.glyphs, "glyph", "glyphs") + ", " +
         Counted(result.points, "point", "points") + ", " +
         Counted(result.missing, "file missing", "files missing") + "; " +
         Counted(result.errors, "error", "errors") + ", " +
         Counted(result.warnings, "warning", "warnings");
}

int PrintFindings(const CheckResult& result, const GlyphFolder& folder, std::ostream& out) {
  for (const Finding& finding : result.findings) out << FormatFinding(finding, folder) << '\n';
  out << FormatSummary(result, folder) << '\n';
  return result.errors > 0 ? 1 : 0;
}

int PrintCheck(const GlyphFolder& folder, std::ostream& out, std::ostream& err) {
  if (const auto problem = FolderProblem(folder)) {
    err << "glyphdot: " << *problem << '\n';
    return 2;
  }
  return PrintFindings(CheckGlyphs(folder), folder, out);
}

}  // namespace glyphdot
