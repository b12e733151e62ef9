// Where a load finds its glyph files "0" to "127", and how its messages name them.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"

namespace glyphdot {

struct GlyphFolder {
  std::filesystem::path path;  // the folder that holds the files
  // Messages name a file relative to this folder ("GLYFS/65"); empty: the path as written.
  std::filesystem::path base;
  // Whether a load creates the missing files (a press does; a check does not).
  MissingFile missing = MissingFile::Create;

  // The folder "GLYFS" in `appFolder`, its files named "GLYFS/65" in messages.
  static GlyphFolder BesideExecutable(const std::filesystem::path& appFolder) {
    return {appFolder / "GLYFS", appFolder, MissingFile::Create};
  }
  // The folder as the user wrote it: "glyphs" has its files named "glyphs/65".
  static GlyphFolder AsGiven(std::filesystem::path folder) {
    return {std::move(folder), {}, MissingFile::Create};
  }

  std::filesystem::path Glyph(int number) const { return path / std::to_string(number); }
  // `file` as messages name it.
  std::string Shown(const std::filesystem::path& file) const { return ShownPath(file, base); }
  // The folder itself as messages name it: "GLYFS", "glyphs".
  std::string Shown() const { return ShownPath(path, base); }
};

}  // namespace glyphdot
