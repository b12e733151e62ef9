#include "viewer/gview.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "fileinput/file_input.h"
#include "fileinput/token_stream.h"
#include "platform/runtime/file_error.h"
#include "viewer/drawing_area.h"
#include "viewer/headless_form.h"

namespace glyphdot {
namespace {

using FileInput::Token;
using FileInput::TokenStream;

// The failures are thrown out of line, so that the steps below stay small enough to be
// inlined into the point loop.
[[noreturn]] void ThrowOverflowAt(const BinaryFile& file, std::uint64_t offset,
                                  const std::string& what, const Int16Overflow& overflow) {
  throw FileError(file.Path(), offset, what + ": " + overflow.what());
}

[[noreturn]] void ThrowOutside(const BinaryFile& file, std::uint64_t offset, Int16 i, Int16 index,
                               std::size_t size) {
  throw FileError(file.Path(), offset,
                  "index " + std::to_string(index) + " lies outside the " + std::to_string(size) +
                      " values of glyph " + std::to_string(i));
}

[[noreturn]] void ThrowBadCount(const BinaryFile& file, std::uint64_t offset, Int16 n,
                                const Int16Overflow* overflow) {
  std::string what = "the point count " + std::to_string(n) +
                     (n < 0 ? " is negative"
                            : " is too large (at most " + std::to_string(layout::kMostPoints) + ")");
  if (overflow != nullptr) what += std::string(": ") + overflow->what();
  throw FileError(file.Path(), offset, what);
}

// "point 2 cannot be drawn at x = 1076: x must lie in ...; 32280 + 500 = 32780 does not fit
// in -32768 to 32767": the range an author needs first, then the sum that overflowed.
[[noreturn]] void ThrowNotDrawable(const BinaryFile& file, std::uint64_t offset, Int16 point,
                                   layout::Axis axis, Int16 value, const Int16Overflow& overflow) {
  throw FileError(file.Path(), offset,
                  "point " + std::to_string(point + 1) + " " +
                      layout::NotDrawableText(axis, value) + "; " + overflow.what());
}

[[noreturn]] void ThrowCoordinateRange(const BinaryFile& file, std::uint64_t offset, Int16 point,
                                       const char* axis, const Int16Overflow& overflow) {
  ThrowOverflowAt(file, offset, std::string(axis) + " of point " + std::to_string(point + 1),
                  overflow);
}

// Element `index` of entry `i`, tested against the list's bounds: a nested load may
// have replaced the list since this load sized it.
inline Int16& Element(GlyphTable& table, Int16 i, Int16 index, const BinaryFile& file,
                      std::uint64_t offset) {
  std::vector<Int16>& coords = table.at(static_cast<std::size_t>(i)).Coords;
  if (index < 0 || static_cast<std::size_t>(index) >= coords.size()) [[unlikely]] {
    ThrowOutside(file, offset, i, index, coords.size());
  }
  return coords[static_cast<std::size_t>(index)];
}

struct Count {
  Int16 n = 0;
  Token token;
};

// The point count: the file's first number, rounded to 16 bits.
Count ReadCount(TokenStream& tokens, const BinaryFile& f) {
  const Token token = tokens.Next();
  try {
    return {RoundToInt16(token.value), token};
  } catch (const Int16Overflow& overflow) {
    ThrowOverflowAt(f, token.offset, "the point count", overflow);
  }
}

// Replaces entry `i` by a list of 2n+2 zeros and stores n at index 0.
void SizeEntry(GlyphTable& table, Int16 i, const Count& count, const BinaryFile& f) {
  Int16 upper = 0;
  try {
    upper = Add(Multiply(2, count.n), 1);
  } catch (const Int16Overflow& overflow) {
    ThrowBadCount(f, count.token.offset, count.n, &overflow);
  }
  if (upper < 0) ThrowBadCount(f, count.token.offset, count.n, nullptr);
  table.at(static_cast<std::size_t>(i)).Coords = std::vector<Int16>(static_cast<std::size_t>(upper) + 1);
  Element(table, i, 0, f, count.token.offset) = count.n;
}

// A coordinate's number rounded to 16 bits, or the FileError that says it does not fit.
inline Int16 RoundCoordinate(const Token& token, const BinaryFile& f, Int16 point,
                             const char* axis) {
  try {
    return RoundToInt16(token.value);
  } catch (const Int16Overflow& overflow) {
    ThrowCoordinateRange(f, token.offset, point, axis, overflow);
  }
}

// The centre of point `j`'s circle in twips, from its x and y as the table holds them, in
// the checked 16-bit steps whose overflow says why a point cannot be drawn.
struct Centre {
  Int16 X = 0;
  Int16 Y = 0;
};

inline Centre CheckedCentre(Int16 j, Int16 x, std::uint64_t xAt, Int16 y, std::uint64_t yAt,
                            const BinaryFile& f) {
  Centre centre;
  try {
    centre.X = Add(Multiply(x, layout::kTwipsPerUnit), layout::kOriginX);
  } catch (const Int16Overflow& overflow) {
    ThrowNotDrawable(f, xAt, j, layout::Axis::X, x, overflow);
  }
  try {
    centre.Y = Subtract(Multiply(y, layout::kTwipsPerUnit), -layout::kOriginY);
  } catch (const Int16Overflow& overflow) {
    ThrowNotDrawable(f, yAt, j, layout::Axis::Y, y, overflow);
  }
  return centre;
}

// How a load's point loop ended: the points the file held (n unless it ran out), and whether
// the window was closed.
struct PointsRead {
  Int16 inFile = 0;
  bool closed = false;
};

// The event pass as the point loop calls it after every point: through its interface, or, on
// the window-less form itself (not a form made from it, which may yield otherwise), by its
// own Yield called directly, so that it is inlined: a test of its hook and of its flag rather
// than a call (docs/hot-path.md). Yield also says in `ran` whether anything may have run in it
// that could have read the glyph's file: a window's event pass may run anything, the
// window-less one only its hook.
struct AnyEventPass {
  EventPass& events;
  bool Yield(bool& ran) const {
    ran = true;
    return events.Yield();
  }
};
struct WindowlessEventPass {
  HeadlessForm& form;
  bool Yield(bool& ran) const {
    ran = static_cast<bool>(form.onYield);
    return form.HeadlessForm::Yield();
  }
};

// The n points of entry i, read, stored and drawn one after the other: the point loop of a
// load. Made twice, for a load that tells an observer of each point and one that does not, so
// that the latter keeps each token in registers: handing tokens over by reference puts them
// in memory (docs/hot-path.md); and twice again for the event pass. The form is a copy, so
// that its canvas is not fetched again from the view after every call.
template <bool kHeard, class Events>
PointsRead ReadPoints(Form form, Events events, GlyphTable& table, Int16 i, BinaryFile& f,
                      TokenStream& tokens, Int16 n, LoadObserver* observer) {
  Int16 inFile = n;  // until the file runs out
  // The entry's values, held here rather than looked up for every number. Only a nested load
  // can replace them, and only in a yield: they are fetched again after each one.
  std::vector<Int16>& coords = table.at(static_cast<std::size_t>(i)).Coords;
  Int16* values = coords.data();
  std::size_t size = coords.size();
  // Whether anything but this loop may have read the file since the last token: the canvas and
  // the observer never do, so only a box or an event pass with something to do.
  bool others = true;
  // The count is at most kMostPoints (the entry could not be sized otherwise), so j, 2j + 1
  // and 2j + 2 stay in 16 bits: the checked steps cannot fail here and are left out.
  for (Int16 j = 0; j < n; ++j) {
    const auto xIndex = static_cast<Int16>(2 * j + 1);
    const auto yIndex = static_cast<Int16>(2 * j + 2);
    // Each index is tested before its number is read: a nested load may have shrunk the entry.
    if (static_cast<std::size_t>(xIndex) >= size) [[unlikely]] {
      ThrowOutside(f, f.Position(), i, xIndex, size);
    }
    const Token xToken = others ? tokens.Next() : tokens.NextRightAfter();
    const Int16 x = RoundCoordinate(xToken, f, j, "x");
    values[xIndex] = x;
    if (static_cast<std::size_t>(yIndex) >= size) [[unlikely]] {
      ThrowOutside(f, f.Position(), i, yIndex, size);
    }
    const Token yToken = tokens.NextRightAfter();  // nothing read the file since x
    const Int16 y = RoundCoordinate(yToken, f, j, "y");
    values[yIndex] = y;
    if (!yToken.found && inFile == n) [[unlikely]] inFile = j;

    // x and y are what the table holds now: nothing ran between storing and here. The
    // centre's checked steps become one range test, which holds for just the values in
    // layout::Drawable; the steps run only to word a failure.
    const int cx = x * layout::kTwipsPerUnit;
    const int cy = y * layout::kTwipsPerUnit;
    if (!(detail::FitsInt16(cx) && detail::FitsInt16(cx + layout::kOriginX) &&
          detail::FitsInt16(cy) && detail::FitsInt16(cy + layout::kOriginY))) [[unlikely]] {
      (void)CheckedCentre(j, x, xToken.offset, y, yToken.offset, f);  // throws
    }
    if constexpr (kHeard) observer->Point(j, x, y, xToken, yToken);
    form.canvas.Circle(static_cast<float>(cx + layout::kOriginX),
                       static_cast<float>(cy + layout::kOriginY),
                       static_cast<float>(layout::kCircleRadius));

    if (events.Yield(others)) return {inFile, true};  // the window is being closed
    values = coords.data();
    size = coords.size();
  }
  return {inFile, false};
}

// ReadPoints made for the observer and the event pass at hand.
PointsRead ReadAllPoints(const Form& form, GlyphTable& table, Int16 i, BinaryFile& f,
                         TokenStream& tokens, Int16 n, LoadObserver* observer) {
  if (typeid(form.events) == typeid(HeadlessForm)) {
    const WindowlessEventPass events{static_cast<HeadlessForm&>(form.events)};
    return observer != nullptr ? ReadPoints<true>(form, events, table, i, f, tokens, n, observer)
                               : ReadPoints<false>(form, events, table, i, f, tokens, n, nullptr);
  }
  const AnyEventPass events{form.events};
  return observer != nullptr ? ReadPoints<true>(form, events, table, i, f, tokens, n, observer)
                             : ReadPoints<false>(form, events, table, i, f, tokens, n, nullptr);
}

}  // namespace

void GView::Command1Click() {
  try {
    LoadGlyphs(Glyphs);
  } catch (const FileError& error) {
    if (!form_.events.IsClosing()) form_.boxes.ShowError(error.Describe(folder_.base));
  }
}

void GView::LoadGlyphs(GlyphTable& table) {
  const GlyphFolder folder = folder_;  // a nested load cannot change it, but keep it plain
  BinaryFile f;  // one file for the whole load, reopened for each glyph
  for (Int16 i = 0; i <= static_cast<Int16>(kLastGlyph); i = Add(i, 1)) {
    f.Open(folder.Glyph(i), folder.missing);
    const GlyphReport report = LoadGlyph(table, i, f);
    f.Close();
    if (report.closed) return;
  }
}

GlyphReport GView::LoadGlyph(GlyphTable& table, Int16 i, BinaryFile& f, LoadObserver* observer) {
  try {
    return LoadGlyphSteps(table, i, f, observer);
  } catch (const Int16Overflow& overflow) {
    // Every computation a file can push out of range says so itself; this is the net.
    throw FileError(f.Path(), f.Position(), overflow.what());
  }
}

GlyphReport GView::LoadGlyphSteps(GlyphTable& table, Int16 i, BinaryFile& f,
                                  LoadObserver* observer) {
  GlyphReport report;
  TokenStream tokens(f);
  const Count count = ReadCount(tokens, f);
  report.counted = count.token.found;
  report.countOffset = count.token.offset;
  report.count = count.n;
  SizeEntry(table, i, count, f);
  report.readTo = f.Position();
  if (observer != nullptr) observer->Count(count.n, PlaceOf(count.token));
  if (f.Eof()) return report;

  report.shown = true;
  form_.boxes.ShowMessage("ok");
  if (form_.events.IsClosing()) {
    report.closed = true;
    return report;
  }
  Cls();
  const PointsRead read = ReadAllPoints(form_, table, i, f, tokens, count.n, observer);
  report.pointsInFile = read.inFile;
  report.closed = read.closed;
  // Nothing but the tokens moves the file (a nested load reads its own), so where it stands
  // now is where it stood after the last point read.
  report.readTo = f.Position();
  return report;
}

}  // namespace glyphdot
