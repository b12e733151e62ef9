// What the command line asks for, read as Qt's parser reads it: the window on GLYFS or on
// a folder, a check, help and version, and every usage error as one line naming --help.
#include <QStringList>
#include <QtTest>

#include <optional>

#include "platform/qt/cli/command_line.h"

Q_DECLARE_METATYPE(glyphdot::CommandLine::Action)

namespace glyphdot {

using Action = CommandLine::Action;

class CommandLineTest : public QObject {
  Q_OBJECT

private slots:
  void parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("folder");  // empty: none
    QTest::addColumn<QString>("error");

    const QString none;
    QTest::newRow("nothing: the window on GLYFS") << QStringList{} << Action::Window << none << none;
    QTest::newRow("a folder") << QStringList{"my glyphs"} << Action::Window << "my glyphs" << none;
    QTest::newRow("Qt's -platform is let through")
        << QStringList{"-platform", "offscreen", "glyphs"} << Action::Window << "glyphs" << none;
    QTest::newRow("check beside the executable") << QStringList{"--check"} << Action::Check << none << none;
    QTest::newRow("check a folder") << QStringList{"--check", "glyphs"} << Action::Check << "glyphs" << none;
    QTest::newRow("folder before the option") << QStringList{"glyphs", "--check"} << Action::Check << "glyphs" << none;
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << none << none;
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << none << none;
    QTest::newRow("help wins over a usage slip") << QStringList{"--help", "a", "b"} << Action::Help << none << none;
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << none << none;
    QTest::newRow("an unknown option")
        << QStringList{"--chekc", "glyphs"} << Action::UsageError << none
        << "glyphdot: unknown option 'chekc'; see glyphdot --help";
    QTest::newRow("a second folder")
        << QStringList{"--check", "a", "b"} << Action::UsageError << none
        << "glyphdot: one folder only, but 2 were given: \"a\", \"b\"; see glyphdot --help";
    QTest::newRow("-platform without its name")
        << QStringList{"-platform"} << Action::UsageError << none
        << "glyphdot: missing value after '-platform'; see glyphdot --help";
  }

  void parse() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(QStringList{"glyphdot"} + arguments);
    QCOMPARE(line.action, action);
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
    QTest::newRow("a glyph by character")
        << QStringList{"--edit", "--glyph", "A", "glyphs"} << Action::Edit << "glyphs" << 65 << none;
    QTest::newRow("a lone digit is a number") << QStringList{"--edit", "--glyph=7"} << Action::Edit << none << 7 << none;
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
  }

  void parseEdit() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, folder);
    QFETCH(int, glyph);
    QFETCH(QString, error);
    const CommandLine line = ParseCommandLine(QStringList{"glyphdot"} + arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.error, error);
    if (action != Action::Edit) return;
    QCOMPARE(line.folder, folder.isEmpty() ? std::nullopt : std::optional<QString>(folder));
    QCOMPARE(line.glyph.value_or(-1), glyph);
  }

  void helpNamesTheProgramAndItsOptions() {
    const QString help = HelpText();
    QVERIFY2(help.startsWith("Usage: glyphdot [options] [FOLDER]"), qPrintable(help));
    QVERIFY(help.contains("--check"));
    QVERIFY(help.contains("--edit"));
    QVERIFY(help.contains("--glyph <K>"));
    QVERIFY(!help.contains("platform"));
  }

  void versionComesFromTheBuild() { QCOMPARE(VersionText(), QStringLiteral("glyphdot " GLYPHDOT_VERSION)); }
};

}  // namespace glyphdot

QTEST_APPLESS_MAIN(glyphdot::CommandLineTest)
#include "command_line_test.moc"
