// The names QFileSystemWatcher is given for a glyph folder and its files. A QString cannot
// hold a file name whose bytes are not UTF-8 (Qt turns them into U+FFFD), so such a folder
// is reached on Linux through a descriptor of it held open (/proc/self/fd/N), whose name is
// plain ASCII; the glyph files' own names always are.
#pragma once

#include <QString>

#include <filesystem>

namespace glyphdot {

class WatchedNames {
public:
  explicit WatchedNames(const std::filesystem::path& folder);
  ~WatchedNames();
  WatchedNames(const WatchedNames&) = delete;
  WatchedNames& operator=(const WatchedNames&) = delete;

  // The folder and glyph `k` in it; empty where the system gives no name Qt can hold.
  QString Folder() const { return folder_; }
  QString Glyph(int k) const;
  // Names `folder` from now on, letting go of the one named before.
  void Name(const std::filesystem::path& folder);

private:
  QString folder_;
  int descriptor_ = -1;
};

}  // namespace glyphdot
