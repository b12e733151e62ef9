// glyphdot --import FONT OUTFOLDER: the glyph files of a font written as a new folder, or over
// an empty one, whole or not at all, then the check's findings for that folder.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "fontimport/import_options.h"
#include "platform/qt/cli/command_line.h"

namespace glyphdot {

// Refuses an OUTFOLDER that exists and is not an empty folder, or is a link, and a FONT that
// cannot be imported, with one line on `err` and nothing touched; else writes the files as
// one folder (WriteWholeFolder), prints each glyph that did not fit as a warning, then the
// check's findings and summary, on `out`. Returns the exit status: the check's, or 2 for a
// refusal or a folder that cannot be written (one line naming the file and why; OUTFOLDER is
// left as it was).
int RunImport(const std::filesystem::path& font, const std::filesystem::path& outFolder,
              const fontimport::ImportOptions& options, std::ostream& out, std::ostream& err);

// The command: Qt's core started, then RunImport of the font and OUTFOLDER `line` names.
int RunImportCommand(char* program, const CommandLine& line);

}  // namespace glyphdot
