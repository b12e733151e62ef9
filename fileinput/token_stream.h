// A file's numbers one after another, as ReadToken reads them, but read ahead in rows: the
// "#"s of 64 buffered bytes found at once by masks (Classify), the short numbers among them
// converted eight digits at a time, with no branch on what the digits are. The tokens of a row do not
// wait for each other, so the processor reads several at once; one ReadToken at a time, each
// waits for the file position the last one left. Whatever the row does not take (a number
// with many digits or no number at all, a run the buffer's end cuts, the file's end) is read
// by ReadToken itself, so the tokens, the errors and where the file stands after each are
// exactly ReadToken's. docs/hot-path.md tells the whole of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileinput/file_input.h"
#include "fileinput/kernels.h"
#include "platform/runtime/binary_file.h"

namespace glyphdot::FileInput {

class TokenStream {
public:
  // Reads `file`, which must outlive the stream. While the stream reads it, the file may be
  // read otherwise too (or rewound): the stream then drops what it read ahead.
  // `kernel` classifies the bytes of a row and converts its numbers (see Kernel); AVX2's only
  // where the processor runs it, Native otherwise.
  explicit TokenStream(BinaryFile& file, Kernel kernel = BestKernel())
      : file_(file), kernel_(kernel == Kernel::Avx2 && !HaveAvx2() ? Kernel::Native : kernel) {}
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // The next number, as ReadToken(file) would read it; the file then stands just as after
  // ReadToken. Throws what ReadToken throws.
  Token Next() {
    if (!StandsWhereLeft() && !ReadRow()) [[unlikely]] return Rare();
    return Take();
  }
  // The same, called right after Next with nothing read from the file in between (as for
  // the y that follows a point's x): the file then stands where the last token left it, and
  // only whether the row holds another is asked.
  Token NextRightAfter() {
    if (next_ == last_ && !ReadRow()) [[unlikely]] return Rare();
    return Take();
  }
  // Which way the last token was read (or the last call failed): ReadPath::Row when it came
  // from a row, else the way ReadToken took. For tests, which make sure their cases reach
  // each way. Kept by ReadRow alone: every token taken from a row after it is the row's.
  ReadPath LastPath() const { return lastPath_; }

  // A token read ahead: its value, its "#" and the byte after the one that ended it, where
  // the file stands once it is taken.
  struct Ahead {
    double value;
    const std::uint8_t* hash;
    const std::uint8_t* after;
  };
  static constexpr int kRow = 128;  // most tokens read ahead at once

private:
  // True when a token is read ahead and the file stands where the last one taken left it (the
  // one before the next: ReadRow takes a row's first itself), in the same filling of its
  // buffer: the address alone could be that of another filling.
  bool StandsWhereLeft() const {
    return next_ != last_ && file_.Buffered().data() == next_[-1].after &&
           file_.BufferGeneration() == generation_;
  }
  Token Take() {
    const Ahead& ahead = *next_++;
    file_.SkipTo(ahead.after);
    return {ahead.value, OffsetOf(ahead.hash), true, OffsetOf(ahead.after) - 1};
  }
  // rare_, field by field: a copy of the whole would keep the caller's token in memory.
  Token Rare() const { return {rare_.value, rare_.offset, rare_.found, rare_.end}; }
  // The file offset of a byte of the row's buffer: one addition to its address.
  std::uint64_t OffsetOf(const std::uint8_t* p) const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) + addressToOffset_;
  }
  // Reads the next row from where the file stands: true when it holds a token to take; else
  // the next token was read by ReadToken, and is rare_. The token is handed out by the caller
  // in either case, so that a token taken from the row is never copied through memory.
  bool ReadRow();

  BinaryFile& file_;
  Kernel kernel_;
  ReadPath lastPath_ = ReadPath::ByteWise;
  // What turns the address of a byte of the row's buffer into its file offset (modulo 2^64).
  std::uint64_t addressToOffset_ = 0;
  std::uint64_t generation_ = 0;         // the file's BufferGeneration() then
  const Ahead* next_ = nullptr;  // the next token of the row to take
  const Ahead* last_ = nullptr;  // just past the row's last token
  Token rare_;  // the last token ReadRow read by ReadToken, or the one past the file's end
  Ahead row_[kRow];
};

}  // namespace glyphdot::FileInput
