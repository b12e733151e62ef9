/*
 * Words load errors in two ways: what() is fixed at construction and gives a byte offset, while
 * Describe reads the file again to turn that offset into line and column.
 */
#include "platform/runtime/file_error.h"

#include <cerrno>
#include <utility>

#include "platform/runtime/path_text.h"
#include "platform/runtime/text_position.h"

namespace glyphdot {

std::string ShownPath(const std::filesystem::path& path, const std::filesystem::path& base) {
  if (!base.empty()) {
    const auto relative = path.lexically_relative(base);
    // The empty test comes first, as an empty path has no first part to dereference; base "/a"
    // turns "/a/b/65" into "b/65", but "/c/65" gives "../c/65" and stays whole.
    if (!relative.empty() && *relative.begin() != "..") return ShownText(relative);
  }
  return ShownText(path);
}

bool IsResourceShortage(int error) noexcept {
  return error == EMFILE || error == ENFILE || error == ENOMEM;
}

// The base class is initialized before the members, so its message copies path and reason before
// they are moved from.
FileError::FileError(std::filesystem::path path, std::optional<std::uint64_t> offset,
                     std::string reason)
    : std::runtime_error(ShownText(path) + (offset ? ", byte " + std::to_string(*offset) : "") +
                         ": " + reason),
      path_(std::move(path)),
      offset_(offset),
      reason_(std::move(reason)) {}

std::string FileError::Describe(const std::filesystem::path& base) const {
  std::string text = ShownPath(path_, base);
  if (offset_) text += ", " + PlaceText(FindTextPosition(path_, *offset_), *offset_);
  return text + ": " + reason_;
}

}  // namespace glyphdot
