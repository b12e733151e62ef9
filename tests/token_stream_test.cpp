// The token stream: which tokens it reads in a row and which it hands to ReadToken, and that
// either way, with either kernel, it gives what ReadToken gives, call after call.
#include "fileinput/token_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fileinput/file_input.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "support/token_readers.h"
#include "testkit/temp_folder.h"

namespace glyphdot::FileInput {
namespace {

using testkit::CheckedReader;
using testkit::kStreams;
using testkit::Outcome;
using testkit::Reader;
using testkit::ReaderName;
using testkit::TempFolder;
using testkit::WriteFile;

constexpr ReadPath kRow = ReadPath::Row;
constexpr ReadPath kInPlace = ReadPath::InPlace;
constexpr ReadPath kByteWise = ReadPath::ByteWise;

// One call: the way it must be read and what it reads (0 when it is an error or past the end).
struct Step {
  ReadPath path;
  double value = 0;
  bool error = false;
};

struct PathCase {
  const char* name;
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
  std::string bytes;  // behind a leading "#0 " unless `lead` is false
  std::vector<Step> steps;
  std::size_t blockSize = BinaryFile::kDefaultBlockSize;
  bool lead = true;       // the first read (byte by byte, nothing buffered yet) is a "#0 " of its own
  bool inMemory = false;  // read with OpenBytes: no spare room past the bytes
};

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

// `count` tokens "#1 " to "#count ", read in rows.
PathCase ManyTokens(const char* name, int count) {
  PathCase c{name, "", {}};
  for (int k = 1; k <= count; ++k) {
    c.bytes += "#" + std::to_string(k) + " ";
    c.steps.push_back({kRow, static_cast<double>(k)});
  }
  c.steps.push_back({kByteWise, 0});  // the end of the file
  return c;
}

// A "#" at byte `at` of the first block a row classifies (the row starts just after the
// lead), with the longest run a row reads, then one more token. A "#" past bit 52 belongs
// to the next block, where its run still ends inside; were it taken in the first, a run
// that crosses bit 63 would be read cut short.
PathCase HashAt(const char* name, std::size_t at) {
  return {name, Spaces(at) + "#-1234.567 #2 ", {{kRow, -1234.567}, {kRow, 2}, {kByteWise, 0}}};
}

// Filler with every kind of byte but "#": number bytes in it must not start a token.
std::string Filler(std::size_t size) {
  const std::string piece = "ab 12.5 -- x\n";
  std::string text;
  while (text.size() < size) text += piece;
  text.resize(size);
  return text;
}

// Each case names the fault it catches.
std::vector<PathCase> PathCases() {
  const std::size_t kBlock = BinaryFile::kDefaultBlockSize;
  return {
      // The most a row reads: 8 bytes of digits and point, after an optional "-". A limit
      // one byte off reads the 9-byte runs in a row (and wrongly: they overflow the word) or
      // hands the 8-byte ones over.
      {"EightDigits", "#12345678 #123456789 ", {{kRow, 12345678}, {kInPlace, 123456789}, {kByteWise, 0}}},
      {"EightWithAPoint", "#1234.567 #1234.5678 ", {{kRow, 1234.567}, {kInPlace, 1234.5678}, {kByteWise, 0}}},
      {"EightAfterASign", "#-12345678 #-123456789 ", {{kRow, -12345678}, {kInPlace, -123456789}, {kByteWise, 0}}},
      {"EightWithSignAndPoint", "#-1234.567 #-1234.5678 ",
       {{kRow, -1234.567}, {kInPlace, -1234.5678}, {kByteWise, 0}}},
      {"PointFirstOrLast", "#.1234567 #.12345678 #1234567. #12345678. ",
       {{kRow, .1234567}, {kInPlace, .12345678}, {kRow, 1234567}, {kInPlace, 12345678}, {kByteWise, 0}}},
      // Short forms: a point at either end, a lone digit, leading zeros, and "-0", which is
      // -0.0 (a sign lost on zero shows only in its bits).
      {"ShortForms", "#5. #.5 #7 #-.5 #00000001 #-0 #-0.0 ",
       {{kRow, 5}, {kRow, .5}, {kRow, 7}, {kRow, -.5}, {kRow, 1}, {kRow, -0.0}, {kRow, -0.0}, {kByteWise, 0}}},
      // 15 digits are still read in place, 16 byte by byte.
      {"FifteenAndSixteenDigits", "#123456789012345 #1234567890123456 ",
       {{kInPlace, 123456789012345}, {kByteWise, 1234567890123456}, {kByteWise, 0}}},
      // Runs that are no number go to ReadToken for its error: a row that took them would
      // read a value, or throw elsewhere.
      {"MinusInsideTheRun", "#1-2 ", {{kByteWise, 0, true}}},
      {"MinusAfterTheSign", "#--5 ", {{kByteWise, 0, true}}},
      {"TwoPoints", "#1.2.3 ", {{kByteWise, 0, true}}},
      {"PointAlone", "#. ", {{kByteWise, 0, true}}},
      {"MinusAlone", "#- ", {{kByteWise, 0, true}}},
      {"SignAndPointAlone", "#-. ", {{kByteWise, 0, true}}},
      {"EmptyRun", "# #5 ", {{kByteWise, 0, true}}},
      // Short tokens after one that is not read in a row are read in one again.
      {"RowAfterAHandOver", "#123456789 #5 #6 ", {{kInPlace, 123456789}, {kRow, 5}, {kRow, 6}, {kByteWise, 0}}},
      // The "#" that ends a run is used up with it: the "2" after it is filler. A row that
      // took that "#" as a token's would read 2.
      {"HashAsTerminator", "#1#2#3 ", {{kRow, 1}, {kRow, 3}, {kByteWise, 0}}},
      HashAt("HashAtByte50", 50),
      HashAt("HashAtByte51", 51),
      HashAt("HashAtByte52", 52),
      HashAt("HashAtByte53", 53),
      HashAt("HashAtByte54", 54),
      HashAt("HashAtByte55", 55),
      HashAt("HashAtByte56", 56),
      // The run's terminator as the file's last byte is in the buffer: read in a row. With
      // no terminator, ReadToken must look past the buffer for one.
      {"TerminatorIsTheLastByte", "#12345678 ", {{kRow, 12345678}, {kByteWise, 0}}},
      {"NoTerminator", "#5 #12345678", {{kRow, 5}, {kByteWise, 12345678}, {kByteWise, 0}}},
      // Blocks of 16 bytes: the first holds "#0 " and a run whose terminator is its last
      // byte (offset 15), read in a row; the next run's terminator is the first byte of the
      // next block, past the buffer, so it goes to ReadToken. A row that trusted the bytes
      // of the spare room past the buffer (stale, or zero) would end that run there.
      {"TerminatorIsTheLastBufferedByte", "    #1234567 ", {{kRow, 1234567}, {kByteWise, 0}}, 16},
      {"TerminatorJustPastTheBuffer", "    #12345678 ", {{kByteWise, 12345678}, {kByteWise, 0}}, 16},
      {"RunCutByTheBuffer", "         #12345 #6 ", {{kByteWise, 12345}, {kRow, 6}, {kByteWise, 0}}, 16},
      // Nothing is buffered before the first read: the row has nothing to read.
      {"FirstTokenOfAFile", "#5 #6 ", {{kByteWise, 5}, {kRow, 6}, {kByteWise, 0}}, BinaryFile::kDefaultBlockSize,
       false},
      // No "#" in more than a buffer: the row skips the filler it saw, ReadToken reads on
      // across the refill; a row that lost its place in the filler would misplace the token.
      {"FillerLongerThanABuffer", Filler(kBlock + 1000) + "#7 #8 ", {{kByteWise, 7}, {kRow, 8}, {kByteWise, 0}}},
      {"OnlyFiller", Filler(2 * kBlock + 5), {{kByteWise, 0}, {kByteWise, 0}}},
      // Read on past the end, as for a count that promises more points than the file holds:
      // the first call finds the end, the others know it. Each must stand where ReadToken
      // leaves the file, its number not found there; one that read the buffer again after
      // its end, or took the path of a row, shows here.
      {"PastTheEndAfterARow", "#5 #6 ", {{kRow, 5}, {kRow, 6}, {kByteWise, 0}, {kByteWise, 0}, {kByteWise, 0}}},
      {"PastTheEndAfterFiller", "#5 " + Filler(70), {{kRow, 5}, {kByteWise, 0}, {kByteWise, 0}, {kByteWise, 0}}},
      {"PastTheEndOfANumberAtTheEnd", "#5 #6", {{kRow, 5}, {kByteWise, 6}, {kByteWise, 0}, {kByteWise, 0}}},
      // A row holds 32 tokens: the 33rd starts the next row. One that wrote past its row or
      // dropped the token after a full row shows here.
      ManyTokens("ThirtyTwoTokens", 32),
      ManyTokens("ThirtyThreeTokens", 33),
      ManyTokens("ManyRows", 2 * TokenStream::kRow + 37),  // full rows, and one not
  };
}

// Bytes in memory have no spare room: a row needs 72 bytes from where it starts, so the
// last of them are read by ReadToken. The bytes sit in an allocation of their own size, so
// that a load past them is caught by the address sanitizer.
std::vector<PathCase> InMemoryCases() {
  auto inMemory = [](PathCase c) {
    c.inMemory = true;
    c.lead = false;  // all of it is at hand from the start
    return c;
  };
  return {
      // From the row's start to the end: 72 bytes, read in a row; 71, handed over.
      inMemory({"InMemoryRowWithRoom", "#5 " + Spaces(69), {{kRow, 5}, {kByteWise, 0}}}),
      inMemory({"InMemoryTooNearTheEnd", "#5 " + Spaces(68), {{kInPlace, 5}, {kByteWise, 0}}}),
      // Shorter than the 64 bytes a block loads: a row begun here would load past the bytes,
      // which the address sanitizer reports.
      inMemory({"InMemoryShorterThanABlock", "#5 " + Spaces(58), {{kInPlace, 5}, {kByteWise, 0}}}),
      inMemory({"InMemoryPastTheEnd", "#5 #6", {{kInPlace, 5}, {kByteWise, 6}, {kByteWise, 0}, {kByteWise, 0},
                                                {kByteWise, 0}}}),
      inMemory({"InMemoryLastBytes", "#5 #6 #7 #8", {{kInPlace, 5}, {kInPlace, 6}, {kInPlace, 7}, {kByteWise, 8},
                                                   {kByteWise, 0}}}),
      // The row reads "#5 " and then no more than is 72 bytes from the end: "#6 " is in place.
      inMemory({"InMemoryRowThenTheTail", "#5 " + Spaces(80) + "#6 #7", {{kRow, 5}, {kInPlace, 6}, {kByteWise, 7},
                                                                         {kByteWise, 0}}}),
  };
}

class TokenStreamPathTest : public ::testing::TestWithParam<PathCase> {};

// Each step takes the way it names and reads what it names, and every call gives just
// what ReadToken gives on a twin of the file.
TEST_P(TokenStreamPathTest, TakesItsPath) {
  const PathCase& c = GetParam();
  const std::string text = c.lead ? "#0 " + c.bytes : c.bytes;
  std::vector<Step> steps = c.steps;
  if (c.lead) steps.insert(steps.begin(), Step{kByteWise, 0});
  TempFolder dir;
  WriteFile(dir / "f", text);
  const std::vector<std::uint8_t> memory(text.begin(), text.end());
  for (const Reader reader : kStreams) {
    SCOPED_TRACE(ReaderName(reader));
    CheckedReader r(
        reader,
        [&](BinaryFile& f) {
          if (c.inMemory) {
            f.OpenBytes(dir / "f", memory);
          } else {
            f.Open(dir / "f");
          }
        },
        c.blockSize);
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const Outcome o = r.NextOutcome();
      EXPECT_EQ(o.path, steps[k].path) << "call " << k + 1;
      ASSERT_EQ(o.error.has_value(), steps[k].error) << "call " << k + 1;
      if (o.error) break;
      EXPECT_EQ(o.token->value, steps[k].value) << "call " << k + 1;
      EXPECT_EQ(std::signbit(o.token->value), std::signbit(steps[k].value)) << "call " << k + 1;
    }
    if (!steps.back().error) {
      EXPECT_TRUE(r.File().Eof());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, TokenStreamPathTest, ::testing::ValuesIn(PathCases()), testkit::CaseName());
INSTANTIATE_TEST_SUITE_P(Memory, TokenStreamPathTest, ::testing::ValuesIn(InMemoryCases()), testkit::CaseName());

// The file read otherwise between two calls until it stands at the very address of the
// buffer where the stream's next token would have been taken, but with other bytes there:
// the stream must drop its row, not hand out a token of the bytes that were there before.
// Blocks of 64 bytes; the stream takes "#0 " byte by byte and "#1 " from a row that holds
// "#2 " too, leaving the file at byte 6 of its buffer.
// Fails when the stream knows its row by the buffer's address alone, which a refill or a
// reopen brings back: it then hands out the row's stale "#2" (value 2, at offset 6).
TEST(TokenStream, DropsItsRowWhenTheFileIsReadOtherwise) {
  struct Case {
    const char* name;
    std::string second;  // the next file, or none: the same file goes on
    // Reads the file otherwise up to byte 6 of a buffer refilled with other bytes.
    std::function<void(BinaryFile&, const std::filesystem::path& second)> readOtherwise;
    double next;  // what the stream then reads, at
    std::uint64_t offset;
  };
  const Case cases[] = {
      // ReadToken reads "#2 " and, after the refill at byte 64, "#5 " and "#6 ": byte 70.
      {"read on past a refill", "",
       [](BinaryFile& f, const std::filesystem::path&) {
         EXPECT_EQ(ReadToken(f).value, 2);
         EXPECT_EQ(ReadToken(f).value, 5);
         EXPECT_EQ(ReadToken(f).value, 6);
         EXPECT_EQ(f.Position(), 70u);
       },
       7, 70},
      // Another file opened in the same BinaryFile (its buffer kept) and read up to byte 6.
      {"another file opened", "#0 #6 #8 ",
       [](BinaryFile& f, const std::filesystem::path& second) {
         f.Open(second);
         EXPECT_EQ(ReadToken(f).value, 0);
         EXPECT_EQ(ReadToken(f).value, 6);
         EXPECT_EQ(f.Position(), 6u);
       },
       8, 6},
  };
  TempFolder dir;
  WriteFile(dir / "f", "#0 #1 #2 " + Spaces(55) + "#5 #6 #7 ");
  for (const Case& c : cases) {
    WriteFile(dir / "second", c.second);
    for (const Reader reader : kStreams) {
      SCOPED_TRACE(std::string(ReaderName(reader)) + ", " + c.name);
      BinaryFile f(64);
      f.Open(dir / "f");
      TokenStream stream(f, reader == Reader::RowsPortable ? Kernel::Portable : Kernel::Native);
      EXPECT_EQ(stream.Next().value, 0);
      EXPECT_EQ(stream.Next().value, 1);
      ASSERT_EQ(stream.LastPath(), kRow);
      ASSERT_EQ(f.Position(), 6u);
      c.readOtherwise(f, dir / "second");
      const Token next = stream.Next();
      EXPECT_EQ(next.value, c.next);
      EXPECT_EQ(next.offset, c.offset);
      EXPECT_EQ(f.Position(), c.offset + 3);
    }
  }
}

// The file read on between two calls in the same filling of its buffer: the stream must go
// on from where the file stands, not from where its row left it. The stream takes "#0 " and
// "#1 " from a file whose buffer holds it all, leaving the file at byte 6 with "#2 " to "#4 "
// in its row. Fails when the stream knows where it left the file by the buffer's filling
// alone: it then hands out the row's "#2" (at offset 6) once more.
TEST(TokenStream, GoesOnFromWhereTheFileWasReadOn) {
  struct Case {
    const char* name;
    std::function<void(BinaryFile&)> readOn;  // reads "#2 " otherwise
  };
  const Case cases[] = {
      {"read by ReadToken", [](BinaryFile& f) { EXPECT_EQ(ReadToken(f).value, 2); }},
      {"read byte by byte",
       [](BinaryFile& f) {
         for (const char expected : std::string("#2 ")) EXPECT_EQ(f.ReadByte(), expected);
       }},
  };
  TempFolder dir;
  WriteFile(dir / "f", "#0 #1 #2 #3 #4 ");
  for (const Case& c : cases) {
    for (const Reader reader : kStreams) {
      SCOPED_TRACE(std::string(ReaderName(reader)) + ", " + c.name);
      BinaryFile f(64);
      f.Open(dir / "f");
      TokenStream stream(f, reader == Reader::RowsPortable ? Kernel::Portable : Kernel::Native);
      EXPECT_EQ(stream.Next().value, 0);
      EXPECT_EQ(stream.Next().value, 1);
      ASSERT_EQ(stream.LastPath(), kRow);
      ASSERT_EQ(f.Position(), 6u);
      c.readOn(f);
      for (const double expected : {3, 4}) {
        const Token token = stream.Next();
        EXPECT_EQ(token.value, expected);
        EXPECT_EQ(token.offset, static_cast<std::uint64_t>(3 * expected));
        EXPECT_EQ(f.Position(), token.offset + 3);
      }
      EXPECT_FALSE(stream.Next().found);
    }
  }
}

// Rewound and read again by the stream: the same tokens again.
TEST(TokenStream, ReadsTheSameAfterARewind) {
  const std::string text = "#1 #2 #3 #4 ";
  TempFolder dir;
  WriteFile(dir / "f", text);
  for (const Reader reader : kStreams) {
    SCOPED_TRACE(ReaderName(reader));
    BinaryFile f;
    f.Open(dir / "f");
    TokenStream stream(f, reader == Reader::RowsPortable ? Kernel::Portable : Kernel::Native);
    EXPECT_EQ(stream.Next().value, 1);
    EXPECT_EQ(stream.Next().value, 2);
    f.Rewind();
    for (const double expected : {1, 2, 3, 4}) {
      const Token token = stream.Next();
      EXPECT_EQ(token.value, expected);
      EXPECT_EQ(token.offset, static_cast<std::uint64_t>(3 * (expected - 1)));
    }
    EXPECT_FALSE(stream.Next().found);
  }
}

// ---- Side by side with ReadToken on texts made at random of the pieces that are hard to
// read: signs and points anywhere, "#" as a terminator, runs near a row's limit, long runs
// and long filler, with the buffer's edge put at every few bytes by short blocks.

std::string RandomText(std::mt19937& random) {
  static const char* const kPieces[] = {"#", "#", "#", "-", ".", "0", "1", "5", "9", " ", " ", "\n", "#-", "a",
                                        "x", "#1 ", "#-0 ", "12345678", "1234.567", "\xff", "" /* a 0 byte */};
  constexpr std::size_t kCount = std::size(kPieces);
  std::uniform_int_distribution<std::size_t> piece(0, kCount - 1);
  std::uniform_int_distribution<int> length(0, 400);
  std::string text;
  const int pieces = length(random);
  for (int k = 0; k < pieces; ++k) {
    const std::size_t p = piece(random);
    if (p == kCount - 1) {
      text += '\0';
    } else {
      text += kPieces[p];
    }
  }
  return text;
}

// Reads `text` with both streams (file `path` holding it) and ReadToken, side by side: to
// the first error, or a little past the end.
void ReadSideBySide(const std::filesystem::path& path, const std::string& text, std::size_t blockSize,
                    bool inMemory) {
  const std::vector<std::uint8_t> memory(text.begin(), text.end());
  for (const Reader reader : kStreams) {
    CheckedReader r(
        reader,
        [&](BinaryFile& f) {
          if (inMemory) {
            f.OpenBytes(path, memory);
          } else {
            f.Open(path);
          }
        },
        blockSize);
    for (int pastTheEnd = 0; pastTheEnd < 2;) {
      const Outcome o = r.NextOutcome();
      if (::testing::Test::HasFailure() || o.error) return;
      if (!o.token->found) ++pastTheEnd;
    }
  }
}

TEST(TokenStream, ReadsRandomTextsAsReadTokenDoes) {
  std::mt19937 random(20261222);
  TempFolder dir;
  constexpr std::size_t kBlockSizes[] = {1, 7, 64, 100, 4096, BinaryFile::kDefaultBlockSize};
  for (int n = 0; n < 300 && !HasFailure(); ++n) {
    std::string text = RandomText(random);
    // A few with a long number-free stretch, and some with an error only at the very end.
    if (n % 10 == 0) text.insert(text.size() / 2, std::string(5000, 'q'));
    WriteFile(dir / "f", text);
    for (const std::size_t block : kBlockSizes) {
      SCOPED_TRACE("text " + std::to_string(n) + ", blocks of " + std::to_string(block) + ": \"" + text + "\"");
      ReadSideBySide(dir / "f", text, block, false);
    }
    SCOPED_TRACE("text " + std::to_string(n) + " in memory: \"" + text + "\"");
    ReadSideBySide(dir / "f", text, BinaryFile::kDefaultBlockSize, true);
  }
}

// The numbers a row converts, many at random: 1 to 8 digits, a point anywhere among them or
// none, a sign or none, between fillers of every length, so that each lands at every place
// of a block. A conversion that rounds differently from ReadToken's for some placement of
// the point (dividing by the wrong power of ten, a digit lost when the point is dropped)
// shows in the value's bits.
TEST(TokenStream, ConvertsShortNumbersAsReadTokenDoes) {
  std::mt19937 random(8);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> count(1, 8);
  std::uniform_int_distribution<int> coin(0, 1);
  std::uniform_int_distribution<int> gap(1, 70);
  std::string text;
  int numbers = 0;
  while (text.size() < 1'000'000) {
    const int digits = count(random);
    std::string run;
    for (int k = 0; k < digits; ++k) run += static_cast<char>('0' + digit(random));
    // Points take a byte of the eight: none, or one anywhere among fewer digits.
    if (digits < 8 && coin(random) != 0) {
      run.insert(static_cast<std::size_t>(std::uniform_int_distribution<int>(0, digits)(random)), ".");
    }
    if (coin(random) != 0) run.insert(0, "-");
    text += "#" + run + std::string(static_cast<std::size_t>(gap(random)), coin(random) != 0 ? ' ' : '\n');
    ++numbers;
  }
  TempFolder dir;
  WriteFile(dir / "f", text);
  for (const Reader reader : kStreams) {
    SCOPED_TRACE(ReaderName(reader));
    CheckedReader r(reader, [&](BinaryFile& f) { f.Open(dir / "f"); }, BinaryFile::kDefaultBlockSize);
    int rows = 0;
    for (int k = 0; k < numbers && !HasFailure(); ++k) {
      const Outcome o = r.NextOutcome();
      ASSERT_TRUE(o.token && o.token->found) << "number " << k + 1;
      rows += o.path == kRow ? 1 : 0;
    }
    EXPECT_GT(rows, numbers * 9 / 10) << "most of them are to be read in rows";
  }
}

}  // namespace
}  // namespace glyphdot::FileInput
