#include "foldercheck/glyph_check.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#include "fileinput/file_input.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "foldercheck/finding_text.h"
#include "foldercheck/note_check.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"
#include "foldercheck/typo_check.h"
#include "viewer/drawing_area.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

// The points of a glyph drawn but not seen the same way: how many, and the first.
struct HiddenPoints {
  Int16 first = -1;
  Int16 x = 0;
  Int16 y = 0;
  std::uint64_t offset = 0;  // the "#" of the first one's x
  long count = 0;
};

// A run of values of one axis (layout::kInAreaX and the like), tested as one unsigned
// comparison where the check asks it of every point.
struct AxisRun {
  int low = 0;
  int high = -1;
  constexpr explicit AxisRun(layout::AxisRange range) : low(range.min), high(range.max) {}
  constexpr bool Holds(Int16 v) const {
    return static_cast<unsigned>(v - low) <= static_cast<unsigned>(high - low);
  }
};
constexpr AxisRun kXInArea{layout::kInAreaX};
constexpr AxisRun kYInArea{layout::kInAreaY};
constexpr AxisRun kXUnderCommand1{layout::kUnderCommand1X};
constexpr AxisRun kYUnderCommand1{layout::kUnderCommand1Y};

// Hears what the loader read of one file: the typing slips, and where each point stands,
// for the points that cannot be seen.
class SightWatch final : public LoadObserver {
public:
  SightWatch(TypoWatch& typos, const BinaryFile& file) : typos_(typos), file_(file) {}

  void Count(Int16 n, const NumberPlace& place) override {
    typos_.Count(place);
    firstLine = LookAtFirstLine(file_, place);
    // The loader has sized the entry for n points: n is 0 to layout::kMostPoints.
    xOffsets_ = std::make_unique_for_overwrite<std::uint64_t[]>(static_cast<std::size_t>(n));
  }
  // Kept to a store, a count and the slip watch's one comparison, its call the last thing
  // done, so that the point costs the check as few saved registers as can be: the points'
  // sight is looked at once the file is read (NoteSights), and another observer is told by
  // ObserverPair, not here (docs/hot-path.md).
  void Point(Int16 j, Int16 /*x*/, Int16 /*y*/, const FileInput::Token& xToken,
             const FileInput::Token& yToken) override {
    xOffsets_[static_cast<std::size_t>(j)] = xToken.offset;
    ++points;
    typos_.Point(xToken, yToken);
  }

  // The points of the file that cannot be seen, from `coords`, the entry the load filled,
  // once it has read the file to its end: its first `inFile` points are the file's own.
  // Looked at here rather than as each point is read, which leaves the per-point path with
  // no register to save. The loop branches once a block, as the points come in no order,
  // and GCC makes vector code of it (foldercheck/CMakeLists.txt asks it to).
  void NoteSights(const std::vector<Int16>& coords, Int16 inFile) {
    const Int16* xy = coords.data() + 1;  // x of point j at 2j, its y at 2j + 1
    // Each test as an int, so that both sides are worked out with no branch between them.
    const auto isOutside = [](Int16 x, Int16 y) {
      return 1 - (int{kXInArea.Holds(x)} & int{kYInArea.Holds(y)});
    };
    const auto isUnder = [](Int16 x, Int16 y) {
      return int{kXUnderCommand1.Holds(x)} & int{kYUnderCommand1.Holds(y)};
    };
    // Counted a block of points at a time, with no branch on a point; the first of each kind
    // is then looked for in the block where its count began.
    constexpr int kBlock = 64;
    long outsideCount = 0;
    long underCount = 0;
    int outsideBlock = 0;
    int underBlock = 0;
    for (int start = 0; start < inFile; start += kBlock) {
      const int stop = std::min(start + kBlock, int{inFile});
      int outsideHere = 0;
      int underHere = 0;
      for (int j = start; j < stop; ++j) {
        outsideHere += isOutside(xy[2 * j], xy[2 * j + 1]);
        underHere += isUnder(xy[2 * j], xy[2 * j + 1]);
      }
      if (outsideCount == 0) outsideBlock = start;
      if (underCount == 0) underBlock = start;
      outsideCount += outsideHere;
      underCount += underHere;
    }
    const auto first = [&](auto hidden, int j) {
      while (!hidden(xy[2 * j], xy[2 * j + 1])) ++j;
      return j;
    };
    outside = Hidden(coords, outsideCount > 0 ? first(isOutside, outsideBlock) : 0, outsideCount);
    underCommand1 = Hidden(coords, underCount > 0 ? first(isUnder, underBlock) : 0, underCount);
  }

  long points = 0;
  FirstLine firstLine = FirstLine::Unknown;  // whether the first line holds a note
  HiddenPoints outside;
  HiddenPoints underCommand1;

private:
  HiddenPoints Hidden(const std::vector<Int16>& coords, int first, long count) const {
    HiddenPoints hidden;
    if (count == 0) return hidden;
    const auto j = static_cast<std::size_t>(first);
    hidden.first = static_cast<Int16>(first);
    hidden.x = coords[2 * j + 1];
    hidden.y = coords[2 * j + 2];
    hidden.offset = xOffsets_[j];
    hidden.count = count;
    return hidden;
  }

  TypoWatch& typos_;
  const BinaryFile& file_;
  std::unique_ptr<std::uint64_t[]> xOffsets_;  // the "#" of each point's x
};

// Tells what the load read to one observer, the check's, and then to another.
class ObserverPair final : public LoadObserver {
public:
  ObserverPair(LoadObserver& first, LoadObserver& then) : first_(first), then_(then) {}
  void Count(Int16 n, const NumberPlace& place) override {
    first_.Count(n, place);
    then_.Count(n, place);
  }
  void Point(Int16 j, Int16 x, Int16 y, const FileInput::Token& xToken,
             const FileInput::Token& yToken) override {
    first_.Point(j, x, y, xToken, yToken);
    then_.Point(j, x, y, xToken, yToken);
  }

private:
  LoadObserver& first_;
  LoadObserver& then_;
};

class GlyphChecker {
public:
  GlyphChecker(BinaryFile& file, int k, Canvas& canvas, LoadObserver* also)
      : file_(file),
        k_(k),
        view_(form_.With(canvas), {}),
        typos_(file),
        watch_(typos_, file),
        both_(watch_, also != nullptr ? *also : watch_),
        observer_(also != nullptr ? static_cast<LoadObserver*>(&both_) : &watch_) {}

  GlyphCheck Run() {
    const fs::path& path = file_.Path();
    try {
      const bool missing = file_.WhatWasFound() == Found::Nothing;
      const GlyphReport report =
          view_.LoadGlyph(view_.Glyphs, static_cast<Int16>(k_), file_, observer_);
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
    NoteNotes();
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
    OrderByPlace(result_.findings);
  }

  // The stroke, lift and width notes that are not read as they look, among the findings.
  void NoteNotes() {
    try {
      std::vector<Finding> notes = NoteFindings(file_, k_, watch_.firstLine);
      if (notes.empty()) return;
      for (Finding& note : notes) result_.findings.push_back(std::move(note));
    } catch (const ResourceError&) {
      throw;
    } catch (const FileError&) {
      return;  // the file can no longer be read again
    }
    OrderByPlace(result_.findings);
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
    // Points the file does not hold are named on their own, as read past its end.
    watch_.NoteSights(view_.Glyphs.at(static_cast<std::size_t>(k_)).Coords, report.pointsInFile);
    const HiddenPoints& outside = watch_.outside;
    const HiddenPoints& under = watch_.underCommand1;
    const bool outsideFirst = outside.count > 0 && (under.count == 0 || outside.first < under.first);
    using layout::Sight;
    NoteHidden(outsideFirst ? outside : under, outsideFirst ? Sight::Outside : Sight::UnderCommand1);
    NoteHidden(outsideFirst ? under : outside, outsideFirst ? Sight::UnderCommand1 : Sight::Outside);
    if (report.pointsInFile == report.count) NoteLeftOver();
  }

  // One finding for all the points of a glyph hidden the same way, placed at the first.
  void NoteHidden(const HiddenPoints& points, layout::Sight how) {
    if (points.count == 0) return;
    std::string text = "point " + std::to_string(points.first + 1) + " at (" +
                       std::to_string(points.x) + ", " + std::to_string(points.y) + ") " +
                       layout::SightText(how);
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
  ObserverPair both_;       // watch_ and the observer given, when one is
  LoadObserver* observer_;  // what the load tells: watch_, or both_
  GlyphCheck result_;
};

GlyphFolder CreatingNothing(GlyphFolder folder) {
  folder.missing = MissingFile::ReadAsEmpty;
  return folder;
}

}  // namespace

void OrderByPlace(std::vector<Finding>& findings) {
  const auto before = [](const Finding& a, const Finding& b) { return a.offset < b.offset; };
  const auto rest = std::is_sorted_until(findings.begin(), findings.end(), before);
  if (rest == findings.end()) return;
  // Most often two runs in order, the findings of one look after another's: merged, which
  // keeps the order of those at one place just as the sort does.
  if (std::is_sorted(rest, findings.end(), before)) {
    std::inplace_merge(findings.begin(), rest, findings.end(), before);
  } else {
    std::stable_sort(findings.begin(), findings.end(), before);
  }
}

GlyphCheck CheckGlyph(BinaryFile& file, int k, Canvas& canvas, LoadObserver* also) {
  return GlyphChecker(file, k, canvas, also).Run();
}

GlyphCheck CheckGlyphFile(const GlyphFolder& given, int k, BinaryFile& file, Canvas& canvas,
                          LoadObserver* also) {
  const GlyphFolder folder = CreatingNothing(given);
  GlyphCheck glyph;
  try {
    file.Open(folder.Glyph(k), folder.missing);
    glyph = CheckGlyph(file, k, canvas, also);
  } catch (const ResourceError&) {
    throw;  // no finding: the whole check ends
  } catch (const FileError& error) {  // the file cannot be opened at all
    glyph.state = GlyphState::Failed;
    glyph.findings.push_back({folder.Glyph(k), error.Offset(), Severity::Error, error.Reason()});
  }
  return glyph;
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
    GlyphCheck glyph = CheckGlyphFile(folder, k, file, canvas);
    // Read to its end without a byte: a file with nothing in it, no glyph an author made.
    const bool empty = glyph.state == GlyphState::Loaded && file.IsOpen() && file.Position() == 0;
    file.Close();
    result.states[static_cast<std::size_t>(k)] = glyph.state;
    if (glyph.state == GlyphState::Missing) {
      ++result.missing;
    } else {
      ++(empty ? result.empty : result.glyphs);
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
