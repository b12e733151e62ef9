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

// Where, at or after `from` and before `to`, a line holding exactly "pen up" begins: after a
// "\n", ended by "\n" or "\r\n". npos when there is none.
template <class Text>
std::size_t LiftLineAt(const Text& text, std::size_t from, std::size_t to) {
  const std::string_view lift = glyphnotes::kLiftLine;
  for (std::size_t q = std::max<std::size_t>(from, 1); q + lift.size() < to + 1 && q + lift.size() <= text.size(); ++q) {
    if (text[q - 1] != '\n') continue;
    if (!std::equal(lift.begin(), lift.end(), text.begin() + static_cast<std::ptrdiff_t>(q),
                    [](char c, auto b) { return static_cast<unsigned char>(c) == static_cast<unsigned char>(b); })) {
      continue;
    }
    const std::size_t end = q + lift.size();
    if (end < text.size() && (text[end] == '\n' || (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'))) {
      return q;
    }
  }
  return std::string::npos;
}

// The length of the lift line at `q` with its line end.
template <class Text>
std::size_t LiftLineLength(const Text& text, std::size_t q) {
  const std::size_t end = q + glyphnotes::kLiftLine.size();
  return glyphnotes::kLiftLine.size() + (text[end] == '\r' ? 2 : 1);
}

// `gap` without the lift lines it holds.
std::string WithoutLifts(std::string gap) {
  for (std::size_t q = LiftLineAt(gap, 0, gap.size()); q != std::string::npos; q = LiftLineAt(gap, q, gap.size())) {
    gap.erase(q, LiftLineLength(gap, q));
  }
  return gap;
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

std::string PointsText(std::span<const GlyphPoint> points, std::span<const std::size_t> lifts) {
  std::string text;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i > 0 && std::binary_search(lifts.begin(), lifts.end(), i)) {
      text.append(glyphnotes::kLiftLine).append("\n");
    }
    text += PointText(points[i], " ") + "\n";
  }
  return text;
}

std::optional<std::vector<GlyphPoint>> ReadPointsText(std::string_view text, std::string* why,
                                                      std::vector<std::size_t>* lifts) {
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
  if (lifts != nullptr) {
    lifts->clear();
    for (std::size_t j = 1; j < pairs; ++j) {
      const std::size_t from = numbers[first + 2 * j - 1].end;
      const std::size_t to = numbers[first + 2 * j].offset;
      if (LiftLineAt(text, from, to) != std::string::npos) lifts->push_back(j);
    }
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
  GlyphDocument document(path, k, exists);
  document.fileFindings_ = std::move(aboutFile);
  document.unreadable_ = unreadable;
  document.bytes_ = std::move(bytes);
  return document;
}

GlyphDocument::GlyphDocument(fs::path path, int k, ByteText bytes, bool exists)
    : path_(std::move(path)), k_(k), exists_(exists), bytes_(std::move(bytes)) {
  Reread();
}

GlyphDocument::GlyphDocument(fs::path path, int k, bool exists)
    : path_(std::move(path)), k_(k), exists_(exists), pointsHeld_(false), checked_(false) {}

const GlyphCheck& GlyphDocument::Check() const {
  ReadIfPutOff();
  return check_;
}

void GlyphDocument::Draw(Canvas& canvas) const {
  if (!checked_ && !unreadable_) {
    Reread(&canvas);
    return;
  }
  ReadIfPutOff();  // of a file that could not be read: its error alone, nothing to draw by
  BinaryFile file;
  file.OpenBytes(path_, bytes_);
  (void)CheckGlyph(file, k_, canvas);
}

std::vector<std::string> GlyphDocument::FindingLines(const GlyphFolder& folder) const {
  return FormatFindings(Check().findings, folder, bytes_);
}

std::optional<int> GlyphDocument::PointAt(std::uint64_t offset) const {
  ReadIfPutOff();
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
  if (pointsHeld_) {
    ReadIfPutOff();
  } else if (checked_) {
    ReadPoints();
  } else {
    pointsHeld_ = true;  // read with the check, once
    Reread();
  }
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

const glyphnotes::GlyphNotes& GlyphDocument::Notes() const {
  if (notes_) return *notes_;
  notes_.emplace();
  if (unreadable_ || !glyphnotes::MayHoldNotes(bytes_)) return *notes_;
  glyphnotes::PlaceRecorder recorder;
  BinaryFile file;
  file.OpenBytes(path_, bytes_);
  NoCanvas canvas;
  (void)CheckGlyph(file, k_, canvas, &recorder);
  *notes_ = glyphnotes::ReadNotes(bytes_, recorder.places);
  return *notes_;
}

bool GlyphDocument::LiftedAfter(int after) const {
  const std::vector<std::size_t>& lifts = Notes().lifts;
  return after >= 0 && std::binary_search(lifts.begin(), lifts.end(), static_cast<std::size_t>(after) + 1);
}

void GlyphDocument::Reread(Canvas* canvas) const {
  // Until it is done: a reading cut short (out of memory) is made again when next asked for.
  checked_ = false;
  notes_.reset();
  points_.clear();
  places_.Start();
  if (unreadable_) {
    check_ = {GlyphState::Failed, fileFindings_, 0};
    counted_ = false;
    count_ = {};
    countValue_ = 0;
    checked_ = true;
    return;
  }
  PlaceRecorder recorder(pointsHeld_ ? &points_ : nullptr, places_);
  BinaryFile file;
  file.OpenBytes(path_, bytes_);
  NoCanvas nothing;
  check_ = CheckGlyph(file, k_, canvas != nullptr ? *canvas : nothing, &recorder);
  counted_ = recorder.counted;
  count_ = recorder.countPlace;
  countValue_ = recorder.count;
  if (!exists_ && bytes_.empty() && check_.state == GlyphState::Loaded) {
    check_.state = GlyphState::Missing;
  }
  check_.findings.insert(check_.findings.begin(), fileFindings_.begin(), fileFindings_.end());
  checked_ = true;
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
    return WithoutLifts(Text(from, to.offset));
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

std::optional<std::string> GlyphDocument::CommitNoted(ByteText next,
                                                      const std::vector<GlyphPoint>& expected,
                                                      std::optional<ByteText> before, bool strokes,
                                                      const std::vector<std::size_t>& lifts) {
  ByteText kept = before ? *before : bytes_;
  if (auto problem = Commit(std::move(next), expected, std::move(before))) return problem;
  if (Notes().strokes == strokes && Notes().lifts == lifts) return std::nullopt;
  SetBytes(std::move(kept));
  return std::string("the note could not be written into this file's layout");
}

std::string GlyphDocument::Lifted(const std::string& gap) const {
  const std::string line = std::string(glyphnotes::kLiftLine) + LineEnd();
  const std::size_t lf = gap.find('\n');
  if (lf != std::string::npos) return gap.substr(0, lf + 1) + line + gap.substr(lf + 1);
  return LineEnd() + line + gap;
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
  return CommitMoved(expected);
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

std::optional<std::string> GlyphDocument::SetPoints(std::span<const int> indices,
                                                    std::span<const GlyphPoint> targets) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  if (indices.size() != targets.size()) {
    return "there are " + std::to_string(indices.size()) + " points to set but " +
           std::to_string(targets.size()) + " places for them";
  }
  std::vector<GlyphPoint> expected = points_;
  std::vector<bool> given(points_.size(), false);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int j = indices[i];
    if (j < 0 || static_cast<std::size_t>(j) >= points_.size()) {
      return IndexProblem(j, points_.size());
    }
    const auto at = static_cast<std::size_t>(j);
    const GlyphPoint to = targets[i];
    if (given[at] && expected[at] != to) {
      return "point " + std::to_string(j + 1) + " is given two places";
    }
    if (auto problem = layout::WhyNotDrawable(to.x, to.y)) {
      return "point " + std::to_string(j + 1) + " cannot move to (" + std::to_string(to.x) + ", " +
             std::to_string(to.y) + "): it " + *problem;
    }
    given[at] = true;
    expected[at] = to;
  }
  if (expected == points_) return std::nullopt;
  return CommitMoved(expected);
}

std::optional<std::string> GlyphDocument::CommitMoved(const std::vector<GlyphPoint>& expected) {
  std::optional<ByteText> before = WriteOutMissingNumbers();
  std::vector<Replacement> replacements;
  for (std::size_t at = 0; at < points_.size(); ++at) {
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

std::optional<std::string> GlyphDocument::InsertPoints(int after, std::span<const GlyphPoint> points,
                                                       std::span<const std::size_t> lifts) {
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
  // The lifts: the file's, those after the new points moved on by them, and the new ones.
  const bool strokes = Notes().strokes;
  const auto lifted = [&](std::size_t i) {
    return strokes && i > 0 && std::binary_search(lifts.begin(), lifts.end(), i);
  };
  std::vector<std::size_t> expectedLifts;
  for (const std::size_t lift : Notes().lifts) {
    if (static_cast<int>(lift) <= after) expectedLifts.push_back(lift);
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (lifted(i)) expectedLifts.push_back(static_cast<std::size_t>(after + 1) + i);
  }
  for (const std::size_t lift : Notes().lifts) {
    if (static_cast<int>(lift) > after) expectedLifts.push_back(lift + points.size());
  }
  const auto commit = [&](ByteText next, std::optional<ByteText> before) {
    if (!strokes) return Commit(std::move(next), expected, std::move(before));
    return CommitNoted(std::move(next), expected, std::move(before), strokes, expectedLifts);
  };

  if (!Shown()) {
    // No glyph a press shows yet: the count and the points in the sample layout, after the
    // bytes before the count (or after all the bytes, when there is no count).
    const std::string lineEnd = LineEnd();
    std::string text = count + lineEnd;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (lifted(i)) text.append(glyphnotes::kLiftLine).append(lineEnd);
      text += PointText(points[i], " ") + lineEnd;
    }
    if (counted_ && count_.found) {
      return commit(Rewritten(bytes_, {{count_.offset, bytes_.size(), text}}), {});
    }
    if (!bytes_.empty() && bytes_.back() != '\n') text = lineEnd + text;
    return commit(Rewritten(bytes_, {{bytes_.size(), bytes_.size(), text}}), {});
  }

  std::optional<ByteText> before = WriteOutMissingNumbers();
  const std::string pairGap = PairGap();
  // Between the new points, the filler that follows a point in this file.
  const std::string between = GapAfter(after < 0 ? 0 : after);
  // Before the first, the filler that follows what it comes after (the count, or point j).
  std::string text = GapAfter(after);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i != 0) text += lifted(i) ? Lifted(between) : between;
    text += PointText(points[i], pairGap);
  }
  const std::uint64_t at =
      after < 0 ? count_.end : Place(2 * static_cast<std::size_t>(after) + 1).end;
  std::vector<Replacement> replacements = {{count_.offset, count_.end, count}};
  replacements.push_back({at, at, std::move(text)});
  return commit(Rewritten(bytes_, replacements), std::move(before));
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
  const bool strokes = Notes().strokes;
  const std::vector<std::size_t>& lifts = Notes().lifts;
  const auto liftAt = [&](int i) {
    return std::binary_search(lifts.begin(), lifts.end(), static_cast<std::size_t>(i));
  };
  // The lifts as they will be: each between two kept points, by their new indices.
  std::vector<std::size_t> expectedLifts;
  const auto removedBefore = [&](int j) {
    return static_cast<std::size_t>(std::lower_bound(removed.begin(), removed.end(), j) - removed.begin());
  };
  // Each run of neighbouring points goes with the filler up to the next point's "#"; a run
  // that ends the glyph goes with the filler before it instead, so that what followed the
  // last point (its line end, numbers never read) now follows the one before. In strokes, a
  // lift among the run or after it stays between the points either side.
  std::size_t nextLift = 0;
  for (std::size_t i = 0; i < removed.size();) {
    std::size_t last = i;
    while (last + 1 < removed.size() && removed[last + 1] == removed[last] + 1) ++last;
    const int a = removed[i];
    const int b = removed[last];
    bool liftInside = false;
    for (; nextLift < lifts.size() && static_cast<int>(lifts[nextLift]) <= b + 1; ++nextLift) {
      const int lift = static_cast<int>(lifts[nextLift]);
      if (lift < a) {
        expectedLifts.push_back(lifts[nextLift] - removedBefore(lift));
      } else if (lift > a) {
        liftInside = true;
      }
    }
    const bool keepsLift = a > 0 && b + 1 < n && (liftAt(a) || liftInside);
    if (keepsLift) expectedLifts.push_back(static_cast<std::size_t>(b + 1) - removedBefore(b + 1));
    if (b + 1 < n) {
      if (strokes && keepsLift && !liftAt(a)) {
        // The filler before the run holds no lift: the one after it gets one.
        replacements.push_back({yEnd(a - 1), xAt(b + 1), Lifted(GapAfter(b))});
      } else {
        replacements.push_back({xAt(a), xAt(b + 1), {}});
      }
    } else {
      replacements.push_back({yEnd(a - 1), yEnd(b), {}});
    }
    i = last + 1;
  }
  for (; nextLift < lifts.size(); ++nextLift) {
    expectedLifts.push_back(lifts[nextLift] - removedBefore(static_cast<int>(lifts[nextLift])));
  }
  if (!strokes) return Commit(Rewritten(bytes_, replacements), expected, std::move(before));
  return CommitNoted(Rewritten(bytes_, replacements), expected, std::move(before), strokes, expectedLifts);
}

std::optional<std::string> GlyphDocument::SetStrokes(bool strokes) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  if (Notes().strokes == strokes) return std::nullopt;
  const std::string_view note = glyphnotes::kStrokeNote;
  const std::size_t countAt = counted_ && count_.found ? static_cast<std::size_t>(count_.offset) : bytes_.size();
  const auto countIt = bytes_.begin() + static_cast<std::ptrdiff_t>(countAt);
  const std::size_t lf = static_cast<std::size_t>(std::find(bytes_.begin(), countIt, std::uint8_t{'\n'}) - bytes_.begin());
  Replacement change;
  if (strokes) {
    if (lf == countAt) {
      // No line before the count's: the note is a first line of its own.
      change = {0, 0, std::string(note) + LineEnd()};
    } else {
      std::size_t end = lf;
      if (end > 0 && bytes_[end - 1] == '\r') --end;
      std::string text(note);
      if (end > 0 && bytes_[end - 1] != ' ' && bytes_[end - 1] != '\t') text = " " + text;
      change = {end, end, text};
    }
  } else {
    const auto lineEnd = bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(lf, countAt));
    const auto found = std::search(bytes_.begin(), lineEnd, note.begin(), note.end(),
                                   [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
    if (found == lineEnd) {
      return "the glyph's first line says \"strokes\" inside a longer note; take it out of that note there";
    }
    const auto at = static_cast<std::size_t>(found - bytes_.begin());
    const std::size_t end = at + note.size();
    const bool aloneOnLine = at == 0 && lf < countAt && (end == lf || (end + 1 == lf && bytes_[end] == '\r'));
    if (aloneOnLine) {
      change = {0, lf + 1, {}};
    } else if (at > 0 && bytes_[at - 1] == ' ') {
      change = {at - 1, end, {}};
    } else if (end < bytes_.size() && bytes_[end] == ' ') {
      change = {at, end + 1, {}};
    } else {
      change = {at, end, {}};
    }
  }
  return CommitNoted(Rewritten(bytes_, {change}), points_, {}, strokes, Notes().lifts);
}

std::optional<std::string> GlyphDocument::SetLift(int after, bool lifted) {
  (void)Points();  // held from here on, as an edit reads and checks them
  if (auto problem = WhyNotEditable()) return problem;
  const std::size_t n = points_.size();
  if (after < 0 || static_cast<std::size_t>(after) >= n) return IndexProblem(after, n);
  if (static_cast<std::size_t>(after) + 1 == n) {
    return "point " + std::to_string(after + 1) + " is the last: there is no point after it to lift the pen before";
  }
  if (!Notes().strokes) return std::string("the glyph is drawn in dots: make it drawn in strokes first");
  if (LiftedAfter(after) == lifted) return std::nullopt;
  const std::vector<std::size_t> lifts = Notes().lifts;
  std::vector<std::size_t> expectedLifts = lifts;
  const auto lift = static_cast<std::size_t>(after) + 1;
  if (lifted) {
    expectedLifts.insert(std::lower_bound(expectedLifts.begin(), expectedLifts.end(), lift), lift);
  } else {
    expectedLifts.erase(std::find(expectedLifts.begin(), expectedLifts.end(), lift));
  }
  std::optional<ByteText> before = WriteOutMissingNumbers();
  const std::uint64_t from = Place(2 * static_cast<std::size_t>(after) + 1).end;
  const std::uint64_t to = Place(2 * lift).offset;
  std::vector<Replacement> replacements;
  if (lifted) {
    replacements.push_back({from, to, Lifted(Text(from, to))});
  } else {
    for (std::size_t q = LiftLineAt(bytes_, from, to); q != std::string::npos;) {
      const std::size_t length = LiftLineLength(bytes_, q);
      replacements.push_back({q, q + length, {}});
      q = LiftLineAt(bytes_, q + length, to);
    }
  }
  return CommitNoted(Rewritten(bytes_, replacements), points_, std::move(before), true, expectedLifts);
}

}  // namespace glyphdot
