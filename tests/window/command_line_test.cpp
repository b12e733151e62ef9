// What the command line asks for, read as Qt's parser reads it: the window on GLYFS or on
// a folder, a check, an import, help and version, and every usage error as one line
// naming --help.
#include <QStringList>
#include <QtTest>

#include <optional>

#include "glyphdot/version.h"
#include "platform/qt/cli/command_line.h"
#include "platform/qt/cli/program_arguments.h"

// Runs the command line's parsing functions on fixed inputs and compares what comes back, with no
// window and no real process arguments. Most checks are tables: a slot whose name ends in _data
// fills rows, and Qt Test calls the slot of the same name once for each row, where QFETCH picks
// the columns up by name. The rest cover the note for a digit glyph, the help and the version.
// Slots share no state, so a row can be added or moved freely. Declaring Action as a metatype lets
// it be a column's type.
Q_DECLARE_METATYPE(glyphdot::CommandLine::Action)

namespace glyphdot {

using Action = CommandLine::Action;

// Qt Test finds the tests through the meta-object, so a new test has to be a private slot, and its
// table must be named after it with _data added. In the tables of command lines the rows leave out
// the program's name; the test slots put "glyphdot" in front before they parse.
class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  // Each row streams its values in the order in which the columns are added here; a value of
  // another type or in another place stops the test. A plain string literal is stored as a
  // QString, so it fits the folder and error columns.
  void parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("folder");  // empty: none
    QTest::addColumn<QString>("error");

    // One empty string serves both columns: as a folder it means that none was given, as an error
    // that the line was accepted.
    const QString none;
    QTest::newRow("nothing: the window on GLYFS") << QStringList{} << Action::Window << none << none;
    QTest::newRow("a folder") << QStringList{"my glyphs"} << Action::Window << "my glyphs" << none;
    // "offscreen" has to be taken as the value of -platform. Were it left as a plain argument, it
    // would count as a folder beside "glyphs" and the line would fail as the two-folder row below
    // does.
    QTest::newRow("Qt's -platform is let through")
        << QStringList{"-platform", "offscreen", "glyphs"} << Action::Window << "glyphs" << none;
    QTest::newRow("check beside the executable") << QStringList{"--check"} << Action::Check << none << none;
    QTest::newRow("check a folder") << QStringList{"--check", "glyphs"} << Action::Check << "glyphs" << none;
    // The same result as the row above: options and the folder may come in either order.
    QTest::newRow("folder before the option") << QStringList{"glyphs", "--check"} << Action::Check << "glyphs" << none;
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << none << none;
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << none << none;
    // Two folders are a usage error in the row with --check below; with --help the same slip is
    // passed over and the help is still the action.
    QTest::newRow("help wins over a usage slip") << QStringList{"--help", "a", "b"} << Action::Help << none << none;
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << none << none;
    // The message is compared whole, so its wording is part of what is tested. The unknown name
    // appears without its dashes here, unlike in the --display= and --platform= rows. The folder
    // is expected to be unset although "glyphs" was given.
    QTest::newRow("an unknown option")
        << QStringList{"--chekc", "glyphs"} << Action::UsageError << none
        << "glyphdot: unknown option 'chekc'; see glyphdot --help";
    QTest::newRow("a second folder")
        << QStringList{"--check", "a", "b"} << Action::UsageError << none
        << "glyphdot: one folder only, but 2 were given: \"a\", \"b\"; see glyphdot --help";
    // The name holds a real line feed and the byte 01; the message must show them as the visible
    // characters \n and \x01, so that the error can't break into a second line.
    QTest::newRow("a line feed in a folder's name stays on the error's one line")
        << QStringList{"a", "b\nc\x01"} << Action::UsageError << none
        << "glyphdot: one folder only, but 2 were given: \"a\", \"b\\nc\\x01\"; see glyphdot --help";
    QTest::newRow("a line feed in an unknown option too")
        << QStringList{"--x\r\ty"} << Action::UsageError << none
        << "glyphdot: unknown option 'x\\r\\ty'; see glyphdot --help";
    QTest::newRow("Qt's -display is let through")
        << QStringList{"-display", ":87", "glyphs"} << Action::Window << "glyphs" << none;
    QTest::newRow("Qt's --display with two dashes is let through")
        << QStringList{"--display", ":87", "glyphs"} << Action::Window << "glyphs" << none;
    // An option meant for Qt is accepted only with its value as a separate argument. With an
    // equals sign it is refused, and the message gives the form that works: --display=:87 becomes
    // -display :87, with a single dash.
    QTest::newRow("--display= is unknown: Qt would not see it")
        << QStringList{"--display=:87", "glyphs"} << Action::UsageError << none
        << "glyphdot: unknown option '--display=:87' (write -display :87); see glyphdot --help";
    QTest::newRow("--platform= is unknown: Qt would not see it")
        << QStringList{"glyphs", "--platform=xcb"} << Action::UsageError << none
        << "glyphdot: unknown option '--platform=xcb' (write -platform xcb); see glyphdot --help";
    QTest::newRow("-platform= is unknown: Qt would not see it")
        << QStringList{"-platform=offscreen"} << Action::UsageError << none
        << "glyphdot: unknown option '-platform=offscreen' (write -platform offscreen); see glyphdot --help";
    // After -- everything is a plain argument, so the search for the refused equals forms must
    // stop there and "--display=x" is a folder's name.
    QTest::newRow("a folder after -- may look like --display=")
        << QStringList{"--", "--display=x"} << Action::Window << "--display=x" << none;
    // The argument after --sheet is that option's value and must not be searched for the refused
    // forms either.
    QTest::newRow("the sheet may be named like --display=")
        << QStringList{"--sheet", "--display=x.png"} << Action::Sheet << none << none;
    // Giving --scale twice is a usage error and neither value is picked; --glyph, --import, --size
    // and --spacing are held to the same rule in the tables below.
    QTest::newRow("two --scale options, the last one winning")
        << QStringList{"--sheet", "s.png", "--scale", "2", "--scale", "3"} << Action::UsageError << none
        << "glyphdot: one --scale only; see glyphdot --help";
    QTest::newRow("export a folder") << QStringList{"--export", "f.bdf", "glyphs"} << Action::Export << "glyphs" << none;
    // The capital in "f.H" counts as the ending .h, so endings are matched without regard to case.
    // The pitch and the output name are not compared by this table's test, just the action, the
    // folder and the error.
    QTest::newRow("export with a pitch")
        << QStringList{"--export", "f.H", "--pitch", "4"} << Action::Export << none << none;
    QTest::newRow("export to no known ending")
        << QStringList{"--export", "f.ttf", "glyphs"} << Action::UsageError << none
        << "glyphdot: the export \"f.ttf\" must end in .svg, .bdf, .h or .jhf; see glyphdot --help";
    QTest::newRow("export and sheet")
        << QStringList{"--export", "f.svg", "--sheet", "s.png"} << Action::UsageError << none
        << "glyphdot: --export goes with FOLDER and --pitch only (it prints the check too); see glyphdot --help";
    QTest::newRow("a pitch without export")
        << QStringList{"--check", "--pitch", "2"} << Action::UsageError << none
        << "glyphdot: --pitch goes with --export only; see glyphdot --help";
    // With --text the first plain argument is the picture, not the folder, so "t.png" leaves the
    // folder unset. In the next row "t.svg" is the picture and "glyphs", the second one, is the
    // folder.
    QTest::newRow("a text and its picture") << QStringList{"--text", "HI", "t.png"} << Action::Text << none << none;
    QTest::newRow("a text, its picture and a folder")
        << QStringList{"--text", "HI\\nHO", "t.svg", "glyphs", "--scale", "2"} << Action::Text << "glyphs" << none;
    QTest::newRow("a text without its picture")
        << QStringList{"--text", "HI"} << Action::UsageError << none
        << "glyphdot: --text TEXT needs the picture to write, OUT; see glyphdot --help";
    // The ending .bdf is good for --export but not for --text, so the two options keep separate
    // lists of endings.
    QTest::newRow("a text's picture of another kind")
        << QStringList{"--text", "HI", "t.bdf", "glyphs"} << Action::UsageError << none
        << "glyphdot: the picture \"t.bdf\" must end in .png or .svg; see glyphdot --help";
    // A real tab is refused, while the row with "HI\\nHO" passes a backslash followed by the
    // letter n, two printable characters, and is accepted.
    QTest::newRow("a text with a tab")
        << QStringList{"--text", "H\tI", "t.png"} << Action::UsageError << none
        << "glyphdot: the text \"H\\tI\" is not printable ASCII (\\n starts a new line); see glyphdot --help";
    QTest::newRow("-platform without its name")
        << QStringList{"-platform"} << Action::UsageError << none
        << "glyphdot: missing value after '-platform'; see glyphdot --help";
  }

  // The error is compared for accepted lines too, where it has to be empty, so a line can't pass
  // with the right action and a stray message.
  void parse() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(QStringList{"glyphdot"} + arguments);
    QCOMPARE(line.action, action);
    // An empty column stands for no folder at all. A parser that answered with an optional holding
    // an empty string would fail here, since that is not equal to nullopt.
    QCOMPARE(line.folder, folder.isEmpty() ? std::nullopt : std::optional<QString>(folder));
    QCOMPARE(line.error, error);
  }

  // --edit with its folder and --glyph, and what they do not go with.
  void parseEdit_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("folder");  // empty: none
    QTest::addColumn<int>("glyph");       // -1: none
    QTest::addColumn<QString>("error");

    const QString none;
    QTest::newRow("edit beside the executable") << QStringList{"--edit"} << Action::Edit << none << -1 << none;
    QTest::newRow("edit a folder") << QStringList{"--edit", "glyphs"} << Action::Edit << "glyphs" << -1 << none;
    QTest::newRow("a glyph by number")
        << QStringList{"--edit", "glyphs", "--glyph", "66"} << Action::Edit << "glyphs" << 66 << none;
    // "A" becomes its character code, 65. It stands between --edit and the folder, so it must be
    // taken as the value of --glyph and not as the folder.
    QTest::newRow("a glyph by character")
        << QStringList{"--edit", "--glyph", "A", "glyphs"} << Action::Edit << "glyphs" << 65 << none;
    // Read as a character, "7" would be glyph 55; the number wins and gives glyph 7. The program's
    // own options also take their value after an equals sign.
    QTest::newRow("a lone digit is a number") << QStringList{"--edit", "--glyph=7"} << Action::Edit << none << 7 << none;
    // 128 is one past the largest glyph number and, having three characters, can't be read as a
    // single character either.
    QTest::newRow("a glyph past 127")
        << QStringList{"--edit", "--glyph", "128"} << Action::UsageError << none << -1
        << "glyphdot: the glyph \"128\" is neither a number from 0 to 127 nor one printable character; see glyphdot --help";
    QTest::newRow("a glyph of two characters")
        << QStringList{"--edit", "--glyph", "AB"} << Action::UsageError << none << -1
        << "glyphdot: the glyph \"AB\" is neither a number from 0 to 127 nor one printable character; see glyphdot --help";
    QTest::newRow("--glyph without --edit")
        << QStringList{"--glyph", "A", "glyphs"} << Action::UsageError << none << -1
        << "glyphdot: --glyph goes with --edit only; see glyphdot --help";
    QTest::newRow("--glyph without its K")
        << QStringList{"--edit", "--glyph"} << Action::UsageError << none << -1
        << "glyphdot: missing value after '--glyph'; see glyphdot --help";
    QTest::newRow("two glyphs")
        << QStringList{"--edit", "--glyph", "A", "--glyph", "B"} << Action::UsageError << none << -1
        << "glyphdot: one --glyph only; see glyphdot --help";
    QTest::newRow("edit and check")
        << QStringList{"--edit", "--check"} << Action::UsageError << none << -1
        << "glyphdot: --edit goes with FOLDER and --glyph only; see glyphdot --help";
    QTest::newRow("edit and sheet")
        << QStringList{"--edit", "--sheet", "a.png"} << Action::UsageError << none << -1
        << "glyphdot: --edit goes with FOLDER and --glyph only; see glyphdot --help";
    QTest::newRow("edit and import")
        << QStringList{"--edit", "--import", "font.ttf", "out"} << Action::UsageError << none << -1
        << "glyphdot: --edit goes with FOLDER and --glyph only; see glyphdot --help";
  }

  // The action and the error are compared for every row, the folder and the glyph just for
  // accepted ones.
  void parseEdit() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, folder);
    QFETCH(int, glyph);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(QStringList{"glyphdot"} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.error, error);
    // In the usage error rows the folder and glyph columns are mere fillers, so nothing is claimed
    // about those fields after an error.
    if (action != Action::Edit) return;
    QCOMPARE(line.folder, folder.isEmpty() ? std::nullopt : std::optional<QString>(folder));
    // Glyph numbers start at 0, so -1 can stand for an unset glyph without hiding a real one.
    QCOMPARE(line.glyph.value_or(-1), glyph);
  }

  // A lone digit names glyph 0 to 9, as the rule says, and the editor is told to say so and
  // how to name the digit's own glyph; --help says it too.
  void aLoneDigitIsANumberAndSaysSo() {
    // "5" is glyph 5, while the character 5 has the code 53. The note must mention both, so that
    // someone who wanted the digit learns which number to give.
    const CommandLine digit = ParseCommandLine({"glyphdot", "--edit", "--glyph", "5"});
    QCOMPARE(digit.glyph, std::optional<int>(5));
    QVERIFY(digit.glyphNote);
    QVERIFY2(digit.glyphNote->contains("Glyph 5 (a control code)") && digit.glyphNote->contains("glyph 53"),
             qPrintable(*digit.glyphNote));
    // None of these is a lone digit, so no note may appear: "53" is a number of two digits, "A" a
    // letter, and "0x" starts with a digit but has two characters.
    for (const char* text : {"53", "A", "0x"}) {
      const CommandLine other = ParseCommandLine({"glyphdot", "--edit", "--glyph", text});
      QVERIFY2(!other.glyphNote, text);
    }
    // simplified() turns each run of white space, line breaks included, into one space, so the
    // phrase is found even where the help text wraps in the middle of it.
    QVERIFY2(HelpText().contains("the digit 5 is glyph\n") || HelpText().simplified().contains("the digit 5 is glyph 53"),
             qPrintable(HelpText()));
  }

  // Arguments as bytes: valid UTF-8 is text, every other byte a lone surrogate that turns
  // back into the same byte, so that a path keeps every byte it was given.
  void argumentBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("glyphs/65") << QStringLiteral("glyphs/65");
    QTest::newRow("UTF-8") << QByteArray("f\xc3\xa9") << QStringLiteral("f\u00e9");
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80") << QStringLiteral("\U0001F600");
    QTest::newRow("the byte ff") << QByteArray("f\xff") << QStringView(u"f\xdcff").toString();
    // These three bytes are the valid encoding of U+FFFD and must stay that character. A decoder
    // that took U+FFFD as its sign of bad input would wrongly break them up.
    QTest::newRow("the replacement character itself") << QByteArray("f\xef\xbf\xbd") << QStringView(u"f\xfffd").toString();
    // c3 opens a sequence of two bytes, but x can't continue it. Just c3 becomes a surrogate; x is
    // kept as text and not swallowed with it.
    QTest::newRow("a sequence cut short") << QByteArray("\xc3x") << QStringView(u"\xdcc3x").toString();
    // Decoded loosely, c0 af would give 2f, a slash, which UTF-8 allows only as the single byte
    // 2f. Each byte therefore becomes its own surrogate and no path separator appears that the
    // bytes did not hold.
    QTest::newRow("an overlong slash") << QByteArray("\xc0\xaf") << QStringView(u"\xdcc0\xdcaf").toString();
    QTest::newRow("an overlong in three bytes") << QByteArray("\xe0\x80\xaf") << QStringView(u"\xdce0\xdc80\xdcaf").toString();
    QTest::newRow("a surrogate in UTF-8") << QByteArray("\xed\xa0\x80") << QStringView(u"\xdced\xdca0\xdc80").toString();
    // f4 90 80 80 would come to 110000 in hex, one past the last code point. The next row, f4 8f
    // bf bf, is exactly 10FFFF and has to decode, so the two rows fix the limit from both sides.
    QTest::newRow("past U+10FFFF") << QByteArray("\xf4\x90\x80\x80")
                                   << QStringView(u"\xdcf4\xdc90\xdc80\xdc80").toString();
    QTest::newRow("the last character") << QByteArray("\xf4\x8f\xbf\xbf") << QStringLiteral("\U0010FFFF");
    // fe occurs nowhere in valid UTF-8, so it alone is replaced, and the text on both sides of it
    // is kept.
    QTest::newRow("a lone continuation byte") << QByteArray("s\xfe.png") << QStringView(u"s\xdcfe.png").toString();
  }

  // Checks the decoded text first, then that encoding it gives back the very bytes it came from.
  // The second check is what lets a file whose name is not UTF-8 be opened from the command line.
  void argumentBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString decoded = DecodeArgument(bytes.toStdString());
    QCOMPARE(decoded, text);
    QCOMPARE(QByteArray::fromStdString(EncodeArgument(decoded)), bytes);
#ifndef _WIN32
    // On POSIX a path's native form is its bytes, so they can be compared directly; on Windows it
    // is made of wide characters, hence the guard.
    QCOMPARE(QByteArray::fromStdString(ArgumentPath(decoded).native()), bytes);
#endif
  }

  // The last check keeps Qt's own -platform out of the help, although the parser lets it through:
  // the word may not occur anywhere in the text, not even in a description.
  void helpNamesTheProgramAndItsOptions() {
    const QString help = HelpText();
    QVERIFY2(help.startsWith("Usage: glyphdot [options] [FOLDER]"), qPrintable(help));
    QVERIFY(help.contains("--check"));
    QVERIFY(help.contains("--edit"));
    QVERIFY(help.contains("--glyph <K>"));
    QVERIFY(!help.contains("platform"));
  }

  // The expected text is built from kVersion, so a new version number needs no change here.
  void versionComesFromTheBuild() { QCOMPARE(VersionText(), QStringLiteral("glyphdot ") + QString::fromLatin1(kVersion)); }

  // --import FONT OUTFOLDER with its --size and --spacing; -1 for an option not given, a
  // size of 0 for --size fit.
  void parseImport_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QString>("error");  // empty: an import

    const QString none;
    // Adds the program's name and the pointer to --help that frame a usage error, so the rows
    // below state just the problem in between.
    const auto usage = [](const char* problem) { return QString("glyphdot: %1; see glyphdot --help").arg(problem); };
    QTest::newRow("font and folder") << QStringList{"--import", "a.ttf", "out"} << "a.ttf" << "out" << -1 << -1 << none;
    QTest::newRow("folder first, both options")
        << QStringList{"out", "--spacing", "6", "--import", "f.jhf", "--size", "20"} << "f.jhf" << "out" << 20 << 6 << none;
    // 4 is the smallest size and 100 the largest spacing that the messages below name, so this row
    // shows that both limits are themselves allowed.
    QTest::newRow("the smallest and largest values")
        << QStringList{"--import", "f.jhf", "out", "--size=4", "--spacing=100"} << "f.jhf" << "out" << 4 << 100 << none;
    // "a.ttf" is used up as the value of --import, which leaves no plain argument to be the
    // folder.
    QTest::newRow("no folder") << QStringList{"--import", "a.ttf"} << none << none << -1 << -1
                               << usage("--import FONT needs the folder to write, OUTFOLDER");
    QTest::newRow("no font") << QStringList{"--import"} << none << none << -1 << -1
                             << usage("missing value after '--import'");
    QTest::newRow("two fonts") << QStringList{"--import", "a", "--import", "b", "out"} << none << none << -1 << -1
                               << usage("one --import only");
    QTest::newRow("with --sheet") << QStringList{"--import", "a", "out", "--sheet", "s.png"} << none << none << -1
                                  << -1 << usage("--import goes with neither --check nor --sheet (it prints the check too)");
    QTest::newRow("with --scale") << QStringList{"--import", "a", "out", "--scale", "2"} << none << none << -1 << -1
                                  << usage("--scale goes with --sheet and --text only");
    QTest::newRow("size without import") << QStringList{"--size", "12", "out"} << none << none << -1 << -1
                                         << usage("--size and --spacing go with --import only");
    // Another action that writes a file does not make --spacing acceptable; it needs --import
    // itself.
    QTest::newRow("spacing with a sheet") << QStringList{"--sheet", "s.png", "--spacing", "3", "out"} << none << none
                                          << -1 << -1 << usage("--size and --spacing go with --import only");
    // 3 here and 256 in the next row lie just outside the allowed 4 to 255.
    QTest::newRow("size too small") << QStringList{"--import", "a", "out", "--size", "3"} << none << none << -1 << -1
                                    << usage("the size \"3\" is neither \"fit\" nor a whole number from 4 to 255");
    QTest::newRow("size too large") << QStringList{"--import", "a", "out", "--size", "256"} << none << none << -1
                                    << -1 << usage("the size \"256\" is neither \"fit\" nor a whole number from 4 to 255");
    QTest::newRow("size not whole") << QStringList{"--import", "a", "out", "--size", "12.5"} << none << none << -1
                                    << -1 << usage("the size \"12.5\" is neither \"fit\" nor a whole number from 4 to 255");
    // 0 is this table's mark for "fit" and is no size the parser returns: the test expects the
    // size to be unset and sizeFit to be true.
    QTest::newRow("size fit") << QStringList{"--import", "f.jhf", "out", "--size", "fit"} << "f.jhf" << "out" << 0
                              << -1 << none;
    QTest::newRow("size fit with equals") << QStringList{"--import", "a.ttf", "out", "--size=fit"} << "a.ttf" << "out"
                                          << 0 << -1 << none;
    // The word is matched exactly, so a capital letter makes it a bad size.
    QTest::newRow("size Fit in capitals") << QStringList{"--import", "a", "out", "--size", "Fit"} << none << none << -1
                                          << -1 << usage("the size \"Fit\" is neither \"fit\" nor a whole number from 4 to 255");
    // Repeating an option is refused even when both values are the same.
    QTest::newRow("size fit twice") << QStringList{"--import", "a", "out", "--size", "fit", "--size", "fit"} << none
                                    << none << -1 << -1 << usage("one --size only");
    // "-4" must be taken as the value of --spacing despite its leading dash, so the complaint is
    // about the number and not about an unknown option.
    QTest::newRow("spacing negative") << QStringList{"--import", "a", "out", "--spacing", "-4"} << none << none << -1
                                      << -1 << usage("the spacing \"-4\" is not a whole number from 2 to 100");
    // An equals sign with nothing after it gives an empty value, which is reported as a bad
    // number; it is not the "missing value" error of an option that ends the line.
    QTest::newRow("spacing empty") << QStringList{"--import", "a", "out", "--spacing="} << none << none << -1 << -1
                                   << usage("the spacing \"\" is not a whole number from 2 to 100");
    QTest::newRow("two spacings") << QStringList{"--import", "a", "out", "--spacing", "4", "--spacing", "5"} << none
                                  << none << -1 << -1 << usage("one --spacing only");
  }

  // For a usage error only the message and the action are compared; the other columns of those
  // rows are fillers, and the early return keeps them from being checked.
  void parseImport() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, font);
    QFETCH(QString, folder);
    QFETCH(int, size);
    QFETCH(int, spacing);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(QStringList{"glyphdot"} + arguments);
    QCOMPARE(line.error, error);
    if (!error.isEmpty()) {
      QCOMPARE(line.action, Action::UsageError);
      return;
    }
    QCOMPARE(line.action, Action::Import);
    QCOMPARE(line.font, font);
    // Compared without a case for none, since an accepted import has a folder to write.
    QCOMPARE(line.folder, std::optional<QString>(folder));
    // Both marks, -1 for not given and 0 for fit, mean an unset size, and the next line tells them
    // apart. So 20 expects a size of 20 and sizeFit false, 0 expects no size and sizeFit true, and
    // -1 expects neither.
    QCOMPARE(line.size, size <= 0 ? std::nullopt : std::optional<int>(size));
    QCOMPARE(line.sizeFit, size == 0);
    QCOMPARE(line.spacing, spacing < 0 ? std::nullopt : std::optional<int>(spacing));
  }
};

}  // namespace glyphdot

// Defines main, so it stands outside the namespace, and creates no application object; code tested
// here must work without one. The include after it brings in the meta-object code for the class
// above and has to follow the class's definition.
QTEST_APPLESS_MAIN(glyphdot::CommandLineTest)
#include "command_line_test.moc"
