#include "viewer/gview.h"

#include <string>
#include <vector>

#include "fileinput/file_input.h"
#include "platform/runtime/file_error.h"

namespace glyphdot {
namespace {

using FileInput::ReadToken;
using FileInput::Token;

constexpr Int16 kLastGlyph = 127;

// The failures are thrown out of line, so that the checks below stay small enough to be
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

// Runs a 16-bit computation about the token at `offset`; an overflow becomes a
// FileError there, opened by `describe()`, which is called only then.
template <class Compute, class Describe>
Int16 Checked(const BinaryFile& file, std::uint64_t offset, Compute compute, Describe describe) {
  try {
    return compute();
  } catch (const Int16Overflow& overflow) {
    ThrowOverflowAt(file, offset, describe(), overflow);
  }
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

// Reads the next number of `file` into element `index` of entry `i`, the index tested
// before the number is read. Returns where the number stood.
inline std::uint64_t ReadCoordinate(GlyphTable& table, Int16 i, Int16 index, BinaryFile& file,
                                    Int16 point, const char* axis) {
  Int16& element = Element(table, i, index, file, file.Position());
  const Token token = ReadToken(file);
  const Int16 value = Checked(
      file, token.offset, [&] { return RoundToInt16(token.value); },
      [axis, point] { return std::string(axis) + " of point " + std::to_string(point + 1); });
  element = value;  // reading the number touched no table
  return token.offset;
}

}  // namespace

void GView::Command1Click() {
  try {
    LoadGlyphs(Glyphs);
  } catch (const FileError& error) {
    if (!form_.IsClosing()) form_.ShowError(error.Describe(form_.ApplicationFolder()));
  }
}

void GView::LoadGlyphs(GlyphTable& table) {
  BinaryFile f;  // one file for the whole load, reopened for each glyph
  const auto folder = form_.ApplicationFolder() / "GLYFS";
  for (Int16 i = 0; i <= kLastGlyph; i = Add(i, 1)) {
    f.Open(folder / std::to_string(i));
    bool goOn = false;
    try {
      goOn = LoadGlyph(table, i, f);
    } catch (const Int16Overflow& overflow) {
      // Every computation a file can push out of range says so itself; this is the net.
      throw FileError(f.Path(), f.Position(), overflow.what());
    }
    f.Close();
    if (!goOn) return;
  }
}

bool GView::LoadGlyph(GlyphTable& table, Int16 i, BinaryFile& f) {
  const Token count = ReadToken(f);
  const Int16 n = Checked(
      f, count.offset, [&] { return RoundToInt16(count.value); },
      [] { return std::string("the point count"); });
  const Int16 upper = Checked(
      f, count.offset, [&] { return Add(Multiply(2, n), 1); },
      [&] {
        return "the point count " + std::to_string(n) +
               (n < 0 ? " is negative" : " is too large (at most 16383)");
      });
  if (upper < 0) {
    throw FileError(f.Path(), count.offset,
                    "the point count " + std::to_string(n) + " is negative");
  }
  table.at(static_cast<std::size_t>(i)).Coords = std::vector<Int16>(static_cast<std::size_t>(upper) + 1);
  Element(table, i, 0, f, count.offset) = n;
  if (f.Eof()) return true;

  form_.ShowMessage("ok");
  if (form_.IsClosing()) return false;
  Cls();
  const Int16 last = Subtract(n, 1);
  for (Int16 j = 0; j <= last; j = Add(j, 1)) {
    const Int16 xIndex = Add(Multiply(2, j), 1);
    const Int16 yIndex = Add(Multiply(2, j), 2);
    const std::uint64_t xAt = ReadCoordinate(table, i, xIndex, f, j, "x");
    const std::uint64_t yAt = ReadCoordinate(table, i, yIndex, f, j, "y");

    // Both values are read back from the table, as they stand now.
    const Int16 x = Element(table, i, xIndex, f, xAt);
    const Int16 y = Element(table, i, yIndex, f, yAt);
    const auto offTheSurface = [j](const char* axis, Int16 value) {
      return "point " + std::to_string(j + 1) + " cannot be drawn at " + axis + " = " +
             std::to_string(value);
    };
    const Int16 X = Checked(
        f, xAt, [&] { return Add(Multiply(x, 30), 500); }, [&] { return offTheSurface("x", x); });
    const Int16 Y = Checked(
        f, yAt, [&] { return Subtract(Multiply(y, 30), 500); },
        [&] { return offTheSurface("y", y); });
    Circle(static_cast<float>(X), static_cast<float>(Y), 50.0f);

    form_.Yield();
    if (form_.IsClosing()) return false;
  }
  return true;
}

}  // namespace glyphdot
