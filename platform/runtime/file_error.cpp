#include "platform/runtime/file_error.h"

#include <utility>

#include "platform/runtime/path_text.h"

namespace glyphdot {
namespace {

std::string Format(const std::filesystem::path& path, const std::optional<std::uint64_t>& offset,
                   const std::string& reason, const std::filesystem::path& base) {
  std::filesystem::path shown = path;
  if (!base.empty()) {
    const auto relative = path.lexically_relative(base);
    if (!relative.empty() && *relative.begin() != "..") shown = relative;
  }
  std::string text = PathText(shown);
  if (offset) text += ", byte " + std::to_string(*offset);
  return text + ": " + reason;
}

}  // namespace

FileError::FileError(std::filesystem::path path, std::optional<std::uint64_t> offset,
                     std::string reason)
    : std::runtime_error(Format(path, offset, reason, {})),
      path_(std::move(path)),
      offset_(offset),
      reason_(std::move(reason)) {}

std::string FileError::Describe(const std::filesystem::path& base) const {
  return Format(path_, offset_, reason_, base);
}

}  // namespace glyphdot
