/*
 * Finds the bracketed notes and the pen lifts in a glyph file's raw bytes and gathers them in a
 * GlyphNotes, with a warning for what looks like one and is not read. A load first fills a
 * PlaceRecorder, whose places tell ReadNotes where the count and the points stand, so places and
 * bytes must come from the same text. NoteReader takes the first line's notes before the lifts,
 * because a lift counts only in a stroked glyph. The other functions write a metrics note in the
 * form the reader accepts and work out lattice and width from the points.
 */
#include "glyphnotes/glyph_notes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace glyphdot::glyphnotes {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The largest size_t, which no offset into a file's bytes can reach.
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

bool At(Bytes bytes, std::size_t at, std::string_view text) {
  // Compared by subtraction, after `at` is known to be within the bytes, so that neither side can
  // wrap. At the very end of the file 0 bytes are left, and even a one-byte text fails.
  if (at > bytes.size() || bytes.size() - at < text.size()) return false;
  return std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

std::uint8_t Lower(std::uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 32) : b; }

// Lowers the file's bytes but not `text`, so `text` must be given in lower case, as kLiftLine is.
bool AtAnyCase(Bytes bytes, std::size_t at, std::string_view text) {
  if (at > bytes.size() || bytes.size() - at < text.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (Lower(bytes[at + k]) != static_cast<std::uint8_t>(text[k])) return false;
  }
  return true;
}

// Where `text` next stands in `bytes` from `from` on; kNotFound when nowhere.
std::size_t Find(Bytes bytes, std::string_view text, std::size_t from) {
  // `from` is held to the size: an iterator past the end would be undefined, and a search from
  // there on simply finds nothing.
  const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(from, bytes.size())),
                              bytes.end(), text.begin(), text.end(),
                              [](std::uint8_t b, char c) { return b == static_cast<std::uint8_t>(c); });
  return it == bytes.end() ? kNotFound : static_cast<std::size_t>(it - bytes.begin());
}

// A note's text as a warning quotes it.
std::string Quote(Bytes bytes, std::size_t from, std::size_t to) {
  constexpr std::size_t kShown = 48;
  std::string text;
  // Shows at most 48 bytes, with control characters as spaces, so that a note spanning odd bytes
  // still gives a warning of one line. `to` must not be below `from`, or the length tested after
  // the loop would wrap.
  for (std::size_t k = from; k < to && k < from + kShown; ++k) {
    const std::uint8_t b = bytes[k];
    text += (b < 0x20 || b == 0x7f) ? ' ' : static_cast<char>(b);
  }
  if (to - from > kShown) text += "...";
  return "\"" + text + "\"";
}

// A whole number of a note: an optional "-", then one to five digits, within 16 bits.
std::optional<int> NoteNumber(std::string_view word) {
  std::string_view digits = word;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  // Five digits keep the sum at 99999 or less, so it cannot overflow before the 16-bit test. Thus
  // "-32768" is read, while "32768", "+5", a lone "-" and the six digits of "000012" are not.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  value = negative ? -value : value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// Ends the warnings about a note's own form; those about a note in the wrong place or an item
// given by an earlier note go without it.
constexpr char kNoteForms[] =
    "; a note is \"[glyphdot strokes]\" or \"[glyphdot width W origin X Y ascent A descent D "
    "pitch P]\" with any of its items, in whole numbers";

class NoteReader {
public:
  // Keeps references to `places` and `notes` and a view of the bytes, so all three must outlive
  // the reader.
  NoteReader(Bytes bytes, const GlyphPlaces& places, GlyphNotes& notes)
      : bytes_(bytes), places_(places), notes_(notes) {}

  void Run() {
    std::size_t lineEnd = Find(bytes_, "\n", 0);
    if (lineEnd == kNotFound) lineEnd = bytes_.size();
    // With no count found the limit is the end of the bytes, and the first line's end alone
    // decides.
    const std::size_t countAt =
        places_.counted && places_.count.found ? static_cast<std::size_t>(places_.count.offset) : bytes_.size();
    const std::size_t firstLineEnd = std::min(lineEnd, countAt);
    // The search goes on one byte after each opening, not after its "]", so an opening inside
    // another note is tried by itself. In "[glyphdot [glyphdot strokes]" the outer note fails, as
    // "[glyphdot" is no item, and the inner one is then read.
    for (std::size_t at = Find(bytes_, kNoteOpen, 0); at != kNotFound;
         at = Find(bytes_, kNoteOpen, at + 1)) {
      if (at < firstLineEnd) {
        FirstLineNote(at, firstLineEnd);
      } else {
        Problem(at, "the note at " + Quote(bytes_, at, NoteEnd(at)) +
                        " is not read: notes are read only in the first line, before the count");
      }
    }
    // Must follow the loop: it goes by notes_.strokes, which is settled only once the whole first
    // line has been read.
    Lifts();
  }

private:
  void Problem(std::size_t at, std::string text) {
    notes_.problems.push_back({static_cast<std::uint64_t>(at), std::move(text)});
  }

  // Just past the "]" that closes the note at `at`, or its line's end.
  std::size_t NoteEnd(std::size_t at) const {
    for (std::size_t k = at; k < bytes_.size(); ++k) {
      if (bytes_[k] == ']') return k + 1;
      if (bytes_[k] == '\n') return k;
    }
    return bytes_.size();
  }

  void FirstLineNote(std::size_t at, std::size_t lineEnd) {
    std::size_t close = at + kNoteOpen.size();
    while (close < lineEnd && bytes_[close] != ']') ++close;
    if (close == lineEnd) {
      Problem(at, "the note " + Quote(bytes_, at, lineEnd) +
                      " is not read: it has no \"]\" before the end of the line or the count" +
                      kNoteForms);
      return;
    }
    const std::size_t from = at + kNoteOpen.size();
    // Refuses "[glyphdot]", where nothing stands between the opening and the "]", and a longer
    // word such as "[glyphdots]".
    if (from == close || bytes_[from] != ' ') {
      Problem(at, "the note " + Quote(bytes_, at, close + 1) + " is not read: \"" +
                      std::string(kNoteOpen) + "\" is followed by a space and its items" +
                      kNoteForms);
      return;
    }
    std::vector<std::string_view> words;
    // The words are views into the file's own bytes, not copies; Items works out their offsets
    // from their addresses.
    const std::string_view text(reinterpret_cast<const char*>(bytes_.data()) + from, close - from);
    for (std::size_t k = 0; k < text.size();) {
      if (text[k] == ' ') {
        ++k;
        continue;
      }
      const std::size_t end = std::min(text.find(' ', k), text.size());
      words.push_back(text.substr(k, end - k));
      k = end;
    }
    // Items fills a separate GlyphNotes, so a note that fails at its third item leaves nothing of
    // its first two in notes_.
    GlyphNotes read;
    if (const auto why = Items(words, reinterpret_cast<const char*>(bytes_.data()), read)) {
      Problem(at, "the note " + Quote(bytes_, at, close + 1) + " is not read: " + *why + kNoteForms);
      return;
    }
    // A note read whole: its items, each of which no earlier note gave.
    const auto take = [&](auto& into, const auto& given, const char* name) {
      // Tests and reports but stores nothing. After "[glyphdot width 24]", the note "[glyphdot
      // width 30 pitch 4]" is refused whole: the width stays 24 and the pitch stays unset.
      if (!given) return true;
      if (into) {
        Problem(at, std::string("the note ") + Quote(bytes_, at, close + 1) +
                        " is not read: an earlier note gives the " + name + " already");
        return false;
      }
      return true;
    };
    if (!take(notes_.width, read.width, "width") || !take(notes_.origin, read.origin, "origin") ||
        !take(notes_.ascent, read.ascent, "ascent") || !take(notes_.descent, read.descent, "descent") ||
        !take(notes_.pitch, read.pitch, "pitch")) {
      return;
    }
    // A second strokes note adds nothing and contradicts nothing, so it passes without a warning,
    // unlike a repeated number.
    notes_.strokes = notes_.strokes || read.strokes;
    if (read.width) {
      notes_.width = read.width;
      notes_.widthText = read.widthText;
    }
    if (read.origin) {
      notes_.origin = read.origin;
      notes_.originText = read.originText;
    }
    if (read.ascent) notes_.ascent = read.ascent;
    if (read.descent) notes_.descent = read.descent;
    if (read.pitch) notes_.pitch = read.pitch;
  }

  // The items of one note into `read`; why they cannot be read, if they cannot.
  // `base` is where the file's text starts, which the words stand in.
  static std::optional<std::string> Items(const std::vector<std::string_view>& words, const char* base,
                                          GlyphNotes& read) {
    // Gives an offset only for a word that lies in the text starting at `base`; a word copied
    // elsewhere would make the subtraction meaningless.
    const auto textOf = [base](std::string_view word) {
      return NoteText{static_cast<std::size_t>(word.data() - base), word.size()};
    };
    bool sawStrokes = false;
    for (std::size_t k = 0; k < words.size();) {
      const std::string_view word = words[k];
      const auto numbers = [&](std::size_t n) -> std::optional<std::string> {
        // Checks the n values after the word before they are used, which is what lets the code
        // below dereference NoteNumber's result. With "origin 30" alone, k + n is 2 and there are
        // 2 words, so the value is missing.
        if (k + n >= words.size()) return "\"" + std::string(word) + "\" has no value";
        for (std::size_t v = 1; v <= n; ++v) {
          if (!NoteNumber(words[k + v])) {
            return "\"" + std::string(words[k + v]) + "\" after \"" + std::string(word) +
                   "\" is not a whole number";
          }
        }
        return std::nullopt;
      };
      const auto twice = [&](bool given) -> std::optional<std::string> {
        if (given) return "\"" + std::string(word) + "\" is given twice";
        return std::nullopt;
      };
      std::optional<std::string> why;
      if (word == "strokes") {
        if ((why = twice(sawStrokes))) return why;
        sawStrokes = read.strokes = true;
        k += 1;
        continue;
      }
      std::optional<int>* single = word == "width"     ? &read.width
                                   : word == "ascent"  ? &read.ascent
                                   : word == "descent" ? &read.descent
                                   : word == "pitch"   ? &read.pitch
                                                       : nullptr;
      if (single != nullptr) {
        if ((why = twice(single->has_value())) || (why = numbers(1))) return why;
        *single = NoteNumber(words[k + 1]);
        // The pitch must be 1 or more and the width 0 or more; ascent, descent and origin may be
        // negative.
        if (word == "pitch" && **single <= 0) return std::string("the pitch is not above 0");
        if (word == "width" && **single < 0) return std::string("the width is below 0");
        if (word == "width") read.widthText = textOf(words[k + 1]);
        k += 2;
        continue;
      }
      if (word == "origin") {
        if ((why = twice(read.origin.has_value())) || (why = numbers(2))) return why;
        read.origin = NotePoint{*NoteNumber(words[k + 1]), *NoteNumber(words[k + 2])};
        read.originText = std::pair{textOf(words[k + 1]), textOf(words[k + 2])};
        k += 3;
        continue;
      }
      return "\"" + std::string(word) + "\" is no item of a note";
    }
    // Reached with no words when the brackets hold spaces alone, as in "[glyphdot ]".
    if (words.empty()) return std::string("it holds no item");
    return std::nullopt;
  }

  // Every "pen up" after the count, in any case: a lift where it is one, a warning where it
  // looks like one and is not.
  void Lifts() {
    if (!places_.counted || !places_.count.found) return;
    const std::size_t after = static_cast<std::size_t>(places_.count.end);
    const auto& points = places_.points;
    for (std::size_t at = after; at + kLiftLine.size() <= bytes_.size(); ++at) {
      if (!AtAnyCase(bytes_, at, kLiftLine)) continue;
      const std::size_t end = at + kLiftLine.size();
      // The line must begin right after a line feed and end in "\n" or "\r\n", so a "pen up" that
      // ends the file without a line feed is not alone on its line.
      const bool alone = at > 0 && bytes_[at - 1] == '\n' &&
                         (At(bytes_, end, "\n") || At(bytes_, end, "\r\n"));
      const bool exact = alone && At(bytes_, at, kLiftLine);
      // The points wholly before it, and whether it stands inside one, between its x and y.
      const auto later = std::partition_point(points.begin(), points.end(), [&](const auto& p) {
        // The points must stand in file order for this binary search, as PlaceRecorder appends
        // them while the load goes on.
        return p.second.end <= at;
      });
      const std::size_t before = static_cast<std::size_t>(later - points.begin());
      // `later` is the first point whose y does not end before `at`; if its x has ended and its y
      // has not begun, the lift splits that point.
      const bool inside = later != points.end() && later->first.end <= at && at < later->second.offset;
      if (!exact) {
        // In a glyph drawn in dots an inexact "pen up" is passed over as plain filler; only an
        // exact one is warned about there.
        if (notes_.strokes) {
          Problem(at, Quote(bytes_, at, end) +
                          " is not read as a pen lift: a lift is a line holding exactly \"" +
                          std::string(kLiftLine) + "\" and nothing else, between two points");
        }
        continue;
      }
      // The order of these tests matters: between the x and y of the first point `before` is 0
      // too, and the warning should name point 1 rather than say "before the first point".
      if (!notes_.strokes) {
        Problem(at, "\"" + std::string(kLiftLine) +
                        "\" lifts nothing: the glyph is drawn in dots, as its first line holds no \"" +
                        std::string(kStrokeNote) + "\"");
      } else if (inside) {
        Problem(at, "\"" + std::string(kLiftLine) + "\" stands between the x and the y of point " +
                        std::to_string(before + 1) + ", so it lifts nothing");
      } else if (before == 0) {
        Problem(at, "\"" + std::string(kLiftLine) + "\" stands before the first point, so it lifts nothing");
      } else if (before == points.size()) {
        Problem(at, "\"" + std::string(kLiftLine) + "\" stands after the last point, so it lifts nothing");
      } else if (notes_.lifts.empty() || notes_.lifts.back() != before) {
        // `before` counts the whole points ahead of the lift, so after three points 3 is stored:
        // the pen is up between points 2 and 3, counted from 0. It never falls as `at` grows, so
        // comparing with the last entry finds every repeat.
        notes_.lifts.push_back(before);
      } else {
        Problem(at, "\"" + std::string(kLiftLine) + "\" again after point " + std::to_string(before) +
                        ": the pen is lifted there once");
      }
    }
  }

  Bytes bytes_;
  const GlyphPlaces& places_;
  GlyphNotes& notes_;
};

}  // namespace

void PlaceRecorder::Count(Int16 /*n*/, const NumberPlace& place) {
  places.counted = true;
  places.count = place;
}

void PlaceRecorder::Point(Int16 /*j*/, Int16 x, Int16 y, const FileInput::Token& xToken,
                          const FileInput::Token& yToken) {
  // Both lists grow together, so an index means the same point in each.
  places.points.emplace_back(PlaceOf(xToken), PlaceOf(yToken));
  points.push_back({x, y});
}

bool MayHoldNotes(std::span<const std::uint8_t> bytes) {
  // Each first byte a note can have looked for with memchr, which passes over the rest of
  // a long glyph's numbers many bytes at a time.
  const auto holds = [bytes](std::uint8_t first, const auto& noteAt) {
    const std::uint8_t* const begin = bytes.data();
    const std::uint8_t* const end = begin + bytes.size();
    for (const std::uint8_t* p = begin; p < end; ++p) {
      p = static_cast<const std::uint8_t*>(std::memchr(p, first, static_cast<std::size_t>(end - p)));
      if (p == nullptr) return false;
      // A miss moves on by one byte and memchr looks for the next candidate from there.
      if (noteAt(static_cast<std::size_t>(p - begin))) return true;
    }
    return false;
  };
  if (bytes.empty()) return false;
  const auto note = [bytes](std::size_t at) { return At(bytes, at, kNoteOpen); };
  const auto lift = [bytes](std::size_t at) { return AtAnyCase(bytes, at, kLiftLine); };
  // A lift is looked for in any case, hence both letters. A match anywhere in the file is enough,
  // even where ReadNotes would then refuse it.
  return holds('[', note) || holds('p', lift) || holds('P', lift);
}

GlyphNotes ReadNotes(std::span<const std::uint8_t> bytes, const GlyphPlaces& places) {
  GlyphNotes notes;
  NoteReader(bytes, places, notes).Run();
  // Problems come in two runs, the notes' and then the lifts'; sorting by offset merges them, and
  // equal offsets keep their order.
  std::stable_sort(notes.problems.begin(), notes.problems.end(),
                   [](const NoteProblem& a, const NoteProblem& b) { return a.offset < b.offset; });
  return notes;
}

std::string MetricsNote(std::optional<int> width, std::optional<NotePoint> origin,
                        std::optional<int> ascent, std::optional<int> descent,
                        std::optional<int> pitch) {
  std::string items;
  // Each item brings its own leading space, which also supplies the space FirstLineNote demands
  // after the opening. Width 24 and pitch 4 give "[glyphdot width 24 pitch 4]".
  const auto add = [&](const char* name, std::optional<int> value) {
    if (value) items += std::string(" ") + name + " " + std::to_string(*value);
  };
  add("width", width);
  if (origin) items += " origin " + std::to_string(origin->x) + " " + std::to_string(origin->y);
  add("ascent", ascent);
  add("descent", descent);
  add("pitch", pitch);
  if (items.empty()) return {};
  return std::string(kNoteOpen) + items + "]";
}

// Starts from 0 because gcd(0, d) is d. For (10,10), (18,22) and (14,10) the differences 8 and 12
// bring the step to 4, and the last point's 4 and 0 leave it there. It stays 0 with no points, one
// point, or all in one place, and 1 is returned.
int Lattice(std::span<const NotePoint> points) {
  int step = 0;
  for (const NotePoint p : points) {
    step = std::gcd(step, std::abs(p.x - points.front().x));
    step = std::gcd(step, std::abs(p.y - points.front().y));
  }
  return step > 0 ? step : 1;
}

// With x from 10 to 30 and pitch 4 the width is 24; an origin at 6 makes it 28, and one at 40
// would give -6, which is held at 0. Without points it is one pitch, whatever the origin.
int RuleWidth(std::span<const NotePoint> points, std::optional<int> originX, int pitch) {
  if (points.empty()) return pitch;
  const auto [least, most] = std::minmax_element(
      points.begin(), points.end(), [](NotePoint a, NotePoint b) { return a.x < b.x; });
  const int left = originX ? *originX : least->x;
  return std::max(0, most->x - left + pitch);
}

int WidthOf(const GlyphNotes& notes, std::span<const NotePoint> points, int pitch) {
  // A width note of 0 is still a width and is taken as such; the rule applies only when there is
  // no note.
  if (notes.width) return *notes.width;
  return RuleWidth(points, notes.origin ? std::optional<int>(notes.origin->x) : std::nullopt, pitch);
}

}  // namespace glyphdot::glyphnotes
