/*
 * Compares two glyph folders number by number and words the result as lines of text, a summary and
 * an exit code. Each glyph is loaded from both folders with the check's own loading, so points are
 * compared as read, not as typed. Where both load, the files' bytes are read again: equal bytes
 * and points make the glyph the same, otherwise the notes on how it is drawn are compared too. The
 * comparison is complete before its first line is printed, and the wording works from that result
 * alone. One file object serves every load in turn.
 */
#include "folderdiff/folder_diff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "foldercheck/check_run.h"
#include "foldercheck/finding_text.h"
#include "platform/runtime/binary_file.h"
#include "viewer/form.h"
#include "viewer/load_observer.h"

namespace glyphdot {
namespace {

// Keeps the points of the glyph being loaded, as the loader hands them over.
class PointKeeper final : public LoadObserver {
public:
  explicit PointKeeper(std::vector<LoadedPoint>& points) : points_(points) {}
  void Count(Int16 n, const NumberPlace&) override {
    points_.clear();
    // A negative count is taken as 0: cast to std::size_t as it is, it would ask for an enormous
    // reserve, which throws.
    points_.reserve(static_cast<std::size_t>(std::max<int>(n, 0)));
  }
  void Point(Int16, Int16 x, Int16 y, const FileInput::Token&, const FileInput::Token&) override {
    points_.push_back({x, y});
  }

private:
  // Held by reference: the points land directly in the caller's vector, which must outlive the
  // load.
  std::vector<LoadedPoint>& points_;
};

struct Loaded {
  LoadedGlyph glyph;
  std::vector<Finding> errors;
};

// Runs the check's load of glyph k with no canvas to draw on, the keeper filling
// loaded.glyph.points as it goes.
Loaded Load(const GlyphFolder& folder, int k, BinaryFile& file) {
  Loaded loaded;
  PointKeeper keeper(loaded.glyph.points);
  NoCanvas nothing;
  GlyphCheck check = CheckGlyphFile(folder, k, file, nothing, &keeper);
  // `file` is the caller's and is opened again for the next glyph.
  file.Close();
  loaded.glyph.state = check.state;
  // A load that stops at an error may already have handed over some points; they are dropped, so
  // that only a glyph in state Loaded has any.
  if (check.state != GlyphState::Loaded) loaded.glyph.points.clear();
  for (Finding& finding : check.findings) {
    // Warnings are left out, as they say nothing about whether the glyphs differ.
    if (finding.severity == Severity::Error) loaded.errors.push_back(std::move(finding));
  }
  return loaded;
}

// The bytes of glyph k's file, read a buffer at a time and creating nothing; none when it
// cannot be read.
std::optional<std::vector<std::uint8_t>> BytesOf(const GlyphFolder& folder, int k) {
  BinaryFile file;
  std::vector<std::uint8_t> bytes;
  try {
    file.Open(folder.Glyph(k), MissingFile::ReadAsEmpty);
    for (;;) {
      const std::uint8_t byte = file.ReadByte();
      // The end shows only after a read has run into it, so this is asked before the byte is kept;
      // the other way round, a byte that is not in the file would be added.
      if (file.Eof()) return bytes;
      bytes.push_back(byte);
    }
  } catch (const FileError&) {
    // A failure midway drops the bytes read so far: part of a file must not be compared as if it
    // were the whole.
    return std::nullopt;
  }
}

// The notes of glyph k that say how it is drawn, read from its file's `bytes`; none when it
// holds no note or they cannot be read.
DrawingNotes DrawingNotesOf(const GlyphFolder& folder, int k,
                            const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes || !glyphnotes::MayHoldNotes(*bytes)) return {};
  BinaryFile file;
  // The load runs on the same bytes that ReadNotes gets below, so the recorded places fit them
  // even if the file on disk has changed meanwhile.
  file.OpenBytes(folder.Glyph(k), *bytes);
  NoCanvas nothing;
  glyphnotes::PlaceRecorder recorder;
  if (CheckGlyph(file, k, nothing, &recorder).state != GlyphState::Loaded) return {};
  glyphnotes::GlyphNotes notes = glyphnotes::ReadNotes(*bytes, recorder.places);
  return {notes.strokes, std::move(notes.lifts), notes.width, notes.origin};
}

std::string PointText(const glyphnotes::NotePoint& point) {
  return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

// "the width 24 in a, 28 in b", "none" where a folder's glyph has no such note.
template <class Value, class Show>
std::string NoteChange(const char* what, const std::optional<Value>& a, const std::optional<Value>& b,
                       const GlyphFolder& fa, const GlyphFolder& fb, Show show) {
  return std::string("the ") + what + " " + (a ? show(*a) : std::string("none")) + " in " + fa.Shown() + ", " +
         (b ? show(*b) : std::string("none")) + " in " + fb.Shown();
}

std::string Units(double distance) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", distance);
  std::string shown = text;
  if (shown.size() > 2 && shown.compare(shown.size() - 2, 2, ".0") == 0) shown.resize(shown.size() - 2);
  return shown + (shown == "1" ? " unit" : " units");
}

}  // namespace

// Points are paired by their index, with no search for an inserted one. With a = (0,0), (10,0) and
// b = (0,0), (5,0), (10,0), two pairs are compared: the second differs, so moved is 1, firstMoved
// 2 and largestMove 5, though b only gained a point in the middle.
GlyphDifference ComparePoints(int glyph, const std::vector<LoadedPoint>& a,
                              const std::vector<LoadedPoint>& b) {
  GlyphDifference difference;
  difference.glyph = glyph;
  difference.pointsInA = static_cast<long>(a.size());
  difference.pointsInB = static_cast<long>(b.size());
  const std::size_t both = std::min(a.size(), b.size());
  for (std::size_t j = 0; j < both; ++j) {
    if (a[j] == b[j]) continue;
    // moved is still 0 at the first differing pair only; firstMoved counts from 1, as it is shown
    // to the user.
    if (difference.moved++ == 0) difference.firstMoved = static_cast<long>(j) + 1;
    const double dx = static_cast<double>(b[j].x) - a[j].x;
    const double dy = static_cast<double>(b[j].y) - a[j].y;
    difference.largestMove = std::max(difference.largestMove, std::hypot(dx, dy));
  }
  // Never Same from here: that needs the files' bytes, which CompareFolders looks at.
  difference.comparison = difference.moved == 0 && a.size() == b.size() ? GlyphComparison::SameLoaded
                                                                          : GlyphComparison::Differs;
  return difference;
}

FolderDifference CompareFolders(const GlyphFolder& a, const GlyphFolder& b) {
  FolderDifference result;
  BinaryFile file;
  for (int k = 0; k < kGlyphCount; ++k) {
    Loaded inA = Load(a, k, file);
    Loaded inB = Load(b, k, file);
    GlyphDifference& difference = result.glyphs[static_cast<std::size_t>(k)];
    difference.glyph = k;
    const GlyphState sa = inA.glyph.state;
    const GlyphState sb = inB.glyph.state;
    // Asked before the Missing cases, so a glyph that fails in one folder and is missing in the
    // other counts as failed, not as being in one folder only.
    if (sa == GlyphState::Failed || sb == GlyphState::Failed) {
      difference.comparison = GlyphComparison::Failed;
      for (Finding& f : inA.errors) difference.errorsInA.push_back(std::move(f));
      for (Finding& f : inB.errors) difference.errorsInB.push_back(std::move(f));
    } else if (sa == GlyphState::Missing && sb == GlyphState::Missing) {
      // A glyph that neither folder has counts among the same in the summary.
      difference.comparison = GlyphComparison::Same;
    } else if (sb == GlyphState::Missing) {
      difference.comparison = GlyphComparison::OnlyInA;
      difference.pointsInA = static_cast<long>(inA.glyph.points.size());
    } else if (sa == GlyphState::Missing) {
      difference.comparison = GlyphComparison::OnlyInB;
      difference.pointsInB = static_cast<long>(inB.glyph.points.size());
    } else {
      // This replaces the whole entry, its glyph number included, so the notes can be filled in
      // only after it.
      difference = ComparePoints(k, inA.glyph.points, inB.glyph.points);
      // A file that cannot be read again is taken for different.
      const std::optional<std::vector<std::uint8_t>> bytesA = BytesOf(a, k);
      const std::optional<std::vector<std::uint8_t>> bytesB = BytesOf(b, k);
      if (difference.comparison == GlyphComparison::SameLoaded && bytesA && bytesB && *bytesA == *bytesB) {
        difference.comparison = GlyphComparison::Same;
      } else {
        difference.notesInA = DrawingNotesOf(a, k, bytesA);
        difference.notesInB = DrawingNotesOf(b, k, bytesB);
        // Equal points with different notes, say width 24 against 28, turn SameLoaded into
        // Differs. Equal notes leave the result of the points as it is.
        if (difference.notesInA != difference.notesInB) difference.comparison = GlyphComparison::Differs;
      }
    }
    switch (difference.comparison) {
      case GlyphComparison::Same:
      case GlyphComparison::SameLoaded: ++result.same; break;
      case GlyphComparison::Failed: ++result.failed; break;
      // Differs, OnlyInA and OnlyInB.
      default: ++result.differ; break;
    }
  }
  return result;
}

// Returns an empty line for Same and Failed, which PrintDifference skips; a failed glyph is told
// by its errors instead.
std::string DifferenceLine(const GlyphDifference& difference, const GlyphFolder& a,
                           const GlyphFolder& b) {
  const int k = difference.glyph;
  switch (difference.comparison) {
    case GlyphComparison::Same:
    case GlyphComparison::Failed:
      return {};
    case GlyphComparison::SameLoaded:
      return b.Shown(b.Glyph(k)) + ": the same glyph; only filler differs";
    case GlyphComparison::OnlyInA:
      return a.Shown(a.Glyph(k)) + ": only in " + a.Shown() + " (" +
             Counted(difference.pointsInA, "point", "points") + ")";
    case GlyphComparison::OnlyInB:
      return b.Shown(b.Glyph(k)) + ": only in " + b.Shown() + " (" +
             Counted(difference.pointsInB, "point", "points") + ")";
    case GlyphComparison::Differs:
      break;
  }
  std::vector<std::string> parts;
  if (difference.pointsInA != difference.pointsInB) {
    parts.push_back(Counted(difference.pointsInA, "point", "points") + " in " + a.Shown() + ", " +
                    std::to_string(difference.pointsInB) + " in " + b.Shown());
  }
  if (difference.Added() > 0) parts.push_back(Counted(difference.Added(), "point", "points") + " added");
  if (difference.Removed() > 0) {
    parts.push_back(Counted(difference.Removed(), "point", "points") + " removed");
  }
  if (difference.moved > 0) {
    parts.push_back(Counted(difference.moved, "point", "points") + " moved, the first point " +
                    std::to_string(difference.firstMoved) + ", the largest move " +
                    Units(difference.largestMove));
  }
  const DrawingNotes& na = difference.notesInA;
  const DrawingNotes& nb = difference.notesInB;
  // Lifts are compared only when both are drawn the same way. Their counts may be equal in the
  // text, as the lifts themselves are compared, not how many there are.
  if (na.strokes != nb.strokes) {
    parts.push_back(std::string("drawn in ") + (na.strokes ? "strokes" : "dots") + " in " + a.Shown() + ", in " +
                    (nb.strokes ? "strokes" : "dots") + " in " + b.Shown());
  } else if (na.lifts != nb.lifts) {
    parts.push_back("the pen lifts differ (" + std::to_string(na.lifts.size()) + " in " + a.Shown() + ", " +
                    std::to_string(nb.lifts.size()) + " in " + b.Shown() + ")");
  }
  if (na.width != nb.width) {
    parts.push_back(NoteChange("width", na.width, nb.width, a, b, [](int w) { return std::to_string(w); }));
  }
  if (na.origin != nb.origin) parts.push_back(NoteChange("origin", na.origin, nb.origin, a, b, PointText));
  std::string line = b.Shown(b.Glyph(k)) + ": ";
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? "; " : "") + parts[i];
  return line;
}

std::string DifferenceSummary(const FolderDifference& difference, const GlyphFolder& a,
                              const GlyphFolder& b) {
  return a.Shown() + " and " + b.Shown() + ": " + Counted(difference.same, "glyph", "glyphs") +
         " the same, " + std::to_string(difference.differ) + (difference.differ == 1 ? " differs, " : " differ, ") +
         std::to_string(difference.failed) + (difference.failed == 1 ? " fails" : " fail") + " to load";
}

// Names one problem at most: b is looked at only when a has none.
std::optional<std::string> FoldersProblem(const GlyphFolder& a, const GlyphFolder& b) {
  if (auto problem = FolderProblem(a)) return problem;
  return FolderProblem(b);
}

// Filler that differs does not affect the exit code, even when `verbose` prints its line; a glyph
// that differs or fails does.
int PrintDifference(const FolderDifference& difference, const GlyphFolder& a, const GlyphFolder& b,
                    bool verbose, std::ostream& out) {
  for (const GlyphDifference& glyph : difference.glyphs) {
    // The errors as --check words them, A's then B's.
    for (const Finding& finding : glyph.errorsInA) out << FormatFinding(finding, a) << '\n';
    for (const Finding& finding : glyph.errorsInB) out << FormatFinding(finding, b) << '\n';
    if (glyph.comparison == GlyphComparison::SameLoaded && !verbose) continue;
    const std::string line = DifferenceLine(glyph, a, b);
    if (!line.empty()) out << line << '\n';
  }
  out << DifferenceSummary(difference, a, b) << '\n';
  return difference.differ > 0 || difference.failed > 0 ? kExitFindings : kExitClean;
}

// On a folder problem nothing is compared and `out` stays empty; the message goes to `err`, with
// an exit code of its own.
int RunDiff(const GlyphFolder& a, const GlyphFolder& b, bool verbose, std::ostream& out,
            std::ostream& err) {
  if (const auto problem = FoldersProblem(a, b)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  return PrintDifference(CompareFolders(a, b), a, b, verbose, out);
}

}  // namespace glyphdot
