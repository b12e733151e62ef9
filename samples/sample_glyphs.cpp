// The sample font, a sheet of 5 by 7 dot-matrix glyphs, and the glyph files written from it.
#include "samples/sample_glyphs.h"

#include <array>
#include <cstddef>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "glyphedit/glyph_document.h"

namespace glyphdot {
namespace {

// The space between glyphs is not counted, so neighbours on the sheet start kColumns + 1
// characters apart.
constexpr int kColumns = 5;
constexpr int kRows = 8;  // rows 0 to 6 hold the body, row 7 the descenders

// Up to eight glyphs side by side, "#" a dot, one space between glyphs.
struct Block {
  // Consecutive character codes, in the order of the glyphs below them. Every block but the last
  // must hold kPerBlock of them, because Dots finds a block by division; the last has seven and
  // ends at "~".
  std::string_view characters;
  // Each string is one row through all the glyphs of the block: 47 characters for eight glyphs (8
  // * 5 dots and 7 spaces), 41 for the seven of the last block.
  std::array<std::string_view, kRows> rows;
};

// clang-format off
constexpr Block kSheet[] = {
    {" !\"#$%&'",
     {"..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#..",
      "..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#..",
      "..... ..#.. .#.#. ##### #.#.. ...#. #.#.. .#...",
      "..... ..#.. ..... .#.#. .###. ..#.. .#... .....",
      "..... ..#.. ..... ##### ..#.# .#... #.#.# .....",
      "..... ..... ..... .#.#. ####. #..## #..#. .....",
      "..... ..#.. ..... .#.#. ..#.. ...## .##.# .....",
      "..... ..... ..... ..... ..... ..... ..... ....."}},
    {"()*+,-./",
     {"...#. .#... ..... ..... ..... ..... ..... .....",
      "..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
      ".#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
      ".#... ...#. .###. ##### ..... ##### ..... ..#..",
      ".#... ...#. #.#.# ..#.. ..... ..... ..... .#...",
      "..#.. ..#.. ..#.. ..#.. .##.. ..... .##.. #....",
      "...#. .#... ..... ..... ..#.. ..... .##.. .....",
      "..... ..... ..... ..... .#... ..... ..... ....."}},
    {"01234567",
     {".###. ..#.. .###. ##### ...#. ##### ..##. #####",
      "#...# .##.. #...# ...#. ..##. #.... .#... ....#",
      "#..## #.#.. ....# ..#.. .#.#. ####. #.... ...#.",
      "#.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#..",
      "##..# ..#.. ..#.. ....# ##### ....# #...# .#...",
      "#...# ..#.. .#... #...# ...#. #...# #...# .#...",
      ".###. ##### ##### .###. ...#. .###. .###. .#...",
      "..... ..... ..... ..... ..... ..... ..... ....."}},
    {"89:;<=>?",
     {".###. .###. ..... ..... ...#. ..... .#... .###.",
      "#...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
      "#...# #...# .##.. .##.. .#... ##### ...#. ....#",
      ".###. .#### ..... ..... #.... ..... ....# ...#.",
      "#...# ....# .##.. .##.. .#... ##### ...#. ..#..",
      "#...# ...#. .##.. ..#.. ..#.. ..... ..#.. .....",
      ".###. .##.. ..... .#... ...#. ..... .#... ..#..",
      "..... ..... ..... ..... ..... ..... ..... ....."}},
    {"@ABCDEFG",
     {".###. .###. ####. .###. ###.. ##### ##### .###.",
      "#...# #...# #...# #...# #..#. #.... #.... #...#",
      "....# #...# #...# #.... #...# #.... #.... #....",
      ".##.# ##### ####. #.... #...# ####. ####. #.###",
      "#.#.# #...# #...# #.... #...# #.... #.... #...#",
      "#.#.# #...# #...# #...# #..#. #.... #.... #...#",
      ".###. #...# ####. .###. ###.. ##### #.... .####",
      "..... ..... ..... ..... ..... ..... ..... ....."}},
    {"HIJKLMNO",
     {"#...# .###. ..### #...# #.... #...# #...# .###.",
      "#...# ..#.. ...#. #..#. #.... ##.## #...# #...#",
      "#...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#",
      "##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#",
      "#...# ..#.. ...#. #.#.. #.... #...# #..## #...#",
      "#...# ..#.. #..#. #..#. #.... #...# #...# #...#",
      "#...# .###. .##.. #...# ##### #...# #...# .###.",
      "..... ..... ..... ..... ..... ..... ..... ....."}},
    {"PQRSTUVW",
     {"####. .###. ####. .#### ##### #...# #...# #...#",
      "#...# #...# #...# #.... ..#.. #...# #...# #...#",
      "#...# #...# #...# #.... ..#.. #...# #...# #...#",
      "####. #...# ####. .###. ..#.. #...# #...# #.#.#",
      "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.#",
      "#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.#",
      "#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#.",
      "..... ..... ..... ..... ..... ..... ..... ....."}},
    {"XYZ[\\]^_",
     {"#...# #...# ##### .###. ..... .###. ..#.. .....",
      "#...# #...# ....# .#... #.... ...#. .#.#. .....",
      ".#.#. .#.#. ...#. .#... .#... ...#. #...# .....",
      "..#.. ..#.. ..#.. .#... ..#.. ...#. ..... .....",
      ".#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
      "#...# ..#.. #.... .#... ....# ...#. ..... .....",
      "#...# ..#.. ##### .###. ..... .###. ..... .....",
      "..... ..... ..... ..... ..... ..... ..... #####"}},
    {"`abcdefg",
     {".#... ..... #.... ..... ....# ..... ..##. .....",
      "..#.. ..... #.... ..... ....# ..... .#..# .....",
      "...#. .###. #.##. .###. .##.# .###. .#... .####",
      "..... ....# ##..# #.... #..## #...# ###.. #...#",
      "..... .#### #...# #.... #...# ##### .#... #...#",
      "..... #...# #...# #...# #...# #.... .#... .####",
      "..... .#### ####. .###. .#### .###. .#... ....#",
      "..... ..... ..... ..... ..... ..... ..... .###."}},
    {"hijklmno",
     {"#.... ..#.. ...#. #.... .##.. ..... ..... .....",
      "#.... ..... ..... #.... ..#.. ..... ..... .....",
      "#.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
      "##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
      "#...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
      "#...# ..#.. ...#. #.#.. ..#.. #...# #...# #...#",
      "#...# .###. #..#. #..#. ...## #...# #...# .###.",
      "..... ..... .##.. ..... ..... ..... ..... ....."}},
    {"pqrstuvw",
     {"..... ..... ..... ..... .#... ..... ..... .....",
      "..... ..... ..... ..... .#... ..... ..... .....",
      "####. .#### #.##. .###. ###.. #...# #...# #...#",
      "#...# #...# ##..# #.... .#... #...# #...# #...#",
      "#...# #...# #.... .###. .#... #...# #...# #.#.#",
      "####. .#### #.... ....# .#..# #..## .#.#. #.#.#",
      "#.... ....# #.... ####. ..##. .##.# ..#.. .#.#.",
      "#.... ....# ..... ..... ..... ..... ..... ....."}},
    {"xyz{|}~",
     {"..... ..... ..... ...## ..#.. ##... .....",
      "..... ..... ..... ..#.. ..#.. ..#.. .....",
      "#...# #...# ##### ..#.. ..#.. ..#.. .#...",
      ".#.#. #...# ...#. .#... ..#.. ...#. #.#.#",
      "..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#.",
      ".#.#. .#### .#... ..#.. ..#.. ..#.. .....",
      "#...# ....# ##### ...## ..#.. ##... .....",
      "..... .###. ..... ..... ..... ..... ....."}},
};
// clang-format on

constexpr std::size_t kPerBlock = 8;

// A dot of column c, row r lies at (kLeft + kPitch c, kTop + kPitch r) in glyph file units,
// drawn at 30 twips a unit: a pitch of 300 twips (20 pixels), with the body of rows 0 to 6
// centred in the part of the window left of Command1.
constexpr int kLeft = 19;
// With these values x runs from 19 to 59 and y from 40 to 110, the descender row included, so the
// casts to Int16 in Text lose nothing.
constexpr int kTop = 40;
constexpr int kPitch = 10;

struct Point {
  int x;
  int y;
};

// The dots of glyph `code`, row by row from the top, left to right.
std::vector<Point> Dots(int code) {
  // The code must not lie below kFirstSampleGlyph, or the unsigned index would be huge;
  // SampleGlyphText checks this first. For 'A' (65) the index is 33, which is block 4, place 1.
  const auto index = static_cast<std::size_t>(code - kFirstSampleGlyph);
  const Block& block = kSheet[index / kPerBlock];
  const std::size_t at = index % kPerBlock;
  // Catches a block that was moved, dropped or mistyped, which would otherwise give a file the
  // dots of another character. It compares only the characters; the drawing itself is not checked.
  if (block.characters[at] != static_cast<char>(code)) {
    throw std::logic_error("the font sheet is out of order at " + std::to_string(code));
  }
  std::vector<Point> dots;
  for (int r = 0; r < kRows; ++r) {
    // Place 1 takes characters 6 to 10 of the row. The row must have its full length: substr
    // returns fewer characters where the string ends early, and the loop below reads kColumns of
    // them without a check.
    const std::string_view row =
        block.rows[static_cast<std::size_t>(r)].substr(at * (kColumns + 1), kColumns);
    for (int c = 0; c < kColumns; ++c) {
      if (row[static_cast<std::size_t>(c)] == '#') {
        // The top row of 'A' is ".###.", so its first dot, column 1 of row 0, becomes (29, 40).
        dots.push_back({kLeft + kPitch * c, kTop + kPitch * r});
      }
    }
  }
  return dots;
}

// The "#" marks a number as data. Digits that are only wording, such as the row labels in the
// Commented layout, are written without it.
std::string Number(int value) { return "#" + std::to_string(value); }

// The files are laid out in several ways, as people write them by hand, so that the
// sample folder also shows what the reader takes. Every number is followed by a space,
// tab, comma or line break, never directly by "#", and every file ends in a line break.
enum class Layout { Lines, OneLine, TabsByRow, Labelled, Commented, WindowsLines };

// Neighbouring codes get different layouts: 'A' (65) gives 5, WindowsLines, and 'B' (66) gives 0,
// Lines. The divisor must equal the number of enumerators, and their order decides which file gets
// which layout, so reordering them changes the sample files.
Layout LayoutOf(int code) { return static_cast<Layout>(code % 6); }

// The dots of one glyph row, each pair as "#x" `inPair` "#y", pairs joined by `between`.
std::string RowText(const std::vector<Point>& dots, int y, std::string_view inPair,
                    std::string_view between) {
  // Stays empty when no dot lies on the row, which the callers take as the sign to write no line
  // for it.
  std::string text;
  for (const Point& p : dots) {
    // An exact comparison, so `y` must be computed as Dots computes it, kTop + kPitch * r, and not
    // be a row number.
    if (p.y != y) continue;
    // The separator goes in before each pair but the first, so that a row neither starts nor ends
    // with one.
    if (!text.empty()) text += between;
    text += Number(p.x);
    text += inPair;
    text += Number(p.y);
  }
  return text;
}

// Gives the whole file for one glyph. The layouts spelled out here put the count first among the
// marked numbers, then x and y of each dot in the order of Dots; they differ only in separators
// and wording.
std::string Text(int code, const std::vector<Point>& dots) {
  const std::string count = Number(static_cast<int>(dots.size()));
  // The space is the one glyph without dots. Its file is "#0" and a line break, whatever layout
  // its code would choose.
  if (dots.empty()) return count + "\n";

  std::string text;
  // There is no default case, so a compiler can warn when a new layout is not handled here;
  // without a case the text would stay empty.
  switch (LayoutOf(code)) {
    case Layout::Lines:
      text = count + "\n";
      // For 'B' the file starts with "#20", its number of dots, and then "#19 #40" for the top
      // left one.
      for (const Point& p : dots) text += Number(p.x) + " " + Number(p.y) + "\n";
      break;
    case Layout::OneLine:
      text = count;
      // The space stands before each number, which also parts the count from the first x and
      // leaves none before the line break.
      for (const Point& p : dots) text += " " + Number(p.x) + " " + Number(p.y);
      text += "\n";
      break;
    case Layout::TabsByRow:
      text = count + "\n";
      for (int r = 0; r < kRows; ++r) {
        // Count on one line, then a line for each row that has dots, with one tab between all its
        // numbers: pairs are told apart by order alone.
        const std::string row = RowText(dots, kTop + kPitch * r, "\t", "\t");
        if (!row.empty()) text += row + "\n";
      }
      break;
    case Layout::Labelled:
      text = "points " + count + "\n";
      for (const Point& p : dots) text += "x " + Number(p.x) + " y " + Number(p.y) + "\n";
      break;
    case Layout::Commented:
      text = "glyph " + std::to_string(code);
      // The character is shown in quotes except for "#" itself, which would put a number's mark
      // into the wording ahead of the count.
      if (code != '#') text += std::string(" '") + static_cast<char>(code) + "'";
      text += ", a 5 by 7 dot matrix\npoints " + count + "\n";
      for (int r = 0; r < kRows; ++r) {
        // For 'F' the first such line begins "row 0: #19 #40, #29 #40"; the comma parts the dots,
        // the space the two numbers of one.
        const std::string row = RowText(dots, kTop + kPitch * r, " ", ", ");
        if (!row.empty()) text += "row " + std::to_string(r) + ": " + row + "\n";
      }
      break;
    case Layout::WindowsLines: {
      // The layout the editor writes new files in.
      std::vector<GlyphPoint> points;
      for (const Point& p : dots) points.push_back({static_cast<Int16>(p.x), static_cast<Int16>(p.y)});
      // Taken from the editor's own writer rather than spelled out here, so these samples follow
      // it when its format changes.
      text = GlyphFileText(points);
      break;
    }
  }
  return text;
}

}  // namespace

// The range is checked before Dots runs, since Dots indexes the sheet without a check of its own.
std::string SampleGlyphText(int code) {
  if (code < kFirstSampleGlyph || code > kLastSampleGlyph) {
    throw std::out_of_range("no sample glyph " + std::to_string(code));
  }
  return Text(code, Dots(code));
}

// Replaces sample files already there and leaves other files in the folder alone. It stops at the
// first failure by throwing, and the files written up to then remain.
void WriteSampleGlyphs(const std::filesystem::path& folder) {
  // Makes missing parent folders too, and does nothing when the folder exists.
  std::filesystem::create_directories(folder);
  for (int code = kFirstSampleGlyph; code <= kLastSampleGlyph; ++code) {
    const std::filesystem::path path = folder / std::to_string(code);
    // Made before the file is opened: opening truncates it, so an exception from the sheet check
    // would otherwise leave an empty file behind.
    const std::string text = SampleGlyphText(code);
    // Binary, so that the bytes are the same on every system; text mode on Windows would write
    // each "\n" as "\r\n".
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, and a full disk may show only then. The stream keeps
    // its failure state, so the one test after this covers opening, writing and closing.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace glyphdot
