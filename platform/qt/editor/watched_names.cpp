#include "platform/qt/editor/watched_names.h"

#include <optional>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace glyphdot {

std::optional<QString> QtName(const std::filesystem::path& path) {
#ifdef _WIN32
  // Windows names are UTF-16 already, which a QString holds whatever they are.
  return QString::fromStdWString(path.native());
#else
  const std::string& bytes = path.native();
  const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const QByteArray back = text.toUtf8();
  if (back.size() != static_cast<qsizetype>(bytes.size()) ||
      std::string_view(back.constData(), static_cast<std::size_t>(back.size())) != bytes) {
    return std::nullopt;
  }
  return text;
#endif
}

WatchedNames::WatchedNames(const std::filesystem::path& folder) {
  if (const std::optional<QString> name = QtName(folder)) {
    folder_ = *name;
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
