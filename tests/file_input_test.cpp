// The number reader: what a file's bytes read as, call after call, and which runs are
// no number; the same whether a number is read byte by byte or in place from the buffer,
// and the same again when the token stream reads it (in a row or handed to ReadToken).
#include "fileinput/file_input.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <functional>
#include <vector>

#include "platform/runtime/file_error.h"
#include "support/buffer_edges.h"
#include "support/case_name.h"
#include "support/token_readers.h"
#include "testkit/temp_folder.h"

namespace glyphdot::FileInput {
namespace {

using testkit::AheadOfEdge;
using testkit::CheckedReader;
using testkit::kReaders;
using testkit::Reader;
using testkit::ReaderName;
using testkit::kFileBlock;
using testkit::TempFolder;
using testkit::WriteFile;

// ---- Where a case's bytes lie in the file it is read from. The reader takes a number in
// place from the file's buffer when the number and the byte that ends it lie there whole,
// and byte by byte otherwise: as the first number of a file (nothing is buffered yet) and
// across an edge of the buffer.

struct Layout {
  std::string name;
  std::string ahead;        // the bytes before the case's own
  std::size_t leads;        // numbers "#0 " in `ahead`, read before the case's reads
  std::uint64_t bufferEnd;  // where the buffer ends once they are read
};

// The case as a file of its own: its first number is read byte by byte.
Layout Alone() { return {"alone", "", 0, 0}; }

// After one number that filled the buffer with the whole file: every plain number of the
// case of up to 15 digits that has a byte after it is read in place.
Layout AfterALeadingNumber(const std::string& bytes) {
  return {"after a leading number", "#0 ", 1, 3 + bytes.size()};
}

// Byte `cut` of the case at file offset `edge`, the buffer full up to that edge.
Layout AcrossTheEdge(std::size_t edge, std::size_t cut) {
  return {"byte " + std::to_string(cut) + " at offset " + std::to_string(edge),
          AheadOfEdge(edge, cut, true), edge / kFileBlock, edge};
}

// The edges of the first and the second block: from the third block on, offsets rest on
// two refills.
constexpr std::size_t kEdges[] = {kFileBlock, 2 * kFileBlock};

// Writes `bytes` laid out as `layout` and opens it to be read by `reader`.
std::function<void(BinaryFile&)> WriteLaidOut(const TempFolder& dir, const std::string& bytes,
                                              const Layout& layout) {
  WriteFile(dir / "f", layout.ahead + bytes);
  return [path = dir / "f"](BinaryFile& f) { f.Open(path); };
}

// Reads the layout's leading numbers. Checks that the buffer then stands as the layout
// means: empty before a file's first read, else full up to the layout's edge, so that each
// path is really taken where the test says.
void ReadLeads(CheckedReader& reader, const Layout& layout) {
  for (std::size_t k = 0; k < layout.leads; ++k) {
    const Token lead = reader.Next();
    ASSERT_TRUE(lead.found && lead.value == 0) << "leading number " << k + 1;
  }
  const BinaryFile& f = reader.File();
  if (layout.leads == 0) {
    ASSERT_TRUE(f.Buffered().empty()) << "something was read ahead before the first read";
  } else {
    ASSERT_EQ(f.Position() + f.Buffered().size(), layout.bufferEnd)
        << "the buffer does not end where the layout puts the edge";
  }
}

// What one call of the reader gave, and where it left the file, offsets counted from the
// case's first byte.
struct Reading {
  Token token;
  std::uint64_t position;
  bool eof;
};

// Each token stands at the same byte of the case and leaves the file at the same byte,
// with the same sign, wherever the case lies in its file.
void ExpectSameReadings(const std::vector<Reading>& got, const std::vector<Reading>& alone) {
  ASSERT_EQ(got.size(), alone.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].token.found, alone[k].token.found) << "call " << k + 1;
    EXPECT_EQ(got[k].token.offset, alone[k].token.offset) << "call " << k + 1;
    EXPECT_EQ(got[k].token.end, alone[k].token.end) << "call " << k + 1;
    EXPECT_EQ(std::signbit(got[k].token.value), std::signbit(alone[k].token.value)) << "call " << k + 1;
    EXPECT_EQ(got[k].position, alone[k].position) << "call " << k + 1;
    EXPECT_EQ(got[k].eof, alone[k].eof) << "call " << k + 1;
  }
}

// Where to put a buffer's edge in a case's bytes: at and just after each "#", in the middle
// of each run, at and around the byte that ends it, and at the case's first and last byte.
std::set<std::size_t> CutsThrough(const std::vector<Reading>& alone, std::size_t size) {
  std::set<std::size_t> cuts{0, size};
  for (const Reading& r : alone) {
    if (!r.token.found) continue;
    const std::size_t at = r.token.offset;
    const std::size_t end = r.position;  // just past the byte that ended the run
    for (const std::size_t cut : {at, at + 1, at + 2, (at + end) / 2, end - 2, end - 1, end}) {
      if (cut >= at && cut <= end) cuts.insert(cut);
    }
  }
  return cuts;
}

// A double with every digit it takes to tell it from its neighbours.
std::string AllDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The double a decimal text reads as, as std::from_chars has it: what each row built from
// a text is checked against.
double FromChars(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (error != std::errc() || stop != end) throw std::invalid_argument(std::string(text));
  return value;
}

struct Read {
  double value;
  bool eofAfter;
};

struct ReadCase {
  const char* name;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
  std::string bytes;
  std::vector<Read> reads;
};

// The numbers written as `texts`, each as "#", the text and a space; each is to read as
// from_chars reads its text.
ReadCase Numbers(const char* name, const std::vector<std::string>& texts) {
  ReadCase c{name, "", {}};
  for (const std::string& text : texts) {
    c.bytes += "#" + text + " ";
    c.reads.push_back({FromChars(text), false});
  }
  c.reads.push_back({0, true});
  return c;
}

// A run of `size` bytes: `head`, zeros, `tail`.
std::string Run(std::size_t size, const std::string& head, const std::string& tail) {
  return head + std::string(size - head.size() - tail.size(), '0') + tail;
}

// A number with each count of digits after the point that a number read in place can have.
std::vector<std::string> EveryFractionLength() {
  const std::string digits = "141592653589793";
  std::vector<std::string> texts{"2.25", "1.500000000001"};
  for (std::size_t n = 1; n < digits.size(); ++n) texts.push_back("3." + digits.substr(0, n));
  texts.push_back("-." + digits);
  return texts;
}

// Reads the case laid out as `layout` with `reader` (a stream held to ReadToken at every
// call) and checks each read against the table.
std::vector<Reading> ReadLaidOut(const ReadCase& c, const Layout& layout, Reader reader) {
  SCOPED_TRACE(layout.name);
  TempFolder dir;
  CheckedReader r(reader, WriteLaidOut(dir, c.bytes, layout), BinaryFile::kDefaultBlockSize);
  ReadLeads(r, layout);
  if (::testing::Test::HasFatalFailure()) return {};
  BinaryFile& f = r.File();
  const std::uint64_t start = layout.ahead.size();
  std::vector<Reading> readings;
  for (std::size_t k = 0; k < c.reads.size(); ++k) {
    Token token = r.Next();
    EXPECT_EQ(token.value, c.reads[k].value) << "call " << k + 1 << ": " << AllDigits(token.value)
                                             << " for " << AllDigits(c.reads[k].value);
    EXPECT_EQ(f.Eof(), c.reads[k].eofAfter) << "call " << k + 1;
    token.offset -= start;
    token.end -= start;
    if (token.found) {
      // The number's text is its "#" and the run after it, and nothing of what ended it.
      EXPECT_LE(token.end, c.bytes.size()) << "call " << k + 1;
      if (token.end > c.bytes.size()) return {};
      EXPECT_EQ(c.bytes[token.offset], '#') << "call " << k + 1;
      for (std::uint64_t at = token.offset + 1; at < token.end; ++at) {
        EXPECT_TRUE(IsNumberChar(static_cast<std::uint8_t>(c.bytes[at]))) << "call " << k + 1;
      }
      if (token.end < c.bytes.size()) {
        EXPECT_FALSE(IsNumberChar(static_cast<std::uint8_t>(c.bytes[token.end]))) << "call " << k + 1;
      }
    }
    readings.push_back({token, f.Position() - start, f.Eof()});
  }
  return readings;
}

// Each case read by ReadToken, and by the stream with either scan.
class ReadNumberTest : public ::testing::TestWithParam<std::tuple<ReadCase, Reader>> {
protected:
  const ReadCase& Case() const { return std::get<0>(GetParam()); }
  Reader With() const { return std::get<1>(GetParam()); }
};

TEST_P(ReadNumberTest, ReadsInOrder) {
  const ReadCase& c = Case();
  TempFolder dir;
  WriteFile(dir / "f", c.bytes);
  CheckedReader r(With(), [&](BinaryFile& f) { f.Open(dir / "f"); }, BinaryFile::kDefaultBlockSize);
  for (std::size_t k = 0; k < c.reads.size(); ++k) {
    EXPECT_EQ(r.Next().value, c.reads[k].value) << "call " << k + 1;
    EXPECT_EQ(r.File().Eof(), c.reads[k].eofAfter) << "call " << k + 1;
  }
}

// After a leading number has filled the buffer, the case's numbers are read in place (or,
// by a stream, in a row).
TEST_P(ReadNumberTest, ReadsTheSameInPlace) {
  const ReadCase& c = Case();
  const std::vector<Reading> alone = ReadLaidOut(c, Alone(), With());
  ExpectSameReadings(ReadLaidOut(c, AfterALeadingNumber(c.bytes), With()), alone);
}

// With an edge of the first or the second block anywhere in a number, or just before or
// after it: a number cut by the edge is read byte by byte, those wholly before it in place.
TEST_P(ReadNumberTest, ReadsTheSameAcrossBufferEdges) {
  const ReadCase& c = Case();
  const std::vector<Reading> alone = ReadLaidOut(c, Alone(), With());
  for (const std::size_t edge : kEdges) {
    for (const std::size_t cut : CutsThrough(alone, c.bytes.size())) {
      const Layout layout = AcrossTheEdge(edge, cut);
      SCOPED_TRACE(layout.name);
      ExpectSameReadings(ReadLaidOut(c, layout, With()), alone);
    }
  }
}

// A case's name, and the stream's scan when a stream reads it.
struct CaseAndReaderName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    const Reader reader = std::get<1>(info.param);
    const std::string name = std::get<0>(info.param).name;
    return reader == Reader::Plain ? name : name + "_" + ReaderName(reader);
  }
};

std::vector<ReadCase> ReadCases() {
  return {
      ReadCase{"FillerBeforeTheHash", "count #7\n", {{7, false}, {0, true}}},
      ReadCase{"Negative", "#-7 ", {{-7, false}}},
      ReadCase{"Fraction", "#2.25 ", {{2.25, false}}},
      ReadCase{"HashEndsARunAndIsUsedUp", "#12#34#56 ", {{12, false}, {56, false}, {0, true}}},
      ReadCase{"EmptyFile", "", {{0, true}, {0, true}, {0, true}}},
      ReadCase{"RunToTheLastByte", "#42", {{42, true}, {0, true}}},
      ReadCase{"NoHashAtAll", "just words\n", {{0, true}}},
      ReadCase{"WorkedExample", "#2\n#10 #40\n#20 #50\n",
               {{2, false}, {10, false}, {40, false}, {20, false}, {50, false}, {0, true}}},
      ReadCase{"AnyByteTerminates", std::string("#5\0#6\xff#7x", 10),
               {{5, false}, {6, false}, {7, false}}},
      ReadCase{"PointForms", "#.5 #5. #-.5 #007 ", {{0.5, false}, {5, false}, {-0.5, false}, {7, false}}},
      ReadCase{"LongRunsAreReadWhole",
               "#" + std::string(10'000, '0') + "1 #1." + std::string(10'000, '0') + " ",
               {{1, false}, {1, false}}},
      ReadCase{"TooSmallToTellFromZero", "#0." + std::string(400, '0') + "1 ", {{0, false}}},
      // Each power of ten a number read in place divides by.
      Numbers("EveryFractionLength", EveryFractionLength()),
      // 15 digits are read in place; 16 are not, since above 2^53 a mantissa would round
      // once to a double and again in the division.
      Numbers("FifteenDigits", {"9.49999999999999", "-999999999999999", ".999999999999999",
                                "99999999999999.5", "1.50000000000001"}),
      Numbers("SixteenDigits", {"9.499999999999999", "-9.499999999999999", "9999999999999999",
                                "9007199254740993", ".9999999999999999", "1.000000000000001"}),
      // Runs of up to 64 bytes are held as they are, longer ones shortened.
      Numbers("RunsOf63Bytes", {Run(63, "", "7"), Run(63, "-", "7"), Run(63, "1.", "5"), Run(63, ".", "25")}),
      Numbers("RunsOf64Bytes", {Run(64, "", "7"), Run(64, "-", "7"), Run(64, "1.", "5"), Run(64, ".", "25")}),
      Numbers("RunsOf65Bytes", {Run(65, "", "7"), Run(65, "-", "7"), Run(65, "1.", "5"), Run(65, ".", "25")}),
  };
}

INSTANTIATE_TEST_SUITE_P(Files, ReadNumberTest,
                         ::testing::Combine(::testing::ValuesIn(ReadCases()), ::testing::ValuesIn(kReaders)),
                         CaseAndReaderName());

struct BadCase {
  const char* name;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
  std::string bytes;
  std::uint64_t offset;
  const char* reason;
};

class ReadNumberErrorTest : public ::testing::TestWithParam<std::tuple<BadCase, Reader>> {
protected:
  const BadCase& Case() const { return std::get<0>(GetParam()); }
  Reader With() const { return std::get<1>(GetParam()); }
};

TEST_P(ReadNumberErrorTest, IsAFileErrorAtTheHash) {
  const BadCase& c = Case();
  TempFolder dir;
  WriteFile(dir / "f", c.bytes);
  CheckedReader r(With(), [&](BinaryFile& f) { f.Open(dir / "f"); }, BinaryFile::kDefaultBlockSize);
  try {
    (void)r.Next();
    FAIL() << "read a number";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), dir / "f");
    EXPECT_EQ(e.Offset(), c.offset);
    EXPECT_EQ(e.Reason(), c.reason);
  }
}

// The same error at the same byte of the case, the run read in place or across an edge.
TEST_P(ReadNumberErrorTest, TheSameErrorInPlaceAndAcrossBufferEdges) {
  const BadCase& c = Case();
  std::vector<Layout> layouts{AfterALeadingNumber(c.bytes)};
  const auto at = static_cast<std::size_t>(c.offset);
  const std::size_t size = c.bytes.size();
  for (const std::size_t edge : kEdges) {
    for (const std::size_t cut : std::set<std::size_t>{at, at + 1, at + 2, size - 1, size}) {
      if (cut <= size) layouts.push_back(AcrossTheEdge(edge, cut));
    }
  }
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TempFolder dir;
    CheckedReader r(With(), WriteLaidOut(dir, c.bytes, layout), BinaryFile::kDefaultBlockSize);
    ReadLeads(r, layout);
    if (HasFatalFailure()) return;
    try {
      (void)r.Next();
      ADD_FAILURE() << "read a number";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Offset(), layout.ahead.size() + c.offset);
      EXPECT_EQ(e.Reason(), c.reason);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadNumberErrorTest,
    ::testing::Combine(::testing::Values(
        BadCase{"HashThenSpace", "ab# ", 2, "\"#\" is not followed by a number"},
        BadCase{"HashAsLastByte", "xy#", 2, "\"#\" is not followed by a number"},
        BadCase{"LoneMinus", "#- ", 0, "\"#-\" is not a number"},
        BadCase{"LonePoint", "#. ", 0, "\"#.\" is not a number"},
        BadCase{"MinusAfterDigits", "#1-2 ", 0, "\"#1-2\" is not a number"},
        BadCase{"TwoPoints", "#1.2.3 ", 0, "\"#1.2.3\" is not a number"},
        BadCase{"TwoMinus", "#--5 ", 0, "\"#--5\" is not a number"},
        BadCase{"LongJunkIsCut", "#" + std::string(1000, '-'), 0,
                "\"#------------------------...\" is not a number"},
        BadCase{"TooLargeForADouble", "#1" + std::string(400, '0') + " ", 0,
                "the number is too large"},
        BadCase{"MinusEndsARunOf64Bytes", "#" + std::string(63, '1') + "- ", 0,
                "\"#111111111111111111111111...\" is not a number"},
        BadCase{"SecondPointEndsARunOf65Bytes", "#1." + std::string(62, '1') + ". ", 0,
                "\"#1.1111111111111111111111...\" is not a number"}),
                       ::testing::ValuesIn(kReaders)),
    CaseAndReaderName());

// Which way each kind of token is read: a short plain decimal wholly in the buffer in place,
// everything else byte by byte; by a stream, the shortest of those in a row, the rest as
// ReadToken reads them. Fails when the in-place reader (or the row) is switched off, or
// takes what it should leave alone. The buffer fills on the first read, which therefore
// goes byte by byte: each case follows a leading number, read by the same reader.
TEST(ReadToken, EachKindTakesItsPath) {
  struct Case {
    const char* name;
    std::string bytes;
    ReadPath path;    // ReadToken's
    ReadPath inRows;  // a stream's
  };
  const Case cases[] = {
      {"a whole number", "#12 ", ReadPath::InPlace, ReadPath::Row},
      {"a negative fraction", "#-3.25\n", ReadPath::InPlace, ReadPath::Row},
      {"fifteen digits", "#123456789012.345 ", ReadPath::InPlace, ReadPath::InPlace},
      {"filler first", "x y #7,", ReadPath::InPlace, ReadPath::Row},
      {"sixteen digits", "#1234567890123456 ", ReadPath::ByteWise, ReadPath::ByteWise},
      {"the file ends after the digits", "#12", ReadPath::ByteWise, ReadPath::ByteWise},
      {"not one number", "#1.2.3 ", ReadPath::ByteWise, ReadPath::ByteWise},
      {"no digits", "#- ", ReadPath::ByteWise, ReadPath::ByteWise},
      {"no number at all", "no hash here", ReadPath::ByteWise, ReadPath::ByteWise},
  };
  TempFolder dir;
  for (const Reader reader : kReaders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ReaderName(reader)) + ": " + c.name);
      WriteFile(dir / "f", "#0 " + c.bytes);
      CheckedReader r(reader, [&](BinaryFile& f) { f.Open(dir / "f"); }, BinaryFile::kDefaultBlockSize);
      ASSERT_EQ(r.Next().value, 0);
      const ReadPath expected = reader == Reader::Plain ? c.path : c.inRows;
      ReadPath path = expected == ReadPath::InPlace ? ReadPath::ByteWise : ReadPath::InPlace;
      try {
        (void)r.Next(path);
      } catch (const FileError&) {
        // A bad number is an error either way; the path it took still counts.
      }
      EXPECT_EQ(path, expected);
    }
  }
}

TEST(IsNumberChar, DigitsMinusAndPointOnly) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = (b >= '0' && b <= '9') || b == '-' || b == '.';
    EXPECT_EQ(IsNumberChar(static_cast<std::uint8_t>(b)), expected) << b;
  }
}

}  // namespace
}  // namespace glyphdot::FileInput
