#include "platform/qt/editor/glyph_file_write.h"

#include <QFileInfo>
#include <QSaveFile>

namespace glyphdot {

std::optional<QString> WriteGlyphFile(const std::filesystem::path& path,
                                      const std::vector<std::uint8_t>& bytes) {
  const QString name = QString::fromStdU16String(path.u16string());
  // A folder where the glyph file should be would take the rename; say so instead.
  if (QFileInfo(name).isDir()) return QStringLiteral("it is a folder, not a glyph file");
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const auto size = static_cast<qint64>(bytes.size());
  // A short write is tried again, which fails and says why; the flush catches the last bytes.
  for (qint64 done = 0; done < size;) {
    const qint64 written = file.write(data + done, size - done);
    if (written <= 0) {
      const QString why = file.errorString();
      file.cancelWriting();
      return why;
    }
    done += written;
  }
  if (!file.flush()) {
    const QString why = file.errorString();
    file.cancelWriting();
    return why;
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace glyphdot
