// The two readers of a file's numbers, ReadToken and the TokenStream (its masks made with
// the processor's vector instructions or with plain words), behind one interface, and a
// reader that reads a second copy of the same file with ReadToken at every call and holds
// the other reader to it: the same token (value bit for bit), the same error, the file left
// at the same place.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "fileinput/file_input.h"
#include "fileinput/token_stream.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "testkit/token_outcome.h"

namespace glyphdot::testkit {

// RowsNative and RowsPortable: a stream with the native kernel, and with the portable one.
// RowsInPairs: the native stream, every second number taken with NextRightAfter, as the
// loader takes a point's y. RowsWidest: the same with the widest kernel the processor runs,
// as the loader reads (AVX2's where it can, else the native one again).
enum class Reader { Plain, RowsNative, RowsPortable, RowsInPairs, RowsWidest };

inline const char* ReaderName(Reader reader) {
  switch (reader) {
    case Reader::Plain: return "Plain";
    case Reader::RowsNative: return "RowsNative";
    case Reader::RowsPortable: return "RowsPortable";
    case Reader::RowsInPairs: return "RowsInPairs";
    case Reader::RowsWidest: return "RowsWidest";
  }
  return "?";
}

constexpr Reader kReaders[] = {Reader::Plain, Reader::RowsNative, Reader::RowsPortable, Reader::RowsInPairs,
                               Reader::RowsWidest};
constexpr Reader kStreams[] = {Reader::RowsNative, Reader::RowsPortable, Reader::RowsInPairs, Reader::RowsWidest};

using Outcome = TokenOutcome;

// Reads a file's numbers one way.
class Tokens {
public:
  Tokens(BinaryFile& file, Reader reader) : file_(file) {
    if (reader == Reader::RowsNative) stream_.emplace(file, FileInput::Kernel::Native);
    if (reader == Reader::RowsPortable) stream_.emplace(file, FileInput::Kernel::Portable);
    if (reader == Reader::RowsInPairs) stream_.emplace(file, FileInput::Kernel::Native);
    if (reader == Reader::RowsWidest) stream_.emplace(file, FileInput::BestKernel());
    inPairs_ = reader == Reader::RowsInPairs || reader == Reader::RowsWidest;
  }
  Outcome NextOutcome() {
    if (!stream_) {
      return ReadOutcome(file_, [&](FileInput::ReadPath& path) { return FileInput::ReadToken(file_, path); });
    }
    const bool second = inPairs_ && calls_++ % 2 == 1;
    return StreamOutcome(file_, *stream_, [&] { return second ? stream_->NextRightAfter() : stream_->Next(); });
  }

private:
  BinaryFile& file_;
  std::optional<FileInput::TokenStream> stream_;
  bool inPairs_ = false;
  long calls_ = 0;
};

// Reads a file with `reader` and, for a stream, reads a twin of it with ReadToken at every
// call, failing the test at the first call where they differ. `open` opens a file on the
// bytes (both files alike: the same block size, a real file or bytes in memory).
class CheckedReader {
public:
  CheckedReader(Reader reader, const std::function<void(BinaryFile&)>& open, std::size_t blockSize)
      : file_(blockSize), plain_(blockSize), tokens_(file_, reader), checked_(reader != Reader::Plain) {
    open(file_);
    if (checked_) open(plain_);
  }
  CheckedReader(const CheckedReader&) = delete;
  CheckedReader& operator=(const CheckedReader&) = delete;

  BinaryFile& File() { return file_; }

  // The next token, or the reader's error, checked against ReadToken's.
  Outcome NextOutcome() {
    Outcome got = tokens_.NextOutcome();
    ++calls_;
    if (checked_) {
      const Outcome plain = ReadOutcome(
          plain_, [&](FileInput::ReadPath& path) { return FileInput::ReadToken(plain_, path); });
      EXPECT_TRUE(SameOutcome(got, plain)) << "call " << calls_ << ": the stream gives "
                                           << DescribeOutcome(got) << ", ReadToken "
                                           << DescribeOutcome(plain);
    }
    return got;
  }
  // The same, throwing the error as the reader did.
  FileInput::Token Next(FileInput::ReadPath& path) {
    Outcome o = NextOutcome();
    path = o.path;
    if (o.error) throw *o.error;
    return *o.token;
  }
  FileInput::Token Next() {
    FileInput::ReadPath path;
    return Next(path);
  }

private:
  BinaryFile file_;
  BinaryFile plain_;
  Tokens tokens_;
  bool checked_;
  int calls_ = 0;
};

}  // namespace glyphdot::testkit
