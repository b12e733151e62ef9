// What one call of a number reader gave and where it left its file, for holding one reader
// to another: the fuzz targets, their replays and the reader's tests compare ReadToken and
// the token stream so, call by call.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "fileinput/file_input.h"
#include "fileinput/token_stream.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"

namespace glyphdot::testkit {

struct TokenOutcome {
  std::optional<FileInput::Token> token;
  std::optional<FileError> error;
  FileInput::ReadPath path = FileInput::ReadPath::ByteWise;
  std::uint64_t position = 0;
  bool eof = false;
};

// One call of `read(path)`, which reads from `file` and sets `path` to the way it takes: its
// token or its error, that way, and where the file stands after it.
template <class Read>
TokenOutcome ReadOutcome(const BinaryFile& file, Read read) {
  TokenOutcome outcome;
  try {
    outcome.token = read(outcome.path);
  } catch (const FileError& e) {
    outcome.error = e;
  }
  outcome.position = file.Position();
  outcome.eof = file.Eof();
  return outcome;
}

// The same for `read()`, a call of `stream`, which reads from `file`: the way is the stream's
// LastPath() after it.
template <class Read>
TokenOutcome StreamOutcome(const BinaryFile& file, const FileInput::TokenStream& stream, Read read) {
  TokenOutcome outcome = ReadOutcome(file, [&](FileInput::ReadPath&) { return read(); });
  outcome.path = stream.LastPath();
  return outcome;
}

inline std::string DescribeOutcome(const TokenOutcome& o) {
  std::string text;
  if (o.error) {
    text = "an error at " + (o.error->Offset() ? std::to_string(*o.error->Offset()) : std::string("?")) +
           " (" + o.error->Reason() + ")";
  } else {
    char value[64];
    std::snprintf(value, sizeof value, "%.17g", o.token->value);
    text = std::string(value) + " (found " + std::to_string(o.token->found) + ") at " +
           std::to_string(o.token->offset) + " to " + std::to_string(o.token->end);
  }
  return text + ", the file then at " + std::to_string(o.position) + (o.eof ? " (end)" : "");
}

// True when the two are the same in everything but the way taken: the value bit for bit,
// the error's place, reason and file, where the file was left.
inline bool SameOutcome(const TokenOutcome& a, const TokenOutcome& b) {
  if (a.position != b.position || a.eof != b.eof || a.error.has_value() != b.error.has_value()) return false;
  if (a.error) {
    return a.error->Offset() == b.error->Offset() && a.error->Reason() == b.error->Reason() &&
           a.error->Path() == b.error->Path();
  }
  return a.token->found == b.token->found && a.token->offset == b.token->offset &&
         a.token->end == b.token->end &&
         std::bit_cast<std::uint64_t>(a.token->value) == std::bit_cast<std::uint64_t>(b.token->value);
}

}  // namespace glyphdot::testkit
