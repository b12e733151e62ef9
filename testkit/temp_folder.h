// Test fixtures as free helpers: a scratch folder that removes itself, and writing, reading
// and listing files.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdot::testkit {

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

// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Every path below `folder`, sorted; empty when it cannot be listed.
std::vector<std::filesystem::path> Listing(const std::filesystem::path& folder);

// Every path below `folder` with the bytes of each file (folders and others with none): what
// to compare before and after, to show that nothing changed.
std::map<std::filesystem::path, std::string> Snapshot(const std::filesystem::path& folder);

}  // namespace glyphdot::testkit
