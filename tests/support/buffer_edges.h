// Files laid out so that a chosen byte of a text lands on an edge of BinaryFile's buffer, for
// the tests of the reader's in-place path and of the offsets past each refill.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace glyphdot::testkit {

// BinaryFile reads ahead in blocks of this size; a test that relies on it checks it through
// BinaryFile::Buffered().
constexpr std::size_t kFileBlock = 64 * 1024;

// The token that opens each block ahead of the edge when there are leads.
constexpr std::string_view kLeadToken = "#0 ";

// Bytes to put ahead of a text so that the text's byte `cut` lands at file offset `edge`, a
// multiple of kFileBlock. With `leads`, each block before the edge opens with kLeadToken:
// once those edge / kFileBlock tokens are read the buffer stands full up to the edge, so the
// reader meets the text's first token with part of it, or all, in the buffer. Without, it is
// spaces only, and the text's first token is read byte by byte from the file's start.
inline std::string AheadOfEdge(std::size_t edge, std::size_t cut, bool leads) {
  if (edge % kFileBlock != 0 || edge == 0 || cut > edge ||
      (leads && cut + kLeadToken.size() > kFileBlock)) {
    throw std::invalid_argument("no such layout");
  }
  std::string bytes(edge - cut, ' ');
  if (leads) {
    for (std::size_t at = 0; at < edge; at += kFileBlock) {
      bytes.replace(at, kLeadToken.size(), kLeadToken);
    }
  }
  return bytes;
}

}  // namespace glyphdot::testkit
