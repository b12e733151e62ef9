/*
 * Finds the first table directory or table that ends past the end of a font file, and words the
 * problem for an error message. The leading four bytes choose the path: a single font has its one
 * directory checked, a collection has its list of fonts checked and then each font's directory in
 * turn. Each size is tested before the bytes it covers are read, since the reading itself checks
 * no bounds. Ends are summed in 64 bits, so 32-bit fields from the file cannot wrap round to a
 * small value.
 */
#include "fontimport/sfnt_tables.h"

#include <cstdint>

namespace glyphdot::fontimport {
namespace {

constexpr std::size_t kOffsetTableBytes = 12;  // version, numTables and three search fields
constexpr std::size_t kTableRecordBytes = 16;  // tag, checksum, offset, length
constexpr std::size_t kCollectionHeaderBytes = 12;

std::uint32_t Tag(char a, char b, char c, char d) {
  // Each char goes through unsigned char first, so that a negative one cannot spread its sign into
  // the higher bytes.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d));
}

// The big-endian number of `size` bytes at `at`, which the caller has checked lie inside.
std::uint64_t Read(std::string_view bytes, std::uint64_t at, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(at) + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The versions an offset table starts with: TrueType outlines, CFF outlines, and the
// older Apple TrueType and Type 1 wrappers.
bool IsSfntVersion(std::uint32_t version) {
  return version == 0x00010000 || version == Tag('O', 'T', 'T', 'O') ||
         version == Tag('t', 'r', 'u', 'e') || version == Tag('t', 'y', 'p', '1');
}

std::string TagText(std::uint32_t tag) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((tag >> shift) & 0xff);
    // A damaged tag can hold any byte, so those outside printable ASCII show as '?' in the
    // message.
    text += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return text;
}

std::string Past(std::string_view bytes, const std::string& what, std::uint64_t end) {
  return "is truncated or damaged: " + what + " ends at byte " + std::to_string(end) +
         ", past the end of the file at byte " + std::to_string(bytes.size());
}

// The offset table at `at` and the tables it lists.
std::optional<std::string> DirectoryTruncation(std::string_view bytes, std::uint64_t at,
                                               const std::string& font) {
  // The fixed part has to lie inside before the table count at its byte 4 can be read.
  if (at + kOffsetTableBytes > bytes.size()) {
    return Past(bytes, "the table directory" + font, at + kOffsetTableBytes);
  }
  const std::uint64_t tables = Read(bytes, at + 4, 2);
  // With 10 tables at offset 0 the directory ends at 12 + 10 * 16 = 172.
  const std::uint64_t directoryEnd = at + kOffsetTableBytes + tables * kTableRecordBytes;
  if (directoryEnd > bytes.size()) return Past(bytes, "the table directory" + font, directoryEnd);
  for (std::uint64_t i = 0; i < tables; ++i) {
    const std::uint64_t record = at + kOffsetTableBytes + i * kTableRecordBytes;
    // A table's offset counts from the start of the file, even in a collection, so `at` is not
    // added. An end equal to the file's size passes.
    const std::uint64_t end = Read(bytes, record + 8, 4) + Read(bytes, record + 12, 4);
    if (end > bytes.size()) {
      return Past(bytes, "the table '" + TagText(static_cast<std::uint32_t>(Read(bytes, record, 4))) +
                             "'" + font,
                  end);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SfntTruncation(std::string_view bytes) {
  // Too short to hold a version, so it is treated as another kind of file, not as a truncated one.
  if (bytes.size() < 4) return std::nullopt;
  const auto version = static_cast<std::uint32_t>(Read(bytes, 0, 4));
  if (IsSfntVersion(version)) return DirectoryTruncation(bytes, 0, "");
  if (version != Tag('t', 't', 'c', 'f')) return std::nullopt;
  if (kCollectionHeaderBytes > bytes.size()) {
    return Past(bytes, "the collection's header", kCollectionHeaderBytes);
  }
  const std::uint64_t fonts = Read(bytes, 8, 4);
  const std::uint64_t listEnd = kCollectionHeaderBytes + fonts * 4;
  // Checked before the loop, so every 4-byte entry it reads lies inside, however large the count
  // in the header.
  if (listEnd > bytes.size()) return Past(bytes, "the collection's list of fonts", listEnd);
  for (std::uint64_t i = 0; i < fonts; ++i) {
    const std::uint64_t at = Read(bytes, kCollectionHeaderBytes + i * 4, 4);
    // Fonts are numbered from 1 in the message, and the first problem found ends the search.
    if (auto problem = DirectoryTruncation(bytes, at, " of font " + std::to_string(i + 1))) {
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace glyphdot::fontimport
