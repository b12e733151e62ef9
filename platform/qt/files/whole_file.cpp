#include "platform/qt/files/whole_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <string>

#include "platform/qt/files/path_names.h"
#include "platform/qt/files/file_calls.h"
#include "platform/runtime/path_text.h"

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

// The folder that holds `path`, as messages name it.
QString FolderShown(const fs::path& path) {
  const fs::path folder = path.parent_path();
  return QString::fromStdString(folder.empty() ? std::string(".") : ShownText(folder));
}

std::optional<QString> FolderProblem(const fs::path& path, bool exists, bool isFolder, bool writable) {
  const QString shown = FolderShown(path);
  if (!exists) return QStringLiteral("the folder \"%1\" does not exist").arg(shown);
  if (!isFolder) return QStringLiteral("\"%1\" is not a folder").arg(shown);
  if (!writable) return QStringLiteral("the folder \"%1\" is not writable").arg(shown);
  return std::nullopt;
}

}  // namespace

#ifdef _WIN32

std::optional<QString> WholeFileProblem(const fs::path& path) {
  const QFileInfo out(QtText(path));
  // A shortcut counts as a link too: QSaveFile follows both.
  if (out.isSymLink()) return QStringLiteral("it is a symbolic link");
  if (out.exists()) {
    if (out.isDir()) return QStringLiteral("it is a folder");
    if (!out.isFile()) return QStringLiteral("it is not a regular file");
    if (!out.isWritable()) return QStringLiteral("it is not writable");
    return std::nullopt;
  }
  const QFileInfo folder(out.absolutePath());
  return FolderProblem(path, folder.exists(), folder.isDir(), folder.isWritable());
}

#else

std::optional<QString> WholeFileProblem(const fs::path& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) == 0) {
    if (S_ISLNK(status.st_mode)) return QStringLiteral("it is a symbolic link");
    if (S_ISDIR(status.st_mode)) return QStringLiteral("it is a folder");
    if (!S_ISREG(status.st_mode)) return QStringLiteral("it is not a regular file");
    if (access(path.c_str(), W_OK) != 0) return QStringLiteral("it is not writable");
    return std::nullopt;
  }
  if (errno != ENOENT) return SystemErrorText(errno);
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  struct stat folderStatus {};
  const bool exists = stat(folder.c_str(), &folderStatus) == 0;
  return FolderProblem(path, exists, exists && S_ISDIR(folderStatus.st_mode),
                       access(folder.c_str(), W_OK) == 0);
}

#endif

namespace detail {

// OUT is looked at right before the save file is opened, again once it is open (QSaveFile
// resolves a link at OUT when it opens, so a link put there since the first look would be
// followed) and once more right before the rename. What no look can close: a link put at OUT
// and taken away again between the first look and the second, which QSaveFile would have
// followed; and anything put at OUT after the last look, which the rename replaces as an
// entry of the folder, without following or opening it, so that nothing outside OUT is
// written. Qt offers no way to open relative to a folder's descriptor that would close these.
std::optional<QString> WriteWithQt(const fs::path& path, std::string_view bytes) {
  if (auto problem = WholeFileProblem(path)) return problem;
  QSaveFile file(QtText(path));
  // Unbuffered: a write that fails is the system's, and says why ("File too large"), where
  // the buffer's flush would fail with "Unknown error".
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
  const auto cancel = [&file](QString why) {
    file.cancelWriting();
    return why;
  };
  if (auto problem = WholeFileProblem(path)) return cancel(*problem);
  // Qt's image and SVG writers, and a plain write, would not notice a write that stops part
  // way (a full disk, a size limit): the write of what is left is tried again, which fails
  // and says why.
  for (std::size_t done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
    if (written <= 0) return cancel(file.errorString());
    done += static_cast<std::size_t>(written);
  }
  // Nothing waits in a buffer; were anything to, its flush fails here, which commit() misses.
  if (!file.flush()) return cancel(file.errorString());
  if (auto problem = WholeFileProblem(path)) return cancel(*problem);
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace detail

std::optional<QString> WriteWholeFile(const fs::path& path, std::string_view bytes) {
  if (QtCanName(path)) return detail::WriteWithQt(path, bytes);
  return detail::WriteByBytes(path, bytes);
}

}  // namespace glyphdot
