/*
 * Turns the program's arguments into one CommandLine: an action with its values, or a usage error.
 * ParseCommandLine first looks for a form that Qt would misread, then lets Qt's parser split the
 * arguments and hands over to the function for the mode asked for. That function refuses options
 * that do not go with the mode and reads the values. The order of the tests matters, as later ones
 * rely on earlier ones having returned. No file is opened and nothing is printed here; help and
 * version come back as strings.
 */
#include "platform/qt/cli/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include "glyphdot/version.h"
#include "platform/qt/cli/text_command.h"
#include "platform/qt/editor/glyph_key.h"
#include "platform/qt/sheet/contact_sheet.h"
#include "viewer/program_name.h"
#include "fontimport/import_options.h"
#include "glyphexport/exports.h"

namespace glyphdot {
namespace {

const QString kProgram = QString::fromLatin1(kProgramName);

// One parser, the same for reading the arguments and for the help text.
struct Parser {
  // The options are members so that the functions below can ask for p.scale and the like without
  // repeating a name. Each must also be in the constructor's addOptions list, or parse() calls it
  // unknown.
  QCommandLineParser parser;
  // Help and version are ordinary options here: parse() merely records them, and ParseCommandLine
  // turns them into actions for the caller to carry out.
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                          QStringLiteral("Show this help and exit.")};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                             QStringLiteral("Show the version and exit.")};
  QCommandLineOption check{QStringLiteral("check"),
                           QStringLiteral("Check every glyph file of FOLDER without a window: "
                                          "print each error and warning as FILE:LINE:COLUMN, "
                                          "then a summary. Creates and changes nothing.")};
  QCommandLineOption sheet{QStringLiteral("sheet"),
                           QStringLiteral("Without a window, write one picture of all 128 glyphs "
                                          "of FOLDER to OUT, a PNG or an SVG by its ending, and "
                                          "print what --check prints. With --diff: a picture of "
                                          "only the glyphs that differ or fail to load, A's "
                                          "points and B's in two colours; where none does, a "
                                          "small picture that says \"no glyph differs\"."),
                           QStringLiteral("OUT")};
  // The range is written out in this text and again in ScaleOf's message, while the test itself
  // uses kSmallestSheetScale and kLargestSheetScale; a change to those constants has to reach both
  // texts.
  QCommandLineOption scale{QStringLiteral("scale"),
                           QStringLiteral("With --sheet or --text: the picture S times the window's size, "
                                          "0.25 to 8 (default 1)."),
                           QStringLiteral("S")};
  QCommandLineOption edit{QStringLiteral("edit"),
                          QStringLiteral("Open the glyph editor on FOLDER: every glyph as a small "
                                         "picture, one large, its points moved, added and removed "
                                         "with the mouse and the keys, saved with Ctrl+S. Without "
                                         "FOLDER and without GLYFS beside the program, it asks for "
                                         "a folder.")};
  QCommandLineOption glyph{QStringLiteral("glyph"),
                           QStringLiteral("With --edit: open on glyph K, a number from 0 to 127 or "
                                          "one character (A is 65). A lone digit is a number: 5 "
                                          "is glyph 5, a control code, and the digit 5 is glyph "
                                          "53. Without it, the first glyph that has points."),
                           QStringLiteral("K")};
  QCommandLineOption import{QStringLiteral("import"),
                            QStringLiteral("Without a window, write the glyph files 0 to 127 of "
                                           "the new or empty folder FOLDER from the font FONT "
                                           "(BDF, PCF, TrueType, OpenType, Type 1, or a Hershey "
                                           ".jhf), then print what --check prints."),
                            QStringLiteral("FONT")};
  // The value stays a string in the parser, since it may be the word "fit"; ImportLine tells the
  // two apart. The four numbers fill %1 to %4 in the order of the arg calls.
  QCommandLineOption size{QStringLiteral("size"),
                          QStringLiteral("With --import: render a scalable font at PX pixels to "
                                         "the em (%1 to %2, default %3), each pixel a dot %4 units "
                                         "from the next; a Hershey font at the same size; a bitmap "
                                         "font's bitmaps PX pixels high (default its first). "
                                         "\"fit\": the largest size at which every glyph fits "
                                         "the drawing area.")
                              .arg(fontimport::kSmallestSize)
                              .arg(fontimport::kLargestSize)
                              .arg(fontimport::kDefaultSize)
                              .arg(fontimport::kPixelPitch),
                          QStringLiteral("PX")};
  QCommandLineOption spacing{QStringLiteral("spacing"),
                             QStringLiteral("With --import of a Hershey font: points at most U "
                                            "units apart along each stroke (%1 to %2, default %3).")
                                 .arg(fontimport::kSmallestSpacing)
                                 .arg(fontimport::kLargestSpacing)
                                 .arg(fontimport::kDefaultSpacing),
                             QStringLiteral("U")};
  QCommandLineOption diff{QStringLiteral("diff"),
                          QStringLiteral("Without a window, compare the glyph folders A and B as "
                                         "they load: a line for each glyph that differs (only in "
                                         "one, points added, removed or moved), then a summary. "
                                         "Exit 0 when all are the same, 1 when any differs or "
                                         "fails to load.")};
  QCommandLineOption verbose{QStringLiteral("verbose"),
                             QStringLiteral("With --diff: also name the glyphs whose files differ "
                                            "only in filler.")};
  // Not named after the option, because `export` is a keyword of C++.
  QCommandLineOption exportTo{QStringLiteral("export"),
                              QStringLiteral("Without a window, write the glyphs of FOLDER to OUT "
                                             "as a font, by its ending: .svg an SVG font, .bdf a "
                                             "BDF bitmap font, .h a C header (points and a "
                                             "GFXfont bitmap), .jhf a Hershey font; then print "
                                             "what --check prints."),
                              QStringLiteral("OUT")};
  QCommandLineOption pitch{QStringLiteral("pitch"),
                           QStringLiteral("With --export to .bdf or .h: P units a pixel (1 to %1; "
                                          "default the folder's lattice, 4 for an imported "
                                          "bitmap font).")
                               .arg(glyphexport::kLargestPitch),
                           QStringLiteral("P")};
  // TEXT alone is this option's value. OUT and FOLDER arrive as positional arguments, which is why
  // TextLine counts those itself.
  QCommandLineOption text{QStringLiteral("text"),
                          QStringLiteral("Without a window, set TEXT (ASCII, \\n for a new line) in "
                                         "the glyphs of FOLDER and write the picture to OUT, the "
                                         "first argument after it, a PNG or an SVG by its ending "
                                         "(--text TEXT OUT [FOLDER]); --scale as for --sheet."),
                          QStringLiteral("TEXT")};
  // Qt's own options, which QApplication takes from the command line; listed so that they
  // are not unknown here.
  QCommandLineOption platform{QStringLiteral("platform"), QString(), QStringLiteral("name")};
  QCommandLineOption display{QStringLiteral("display"), QString(), QStringLiteral("name")};

  Parser() {
    parser.setApplicationDescription(
        QStringLiteral("Shows the glyphs of a glyph folder (the files 0 to 127) one by one as "
                       "dots on a window. Without FOLDER, the folder GLYFS beside the program."));
    // "-platform" is one option, as Qt has it, not the letters p, l, a, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    platform.setFlags(QCommandLineOption::HiddenFromHelp);
    display.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({help, version, edit, glyph, check, sheet, scale, import, size, spacing, diff, verbose,
                       exportTo, pitch, text, platform, display});
    // Serves the help text; Qt does not enforce the number of positional arguments, so
    // ParseCommandLine, TextLine and DiffLine do.
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The glyph folder to show, edit, check, draw on a sheet, import into or export."),
                                 QStringLiteral("[FOLDER]"));
  }
};

// `text` on one line, whatever the arguments quoted in it hold: a control character (a line
// feed in a folder's name, say) or a line separator is written as \n, \r, \t, \xNN or \uNNNN.
QString OneLine(const QString& text) {
  QString line;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Covers the C0 controls, DEL with the C1 controls, and Unicode's line and paragraph
    // separators. The test goes by UTF-16 unit; surrogates are in none of these ranges, so
    // characters beyond 16 bits pass unchanged.
    const bool control = u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029;
    if (!control) {
      line += c;
    } else if (u == '\n') {
      line += QStringLiteral("\\n");
    } else if (u == '\r') {
      line += QStringLiteral("\\r");
    } else if (u == '\t') {
      line += QStringLiteral("\\t");
    } else {
      line += u <= 0xff ? QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QChar('0'))
                        : QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QChar('0'));
    }
  }
  return line;
}

// "glyphdot: unknown option 'x'; see glyphdot --help", from Qt's "Unknown option 'x'.".
QString UsageError(QString problem) {
  problem = OneLine(problem);
  if (problem.endsWith(QChar('.'))) problem.chop(1);
  // Qt's messages begin with a capital; those of this file begin with a small letter or "--" and
  // come through unchanged. The test for empty guards the access to the first character.
  if (!problem.isEmpty()) problem[0] = problem[0].toLower();
  return kProgram + QStringLiteral(": ") + problem + QStringLiteral("; see ") + kProgram +
         QStringLiteral(" --help");
}

// Starts from a fresh CommandLine, so nothing already read from the arguments goes out with the
// error.
CommandLine Usage(const QString& problem) {
  CommandLine line;
  line.action = CommandLine::Action::UsageError;
  line.error = UsageError(problem);
  return line;
}

// --scale S, when given.
std::optional<QString> ScaleOf(const Parser& p, double& scale) {
  // As in WholeNumber, the return value is the problem: none means that the option is absent, and
  // `scale` keeps its default, or that its value was good.
  if (!p.parser.isSet(p.scale)) return std::nullopt;
  if (p.parser.values(p.scale).size() > 1) return QStringLiteral("one --scale only");
  const QString text = p.parser.value(p.scale);
  bool ok = false;
  scale = text.toDouble(&ok);
  // Written so that NaN fails it too.
  if (!ok || !(scale >= kSmallestSheetScale && scale <= kLargestSheetScale)) {
    return QStringLiteral("the scale \"%1\" is not a number from 0.25 to 8").arg(text);
  }
  return std::nullopt;
}

// --text TEXT OUT [FOLDER], its --scale, and nothing they do not go with.
CommandLine TextLine(const Parser& p, CommandLine line) {
  // The modes name the options they refuse one by one, so a new option has to be added to these
  // lists by hand. This one is long because TextLine is called before the other modes are looked
  // at.
  if (p.parser.isSet(p.check) || p.parser.isSet(p.sheet) || p.parser.isSet(p.import) ||
      p.parser.isSet(p.size) || p.parser.isSet(p.spacing) || p.parser.isSet(p.exportTo) ||
      p.parser.isSet(p.pitch) || p.parser.isSet(p.edit) || p.parser.isSet(p.glyph) ||
      p.parser.isSet(p.diff) || p.parser.isSet(p.verbose)) {
    return Usage(QStringLiteral("--text goes with OUT, FOLDER and --scale only"));
  }
  if (p.parser.values(p.text).size() > 1) return Usage(QStringLiteral("one --text only"));
  // Holds the text as typed, with a new line still written as a backslash and an n.
  line.text = p.parser.value(p.text);
  if (!TextLines(line.text)) {
    return Usage(QStringLiteral("the text \"%1\" is not printable ASCII (\\n starts a new line)").arg(line.text));
  }
  const QStringList rest = p.parser.positionalArguments();
  if (rest.isEmpty()) return Usage(QStringLiteral("--text TEXT needs the picture to write, OUT"));
  if (rest.size() > 2) {
    // The count is filled in before the quoted arguments, so a "%1" or "%2" inside a folder's name
    // is not taken for a place to fill.
    return Usage(QStringLiteral("--text takes OUT and one folder only, but %1 were given: \"%2\"")
                     .arg(rest.size())
                     .arg(rest.join(QStringLiteral("\", \""))));
  }
  // In "--text Hi out.png GLYFS" the first positional argument is the picture and the second the
  // folder. The picture's path goes into `sheet`, the same field --sheet uses.
  line.sheet = rest.front();
  line.folder = rest.size() == 2 ? std::optional<QString>(rest.back()) : std::nullopt;
  // The ending is tested while reading the arguments, so a wrong one is a usage error before a
  // picture is begun.
  if (!SheetFormatOf(line.sheet)) {
    return Usage(QStringLiteral("the picture \"%1\" must end in .png or .svg").arg(line.sheet));
  }
  if (const auto problem = ScaleOf(p, line.scale)) return Usage(*problem);
  line.action = CommandLine::Action::Text;
  return line;
}

// --sheet OUT, its --scale, and nothing they do not go with, read into `line`, whose action
// (a sheet of the folder, or of two folders' differences) the caller has set.
CommandLine SheetLine(const Parser& p, CommandLine line) {
  // The one conflict left to test here: the callers have already refused the other modes' options.
  // DiffLine refuses --check itself, so this is met by a plain --sheet.
  if (p.parser.isSet(p.check)) {
    return Usage(QStringLiteral("--check and --sheet do not go together (--sheet prints the check too)"));
  }
  if (p.parser.values(p.sheet).size() > 1) return Usage(QStringLiteral("one --sheet only"));
  line.sheet = p.parser.value(p.sheet);
  if (!SheetFormatOf(line.sheet)) {
    return Usage(QStringLiteral("the sheet \"%1\" must end in .png or .svg").arg(line.sheet));
  }
  if (const auto problem = ScaleOf(p, line.scale)) return Usage(*problem);
  return line;
}

// --edit, its --glyph, and nothing they do not go with.
CommandLine EditLine(const Parser& p, CommandLine line) {
  // --export and --pitch are missing from this list because ParseCommandLine refuses them before
  // calling; --text and --diff have returned by then, and --verbose has been refused.
  if (p.parser.isSet(p.check) || p.parser.isSet(p.sheet) || p.parser.isSet(p.scale) ||
      p.parser.isSet(p.import) || p.parser.isSet(p.size) || p.parser.isSet(p.spacing)) {
    return Usage(QStringLiteral("--edit goes with FOLDER and --glyph only"));
  }
  if (p.parser.isSet(p.glyph)) {
    if (p.parser.values(p.glyph).size() > 1) return Usage(QStringLiteral("one --glyph only"));
    const QString text = p.parser.value(p.glyph);
    line.glyph = GlyphKeyOf(text);
    line.glyphNote = GlyphKeyNote(text);
    // The value must give a glyph: with --glyph present an unreadable one is an error and does not
    // fall back to the default glyph.
    if (!line.glyph) {
      return Usage(QStringLiteral("the glyph \"%1\" is neither a number from 0 to 127 nor one "
                                  "printable character").arg(text));
    }
  }
  line.action = CommandLine::Action::Edit;
  return line;
}

// Qt's -platform and -display take their name as the next argument only: Qt would not
// see "--display=:1" and would open the default display instead. The parser would take
// it, so such an argument is found first; the folder after "--" and the values of options
// are left alone.
std::optional<QString> QtOptionWithEquals(const QStringList& arguments) {
  // For the options listed here, the next argument is skipped when the value is not joined by "=".
  // In "--text -display=1" the second argument is thus the text to draw, not a display option.
  const QStringList withValue{QStringLiteral("sheet"), QStringLiteral("scale"), QStringLiteral("glyph"),
                              QStringLiteral("export"), QStringLiteral("pitch"), QStringLiteral("text"),
                              QStringLiteral("platform"), QStringLiteral("display")};
  // Starts at 1, as the first argument is the program itself.
  for (qsizetype k = 1; k < arguments.size(); ++k) {
    const QString& argument = arguments[k];
    if (argument == QStringLiteral("--")) break;
    QStringView name(argument);
    if (!name.startsWith(QChar('-'))) continue;
    // One dash or two are taken alike, as the parser does in its long-option mode.
    name = name.mid(name.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QChar('='));
    // An argument with "=" carries its own value, so the one after it is not skipped.
    if (equals < 0) {
      if (withValue.contains(name)) ++k;  // the value, whatever it looks like
      continue;
    }
    const QStringView before = name.left(equals);
    if (before == QStringLiteral("platform") || before == QStringLiteral("display")) {
      // For "--display=:1" the name is "display" and the rest ":1", which gives "unknown option
      // '--display=:1' (write -display :1)". The three parts are filled in by one arg call, so a
      // "%" in the argument is not read as a place.
      return QStringLiteral("unknown option '%1' (write -%2 %3)")
          .arg(argument, before.toString(), name.mid(equals + 1).toString());
    }
  }
  return std::nullopt;
}

// One whole number from `least` to `most` for `option`, when it is given.
std::optional<QString> WholeNumber(const Parser& p, const QCommandLineOption& option, int least,
                                   int most, std::optional<int>& value) {
  // `value` stays untouched unless a good number was given, so the caller can tell "not given"
  // from every number.
  if (!p.parser.isSet(option)) return std::nullopt;
  const QString name = QStringLiteral("--") + option.names().front();
  if (p.parser.values(option).size() > 1) return QStringLiteral("one %1 only").arg(name);
  const QString text = p.parser.value(option);
  bool ok = false;
  const int number = text.toInt(&ok);
  // toInt fails on trailing letters and on a number too large for an int, so "12px" and a very
  // long row of digits end here along with those out of range.
  if (!ok || number < least || number > most) {
    return QStringLiteral("the %1 \"%2\" is not a whole number from %3 to %4")
        .arg(name.mid(2), text)
        .arg(least)
        .arg(most);
  }
  value = number;
  return std::nullopt;
}

// --import FONT OUTFOLDER, its --size and --spacing, and nothing they do not go with.
CommandLine ImportLine(const Parser& p, CommandLine line) {
  if (p.parser.isSet(p.check) || p.parser.isSet(p.sheet)) {
    return Usage(QStringLiteral("--import goes with neither --check nor --sheet (it prints the check too)"));
  }
  if (p.parser.isSet(p.scale)) return Usage(QStringLiteral("--scale goes with --sheet and --text only"));
  if (p.parser.values(p.import).size() > 1) return Usage(QStringLiteral("one --import only"));
  // Unlike the modes that can do without FOLDER, an import has to be told where to write. More
  // than one folder was refused before this function was called.
  if (!line.folder) return Usage(QStringLiteral("--import FONT needs the folder to write, OUTFOLDER"));
  line.font = p.parser.value(p.import);
  // "fit" is taken only when --size is given once; a repeated --size goes on to WholeNumber, which
  // reports the repetition. With "fit", line.size stays unset and sizeFit alone carries the
  // choice.
  if (p.parser.isSet(p.size) && p.parser.values(p.size).size() == 1 &&
      p.parser.value(p.size) == QStringLiteral("fit")) {
    line.sizeFit = true;
  } else if (const auto problem = WholeNumber(p, p.size, fontimport::kSmallestSize,
                                              fontimport::kLargestSize, line.size)) {
    // WholeNumber's message is passed on for a repeated option. For a bad value it is replaced,
    // since WholeNumber does not know that "fit" would have been accepted too.
    if (p.parser.values(p.size).size() > 1) return Usage(*problem);
    return Usage(QStringLiteral("the size \"%1\" is neither \"fit\" nor a whole number from %2 to %3")
                     .arg(p.parser.value(p.size))
                     .arg(fontimport::kSmallestSize)
                     .arg(fontimport::kLargestSize));
  }
  // Only the range is tested: the font has not been opened, so its kind is not known here.
  if (const auto problem = WholeNumber(p, p.spacing, fontimport::kSmallestSpacing,
                                       fontimport::kLargestSpacing, line.spacing)) {
    return Usage(*problem);
  }
  line.action = CommandLine::Action::Import;
  return line;
}

// --diff A B, and nothing it does not go with.
CommandLine DiffLine(const Parser& p, const QStringList& folders) {
  // --scale is not in this list because it is allowed together with --sheet; it is dealt with at
  // the end. --text needs no mention, as it is handled before --diff.
  if (p.parser.isSet(p.check) || p.parser.isSet(p.edit) || p.parser.isSet(p.import) ||
      p.parser.isSet(p.glyph) || p.parser.isSet(p.size) || p.parser.isSet(p.spacing) ||
      p.parser.isSet(p.exportTo) || p.parser.isSet(p.pitch)) {
    return Usage(QStringLiteral("--diff goes with the two folders A and B, --verbose and --sheet only"));
  }
  // Exactly two, so neither side falls back to a default folder. One folder gives "but 1 was
  // given", none gives "but 0 were given".
  if (folders.size() != 2) {
    return Usage(QStringLiteral("--diff needs two folders, A and B, but %1 %2 given")
                     .arg(folders.size())
                     .arg(folders.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")));
  }
  CommandLine line;
  line.action = CommandLine::Action::Diff;
  line.folder = folders[0];
  line.otherFolder = folders[1];
  line.verbose = p.parser.isSet(p.verbose);
  // SheetLine leaves the action as Diff, so the caller sees a comparison with a picture to write,
  // not a sheet of one folder. An empty `sheet` is not checked there as absent: its ending is
  // tested like any other.
  if (p.parser.isSet(p.sheet)) return SheetLine(p, line);
  if (p.parser.isSet(p.scale)) return Usage(QStringLiteral("--scale goes with --sheet only"));
  return line;
}

// --export OUT, its --pitch, and nothing they do not go with.
CommandLine ExportLine(const Parser& p, CommandLine line) {
  if (p.parser.isSet(p.check) || p.parser.isSet(p.sheet) || p.parser.isSet(p.scale) ||
      p.parser.isSet(p.import) || p.parser.isSet(p.size) || p.parser.isSet(p.spacing)) {
    return Usage(QStringLiteral("--export goes with FOLDER and --pitch only (it prints the check too)"));
  }
  if (p.parser.values(p.exportTo).size() > 1) return Usage(QStringLiteral("one --export only"));
  line.exportTo = p.parser.value(p.exportTo);
  // Goes by the ending of OUT, and here only whether it is a known one matters; the format itself
  // is not kept in `line`.
  if (!glyphexport::ExportFormatOf(line.exportTo.toStdString())) {
    return Usage(QStringLiteral("the export \"%1\" must end in .svg, .bdf, .h or .jhf").arg(line.exportTo));
  }
  // The lower limit is 1: a pitch is the number of units a pixel covers, so 0 would leave no size
  // to divide by.
  if (const auto problem = WholeNumber(p, p.pitch, 1, glyphexport::kLargestPitch, line.pitch)) {
    return Usage(*problem);
  }
  line.action = CommandLine::Action::Export;
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  Parser p;
  CommandLine line;
  // Has to come before parse(), which would accept "--display=:1" without complaint.
  if (const auto problem = QtOptionWithEquals(arguments)) return Usage(*problem);
  // parse() reports an error and leaves the rest to the caller, where Qt's process() would print
  // it and end the program.
  if (!p.parser.parse(arguments)) return Usage(p.parser.errorText());
  // Help wins over version, and both over every mode and over conflicts between options: "--help
  // --edit --check" shows the help. An unknown option is still an error, as parse() has failed by
  // then.
  if (p.parser.isSet(p.help)) {
    line.action = CommandLine::Action::Help;
    return line;
  }
  if (p.parser.isSet(p.version)) {
    line.action = CommandLine::Action::Version;
    return line;
  }
  // Comes before the folders are counted, since OUT is a positional argument too and "--text Hi
  // out.png GLYFS" would fail the test for one folder.
  if (p.parser.isSet(p.text)) return TextLine(p, line);
  const QStringList folders = p.parser.positionalArguments();
  // Also ahead of the one-folder test, as a comparison takes two.
  if (p.parser.isSet(p.diff)) return DiffLine(p, folders);
  // With --diff already returned for, a --verbose seen here has nothing to belong to.
  if (p.parser.isSet(p.verbose)) return Usage(QStringLiteral("--verbose goes with --diff only"));
  if (folders.size() > 1) {
    return Usage(QStringLiteral("one folder only, but %1 were given: \"%2\"")
                     .arg(folders.size())
                     .arg(folders.join(QStringLiteral("\", \""))));
  }
  // Left unset when no folder is given, so the caller can tell that from a folder named on the
  // command line.
  if (!folders.isEmpty()) line.folder = folders.front();
  if (p.parser.isSet(p.edit)) {
    if (p.parser.isSet(p.exportTo) || p.parser.isSet(p.pitch)) {
      return Usage(QStringLiteral("--edit goes with FOLDER and --glyph only"));
    }
    return EditLine(p, line);
  }
  if (p.parser.isSet(p.exportTo)) {
    if (p.parser.isSet(p.glyph)) return Usage(QStringLiteral("--glyph goes with --edit only"));
    return ExportLine(p, line);
  }
  // The modes that take --pitch or --glyph have returned by now, so either one found from here on
  // is a stray. Moving these tests above the modes would refuse valid command lines.
  if (p.parser.isSet(p.pitch)) return Usage(QStringLiteral("--pitch goes with --export only"));
  if (p.parser.isSet(p.glyph)) return Usage(QStringLiteral("--glyph goes with --edit only"));
  if (p.parser.isSet(p.import)) return ImportLine(p, line);
  if (p.parser.isSet(p.size) || p.parser.isSet(p.spacing)) {
    return Usage(QStringLiteral("--size and --spacing go with --import only"));
  }
  if (p.parser.isSet(p.sheet)) {
    line.action = CommandLine::Action::Sheet;
    return SheetLine(p, line);
  }
  if (p.parser.isSet(p.scale)) return Usage(QStringLiteral("--scale goes with --sheet and --text only"));
  // --check can be tested last because each mode above refuses it in its own function. With no
  // mode at all, the window is opened.
  line.action = p.parser.isSet(p.check) ? CommandLine::Action::Check : CommandLine::Action::Window;
  return line;
}

QString HelpText() {
  Parser p;
  // With an application object Qt puts in the program's name itself, and the replacement below
  // then finds nothing to change.
  QString text = p.parser.helpText();
  // Without an application object the parser cannot know the program's name.
  text.replace(QStringLiteral("<executable_name>"), kProgram);
  return text;
}

QString VersionText() { return kProgram + QStringLiteral(" ") + QString::fromLatin1(kVersion); }

}  // namespace glyphdot
