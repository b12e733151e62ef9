// Where a byte of a file stands as an editor shows it: line and column.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/runtime/binary_file.h"

namespace glyphdot {

struct TextPosition {
  std::uint64_t line = 1;    // from 1; a line ends after each "\n"
  std::uint64_t column = 1;  // from 1, in bytes; on line 1, after a UTF-8 byte-order mark
  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// The line and column of byte `offset` of the file at `path`, worked out by reading the
// file again up to there. None when the file cannot be read as far (it has changed or
// gone since). Reading it creates nothing.
std::optional<TextPosition> FindTextPosition(const std::filesystem::path& path,
                                             std::uint64_t offset);

// The same, read from `file`, just opened (on a file or on bytes in memory).
std::optional<TextPosition> FindTextPosition(BinaryFile& file, std::uint64_t offset);

// The lines and columns of many bytes of one file, in one pass when they are asked for in
// rising order (an earlier one reads the file again from its start): for the findings of a
// file, which would each read it from its start again.
class TextPositionWalk {
public:
  // Walks `file`, just opened; it must outlive the walk.
  explicit TextPositionWalk(BinaryFile& file);
  ~TextPositionWalk();
  TextPositionWalk(const TextPositionWalk&) = delete;
  TextPositionWalk& operator=(const TextPositionWalk&) = delete;

  // As FindTextPosition(file, offset).
  std::optional<TextPosition> At(std::uint64_t offset);

private:
  class Head;
  void Pass(std::span<const std::uint8_t> bytes);

  BinaryFile& file_;
  TextPosition at_;              // of the byte at file_.Position()
  std::unique_ptr<Head> head_;   // the file's first bytes, for its byte-order mark
};

// Byte `offset` as a message names it, found at `at`: "line 3, column 5", or where the text no
// longer reaches that far, "byte 12 of the file as it was". The box, the editor and the
// check's fallback all say it so.
std::string PlaceText(const std::optional<TextPosition>& at, std::uint64_t offset);

}  // namespace glyphdot
