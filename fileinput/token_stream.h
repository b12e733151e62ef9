// A file's numbers one after another, as ReadToken reads them, but read ahead in rows: the
// "#"s of 64 buffered bytes found at once by masks, the short numbers among them converted
// eight digits at a time, with no branch on what the digits are. The tokens of a row do not
// wait for each other, so the processor reads several at once; one ReadToken at a time, each
// waits for the file position the last one left. Whatever the row does not take (a number
// with many digits or no number at all, a run the buffer's end cuts, the file's end) is read
// by ReadToken itself, so the tokens, the errors and where the file stands after each are
// exactly ReadToken's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileinput/file_input.h"
#include "platform/runtime/binary_file.h"

namespace glyphdot::FileInput {

// How the bytes of a row are classified: with the processor's vector instructions where the
// build has them (SSE2, on every x86-64 target), else in plain 64-bit words; or in words on
// every target, so that tests compare the two.
enum class Scan { Native, Words };

class TokenStream {
public:
  // Reads `file`, which must outlive the stream. While the stream reads it, the file may be
  // read otherwise too (or rewound): the stream then drops what it read ahead.
  explicit TokenStream(BinaryFile& file, Scan scan = Scan::Native) : file_(file), scan_(scan) {}
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // The next number, as ReadToken(file) would read it; the file then stands just as after
  // ReadToken. Throws what ReadToken throws.
  Token Next() {
    if (StandsWhereLeft()) [[likely]] return Take();
    ReadPath took;
    return ReadRow(took);
  }
  // The same, called right after Next with nothing read from the file in between (as for
  // the y that follows a point's x): the file then stands where the last token left it, and
  // only whether the row holds another is asked.
  Token NextRightAfter() {
    if (next_ != last_) [[likely]] return Take();
    ReadPath took;
    return ReadRow(took);
  }
  Token NextRightAfter(ReadPath& took) {
    if (next_ != last_) {
      took = ReadPath::Row;
      return Take();
    }
    return ReadRow(took);
  }
  // The same as Next, and which way it was read: ReadPath::Row when it came from a row.
  Token Next(ReadPath& took) {
    if (StandsWhereLeft()) {
      took = ReadPath::Row;
      return Take();
    }
    return ReadRow(took);
  }

  // A token read ahead: its value, its "#" and the byte after the one that ended it, where
  // the file stands once it is taken.
  struct Ahead {
    double value;
    const std::uint8_t* hash;
    const std::uint8_t* after;
  };
  static constexpr int kRow = 64;  // most tokens read ahead at once

private:
  // True when a token is read ahead and the file stands where the last one taken left it, in
  // the same filling of its buffer: the address alone could be that of another filling.
  bool StandsWhereLeft() const {
    return next_ != last_ && file_.Buffered().data() == at_ && file_.Filling() == filling_;
  }
  Token Take() {
    const Ahead& ahead = *next_++;
    file_.SkipTo(ahead.after);
    at_ = ahead.after;
    return {ahead.value, OffsetOf(ahead.hash), true, OffsetOf(ahead.after) - 1};
  }
  // The file offset of a byte of the row's buffer: one addition to its address.
  std::uint64_t OffsetOf(const std::uint8_t* p) const {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)) + addressToOffset_;
  }
  Token ReadRow(ReadPath& took);

  BinaryFile& file_;
  Scan scan_;
  const std::uint8_t* at_ = nullptr;     // where the file stands when the next token is taken
  // What turns the address of a byte of the row's buffer into its file offset (modulo 2^64).
  std::uint64_t addressToOffset_ = 0;
  std::uint64_t filling_ = 0;            // the file's Filling() then
  const Ahead* next_ = nullptr;  // the next token of the row to take
  const Ahead* last_ = nullptr;  // just past the row's last token
  Ahead row_[kRow];
};

}  // namespace glyphdot::FileInput
