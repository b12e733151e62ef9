#include "foldercheck/typo_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "fileinput/file_input.h"
#include "platform/runtime/path_text.h"
#include "foldercheck/plain_stretch.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

constexpr bool IsDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
// What may stand between numbers as mere separation: blanks, line ends, "," and ";".
constexpr bool IsSeparatorByte(std::uint8_t b) {
  return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\v' || b == '\f' || b == ',' ||
         b == ';';
}

// What each byte is to the full look, one table for them all: it asks of every byte after a
// slip, and a glyph may have one at each of its points.
enum ByteKind : std::uint8_t { kSeparator = 1, kNumberByte = 2, kLetter = 4 };
constexpr std::array<std::uint8_t, 256> kKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (unsigned b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    kinds[b] = static_cast<std::uint8_t>((IsSeparatorByte(byte) ? kSeparator : 0) |
                                         (FileInput::IsNumberChar(byte) ? kNumberByte : 0) |
                                         (IsAsciiLetter(byte) ? kLetter : 0));
  }
  return kinds;
}();
bool IsSeparator(std::uint8_t b) { return (kKinds[b] & kSeparator) != 0; }
bool IsNumberChar(std::uint8_t b) { return (kKinds[b] & kNumberByte) != 0; }
bool IsLetter(std::uint8_t b) { return (kKinds[b] & kLetter) != 0; }

// A text as a warning quotes it: its first bytes, and "..." when there are more.
class Quoted {
public:
  void Add(std::uint8_t b) {
    if (length_++ < kShown) text_ += static_cast<char>(b);
  }
  // Counts `count` more bytes that are not shown.
  void AddUnshown(std::uint64_t count) { length_ += count; }
  // The text, quoted, `tail` and then `more`'s text after it inside the quotes, put at the
  // end of `out`. A warning is made of a few of these: appended to one string, not made of
  // strings added together, as a glyph may have a slip at every one of its points.
  void AppendQuoted(std::string& out, std::string_view tail = {}, const Quoted* more = nullptr) const {
    out += '"';
    AppendBare(out);
    out += tail;
    if (more != nullptr) more->AppendBare(out);
    out += '"';
  }
  void AppendBare(std::string& out) const {
    out += text_;
    if (length_ > kShown) out += "...";
  }

private:
  static constexpr std::uint64_t kShown = 24;
  std::string text_;
  std::uint64_t length_ = 0;
};

// Moves `file` on to byte `offset`, whole buffers at a time. False when it cannot get there.
bool SkipTo(BinaryFile& file, std::uint64_t offset) {
  while (file.Position() < offset) {
    const auto buffered = file.Buffered();
    if (buffered.empty()) {
      (void)file.ReadByte();
      if (file.Eof()) return false;
      continue;
    }
    file.Skip(static_cast<std::size_t>(
        std::min<std::uint64_t>(buffered.size(), offset - file.Position())));
  }
  return file.Position() == offset;
}

// The text of the number at `place`, its "#" included, for a warning: from the bytes `file`
// still holds behind it, or else from the file read again.
Quoted NumberText(const BinaryFile& file, const NumberPlace& place) {
  Quoted text;
  const std::uint64_t size = place.end - place.offset;
  const std::uint64_t shown = std::min<std::uint64_t>(size, 32);
  if (place.offset >= file.AlreadyReadOffset() && place.offset + shown <= file.Position()) {
    const auto from = file.AlreadyRead().subspan(static_cast<std::size_t>(place.offset - file.AlreadyReadOffset()));
    for (std::size_t k = 0; k < shown; ++k) text.Add(from[k]);
    text.AddUnshown(size - shown);
    return text;
  }
  // The text lay before the buffer's last refill: rare enough to read the file again for.
  try {
    BinaryFile again;
    again.Open(file.Path(), MissingFile::ReadAsEmpty);
    if (SkipTo(again, place.offset)) {
      for (std::uint64_t k = 0; k < shown; ++k) {
        const std::uint8_t b = again.ReadByte();
        if (again.Eof()) break;
        text.Add(b);
      }
      text.AddUnshown(size - shown);
      return text;
    }
  } catch (const ResourceError&) {
    throw;
  } catch (const FileError&) {
    // Gone or unreadable by now: the number is quoted by its "#" alone.
  }
  Quoted unknown;
  unknown.Add('#');
  return unknown;
}

// The bytes of a stretch of a file one at a time, from a span of bytes at hand.
class SpanBytes {
public:
  SpanBytes(std::span<const std::uint8_t> bytes, std::uint64_t offset)
      : bytes_(bytes), offset_(offset) {}
  std::optional<std::uint8_t> Next() {
    if (at_ == bytes_.size()) return std::nullopt;
    return bytes_[at_++];
  }
  std::uint64_t Position() const { return offset_ + at_; }

private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t offset_;
  std::size_t at_ = 0;
};

// The same from a file read on up to byte `end`.
class FileBytes {
public:
  FileBytes(BinaryFile& file, std::uint64_t end) : file_(file), end_(end) {}
  std::optional<std::uint8_t> Next() {
    if (file_.Position() >= end_) return std::nullopt;
    const std::uint8_t b = file_.ReadByte();
    if (file_.Eof()) return std::nullopt;
    return b;
  }
  std::uint64_t Position() const { return file_.Position(); }

private:
  BinaryFile& file_;
  std::uint64_t end_;
};

// The full look at what follows one number: the byte that ended it, then the filler up to the
// next number read, from `bytes`. `nextRead`: a number was read after it. The slips, each
// with what the reader did:
//   - the number is ended by a letter ("#1O", "#12a") or a comma ("#1,5"): the ending byte is
//     used up with it, and a run of number bytes with a digit right after it is skipped;
//   - it is ended by a "#" followed by such a run ("#10#40"): that number is skipped;
//   - any other run of number bytes with a digit ("#39 97") is skipped, when only separators
//     stand between it and the last number or the last slip named (digits after a word,
//     "row 3", are a note) and it is followed by a separator or by the next number (digits
//     before a note's punctuation or a letter, "3:", "7x", are a note too).
// PlainStretch's bytes hold none of these: this is the rule, that a quick look.
class FillerScan {
public:
  FillerScan(const BinaryFile& file, std::vector<Finding>& findings, bool nextRead)
      : file_(file), findings_(findings), nextRead_(nextRead) {}

  template <class Bytes>
  void Run(const NumberPlace& number, Bytes& bytes) {
    const auto endingByte = bytes.Next();
    if (!endingByte) return;  // the number ran to the file's end: nothing ended it
    const std::uint8_t ending = *endingByte;
    // A letter or "#" glued to the number counts as part of it.
    bool separated = IsSeparator(ending) || ending == '#' || IsLetter(ending);
    bool rightAfterEnding = true;
    bool gluedNamed = false;
    std::optional<std::uint8_t> b = bytes.Next();
    while (b) {
      if (!IsNumberChar(*b)) {
        if (!IsSeparator(*b)) separated = false;
        rightAfterEnding = false;
        b = bytes.Next();
        continue;
      }
      const std::uint64_t start = bytes.Position() - 1;
      Quoted run;
      bool digit = false;
      for (; b && IsNumberChar(*b); b = bytes.Next()) {
        run.Add(*b);
        digit = digit || IsDigit(*b);
      }
      const bool freeAfter = !b || IsSeparator(*b);  // the byte after it is looked at next
      bool named = false;
      if (digit && rightAfterEnding && (IsLetter(ending) || ending == ',')) {
        NoteGlued(number, ending, &run);
        named = gluedNamed = true;
      } else if (digit && rightAfterEnding && ending == '#') {
        NoteSwallowed(number, run);
        named = true;
      } else if (digit && separated && freeAfter) {
        NoteWithoutHash(start, run);
        named = true;
      }
      separated = named;
      rightAfterEnding = false;
    }
    if (IsLetter(ending) && !gluedNamed) NoteGlued(number, ending, nullptr);
  }

private:
  void Note(std::uint64_t offset, std::string text) {
    findings_.push_back({file_.Path(), offset, Severity::Warning, std::move(text)});
  }

  // What the load did after skipping a number: read the next one in its place, when there
  // was one.
  std::string_view NextReadInItsPlace() const {
    return nextRead_ ? ", and the next number is read in its place" : "";
  }

  // "#1O", "#12a", "#1,5": the letter or comma ends the number, a digit after it is lost.
  void NoteGlued(const NumberPlace& place, std::uint8_t ending, const Quoted* lost) {
    const Quoted number = NumberText(file_, place);
    const char endingChar = static_cast<char>(ending);
    const std::string_view byte(&endingChar, 1);
    std::string text;
    text.reserve(kTextRoom);
    number.AppendQuoted(text, byte, lost);
    text += " is read as ";
    number.AppendQuoted(text);
    text.append(": the \"").append(byte).append("\" right after the digits ends the number and is used up with it");
    if (lost != nullptr) {
      text += ", and ";
      lost->AppendQuoted(text);
      text += " is skipped";
    }
    Note(place.end, std::move(text));
  }

  // "#10#40": the "#" of the next number ends this one, and that number is lost.
  void NoteSwallowed(const NumberPlace& place, const Quoted& lost) {
    const Quoted number = NumberText(file_, place);
    std::string text;
    text.reserve(kTextRoom);
    number.AppendQuoted(text, "#", &lost);
    text += " is read as ";
    number.AppendQuoted(text);
    text += ": the \"#\" right after the digits ends the number and is used up with it, so ";
    lost.AppendQuoted(text);
    text.append(" is skipped").append(NextReadInItsPlace());
    Note(place.end, std::move(text));
  }

  // "#39 97": digits with no "#" are filler.
  void NoteWithoutHash(std::uint64_t at, const Quoted& run) {
    std::string text;
    text.reserve(kTextRoom);
    run.AppendQuoted(text);
    text.append(" has no \"#\" in front, so it is skipped").append(NextReadInItsPlace());
    Note(at, std::move(text));
  }

  // Room for the longest of these warnings: a swallowed number, its texts quoted at their
  // longest ("..." after 24 bytes), and the next number read in its place.
  static constexpr std::size_t kTextRoom = 256;

  const BinaryFile& file_;
  std::vector<Finding>& findings_;
  bool nextRead_;
};

// What a press does with a file named `name`, when it looks like a glyph file and is not
// read; none for the names a press reads, and for names that look like nothing of the kind.
std::optional<std::string> WhyNotRead(std::string_view name) {
  const auto exactly = [](int glyph) {
    return "a file named exactly \"" + std::to_string(glyph) + "\"";
  };
  // "A": the character, not its number.
  if (name.size() == 1 && !IsDigit(static_cast<std::uint8_t>(name[0])) && name[0] > ' ' &&
      name[0] < 0x7F) {
    const int glyph = name[0];
    return "is not read: the glyph of \"" + std::string(name) + "\" is glyph " +
           std::to_string(glyph) + ", read from " + exactly(glyph);
  }
  // " 81", "65 ", "72.txt", "073", "200": a number, give or take.
  std::string_view stem = name;
  while (!stem.empty() && (stem.front() == ' ' || stem.front() == '\t')) stem.remove_prefix(1);
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '\t')) stem.remove_suffix(1);
  const bool trimmed = stem.size() != name.size();
  const std::string_view digits = stem.substr(0, stem.find('.'));
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return IsDigit(static_cast<std::uint8_t>(c));
      })) {
    return std::nullopt;
  }
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  const int glyph = significant.size() <= 3 ? std::stoi(std::string(significant)) : kLastGlyph + 1;
  if (glyph > kLastGlyph) {
    return "is not read: glyph files are named \"0\" to \"" + std::to_string(kLastGlyph) + "\"";
  }
  const bool exact = !trimmed && digits.size() == stem.size() && significant.size() == digits.size();
  if (exact) return std::nullopt;  // a glyph file
  return "is not read: glyph " + std::to_string(glyph) + " is read from " + exactly(glyph);
}

}  // namespace

void TypoWatch::PointOutsideStretch(const NumberPlace& xPlace, const NumberPlace& yPlace) {
  const std::uint64_t from = last_.end;
  const std::uint64_t behind = file_.AlreadyReadOffset();
  // The file's buffer: the bytes already read and those ahead, one after the other.
  const std::uint64_t held = behind + file_.AlreadyRead().size() + file_.Buffered().size();
  if (last_.found && from >= plainTo_ && from >= behind && from < held) {
    const std::span<const std::uint8_t> ahead(file_.AlreadyRead().data() + (from - behind),
                                              static_cast<std::size_t>(held - from));
    plainTo_ = from + PlainStretch(ahead);
    if (yPlace.found && yPlace.offset < plainTo_) {
      last_ = yPlace;
      return;
    }
  }
  Heard(xPlace);
  Heard(yPlace);
}

void TypoWatch::Heard(const NumberPlace& place) {
  if (!last_.found) return;
  LookPast(last_, place.offset, place.found);
  last_ = place;
}

void TypoWatch::LookPast(const NumberPlace& number, std::uint64_t fillerEnd, bool nextRead) {
  if (number.end >= fillerEnd || (file_.Eof() && number.end >= file_.Position())) {
    return;  // the number ran to the file's end: nothing ended it
  }
  // The loader has read past all of it; most often the bytes are still in the file's buffer.
  const std::uint64_t behind = file_.AlreadyReadOffset();
  if (number.end >= behind && fillerEnd <= file_.Position()) {
    const auto bytes = file_.AlreadyRead().subspan(static_cast<std::size_t>(number.end - behind),
                                                   static_cast<std::size_t>(fillerEnd - number.end));
    SpanBytes from(bytes, number.end);
    FillerScan(file_, findings_, nextRead).Run(number, from);
    return;
  }
  toReadAgain_.push_back({number, fillerEnd, nextRead});
}

void TypoWatch::LoadEnded() {
  if (last_.found) LookPast(last_, last_.end + 1, false);
  last_.found = false;
}

std::vector<Finding> TypoWatch::Finish(BinaryFile& file) {
  LoadEnded();
  if (!toReadAgain_.empty()) {
    file.Rewind();
    for (const ToReadAgain& stretch : toReadAgain_) {
      if (!SkipTo(file, stretch.number.end)) break;  // the file changed since
      FileBytes from(file, stretch.fillerEnd);
      FillerScan(file, findings_, stretch.nextRead).Run(stretch.number, from);
    }
  }
  OrderByPlace(findings_);  // those read again came after the others
  return std::move(findings_);
}

std::vector<Finding> UnreadFileFindings(const GlyphFolder& folder) {
  std::vector<Finding> findings;
  std::error_code ec;
  for (fs::directory_iterator entry(folder.path, ec), end; !ec && entry != end; entry.increment(ec)) {
    std::error_code typeError;
    if (entry->is_directory(typeError)) continue;
    const std::string name = PathText(entry->path().filename());
    if (auto why = WhyNotRead(name)) {
      findings.push_back({entry->path(), std::nullopt, Severity::Warning, std::move(*why)});
    }
  }
  std::sort(findings.begin(), findings.end(),
            [](const Finding& a, const Finding& b) { return a.file < b.file; });
  return findings;
}

}  // namespace glyphdot
