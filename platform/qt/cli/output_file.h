// The one file a drawing or an export command writes, OUT: named in messages as every path is,
// refused before any work where it cannot be written, and written whole or not at all.
#pragma once

#include <QString>

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/glyph_folder.h"

namespace glyphdot {

class OutputFile {
public:
  // OUT as the command line gave it (see ArgumentPath); `kind` names it in messages: "sheet",
  // "export", "picture".
  OutputFile(const QString& argument, std::string kind);

  const std::filesystem::path& Path() const { return path_; }

  // "the export "x.txt" must end in .svg, .bdf, .h or .jhf" on `err`; returns kExitProblem.
  int WrongEnding(std::ostream& err, std::string_view endings) const;
  // Why the command cannot start: `folder` is no folder, or OUT cannot be written (a link, a
  // folder, a missing folder...), said on `err`; the status to end with. None when it can.
  std::optional<int> Refused(const GlyphFolder& folder, std::ostream& err) const;
  std::optional<int> Refused(const GlyphFolder& a, const GlyphFolder& b, std::ostream& err) const;
  // "cannot make the sheet "s.png": there is not the memory for it" on `err`; kExitProblem.
  int Cannot(std::ostream& err, std::string_view doing, const QString& why) const;
  // Writes `bytes` as OUT; the status to end with when that failed, said on `err`.
  std::optional<int> Write(std::string_view bytes, std::ostream& err) const;

private:
  std::filesystem::path path_;
  std::string shown_;  // its bytes that are not UTF-8 escaped, as messages show paths
  std::string kind_;
};

}  // namespace glyphdot
