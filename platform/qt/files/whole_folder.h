// A new folder written whole: a set of files written into a fresh temporary folder beside
// the target, made durable once and renamed into place, so that whoever looks, or whatever
// stops the program, finds the target as it was (missing, or an empty folder) or whole.
#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdot {

// One file of the folder: its name in the folder (no separator) and its bytes.
struct FolderFile {
  std::string name;
  std::string_view bytes;
};

// What went wrong, and where: at one of the files, or at the folder itself.
struct FolderWriteFailure {
  std::string file;  // the name of the file that failed; empty when the folder did
  QString reason;    // as the system says it: "File too large", "Directory not empty"
};

// The name of the temporary folder beside `target` that a write of `job` (a word: "import")
// by this process makes first: ".TARGET.glyphdot-JOB-PID", plainly what it is when a
// killed run leaves it behind. Another run, with its own number, is not disturbed by it.
std::filesystem::path TemporaryFolderFor(const std::filesystem::path& target, std::string_view job);

// Writes `files` as the folder `target`, which must be missing or an empty folder (the
// caller refuses anything else beforehand, with its own words; a symbolic link at `target`
// is not followed but fails). The files go into TemporaryFolderFor(target, job), created
// afresh (never through a link, none of them synced on its own), are made durable all at
// once, and the folder is renamed over `target` in one step; the folder holding `target`
// is synced after. The new folder has the mode of the empty one it replaces, or 0777 less
// the umask; its files 0666 less the umask. On any failure the temporary folder is taken
// away and `target` is left as it was. The folder holding `target` must exist.
std::optional<FolderWriteFailure> WriteWholeFolder(const std::filesystem::path& target,
                                                   const std::vector<FolderFile>& files,
                                                   std::string_view job);

}  // namespace glyphdot
