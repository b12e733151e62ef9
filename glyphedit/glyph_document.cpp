#include "glyphedit/glyph_document.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "fileinput/file_input.h"
#include "glyphnotes/glyph_notes.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "foldercheck/finding_text.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using ByteText = std::vector<std::uint8_t>;

std::string NumberText(int value) { return "#" + std::to_string(value); }

// Hears the loader read the document's bytes: the count and each drawn point with its numbers'
// places; the points into `points` when given.
class PlaceRecorder final : public LoadObserver {
public:
  PlaceRecorder(std::vector<GlyphPoint>* points, NumberPlaces& places)
      : points_(points), places_(places) {}

  void Count(Int16 n, const NumberPlace& place) override {
    counted = true;
    count = n;
    countPlace = place;
    // A count never promises more than the glyph holds; the points come to at most that.
    if (n > 0 && points_ != nullptr) points_->reserve(static_cast<std::size_t>(n));
  }
  void Point(Int16, Int16 x, Int16 y, const FileInput::Token& xToken,
             const FileInput::Token& yToken) override {
    if (points_ != nullptr) points_->push_back({x, y});
    places_.Add(PlaceOf(xToken), PlaceOf(yToken));
  }

  bool counted = false;
  Int16 count = 0;
  NumberPlace countPlace;

private:
  std::vector<GlyphPoint>* points_;
  NumberPlaces& places_;
};

// Every byte of `file`, from where it stands to its end; `expected` is about how many there
// are, so that they are held without room to spare.
ByteText ReadAll(BinaryFile& file, std::uintmax_t expected) {
  ByteText bytes;
  constexpr std::uintmax_t kMostReserved = std::uintmax_t{1} << 30;
  bytes.reserve(static_cast<std::size_t>(std::min(expected, kMostReserved)));
  const auto fitted = [&bytes] {
    // A file that grew while read leaves the vector up to twice its size.
    if (bytes.capacity() - bytes.size() > bytes.size() / 8) bytes.shrink_to_fit();
    return std::move(bytes);
  };
  for (;;) {
    const std::span<const std::uint8_t> buffered = file.Buffered();
    if (!buffered.empty()) {
      bytes.insert(bytes.end(), buffered.begin(), buffered.end());
      file.Skip(buffered.size());
      continue;
    }
    const std::uint8_t b = file.ReadByte();
    if (file.Eof()) return fitted();
    bytes.push_back(b);
  }
}

// A piece of the bytes, [from, to), to be replaced by `text`.
struct Replacement {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  std::string text;
};

// `bytes` with each replacement made; they are given in order and do not overlap.
ByteText Rewritten(const ByteText& bytes, const std::vector<Replacement>& replacements) {
  ByteText out;
  std::size_t grows = 0;
  for (const Replacement& r : replacements) grows += r.text.size();
  out.reserve(bytes.size() + grows);
  std::uint64_t at = 0;
  for (const Replacement& r : replacements) {
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(r.from));
    out.insert(out.end(), r.text.begin(), r.text.end());
    at = r.to;
  }
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
  return out;
}

std::string PointText(GlyphPoint p, const std::string& pairGap) {
  return NumberText(p.x) + pairGap + NumberText(p.y);
}

std::string IndexProblem(int index, std::size_t points) {
  return "there is no point " + std::to_string(index + 1) + ": the glyph has " +
         Counted(static_cast<long>(points), "point", "points");
}

}  // namespace

std::string GlyphFileText(std::span<const GlyphPoint> points, std::string_view header,
                          std::span<const std::size_t> lifts) {
  if (header.find('#') != std::string_view::npos) {
    throw std::invalid_argument("a glyph file's header cannot hold \"#\"");
  }
  std::string text;
  if (!header.empty()) text.append(header).append("\r\n");
  text += NumberText(static_cast<int>(points.size())) + "\r\n";
  auto lift = lifts.begin();
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (lift != lifts.end() && *lift < i) ++lift;
    if (lift != lifts.end() && *lift == i && i > 0) text.append(glyphnotes::kLiftLine).append("\r\n");
    text += PointText(points[i], " ") + "\r\n";
  }
  return text;
}

std::string PointsText(std::span<const GlyphPoint> points) {
  std::string text;
  for (const GlyphPoint& p : points) text += PointText(p, " ") + "\n";
  return text;
}

std::optional<std::vector<GlyphPoint>> ReadPointsText(std::string_view text, std::string* why) {
  const auto refuse = [why](std::string reason) -> std::optional<std::vector<GlyphPoint>> {
    if (why != nullptr) *why = std::move(reason);
    return std::nullopt;
  };
  BinaryFile file;
  file.OpenBytes("points", {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  std::vector<FileInput::Token> numbers;
  try {
    for (;;) {
      const FileInput::Token token = FileInput::ReadToken(file);
      if (!token.found) break;
      numbers.push_back(token);
    }
  } catch (const FileError& error) {
    return refuse("the clipboard's text has a bad number: " + error.Reason());
  }
  if (numbers.empty()) {
    return refuse("the clipboard holds no numbers (copy points as \"#x #y\" lines, or a whole glyph file)");
  }

  // A whole glyph file: its count on a line of its own, then its points, the first two
  // numbers not on lines of their own (as "#10\n#40\n" are: pairs split over lines), and at
  // least the numbers of the points it counts (any after them a press never reads). Else
  // pairs of numbers.
  const auto alone = [&](std::size_t i) {
    const std::uint64_t next = i + 1 < numbers.size() ? numbers[i + 1].offset : text.size();
    const std::string_view after = text.substr(numbers[i].end, next - numbers[i].end);
    return after.find_first_of("\r\n") != std::string_view::npos;
  };
  std::optional<long> count;
  try {
    count = RoundToInt16(numbers[0].value);
  } catch (const Int16Overflow&) {
  }
  const bool wholeFile = alone(0) && (numbers.size() < 3 || !alone(1)) && count && *count >= 0;
  std::size_t first = 0;
  std::size_t pairs = numbers.size() / 2;
  if (wholeFile) {
    const std::size_t held = (numbers.size() - 1) / 2;
    if (*count == 0) return refuse("the clipboard holds a glyph file of no points");
    if (static_cast<std::size_t>(*count) > held) {
      return refuse("the clipboard holds a glyph file whose count, " + std::to_string(*count) +
                    ", promises more points than the " + std::to_string(held) + " it holds");
    }
    first = 1;
    pairs = static_cast<std::size_t>(*count);
  } else if (numbers.size() == 1) {
    return refuse("the clipboard holds one number, " +
                  std::string(text.substr(numbers[0].offset, numbers[0].end - numbers[0].offset)) +
                  ", and a point takes two");
  } else if (numbers.size() % 2 == 1) {
    return refuse("the clipboard holds " + std::to_string(numbers.size()) +
                  " numbers, which are not pairs of \"#x #y\" (one is left over), nor a glyph "
                  "file (a count on a line of its own, then the points)");
  }

  std::vector<GlyphPoint> points;
  points.reserve(pairs);
  for (std::size_t j = 0; j < pairs; ++j) {
    const std::string which = "point " + std::to_string(j + 1);
    GlyphPoint p;
    try {
      p.x = RoundToInt16(numbers[first + 2 * j].value);
      p.y = RoundToInt16(numbers[first + 2 * j + 1].value);
    } catch (const Int16Overflow& overflow) {
      return refuse(which + ": " + overflow.what());
    }
    if (const auto problem = layout::WhyNotDrawable(p.x, p.y)) return refuse(which + " " + *problem);
    points.push_back(p);
  }
  return points;
}

GlyphDocument GlyphDocument::Read(const GlyphFolder& folder, int k) {
  const fs::path path = folder.Glyph(k);
  BinaryFile file;
  std::vector<Finding> aboutFile;
  ByteText bytes;
  bool exists = false;
  bool unreadable = false;
  try {
    file.Open(path, MissingFile::ReadAsEmpty);
    exists = file.WhatWasFound() != Found::Nothing;
    if (exists) {
      std::error_code ec;
      const std::uintmax_t size = fs::file_size(path, ec);
      bytes = ReadAll(file, ec ? 0 : size);
    } else {
      // The check says what there is to say of a file that is not there (a link to nothing).
      NoCanvas nothing;
      aboutFile = CheckGlyph(file, k, nothing).findings;
    }
  } catch (const FileError& error) {
    exists = true;
    unreadable = true;
    bytes.clear();
    aboutFile = {{path, error.Offset(), Severity::Error, error.Reason()}};
  }
  GlyphDocument document(path, k, {}, exists);
  document.fileFindings_ = std::move(aboutFile);
  document.unreadable_ = unreadable;
  document.pointsHeld_ = false;  // read when first asked for
  document.SetBytes(std::move(bytes));
  return document;
}

GlyphDocument::GlyphDocument(fs::path path, int k, ByteText bytes, bool exists)
    : path_(std::move(path)), k_(k), exists_(exists), bytes_(std::move(bytes)) {
  Reread();
}

std::vector<std::string> GlyphDocument::FindingLines(const GlyphFolder& folder) const {
  return FormatFindings(check_.findings, folder, bytes_);
}

std::optional<int> GlyphDocument::PointAt(std::uint64_t offset) const {
  const std::size_t points = places_.Size() / 2;
  for (std::size_t j = 0; j < points; ++j) {
    const NumberPlace x = Place(2 * j);
    const NumberPlace y = Place(2 * j + 1);
    if (!x.found || offset < x.offset) return std::nullopt;
    const bool last = j + 1 == points || !Place(2 * j + 2).found;
    const std::uint64_t until = last ? y.end + 1 : Place(2 * j + 2).offset;  // + the byte that ended it
    if (offset < until) return static_cast<int>(j);
  }
  return std::nullopt;
}

void GlyphDocument::SetBytes(ByteText bytes) {
  bytes_ = std::move(bytes);
  Reread();
}

void GlyphDocument::MarkWritten() {
  exists_ = true;
  unreadable_ = false;
  fileFindings_.clear();
  Reread();
}

void GlyphDocument::MovedTo(fs::path path, bool written) {
  path_ = std::move(path);
  exists_ = written;
  unreadable_ = false;
  fileFindings_.clear();
  Reread();
}

const std::vector<GlyphPoint>& GlyphDocument::Points() const {
  if (!pointsHeld_) ReadPoints();
  return points_;
}

void GlyphDocument::ReadPoints() const {
  pointsHeld_ = true;
  points_.clear();
  if (unreadable_) return;
  NumberPlaces places;  // known already
  PlaceRecorder recorder(&points_, places);
  BinaryFile file;
  file.OpenBytes(path_, bytes_);
  NoCanvas canvas;
  (void)CheckGlyph(file, k_, canvas, &recorder);
}

void GlyphDocument::Reread() {
  points_.clear();
  places_.Start();
  if (unreadable_) {
    check_ = {GlyphState::Failed, fileFindings_, 0};
    counted_ = false;
    count_ = {};
    countValue_ = 0;
    return;
  }
  PlaceRecorder recorder(pointsHeld_ ? &points_ : nullptr, places_);
  BinaryFile file;
  file.OpenBytes(path_, bytes_);
  NoCanvas canvas;
  check_ = CheckGlyph(file, k_, canvas, &recorder);
  counted_ = recorder.counted;
  count_ = recorder.countPlace;
  countValue_ = recorder.count;
  if (!exists_ && bytes_.empty() && check_.state == GlyphState::Loaded) {
    check_.state = GlyphState::Missing;
  }
  check_.findings.insert(check_.findings.begin(), fileFindings_.begin(), fileFindings_.end());
}

bool GlyphDocument::Shown() const {
  return counted_ && count_.found && count_.end < bytes_.size();
}

std::optional<std::string> GlyphDocument::WhyNotEditable() const {
  if (Editable()) return std::nullopt;
  for (const Finding& finding : check_.findings) {
    if (finding.severity == Severity::Error) {
      return "the glyph cannot be edited until its file's error is fixed: " + finding.text;
    }
  }
  return "the glyph cannot be edited until its file's error is fixed";
}

std::string GlyphDocument::Text(std::uint64_t from, std::uint64_t to) const {
  return {bytes_.begin() + static_cast<std::ptrdiff_t>(from),
          bytes_.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::string GlyphDocument::LineEnd() const {
  const auto lf = std::find(bytes_.begin(), bytes_.end(), std::uint8_t{'\n'});
  if (lf == bytes_.end()) return "\r\n";  // none to copy: the sample files' own
  return lf != bytes_.begin() && lf[-1] == '\r' ? "\r\n" : "\n";
}

// What stands between a point's x and its y: that of the first point the file holds whole.
std::string GlyphDocument::PairGap() const {
  for (std::size_t j = 0; j + 1 < places_.Size(); j += 2) {
    const NumberPlace x = Place(j);
    const NumberPlace y = Place(j + 1);
    if (y.found) return Text(x.end, y.offset);
  }
  return " ";
}

// What stands after point j's y, up to the next point's x: the filler that follows a point
// (from the count to point 0 for j = -1). For the last point, the filler before it; with
// neither, a line end. Each is the byte that ended a number and then filler without "#", so
// that put after any number it ends it and leads to the next "#", as in the file.
std::string GlyphDocument::GapAfter(int j) const {
  const auto gap = [this](int after) -> std::optional<std::string> {
    const auto next = static_cast<std::size_t>(2 * (after + 1));
    if (after < -1 || next >= places_.Size()) return std::nullopt;
    const std::uint64_t from = after < 0 ? count_.end : Place(next - 1).end;
    const NumberPlace to = Place(next);
    if (!to.found) return std::nullopt;
    return Text(from, to.offset);
  };
  if (auto after = gap(j)) return *after;
  if (auto before = gap(j - 1)) return *before;
  return LineEnd();
}

std::optional<ByteText> GlyphDocument::WriteOutMissingNumbers() {
  if (!Shown()) return std::nullopt;
  const std::size_t first = places_.FirstMissing();
  if (first == places_.Size()) return std::nullopt;
  const std::string pairGap = PairGap();
  // The filler after the last point the file holds whole, as an insertion would take it.
  const int lastWhole = static_cast<int>(first / 2) - (first % 2 == 0 ? 1 : 0);
  const std::string pointGap = GapAfter(lastWhole);
  const std::uint64_t lastEnd = first == 0 ? count_.end : Place(first - 1).end;
  std::string text;
  // A number that runs to the file's end needs a byte after it to end it.
  if (lastEnd == bytes_.size()) text = first % 2 == 1 ? pairGap : pointGap;
  // Where each "#0" goes: the places of the numbers from here on, as a load would find them
  // (each gap begins with a byte that ends a number and holds no "#").
  std::vector<std::uint64_t> written;
  written.reserve(places_.Size() - first);
  for (std::size_t i = first; i < places_.Size(); ++i) {
    if (i != first) text += i % 2 == 1 ? pairGap : pointGap;
    written.push_back(bytes_.size() + text.size());
    text += "#0";
  }
  if (!bytes_.empty() && bytes_.back() == '\n') text += LineEnd();
  ByteText next = bytes_;
  next.insert(next.end(), text.begin(), text.end());
  std::swap(next, bytes_);
  // The points are as they were, the numbers now there: no need to read it all again before
  // the edit, which Commit reads again and holds to the points it meant.
  places_.WriteOut(written);
  return next;
}

std::optional<std::string> GlyphDocument::Commit(ByteText next,
                                                 const std::vector<GlyphPoint>& expected,
                                                 std::optional<ByteText> before) {
  if (!before) before = std::move(bytes_);
  bytes_ = std::move(next);
  Reread();
  const bool right = Editable() && points_ == expected &&
                     static_cast<std::size_t>(countValue_) == points_.size();
  if (right) return std::nullopt;
  SetBytes(std::move(*before));
  return std::string("the edit could not be written into this file's layout");
}

std::optional<std::string> GlyphDocument::MovePoints(std::span<const int> indices, int dx,
                                                     int dy) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  std::vector<int> moved(indices.begin(), indices.end());
  std::sort(moved.begin(), moved.end());
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  std::vector<GlyphPoint> expected = points_;
  for (const int j : moved) {
    if (j < 0 || static_cast<std::size_t>(j) >= points_.size()) {
      return IndexProblem(j, points_.size());
    }
    const GlyphPoint from = points_[static_cast<std::size_t>(j)];
    const long long x = static_cast<long long>(from.x) + dx;  // no int overflows
    const long long y = static_cast<long long>(from.y) + dy;
    if (auto problem = layout::WhyNotDrawable(x, y)) {
      return "point " + std::to_string(j + 1) + " cannot move to (" + std::to_string(x) + ", " +
             std::to_string(y) + "): it " + *problem;
    }
    expected[static_cast<std::size_t>(j)] = {static_cast<Int16>(x), static_cast<Int16>(y)};
  }
  if (expected == points_) return std::nullopt;

  std::optional<ByteText> before = WriteOutMissingNumbers();
  std::vector<Replacement> replacements;
  for (const int j : moved) {
    const auto at = static_cast<std::size_t>(j);
    const GlyphPoint to = expected[at];
    if (to.x != points_[at].x) {
      replacements.push_back({Place(2 * at).offset, Place(2 * at).end, NumberText(to.x)});
    }
    if (to.y != points_[at].y) {
      replacements.push_back({Place(2 * at + 1).offset, Place(2 * at + 1).end, NumberText(to.y)});
    }
  }
  return Commit(Rewritten(bytes_, replacements), expected, std::move(before));
}

std::optional<std::string> GlyphDocument::SetPoint(int index, GlyphPoint to) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) {
    return IndexProblem(index, points_.size());
  }
  const GlyphPoint from = points_[static_cast<std::size_t>(index)];
  const int at[] = {index};
  return MovePoints(at, to.x - from.x, to.y - from.y);
}

std::optional<std::string> GlyphDocument::InsertPoints(int after,
                                                       std::span<const GlyphPoint> points) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  if (after < -1 || after >= static_cast<int>(points_.size())) {
    return "there is no point " + std::to_string(after + 1) + " to insert after: the glyph has " +
           Counted(static_cast<long>(points_.size()), "point", "points");
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (auto problem = layout::WhyNotDrawable(points[i].x, points[i].y)) {
      return "the point (" + std::to_string(points[i].x) + ", " + std::to_string(points[i].y) +
             ") " + *problem;
    }
  }
  const std::size_t total = points_.size() + points.size();
  if (total > static_cast<std::size_t>(layout::kMostPoints)) {
    return "a glyph holds at most " + Counted(layout::kMostPoints, "point", "points") + "; this one has " +
           Counted(static_cast<long>(points_.size()), "point", "points") + ", and " +
           std::to_string(points.size()) + " more would not fit";
  }
  if (points.empty()) return std::nullopt;

  std::vector<GlyphPoint> expected = points_;
  expected.insert(expected.begin() + (after + 1), points.begin(), points.end());
  const std::string count = NumberText(static_cast<int>(total));

  if (!Shown()) {
    // No glyph a press shows yet: the count and the points in the sample layout, after the
    // bytes before the count (or after all the bytes, when there is no count).
    const std::string lineEnd = LineEnd();
    std::string text = count + lineEnd;
    for (const GlyphPoint& p : points) text += PointText(p, " ") + lineEnd;
    if (counted_ && count_.found) {
      return Commit(Rewritten(bytes_, {{count_.offset, bytes_.size(), text}}), expected, {});
    }
    if (!bytes_.empty() && bytes_.back() != '\n') text = lineEnd + text;
    return Commit(Rewritten(bytes_, {{bytes_.size(), bytes_.size(), text}}), expected, {});
  }

  std::optional<ByteText> before = WriteOutMissingNumbers();
  const std::string pairGap = PairGap();
  // Between the new points, the filler that follows a point in this file.
  const std::string between = GapAfter(after < 0 ? 0 : after);
  // Before the first, the filler that follows what it comes after (the count, or point j).
  std::string text = GapAfter(after);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i != 0) text += between;
    text += PointText(points[i], pairGap);
  }
  const std::uint64_t at =
      after < 0 ? count_.end : Place(2 * static_cast<std::size_t>(after) + 1).end;
  std::vector<Replacement> replacements = {{count_.offset, count_.end, count}};
  replacements.push_back({at, at, std::move(text)});
  return Commit(Rewritten(bytes_, replacements), expected, std::move(before));
}

std::optional<std::string> GlyphDocument::RemovePoints(std::span<const int> indices) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  std::vector<int> removed(indices.begin(), indices.end());
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  for (const int j : removed) {
    if (j < 0 || static_cast<std::size_t>(j) >= points_.size()) {
      return IndexProblem(j, points_.size());
    }
  }
  if (removed.empty()) return std::nullopt;

  std::optional<ByteText> before = WriteOutMissingNumbers();
  const int n = static_cast<int>(points_.size());
  std::vector<GlyphPoint> expected;
  expected.reserve(points_.size() - removed.size());
  for (int j = 0, r = 0; j < n; ++j) {
    if (r < static_cast<int>(removed.size()) && removed[static_cast<std::size_t>(r)] == j) {
      ++r;
    } else {
      expected.push_back(points_[static_cast<std::size_t>(j)]);
    }
  }

  const auto xAt = [this](int j) { return Place(2 * static_cast<std::size_t>(j)).offset; };
  const auto yEnd = [this](int j) {
    return j < 0 ? count_.end : Place(2 * static_cast<std::size_t>(j) + 1).end;
  };
  std::vector<Replacement> replacements = {
      {count_.offset, count_.end, NumberText(static_cast<int>(expected.size()))}};
  // Each run of neighbouring points goes with the filler up to the next point's "#"; a run
  // that ends the glyph goes with the filler before it instead, so that what followed the
  // last point (its line end, numbers never read) now follows the one before.
  for (std::size_t i = 0; i < removed.size();) {
    std::size_t last = i;
    while (last + 1 < removed.size() && removed[last + 1] == removed[last] + 1) ++last;
    const int a = removed[i];
    const int b = removed[last];
    if (b + 1 < n) {
      replacements.push_back({xAt(a), xAt(b + 1), {}});
    } else {
      replacements.push_back({yEnd(a - 1), yEnd(b), {}});
    }
    i = last + 1;
  }
  return Commit(Rewritten(bytes_, replacements), expected, std::move(before));
}

}  // namespace glyphdot
