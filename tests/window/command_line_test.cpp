// What the command line asks for, read as Qt's parser reads it: the window on GLYFS or on
// a folder, a check, help and version, and every usage error as one line naming --help.
#include <QStringList>
#include <QtTest>

#include <optional>

#include "glyphdot/version.h"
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

  void helpNamesTheProgramAndItsOptions() {
    const QString help = HelpText();
    QVERIFY2(help.startsWith("Usage: glyphdot [options] [FOLDER]"), qPrintable(help));
    QVERIFY(help.contains("--check"));
    QVERIFY(!help.contains("platform"));
  }

  void versionComesFromTheBuild() { QCOMPARE(VersionText(), QStringLiteral("glyphdot ") + QString::fromLatin1(kVersion)); }
};

}  // namespace glyphdot

QTEST_APPLESS_MAIN(glyphdot::CommandLineTest)
#include "command_line_test.moc"
