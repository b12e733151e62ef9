#include "platform/qt/cli/import_command.h"

#include <QCoreApplication>
#include <QString>

#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "fontimport/font_import.h"
#include "foldercheck/check_run.h"
#include "platform/qt/cli/command_start.h"
#include "platform/qt/cli/program_arguments.h"
#include "platform/qt/cli/startup.h"
#include "platform/qt/files/whole_folder.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "foldercheck/finding_text.h"
#include "foldercheck/glyph_check.h"
#include "viewer/glyph_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

// Why `folder` cannot take the import; none when it is missing or an empty folder.
std::optional<std::string> OutFolderProblem(const GlyphFolder& folder) {
  const std::string name = "\"" + folder.Shown() + "\"";
  const fs::path last = folder.path.has_filename() ? folder.path.filename() : folder.path.parent_path().filename();
  if (last == "." || last == "..") {
    return name + " names a folder by where it is; --import writes a new folder: give it a name";
  }
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(folder.path, ec))) {
    return name + " is a symbolic link; --import writes a new folder, never through a link";
  }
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

// Writes the planned files as the folder, whole or not at all; the line to print when it cannot.
std::optional<std::string> WriteFolder(const GlyphFolder& folder, const fontimport::ImportPlan& plan) {
  // The folder that is to hold OUTFOLDER is made when it is missing, as `mkdir -p` would.
  const fs::path holder = (folder.path.has_filename() ? folder.path : folder.path.parent_path()).parent_path();
  std::error_code ec;
  if (!holder.empty()) fs::create_directories(holder, ec);
  if (ec) return "the folder \"" + folder.Shown(holder) + "\" cannot be made: " + ec.message();
  std::vector<FolderFile> files;
  files.reserve(plan.files.size());
  for (const fontimport::PlannedGlyph& glyph : plan.files) files.push_back({std::to_string(glyph.code), glyph.text});
  const std::optional<FolderWriteFailure> failure = WriteWholeFolder(folder.path, files, "import");
  if (!failure) return std::nullopt;
  const std::string reason = failure->reason.toStdString();
  if (!failure->file.empty()) {
    return "\"" + folder.Shown(folder.path / failure->file) + "\" cannot be written: " + reason;
  }
  return "the folder \"" + folder.Shown() + "\" cannot be made: " + reason;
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
  if (const auto problem = WriteFolder(folder, plan)) {
    PrintProblem(err, *problem);
    return kExitProblem;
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

int RunImportCommand(char* program, const CommandLine& line) {
  WindowlessArguments qt(program);
  std::optional<QCoreApplication> app;
  {
    const CommandStartGuard guard;
    app.emplace(qt.argc, qt.argv);
  }
  // The import ends with a check of the new folder, which may run short as any check.
  return WithoutShortage(GlyphFolder::AsGiven(ArgumentPath(*line.folder)), [&] {
    return RunImport(ArgumentPath(line.font), ArgumentPath(*line.folder), {line.size, line.spacing, line.sizeFit},
                     std::cout, std::cerr);
  });
}

}  // namespace glyphdot
