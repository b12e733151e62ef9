// The two readers of a file's numbers, ReadToken and the TokenStream (its masks made with
// the processor's vector instructions or with plain words), behind one interface, and a
// reader that reads a second copy of the same file with ReadToken at every call and holds
// the other reader to it: the same token (value bit for bit), the same error, the file left
// at the same place.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "fileinput/file_input.h"
#include "fileinput/token_stream.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"

namespace glyphdot::testkit {

enum class Reader { Plain, RowsNative, RowsWords };

inline const char* ReaderName(Reader reader) {
  switch (reader) {
    case Reader::Plain: return "Plain";
    case Reader::RowsNative: return "RowsNative";
    case Reader::RowsWords: return "RowsWords";
  }
  return "?";
}

constexpr Reader kReaders[] = {Reader::Plain, Reader::RowsNative, Reader::RowsWords};
constexpr Reader kStreams[] = {Reader::RowsNative, Reader::RowsWords};

// What one call gave and where it left the file.
struct Outcome {
  std::optional<FileInput::Token> token;
  std::optional<FileError> error;
  FileInput::ReadPath took = FileInput::ReadPath::ByteWise;
  std::uint64_t position = 0;
  bool eof = false;
};

inline std::string Describe(const Outcome& o) {
  std::string text;
  if (o.error) {
    text = "error at " + (o.error->Offset() ? std::to_string(*o.error->Offset()) : std::string("?")) +
           ": " + o.error->Reason();
  } else {
    char value[64];
    std::snprintf(value, sizeof value, "%.17g", o.token->value);
    text = std::string(value) + " found " + std::to_string(o.token->found) + " at " +
           std::to_string(o.token->offset) + " to " + std::to_string(o.token->end);
  }
  return text + ", file at " + std::to_string(o.position) + (o.eof ? " (end)" : "");
}

// True when the two are the same in everything but the path taken.
inline bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.position != b.position || a.eof != b.eof || a.error.has_value() != b.error.has_value()) return false;
  if (a.error) {
    return a.error->Offset() == b.error->Offset() && a.error->Reason() == b.error->Reason() &&
           a.error->Path() == b.error->Path();
  }
  return a.token->found == b.token->found && a.token->offset == b.token->offset &&
         a.token->end == b.token->end &&
         std::bit_cast<std::uint64_t>(a.token->value) == std::bit_cast<std::uint64_t>(b.token->value);
}

// Reads a file's numbers one way.
class Tokens {
public:
  Tokens(BinaryFile& file, Reader reader) : file_(file) {
    if (reader == Reader::RowsNative) stream_.emplace(file, FileInput::Scan::Native);
    if (reader == Reader::RowsWords) stream_.emplace(file, FileInput::Scan::Words);
  }
  FileInput::Token Next(FileInput::ReadPath& took) {
    return stream_ ? stream_->Next(took) : FileInput::ReadToken(file_, took);
  }
  Outcome NextOutcome() {
    Outcome o;
    try {
      o.token = Next(o.took);
    } catch (const FileError& e) {
      o.error = e;
    }
    o.position = file_.Position();
    o.eof = file_.Eof();
    return o;
  }

private:
  BinaryFile& file_;
  std::optional<FileInput::TokenStream> stream_;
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
      Outcome plain;
      try {
        plain.token = FileInput::ReadToken(plain_);
      } catch (const FileError& e) {
        plain.error = e;
      }
      plain.position = plain_.Position();
      plain.eof = plain_.Eof();
      EXPECT_TRUE(SameOutcome(got, plain)) << "call " << calls_ << ": the stream gives " << Describe(got)
                                           << ", ReadToken " << Describe(plain);
    }
    return got;
  }
  // The same, throwing the error as the reader did.
  FileInput::Token Next(FileInput::ReadPath& took) {
    Outcome o = NextOutcome();
    took = o.took;
    if (o.error) throw *o.error;
    return *o.token;
  }
  FileInput::Token Next() {
    FileInput::ReadPath took;
    return Next(took);
  }

private:
  BinaryFile file_;
  BinaryFile plain_;
  Tokens tokens_;
  bool checked_;
  int calls_ = 0;
};

}  // namespace glyphdot::testkit
