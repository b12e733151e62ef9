#include "platform/qt/cli/sheet_command.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/qt/cli/commands.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/save_by_bytes.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "foldercheck/finding_text.h"
#include "viewer/program_name.h"

namespace glyphdot {

// Why the sheet cannot be written at `path` as things stand: OUT is written only as a regular
// file, new or replaced, and never through a symbolic link, which QSaveFile would follow to
// write wherever it points. Looks without creating anything.
std::optional<QString> OutProblem(const QString& path) {
  const QFileInfo out(path);
  // On Windows a shortcut counts as a link too: QSaveFile follows both.
  if (out.isSymLink()) return QStringLiteral("it is a symbolic link");
  if (out.exists()) {
    if (out.isDir()) return QStringLiteral("it is a folder");
    if (!out.isFile()) return QStringLiteral("it is not a regular file");
    if (!out.isWritable()) return QStringLiteral("it is not writable");
    return std::nullopt;
  }
  const QFileInfo folder(out.absolutePath());
  const QString shown = QDir::toNativeSeparators(QFileInfo(path).path());
  if (!folder.exists()) return QStringLiteral("the folder \"%1\" does not exist").arg(shown);
  if (!folder.isDir()) return QStringLiteral("\"%1\" is not a folder").arg(shown);
  if (!folder.isWritable()) return QStringLiteral("the folder \"%1\" is not writable").arg(shown);
  return std::nullopt;
}

namespace {

// Writes all of `bytes` to `path` and puts the file in its place, whole or not at all (a
// temporary file beside it, renamed over it). Returns why that failed.
//
// OUT is looked at right before the save file is opened, again once it is open (QSaveFile
// resolves a link at OUT when it opens, so a link put there since the first look would be
// followed) and once more right before the rename. What no look can close: a link put at OUT
// and taken away again between the first look and the second, which QSaveFile would have
// followed; and anything put at OUT after the last look, which the rename replaces as an
// entry of the folder, without following or opening it, so that nothing outside OUT is
// written. Qt offers no way to open relative to a folder's descriptor that would close these.
std::optional<QString> WriteWithQt(const QString& path, const std::string& bytes) {
  if (auto problem = OutProblem(path)) return problem;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (auto problem = OutProblem(path)) return problem;  // the temporary file goes with `file`
  // Qt's image and SVG writers would not notice a write that stops part way (a full disk, a
  // size limit): the write of what is left is tried again, which fails and says why.
  for (std::size_t done = 0; done < bytes.size();) {
    const qint64 written = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
    if (written <= 0) return file.errorString();
    done += static_cast<std::size_t>(written);
  }
  // The last bytes reach the file only on the flush, whose failure commit() would miss.
  if (!file.flush()) return file.errorString();
  if (auto problem = OutProblem(path)) return problem;
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

}  // namespace

// Writes the sheet to `path`: through QSaveFile, or, for a name Qt cannot hold (bytes that
// are not UTF-8), through SaveByBytes, which keeps the same promises.
std::optional<QString> WriteSheet(const QString& path, const std::string& bytes) {
  const std::filesystem::path bytesPath = ArgumentPath(path);
  if (QtCanName(path, bytesPath)) return WriteWithQt(path, bytes);
  return SaveByBytes(bytesPath, std::string_view(bytes));
}

namespace {

void PrintProblem(std::ostream& err, const QString& text) {
  glyphdot::PrintProblem(err, text.toUtf8().toStdString());
}

}  // namespace

int RunSheet(const GlyphFolder& folder, const QString& path, double scale, std::ostream& out,
             std::ostream& err) {
  const std::optional<SheetFormat> format = SheetFormatOf(path);
  if (!format) {
    PrintProblem(err, QStringLiteral("the sheet \"%1\" must end in .png or .svg").arg(path));
    return kExitProblem;
  }
  if (const auto problem = FolderProblem(folder)) {
    glyphdot::PrintProblem(err, *problem);
    return kExitProblem;
  }
  const auto cannot = [&](const char* what, const QString& why) {
    PrintProblem(err, QStringLiteral("cannot %1 the sheet \"%2\": %3").arg(QString::fromLatin1(what), path, why));
    return kExitProblem;
  };
  // Said before anything is drawn; looked at again when the sheet is written.
  if (QtCanName(path, ArgumentPath(path))) {
    if (const auto problem = OutProblem(path)) return cannot("write", *problem);
  }

  const SheetPicture sheet = DrawSheet(folder, *format, scale);
  if (sheet.checked) PrintFindings(sheet.check, folder, out);
  if (sheet.problem) return cannot("make", *sheet.problem);
  if (const auto problem = WriteSheet(path, sheet.bytes)) return cannot("write", *problem);
  return StatusOf(sheet.check);
}

}  // namespace glyphdot
