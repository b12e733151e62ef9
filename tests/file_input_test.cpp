// The number reader: what a file's bytes read as, call after call, and which runs are
// no number.
#include "fileinput/file_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/file_error.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

namespace glyphdot::FileInput {
namespace {

using testing::TempFolder;
using testing::WriteFile;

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

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, ReadsInOrder) {
  const ReadCase& c = GetParam();
  TempFolder dir;
  WriteFile(dir / "f", c.bytes);
  BinaryFile f;
  f.Open(dir / "f");
  for (std::size_t k = 0; k < c.reads.size(); ++k) {
    EXPECT_EQ(ReadNumber(f), c.reads[k].value) << "call " << k + 1;
    EXPECT_EQ(f.Eof(), c.reads[k].eofAfter) << "call " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadNumberTest,
    ::testing::Values(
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
        ReadCase{"TooSmallToTellFromZero", "#0." + std::string(400, '0') + "1 ", {{0, false}}}),
    testing::CaseName());

struct BadCase {
  const char* name;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
  std::string bytes;
  std::uint64_t offset;
  const char* reason;
};

class ReadNumberErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(ReadNumberErrorTest, IsAFileErrorAtTheHash) {
  const BadCase& c = GetParam();
  TempFolder dir;
  WriteFile(dir / "f", c.bytes);
  BinaryFile f;
  f.Open(dir / "f");
  try {
    (void)ReadNumber(f);
    FAIL() << "read a number";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), dir / "f");
    EXPECT_EQ(e.Offset(), c.offset);
    EXPECT_EQ(e.Reason(), c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadNumberErrorTest,
    ::testing::Values(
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
                "the number is too large"}),
    testing::CaseName());

TEST(IsNumberChar, DigitsMinusAndPointOnly) {
  for (int b = 0; b < 256; ++b) {
    const bool expected = (b >= '0' && b <= '9') || b == '-' || b == '.';
    EXPECT_EQ(IsNumberChar(static_cast<std::uint8_t>(b)), expected) << b;
  }
}

}  // namespace
}  // namespace glyphdot::FileInput
