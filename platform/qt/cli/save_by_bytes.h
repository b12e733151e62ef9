// Writing a file whole or not at all under a name that Qt cannot hold. Qt names files in
// UTF-8 on Linux, so QSaveFile can neither open nor create "s\xfe.png"; a sheet asked for
// under such a name is written here the way QSaveFile writes: into a temporary file beside
// it, synced and renamed over it. Only for such names; every other file goes through
// QSaveFile.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

namespace glyphdot {

// Whether Qt's file classes reach `path` under the name `shown`, the same text decoded:
// always on Windows, where Qt names files in UTF-16; on POSIX when the bytes are UTF-8.
bool QtCanName(const QString& shown, const std::filesystem::path& path);

// Writes `bytes` to `path`: a temporary file beside it, written, synced and renamed over it,
// so that `path` is left as it was when anything fails. A symbolic link at `path`, or
// anything there but a regular file, is refused and left alone. A file replaced keeps its
// permissions; a new one gets 0666 less the umask. Returns why it failed. POSIX only: on
// Windows it writes nothing and says so.
std::optional<QString> SaveByBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace glyphdot
