// Test fixtures as free helpers: a scratch folder that removes itself, and file writing.
#pragma once

#include <filesystem>
#include <string_view>

namespace glyphdot::testing {

// A fresh, empty folder under the system's temporary folder, removed with its contents
// when the object goes.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// Writes `bytes` to `path` exactly, replacing what was there.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` as glyph file `number` of the GLYFS folder in `appFolder`, making the folder.
void WriteGlyph(const std::filesystem::path& appFolder, int number, std::string_view bytes);

}  // namespace glyphdot::testing
