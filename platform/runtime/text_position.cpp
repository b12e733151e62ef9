#include "platform/runtime/text_position.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>

#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"

namespace glyphdot {
namespace {

// The UTF-8 byte-order mark some editors put at a file's start and none of them counts
// as a column.
constexpr std::array<std::uint8_t, 3> kByteOrderMark{0xEF, 0xBB, 0xBF};

}  // namespace

// The first bytes of a file as they pass, to tell whether it opens with the mark.
class TextPositionWalk::Head {
public:
  void Note(std::span<const std::uint8_t> bytes) {
    const std::size_t take = std::min(bytes.size(), kByteOrderMark.size() - size_);
    std::copy_n(bytes.begin(), take, head_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += take;
  }
  bool IsByteOrderMark() const { return size_ == kByteOrderMark.size() && head_ == kByteOrderMark; }

private:
  std::array<std::uint8_t, 3> head_{};
  std::size_t size_ = 0;
};

std::optional<TextPosition> FindTextPosition(const std::filesystem::path& path,
                                             std::uint64_t offset) {
  try {
    BinaryFile file;
    file.Open(path, MissingFile::ReadAsEmpty);
    return FindTextPosition(file, offset);
  } catch (const ResourceError&) {
    throw;
  } catch (const FileError&) {
    return std::nullopt;
  }
}

std::optional<TextPosition> FindTextPosition(BinaryFile& file, std::uint64_t offset) {
  return TextPositionWalk(file).At(offset);
}

TextPositionWalk::TextPositionWalk(BinaryFile& file) : file_(file), head_(std::make_unique<Head>()) {}

TextPositionWalk::~TextPositionWalk() = default;

std::optional<TextPosition> TextPositionWalk::At(std::uint64_t offset) {
  try {
    if (offset < file_.Position()) {  // behind the walk: from the start again
      file_.Rewind();
      at_ = TextPosition{};
      *head_ = Head{};
    }
    // Whole buffers at a time, so that an error deep in a large file is placed quickly.
    while (file_.Position() < offset) {
      std::span<const std::uint8_t> bytes = file_.Buffered();
      if (bytes.empty()) {  // the next byte comes from the system, and fills the buffer
        const std::uint8_t b = file_.ReadByte();
        if (file_.Eof()) return std::nullopt;
        Pass(std::span(&b, 1));
        continue;
      }
      bytes = bytes.first(static_cast<std::size_t>(
          std::min<std::uint64_t>(bytes.size(), offset - file_.Position())));
      Pass(bytes);
      file_.Skip(bytes.size());
    }
    TextPosition found = at_;
    // The byte itself must still be there; the walk goes on past it.
    const std::uint8_t b = file_.ReadByte();
    if (file_.Eof()) return std::nullopt;
    Pass(std::span(&b, 1));
    // Line 1's columns count from after a byte-order mark, as editors count them.
    if (found.line == 1 && head_->IsByteOrderMark()) found.column -= kByteOrderMark.size();
    return found;
  } catch (const ResourceError&) {
    throw;  // the program's shortage, not the file's: no place to give up on
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void TextPositionWalk::Pass(std::span<const std::uint8_t> bytes) {
  head_->Note(bytes);
  // The line feeds found by memchr, many bytes at a time: between two findings of a long
  // glyph the walk may pass over a megabyte of numbers.
  const std::uint8_t* const end = bytes.data() + bytes.size();
  const std::uint8_t* lastBreak = nullptr;
  std::uint64_t breaks = 0;
  for (const std::uint8_t* p = bytes.data(); p < end; ++p) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    lastBreak = p;
    ++breaks;
  }
  if (lastBreak == nullptr) {
    at_.column += bytes.size();
  } else {
    at_.line += breaks;
    at_.column = static_cast<std::uint64_t>(end - lastBreak);  // 1 for the byte after the last
  }
}

std::string PlaceText(const std::optional<TextPosition>& at, std::uint64_t offset) {
  if (at) return "line " + std::to_string(at->line) + ", column " + std::to_string(at->column);
  return "byte " + std::to_string(offset) + " of the file as it was";
}

}  // namespace glyphdot
