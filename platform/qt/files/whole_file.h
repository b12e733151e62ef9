// The one writer of a whole file, for every command and the editor: a file is written whole
// or not at all, only as a regular file, new or replaced, and never through a link.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

namespace glyphdot {

// Why a file cannot be written at `path` as things stand, looked at without creating
// anything: a symbolic link there (on Windows a shortcut too), a folder, anything else but
// a regular file (a FIFO, a device), a file that is not writable; or, where nothing is there,
// a folder to hold it that is missing, is no folder or is not writable. None when it can.
std::optional<QString> WholeFileProblem(const std::filesystem::path& path);

// Writes all of `bytes` as the file `path` and puts it in its place whole: a temporary file
// beside it, written, flushed, synced and renamed over it, so that `path` is left as it was
// when anything fails. Everything WholeFileProblem refuses is refused, also when it appears
// while the file is written. A write that stops part way (a full disk, the file size limit)
// is tried again and so fails with its reason. A file replaced keeps its permissions; a new
// one gets 0666 less the umask. Through Qt's save file where Qt can name the file (QtCanName);
// else by its bytes, keeping the same promises. Returns why it failed, as the system says it
// ("File too large"); none when it did not.
std::optional<QString> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

namespace detail {
// The two ways of WriteWholeFile, for its tests: through Qt's save file (the name must be one Qt
// can hold), and by bytes (POSIX only: on Windows it writes nothing and says so).
std::optional<QString> WriteWithQt(const std::filesystem::path& path, std::string_view bytes);
std::optional<QString> WriteByBytes(const std::filesystem::path& path, std::string_view bytes);
}  // namespace detail

}  // namespace glyphdot
