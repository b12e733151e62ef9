#include "foldercheck/plain_stretch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "fileinput/file_input.h"
#include "fileinput/kernels.h"

namespace glyphdot {
namespace {

using FileInput::kBlockBytes;
using FileInput::Kernel;

// The rule one byte at a time.
std::size_t ByBytes(std::span<const std::uint8_t> bytes) {
  bool afterNumber = true;  // the byte before `bytes` ended a number's text
  bool afterHash = false;
  unsigned others = 0;  // neither number bytes nor "#", in a row
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const std::uint8_t b = bytes[k];
    const bool number = FileInput::IsNumberChar(b);
    const bool hash = b == '#';
    others = number || hash ? 0 : others + 1;
    if (IsAsciiLetter(b) || (number && !afterNumber && !afterHash) || (hash && afterNumber) || others >= 4) {
      return k;
    }
    afterNumber = number;
    afterHash = hash;
  }
  return bytes.size();
}

// What the rule needs to know of the bytes before a block: bit 63 of each of its masks.
struct LastOfBlockBefore {
  std::uint64_t number = 1;  // bit 0: the byte before the block ended a number's text
  std::uint64_t hash = 0;
  std::uint64_t others = 0;  // the block before's mask of others
};

// The bytes of the block at `p` where the rule breaks, as a mask; `before` moves on to it.
template <Kernel kernel>
GLYPHDOT_ALWAYS_INLINE std::uint64_t Breaks(const std::uint8_t* p, LastOfBlockBefore& before) {
  const FileInput::ByteBlock block = FileInput::Classify<kernel>(p);
  const std::uint64_t others = ~(block.numbers | block.hashes);
  const std::uint64_t afterNumber = (block.numbers << 1) | before.number;
  const std::uint64_t afterHash = (block.hashes << 1) | before.hash;
  // Four in a row: two in a row, and two in a row two bytes before.
  const std::uint64_t twoOthers = others & ((others << 1) | (before.others >> 63));
  const std::uint64_t twoBefore = (twoOthers << 2) | ((before.others & (before.others << 1)) >> 62);
  before = {block.numbers >> 63, block.hashes >> 63, others};
  return block.letters | (block.numbers & ~(afterNumber | afterHash)) | (block.hashes & afterNumber) |
         (twoOthers & twoBefore);
}

// The rule for 64 bytes at once; the last bytes, fewer than 64, copied into a block of their
// own. Bytes past the end make no break before it, as a break depends on its byte and those
// before it alone.
template <Kernel kernel>
std::size_t ByBlocks(std::span<const std::uint8_t> bytes) {
  LastOfBlockBefore before;
  std::size_t at = 0;
  for (; bytes.size() - at >= kBlockBytes; at += kBlockBytes) {
    const std::uint64_t breaks = Breaks<kernel>(bytes.data() + at, before);
    if (breaks != 0) return at + static_cast<std::size_t>(std::countr_zero(breaks));
  }
  const std::size_t left = bytes.size() - at;
  if (left == 0) return at;
  std::array<std::uint8_t, kBlockBytes> last{};
  std::memcpy(last.data(), bytes.data() + at, left);
  const std::uint64_t breaks = Breaks<kernel>(last.data(), before) & ((std::uint64_t{1} << left) - 1);
  return breaks != 0 ? at + static_cast<std::size_t>(std::countr_zero(breaks)) : bytes.size();
}

#if GLYPHDOT_HAVE_AVX2
// ByBlocks with AVX2's kernel, built for it (docs/hot-path.md).
GLYPHDOT_AVX2_FLATTEN std::size_t ByBlocksAvx2(std::span<const std::uint8_t> bytes) {
  return ByBlocks<Kernel::Avx2>(bytes);
}
#endif

}  // namespace

std::size_t PlainStretch(std::span<const std::uint8_t> bytes) {
#if GLYPHDOT_HAVE_AVX2
  if (FileInput::HaveAvx2()) return ByBlocksAvx2(bytes);
#endif
  return ByBlocks<Kernel::Native>(bytes);
}

namespace detail {
std::size_t PlainStretchNative(std::span<const std::uint8_t> bytes) { return ByBlocks<Kernel::Native>(bytes); }
std::size_t PlainStretchPortable(std::span<const std::uint8_t> bytes) { return ByBlocks<Kernel::Portable>(bytes); }
std::size_t PlainStretchByBytes(std::span<const std::uint8_t> bytes) { return ByBytes(bytes); }
}  // namespace detail

}  // namespace glyphdot
