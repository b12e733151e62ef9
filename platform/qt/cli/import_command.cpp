#include "platform/qt/cli/import_command.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "fontimport/font_import.h"
#include "platform/qt/cli/commands.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "foldercheck/finding_text.h"
#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

QString ToQString(const fs::path& path) {
  return QString::fromStdU16String(path.generic_u16string());
}

// Why `folder` cannot take the import; none when it is missing or an empty folder.
std::optional<std::string> OutFolderProblem(const GlyphFolder& folder) {
  const std::string name = "\"" + folder.Shown() + "\"";
  std::error_code ec;
  const fs::file_status status = fs::status(folder.path, ec);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_directory(status)) {
    return name + " exists and is not a folder; --import writes a new folder";
  }
  const bool empty = fs::is_empty(folder.path, ec);
  if (ec) return "the folder " + name + " cannot be read: " + ec.message();
  if (!empty) {
    return "the folder " + name + " is not empty; --import writes into a new or empty folder only";
  }
  return std::nullopt;
}

// Writes `bytes` to `path` whole or not at all; the reason when it cannot.
std::optional<std::string> WriteWhole(const fs::path& path, const std::string& bytes) {
  QSaveFile file(ToQString(path));
  if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
  if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
      static_cast<qint64>(bytes.size())) {
    const std::string reason = file.errorString().toStdString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString().toStdString();
  return std::nullopt;
}

}  // namespace

int RunImport(const fs::path& font, const fs::path& outFolder,
              const fontimport::ImportOptions& options, std::ostream& out, std::ostream& err) {
  const GlyphFolder folder = GlyphFolder::AsGiven(outFolder);
  if (const auto problem = OutFolderProblem(folder)) {
    PrintProblem(err, *problem);
    return kExitProblem;
  }
  fontimport::ImportPlan plan;
  try {
    plan = fontimport::PlanImport(font, options);
  } catch (const FileError& error) {
    PrintProblem(err, error.Describe());
    return kExitProblem;
  }
  std::error_code ec;
  fs::create_directories(outFolder, ec);
  if (ec) {
    PrintProblem(err, "the folder \"" + folder.Shown() + "\" cannot be made: " + ec.message());
    return kExitProblem;
  }
  for (const fontimport::PlannedGlyph& glyph : plan.files) {
    const fs::path path = folder.Glyph(glyph.code);
    if (const auto reason = WriteWhole(path, glyph.text)) {
      PrintProblem(err, "\"" + folder.Shown(path) + "\" cannot be written: " + *reason);
      return kExitProblem;
    }
  }
  for (const fontimport::ImportWarning& warning : plan.warnings) {
    out << folder.Shown(folder.Glyph(warning.code)) << ": warning: " << warning.text << '\n';
  }
  CheckResult result = CheckGlyphs(folder);
  // The import's own warnings count in the summary with the check's; the status stays the
  // check's, which warnings alone do not fail.
  const int status = StatusOf(result);
  result.warnings += static_cast<int>(plan.warnings.size());
  PrintFindings(result, folder, out);
  return status;
}

}  // namespace glyphdot
