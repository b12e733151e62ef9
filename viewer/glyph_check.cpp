#include "viewer/glyph_check.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "fileinput/file_input.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "viewer/finding_text.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"
#include "viewer/typo_check.h"
#include "viewer/window_layout.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

constexpr char kOutside[] = "lies wholly outside the 312 x 213 drawing area";
constexpr char kUnderCommand1[] = "lies wholly under Command1";

// The points of a glyph drawn but not seen the same way: how many, and the first.
struct HiddenPoints {
  Int16 first = -1;
  Int16 x = 0;
  Int16 y = 0;
  std::uint64_t offset = 0;  // the "#" of the first one's x
  long count = 0;

  void Note(Int16 j, Int16 px, Int16 py, std::uint64_t at) {
    if (count++ == 0) {
      first = j;
      x = px;
      y = py;
      offset = at;
    }
  }
};

// Whether the circle of (x, y) is plainly out of sight: wholly outside the drawing area, or
// wholly under Command1. A pixel is allowed for the pen, so that only circles plainly out of
// sight are named.
struct Sight {
  bool outside = false;
  bool underCommand1 = false;
};

Sight SightOf(Int16 x, Int16 y) {
  using namespace layout;
  constexpr int kReach = kCircleRadius + kTwipsPerPixel;
  const Twips centre = CircleCentre(x, y);
  Sight sight;
  sight.outside = centre.x + kReach < 0 || centre.x - kReach >= kClientWidth ||
                  centre.y + kReach < 0 || centre.y - kReach >= kClientHeight;
  sight.underCommand1 = centre.x - kReach >= kCommand1Left &&
                        centre.x + kReach < kCommand1Left + kCommand1Width &&
                        centre.y - kReach >= kCommand1Top &&
                        centre.y + kReach < kCommand1Top + kCommand1Height;
  return sight;
}

// Hears what the loader read of one file and notes the points that cannot be seen.
class SightWatch final : public LoadObserver {
public:
  SightWatch(TypoWatch& typos, LoadObserver* also) : typos_(typos), also_(also) {}

  void Count(Int16 n, const NumberPlace& place) override {
    typos_.Count(place);
    if (also_ != nullptr) also_->Count(n, place);
  }
  void Point(Int16 j, Int16 x, Int16 y, const NumberPlace& xPlace,
             const NumberPlace& yPlace) override {
    ++points;
    typos_.Point(xPlace, yPlace);
    // Points the file does not hold are named on their own, as read past its end.
    if (yPlace.found) {
      const Sight sight = SightOf(x, y);
      if (sight.outside) outside.Note(j, x, y, xPlace.offset);
      if (sight.underCommand1) underCommand1.Note(j, x, y, xPlace.offset);
    }
    if (also_ != nullptr) also_->Point(j, x, y, xPlace, yPlace);
  }

  long points = 0;
  HiddenPoints outside;
  HiddenPoints underCommand1;

private:
  TypoWatch& typos_;
  LoadObserver* also_;
};

class GlyphChecker {
public:
  GlyphChecker(BinaryFile& file, int k, Canvas& canvas, LoadObserver* also)
      : file_(file), k_(k), view_(form_.With(canvas), {}), typos_(file), watch_(typos_, also) {}

  GlyphCheck Run() {
    const fs::path& path = file_.Path();
    try {
      const bool missing = file_.WhatWasFound() == Found::Nothing;
      const GlyphReport report =
          view_.LoadGlyph(view_.Glyphs, static_cast<Int16>(k_), file_, &watch_);
      typos_.LoadEnded();
      result_.state = missing ? GlyphState::Missing : GlyphState::Loaded;
      if (missing) {
        NoteLinkToNothing(path);
      } else {
        NoteSlips(report);
      }
    } catch (const ResourceError&) {
      throw;  // the program is short of something, not the file at fault: the check ends
    } catch (const FileError& error) {
      typos_.LoadEnded();
      result_.state = GlyphState::Failed;
      Note(error.Offset(), Severity::Error, error.Reason());
    }
    NoteTypos();
    result_.points = watch_.points;
    return std::move(result_);
  }

private:
  void Note(std::optional<std::uint64_t> offset, Severity severity, std::string text) {
    result_.findings.push_back({file_.Path(), offset, severity, std::move(text)});
  }

  void NoteLinkToNothing(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return;
    const fs::path target = fs::read_symlink(path, ec);
    Note(std::nullopt, Severity::Warning,
         "is a symbolic link to \"" + ShownText(target) +
             "\", which does not exist; it reads as an empty glyph");
  }

  // The typing slips among the numbers the load read (up to the error, if any), each at
  // its place, and then the file's findings in the order of their places.
  void NoteTypos() {
    try {
      for (Finding& typo : typos_.Finish(file_)) result_.findings.push_back(std::move(typo));
    } catch (const ResourceError&) {
      throw;
    } catch (const FileError&) {
      // The file can no longer be read again: its typos go unnamed, its other findings stand.
    }
    std::stable_sort(result_.findings.begin(), result_.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
  }

  // The slips a press passes over silently: a glyph never shown, points the file does not
  // hold or that cannot be seen, numbers never read.
  void NoteSlips(const GlyphReport& report) {
    if (report.counted && !report.shown && report.count > 0) {
      Note(report.countOffset, Severity::Warning,
           "nothing follows the count " + std::to_string(report.count) +
               ", so the glyph is stored but never shown; a line break after it would show it");
      return;
    }
    if (!report.shown) return;
    if (report.pointsInFile < report.count) {
      const int lost = report.count - report.pointsInFile;
      Note(report.countOffset, Severity::Warning,
           "the count says " + Counted(report.count, "point", "points") +
               ", but the file ends after " + std::to_string(report.pointsInFile) +
               (lost == 1 ? "; the last one reads as 0 and falls outside the window"
                          : "; the other " + std::to_string(lost) +
                                " read as 0 and fall outside the window"));
    }
    const HiddenPoints& outside = watch_.outside;
    const HiddenPoints& under = watch_.underCommand1;
    const bool outsideFirst = outside.count > 0 && (under.count == 0 || outside.first < under.first);
    NoteHidden(outsideFirst ? outside : under, outsideFirst ? kOutside : kUnderCommand1);
    NoteHidden(outsideFirst ? under : outside, outsideFirst ? kUnderCommand1 : kOutside);
    if (report.pointsInFile == report.count) NoteLeftOver();
  }

  // One finding for all the points of a glyph hidden the same way, placed at the first.
  void NoteHidden(const HiddenPoints& points, const char* how) {
    if (points.count == 0) return;
    std::string text = "point " + std::to_string(points.first + 1) + " at (" +
                       std::to_string(points.x) + ", " + std::to_string(points.y) + ") " + how;
    if (points.count == 2) text += ", and so does 1 more point";
    if (points.count > 2) text += ", and so do " + Counted(points.count - 1, "more point", "more points");
    Note(points.offset, Severity::Warning, std::move(text));
  }

  // Numbers after the last point, which the loader left the file just past: it never
  // reads them.
  void NoteLeftOver() {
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
    Note(first, Severity::Warning,
         Counted(count, "number follows", "numbers follow") + " the last point and " +
             (count == 1 ? "is" : "are") + " never read");
  }

  BinaryFile& file_;
  int k_;
  HeadlessForm form_;  // every box dismissed at once, no event to pass
  GView view_;
  TypoWatch typos_;  // declared before watch_, which tells it each place
  SightWatch watch_;
  GlyphCheck result_;
};

GlyphFolder CreatingNothing(GlyphFolder folder) {
  folder.missing = MissingFile::ReadAsEmpty;
  return folder;
}

}  // namespace

GlyphCheck CheckGlyph(BinaryFile& file, int k, Canvas& canvas, LoadObserver* also) {
  return GlyphChecker(file, k, canvas, also).Run();
}

CheckResult CheckGlyphs(const GlyphFolder& given, Canvas* draw,
                        const std::function<void(int)>& beforeGlyph) {
  const GlyphFolder folder = CreatingNothing(given);
  NoCanvas nothing;
  Canvas& canvas = draw != nullptr ? *draw : nothing;
  CheckResult result;
  BinaryFile file;
  for (int k = 0; k < kGlyphCount; ++k) {
    if (beforeGlyph) beforeGlyph(k);
    GlyphCheck glyph;
    try {
      file.Open(folder.Glyph(k), folder.missing);
      glyph = CheckGlyph(file, k, canvas);
    } catch (const ResourceError&) {
      throw;  // no finding: the whole check ends
    } catch (const FileError& error) {  // the file cannot be opened at all
      glyph.state = GlyphState::Failed;
      glyph.findings.push_back({folder.Glyph(k), error.Offset(), Severity::Error, error.Reason()});
    }
    file.Close();
    result.states[static_cast<std::size_t>(k)] = glyph.state;
    if (glyph.state == GlyphState::Missing) {
      ++result.missing;
    } else {
      ++result.glyphs;
    }
    result.points += glyph.points;
    for (Finding& finding : glyph.findings) {
      ++(finding.severity == Severity::Error ? result.errors : result.warnings);
      result.findings.push_back(std::move(finding));
    }
  }
  for (Finding& unread : UnreadFileFindings(folder)) {
    ++result.warnings;
    result.findings.push_back(std::move(unread));
  }
  return result;
}

std::optional<std::string> FolderProblem(const GlyphFolder& folder) {
  return WhyNotAFolder(folder.path, folder.Shown());
}

}  // namespace glyphdot
