/*
 * Holds one folder's name at a time, as plain text or as a /proc path that is valid only while its
 * descriptor stays open; with neither, the glyph names are empty too.
 */
#include "platform/qt/editor/watched_names.h"


#include "platform/qt/files/path_names.h"

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace glyphdot {

WatchedNames::WatchedNames(const std::filesystem::path& folder) { Name(folder); }

void WatchedNames::Name(const std::filesystem::path& folder) {
#if defined(__linux__)
  if (descriptor_ >= 0) close(descriptor_);
#endif
  // Without this reset, the early return below would leave a closed number for the destructor to
  // close again.
  descriptor_ = -1;
  folder_.clear();
  if (QtCanName(folder)) {
    folder_ = QtText(folder);
    return;
  }
#if defined(__linux__)
  descriptor_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ >= 0) folder_ = QStringLiteral("/proc/self/fd/%1").arg(descriptor_);
#endif
}

WatchedNames::~WatchedNames() {
#if defined(__linux__)
  if (descriptor_ >= 0) close(descriptor_);
#endif
}

QString WatchedNames::Glyph(int k) const {
  return folder_.isEmpty() ? QString() : folder_ + QLatin1Char('/') + QString::number(k);
}

}  // namespace glyphdot
