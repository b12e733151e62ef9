#include "platform/qt/files/whole_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

#include "platform/qt/files/file_calls.h"
#include "platform/qt/files/path_names.h"

#ifndef _WIN32
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

// "out/" names the folder "out": the path without the separators it ends in.
fs::path WithoutTrailingSeparators(fs::path path) {
  while (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

// A name may have 255 bytes; the temporary folder's adds 30 or so to the target's.
constexpr std::size_t kLongestNamePart = 200;

fs::path TemporaryFolder(const fs::path& target, std::string_view job, int attempt) {
  const fs::path named = WithoutTrailingSeparators(target);
  fs::path::string_type name = named.filename().native();
  if (name.size() > kLongestNamePart) name.resize(kLongestNamePart);
  std::string tail = ".glyphdot-" + std::string(job) + "-" + std::to_string(QCoreApplication::applicationPid());
  if (attempt > 1) tail += "-" + std::to_string(attempt);
  return named.parent_path() / (fs::path(fs::path::string_type(1, '.') + name) += fs::path(tail));
}

// A stale folder under the same name (a killed run whose number this process now has) is
// left alone: the next name is tried.
constexpr int kAttempts = 20;

}  // namespace

fs::path TemporaryFolderFor(const fs::path& target, std::string_view job) {
  return TemporaryFolder(target, job, 1);
}

#ifdef _WIN32

std::optional<FolderWriteFailure> WriteWholeFolder(const fs::path& target, const std::vector<FolderFile>& files,
                                                   std::string_view job) {
  const fs::path named = WithoutTrailingSeparators(target);
  QDir here;
  fs::path temporary;
  for (int attempt = 1;; ++attempt) {
    temporary = TemporaryFolder(named, job, attempt);
    if (!QFileInfo::exists(QtText(temporary)) && here.mkdir(QtText(temporary))) break;
    if (attempt == kAttempts) {
      return FolderWriteFailure{{}, QStringLiteral("the folder \"%1\" cannot be made").arg(QtText(temporary))};
    }
  }
  const auto fail = [&](const std::string& file, const QString& reason) {
    QDir(QtText(temporary)).removeRecursively();
    return FolderWriteFailure{file, reason};
  };
  for (const FolderFile& file : files) {
    QFile out(QtText(temporary / file.name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return fail(file.name, out.errorString());
    for (std::size_t done = 0; done < file.bytes.size();) {
      const qint64 written = out.write(file.bytes.data() + done, static_cast<qint64>(file.bytes.size() - done));
      if (written <= 0) return fail(file.name, out.errorString());
      done += static_cast<std::size_t>(written);
    }
    if (!out.flush()) return fail(file.name, out.errorString());
    out.close();
  }
  // Windows renames a folder over no other: an empty target goes first.
  if (QFileInfo(QtText(named)).isDir() && !here.rmdir(QtText(named))) {
    return fail({}, QStringLiteral("the empty folder cannot be replaced"));
  }
  if (!here.rename(QtText(temporary), QtText(named))) {
    return fail({}, QStringLiteral("the folder written cannot be renamed into place"));
  }
  return std::nullopt;
}

#else

namespace {

// The temporary folder while it is written; taken away with what was made in it unless it
// was renamed into place. Its files are named by path, one descriptor open at a time, so that
// a process with few to spare writes as it did file by file; no one but its owner can enter it.
struct Scratch {
  fs::path path;
  std::vector<std::string> made;
  bool placed = false;

  fs::path File(const std::string& name) const { return path / name; }

  ~Scratch() {
    if (placed) return;
    for (const std::string& name : made) unlink(File(name).c_str());
    rmdir(path.c_str());
  }
};

// Syncs the file or folder at `path`; false with errno set.
bool SyncAt(const fs::path& path, int flags) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  const int error = errno;
  close(fd);
  errno = error;
  return synced;
}

// Each file's data is sent on its way as soon as it is written (on Linux), without waiting
// for it; once all are written, the files and the folder are synced, which by then mostly
// waits for what is under way. One sync of the whole file system (syncfs) would wait for every
// other program's writes too (docs/benchmarks.md has the measures).
void StartWriteBack([[maybe_unused]] int fd) {
#ifdef __linux__
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // a failure shows again in the fsync
#endif
}

// The syncs of the files and of the folder, shared out among a few threads: a sync waits
// for the disk, and one that comes while another waits is mostly carried by the same
// commit of the file system's journal, where one after another would each wait for a flush
// of its own. The first failure is kept; once one fails, no more are started.
class Syncs {
 public:
  // The paths are made here, so that the helpers allocate nothing (a thread's first
  // allocation would set up an arena of its own).
  explicit Syncs(const Scratch& scratch) : folder_(scratch.path) {
    files_.reserve(scratch.made.size());
    for (const std::string& name : scratch.made) files_.push_back(scratch.File(name));
  }

  // Syncs everything, in a few threads where they can be made and in this one in any case;
  // false with errno set.
  bool Run() {
    std::vector<pthread_t> helpers;
    pthread_attr_t attributes;
    const bool attributed = pthread_attr_init(&attributes) == 0;
    if (attributed) pthread_attr_setstacksize(&attributes, kHelperStack);
    for (int made = 0; made < kHelpers && next_.load() < Count(); ++made) {
      pthread_t helper;
      if (pthread_create(&helper, attributed ? &attributes : nullptr, &Syncs::Help, this) != 0) break;
      helpers.push_back(helper);
    }
    if (attributed) pthread_attr_destroy(&attributes);
    Work();
    for (const pthread_t helper : helpers) pthread_join(helper, nullptr);
    errno = error_.load();
    return errno == 0;
  }

 private:
  static constexpr int kHelpers = 7;                 // with this thread, 8 syncs under way at most
  static constexpr std::size_t kHelperStack = 1 << 18;  // an open, a sync and a close need little

  static void* Help(void* syncs) {
    static_cast<Syncs*>(syncs)->Work();
    return nullptr;
  }

  // The files, then the folder itself as one more.
  int Count() const { return static_cast<int>(files_.size()) + 1; }

  void Work() {
    for (int item; error_.load() == 0 && (item = next_.fetch_add(1)) < Count();) {
      const auto index = static_cast<std::size_t>(item);
      const bool synced = index == files_.size() ? SyncAt(folder_, O_DIRECTORY | O_NOFOLLOW)
                                                 : SyncAt(files_[index], O_NOFOLLOW);
      if (!synced) {
        int none = 0;
        error_.compare_exchange_strong(none, errno != 0 ? errno : EIO);
      }
    }
  }

  const fs::path folder_;
  std::vector<fs::path> files_;
  std::atomic<int> next_{0};
  std::atomic<int> error_{0};
};

bool MakeDurable(const Scratch& scratch) { return Syncs(scratch).Run(); }

mode_t NewFolderMode(const fs::path& named) {
  struct stat status {};
  if (lstat(named.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0777 & ~mask;
}

}  // namespace

std::optional<FolderWriteFailure> WriteWholeFolder(const fs::path& target, const std::vector<FolderFile>& files,
                                                   std::string_view job) {
  const fs::path named = WithoutTrailingSeparators(target);
  const auto failure = [](const std::string& file, int error) {
    return FolderWriteFailure{file, SystemErrorText(error)};
  };
  const mode_t mode = NewFolderMode(named);
  Scratch scratch;
  for (int attempt = 1;; ++attempt) {
    scratch.path = TemporaryFolder(named, job, attempt);
    if (mkdir(scratch.path.c_str(), 0700) == 0) break;
    if (errno != EEXIST || attempt == kAttempts) {
      const int error = errno;
      scratch.placed = true;  // nothing was made to take away
      return failure({}, error);
    }
  }

  for (const FolderFile& file : files) {
    const int fd = open(scratch.File(file.name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return failure(file.name, errno);
    scratch.made.push_back(file.name);
    if (!WriteAll(fd, file.bytes)) {
      const int error = errno;
      close(fd);
      return failure(file.name, error);
    }
    StartWriteBack(fd);
    if (close(fd) != 0) return failure(file.name, errno);
  }
  if (chmod(scratch.path.c_str(), mode) != 0) return failure({}, errno);
  if (!MakeDurable(scratch)) return failure({}, errno);
  // Over a missing target, or an empty folder, which it replaces in one step; a file, a
  // link or a folder that is not empty by now makes it fail, and nothing is followed.
  if (rename(scratch.path.c_str(), named.c_str()) != 0) return failure({}, errno);
  scratch.placed = true;

  const fs::path parent = named.parent_path().empty() ? fs::path(".") : named.parent_path();
  if (!SyncAt(parent, O_DIRECTORY)) return failure({}, errno);
  return std::nullopt;
}

#endif

}  // namespace glyphdot
