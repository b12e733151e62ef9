// A file opened for byte-wise binary reading. Every read returns one byte, served
// from a buffer so that a read is not a system call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace glyphdot {

// What Open does about a glyph file that is not there.
enum class MissingFile {
  Create,       // create it empty, exclusively and without following a link
  ReadAsEmpty,  // create nothing; it reads as an empty file
};

// What Open found at the path.
enum class Found {
  File,     // a file, opened
  Created,  // nothing; it was created empty
  Nothing,  // nothing, and nothing was created: it reads as empty
};

// Why `folder` cannot hold glyph files, naming it `name`: it does not exist, or it is not a
// folder. None when it is a folder.
std::optional<std::string> WhyNotAFolder(const std::filesystem::path& folder, const std::string& name);

class BinaryFile {
public:
  static constexpr std::size_t kDefaultBlockSize = 64 * 1024;
  // The spare room past the end of a full buffer: see Overread().
  static constexpr std::size_t kOverread = 128;
  // How many of the last bytes a refill keeps before the new ones: see AlreadyRead().
  static constexpr std::size_t kKept = 256;

  BinaryFile() = default;  // no file open
  // Reads ahead `blockSize` bytes at a time (at least 1) instead of the usual 64 KiB: for
  // tests and fuzzers that put a buffer's edge at many places of a short file.
  explicit BinaryFile(std::size_t blockSize) : blockSize_(blockSize > 0 ? blockSize : 1) {}
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Opens `path` for reading, closing whatever was open. A missing file is created empty
  // when `missing` says so; where it cannot be created (a read-only folder, a link to
  // nowhere) or is not to be, it reads as empty. Throws FileError when the folder is
  // missing or the file cannot be opened.
  void Open(const std::filesystem::path& path, MissingFile missing = MissingFile::Create);
  // Reads `bytes` as if they were the file at `path`, which is not touched: for text held in
  // memory, such as a glyph being edited. The bytes must outlive the reading.
  void OpenBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
  // Goes back to the first byte, as just opened, to read the same bytes again. Throws
  // FileError when the system cannot.
  void Rewind();
  // Closes the file; nothing happens when none is open.
  void Close() noexcept;
  bool IsOpen() const noexcept { return open_; }
  // What the last Open found.
  Found WhatWasFound() const noexcept { return found_; }
  const std::filesystem::path& Path() const noexcept { return path_; }

  // The next byte. Past the last byte it returns 0 and the file is at its end from then
  // on. Throws FileError when the system cannot read the file.
  std::uint8_t ReadByte() {
    if (next_ != end_) return *next_++;
    return Refill();
  }
  // The bytes read ahead from the system and not yet returned, the next ReadByte's first.
  // Empty when the next read has to go to the system.
  std::span<const std::uint8_t> Buffered() const noexcept {
    return {next_, static_cast<std::size_t>(end_ - next_)};
  }
  // The bytes of the current buffer already returned, the last ReadByte's last; the first of
  // them stands at offset AlreadyReadOffset(). What a caller can look back at without reading
  // again: all of a text in memory, a file's bytes since the last refill and up to kKept
  // bytes before it, which the refill keeps.
  std::span<const std::uint8_t> AlreadyRead() const noexcept {
    return {start_, static_cast<std::size_t>(next_ - start_)};
  }
  std::uint64_t AlreadyReadOffset() const noexcept { return bufferOffset_; }
  // A number that changes whenever the bytes of the buffer may change (each refill, open,
  // rewind or close), so that one who read ahead in them can tell they are still the same.
  std::uint64_t BufferGeneration() const noexcept { return generation_; }
  // How many bytes past the end of Buffered() may be loaded, though they are no part of the
  // file: spare room at the end of the file's own buffer, so that a scan can load whole
  // words up to the last byte. None for bytes in memory, which end where the caller's end.
  std::size_t Overread() const noexcept { return overread_; }
  // Moves past the first `count` bytes of Buffered(), just as that many ReadByte calls would.
  void Skip(std::size_t count) noexcept { next_ += count; }
  // Moves to `p`, a byte of Buffered() or the place just past it, just as ReadByte calls up to
  // there would.
  void SkipTo(const std::uint8_t* p) noexcept { next_ = p; }
  // True once a read has found no byte left; reading the last byte does not set it.
  bool Eof() const noexcept { return eof_; }
  // Offset of the byte the next read returns.
  std::uint64_t Position() const noexcept {
    return bufferOffset_ + static_cast<std::uint64_t>(next_ - start_);
  }

private:
  std::uint8_t Refill();
  // Where a refill puts the bytes it reads: after room for the kept ones.
  std::uint8_t* Fresh() const noexcept { return buffer_.get() + kKept; }

  std::size_t blockSize_ = kDefaultBlockSize;
  std::FILE* file_ = nullptr;  // null for a missing file that could not be created
  bool open_ = false;
  bool eof_ = false;
  Found found_ = Found::Nothing;
  std::filesystem::path path_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  const std::uint8_t* start_ = nullptr;  // the bytes at bufferOffset_: buffer_, or the caller's
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
  std::size_t overread_ = 0;        // kOverread while the bytes are buffer_'s
  std::uint64_t generation_ = 0;    // see BufferGeneration()
};

}  // namespace glyphdot
