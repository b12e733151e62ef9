// What the command line asks for: the window (on the glyph folder beside the executable or
// on another), the editor, a check of a folder, a contact sheet of it, a folder imported
// from a font, the folder exported as a font, a text set in it, the help or the version; or a
// usage error.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace glyphdot {

struct CommandLine {
  enum class Action { Window, Edit, Check, Sheet, Import, Diff, Export, Text, Help, Version, UsageError };
  Action action = Action::Window;
  std::optional<QString> folder;  // the FOLDER argument, as written; none: GLYFS beside the executable
  QString sheet;                  // for Sheet and Text: the file to write, ending in .png or .svg
  double scale = 1.0;             // for Sheet and Text: 0.25 to 8
  std::optional<int> glyph;       // for Edit: the glyph to open on, 0 to 127
  std::optional<QString> glyphNote;  // for Edit: what to say of the glyph taken (GlyphKeyNote)
  QString font;                   // for Import: the font file; the folder is OUTFOLDER
  std::optional<int> size;        // for Import: --size, when given
  bool sizeFit = false;           // for Import: --size fit
  std::optional<int> spacing;     // for Import: --spacing, when given
  QString otherFolder;            // for Diff: B, compared with FOLDER, A
  bool verbose = false;           // for Diff: --verbose
  QString exportTo;               // for Export: the file to write, its format by its ending
  std::optional<int> pitch;       // for Export: --pitch, when given
  QString text;                   // for Text: the text to set, as given; the picture is `sheet`
  QString error;                  // for UsageError: the one line to print, "--help" named in it
};

// Reads `arguments`, the program's name first. Qt's own -platform and -display options are
// let through for the window to take, as Qt takes them: with one dash or two, the name as
// the next argument; "--display=:1" is an unknown option.
CommandLine ParseCommandLine(const QStringList& arguments);

// The text of --help, naming the program as "glyphdot".
QString HelpText();

// The text of --version: "glyphdot 0.1.0".
QString VersionText();

}  // namespace glyphdot
