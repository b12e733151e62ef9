// The editor's pitch grid through its real widgets: a folder whose notes give a pitch starts
// at it, a click lands on the grid, a drag takes its point to the grid, an arrow moves one
// pitch and Shift+arrow ten; View > Grid... offers the folder's lattice, turns snapping off
// (unit moves again) and is remembered for the folder in the program's settings, never in
// its files; the status bar says the pitch; the grid lines follow it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "glyphedit/pitch_grid.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/grid_dialog.h"
#include "child_widget.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::FolderBytes;
using testkit::Child;
using testkit::TempFolder;

// Answers the grid dialog with `answer`, once it is up.
void AnswerGridDialog(std::function<void(GridDialog&)> answer) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* dialog = qobject_cast<GridDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start(1);
}

// Glyph A as the import writes it: a pitch of 4 through the origin 31, 88.
constexpr char kImported[] =
    "Fixed, character 65 'A', 13 px bitmap, 4 units a pixel [glyphdot width 24 origin 31 88 ascent 44 "
    "descent 8 pitch 4]\r\n#2\r\n#39 #52\r\n#35 #56\r\n";
// A glyph with no notes whose points lie 6 units apart.
constexpr char kLattice[] = "#3\r\n#10 #10\r\n#16 #22\r\n#28 #10\r\n";

}  // namespace

class EditorGridTest : public QObject {
  Q_OBJECT

  TempFolder scratch_;
  fs::path settings_ = scratch_ / "settings";
  std::unique_ptr<TempFolder> place_;
  fs::path folder_;
  std::unique_ptr<EditorWindow> window_;

  void Folder(const std::map<int, std::string>& files) {
    window_.reset();
    place_ = std::make_unique<TempFolder>();
    folder_ = *place_ / "GLYFS";
    fs::create_directory(folder_);
    for (const auto& [k, bytes] : files) testkit::WriteFile(folder_ / std::to_string(k), bytes);
  }
  EditorWindow& Open() {
    window_ = std::make_unique<EditorWindow>(GlyphFolder::AsGiven(folder_), 65);
    window_->show();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the editor did not become active");
    View().SetZoom(6);
    return *window_;
  }
  GlyphView& View() { return *Child<GlyphView>(*window_, "view"); }
  QWidget* Viewport() { return View().viewport(); }
  QPoint At(GlyphPoint unit) { return View().ScreenOf(unit).toPoint(); }
  std::vector<GlyphPoint> Points() const { return window_->Document(65).Points(); }
  QString Pitch() const { return Child<QLabel>(*window_, "pitch")->text(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&View(), key, modifiers); }
  // View > Grid..., answered by `answer` and then OK.
  void ChooseGrid(std::function<void(GridDialog&)> answer) {
    AnswerGridDialog([answer](GridDialog& dialog) {
      answer(dialog);
      dialog.accept();
    });
    Child<QAction>(*window_, "grid")->trigger();
  }
  fs::path SettingsFile() const { return settings_ / "glyphdot" / "glyphdot.conf"; }

private slots:
  void initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings_.string()));
  }
  void cleanup() {
    window_.reset();
    fs::remove_all(settings_);
  }

  // Where the notes give a pitch, a click lands on the grid's nearest crossing, through the
  // noted origin, and the status bar says the pitch.
  void aClickLandsOnThePitch() {
    Folder({{65, kImported}});
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 4"));
    QCOMPARE(View().Grid(), (PitchGrid{4, {31, 88}, true}));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({40, 61}));
    QCOMPARE(Points().back(), (GlyphPoint{39, 60}));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({46, 70}));
    QCOMPARE(Points().back(), (GlyphPoint{47, 72}));
  }

  // A drag takes the dragged point to the grid, the others keeping their places to it.
  void aDragLandsOnThePitch() {
    Folder({{65, kImported}});
    Open();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, At({39, 52}));
    QTest::mouseMove(Viewport(), At({41, 55}));
    QTest::mouseMove(Viewport(), At({42, 57}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At({42, 57}));
    QCOMPARE(Points().front(), (GlyphPoint{43, 56}));
  }

  // An arrow moves one pitch and Shift+arrow ten; a point off the grid goes to its next line.
  void anArrowMovesOnePitch() {
    Folder({{65, kImported}});
    Open();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Right);
    QCOMPARE(Points().front(), (GlyphPoint{43, 52}));
    Key(Qt::Key_Up);
    QCOMPARE(Points().front(), (GlyphPoint{43, 48}));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Points().front(), (GlyphPoint{43, 88}));
    Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(Points().front(), (GlyphPoint{3, 88}));
    // The menu's item moves as the key does.
    Child<QAction>(*window_, "moveRight")->trigger();
    QCOMPARE(Points().front(), (GlyphPoint{7, 88}));

    Folder({{64, kImported}, {65, "#2\r\n#40 #53\r\n#50 #60\r\n"}});
    Open();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Right);
    Key(Qt::Key_Up);
    // The first selected point to the grid's lines; the second keeps its place to it.
    QCOMPARE(Points(), (std::vector<GlyphPoint>{{43, 52}, {50, 60}}));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Left);
    QCOMPARE(Points(), (std::vector<GlyphPoint>{{39, 52}, {46, 60}}));
  }

  // Insert adds a point a pitch right of the selected one's crossing, on the grid, as a click
  // there lands; at the drawing area's right edge a pitch left of it.
  void insertAddsAPointAPitchAway() {
    Folder({{65, kImported}});
    Open();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Insert);
    QCOMPARE(Points(), (std::vector<GlyphPoint>{{39, 52}, {43, 52}, {35, 56}}));
    Child<QAction>(*window_, "insertPoint")->trigger();
    QCOMPARE(Points(), (std::vector<GlyphPoint>{{39, 52}, {43, 52}, {47, 52}, {35, 56}}));

    Folder({{64, kImported}, {65, "#2\r\n#40 #53\r\n#1074 #60\r\n"}});
    Open();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Insert);
    QCOMPARE(Points()[1], (GlyphPoint{43, 52}));
    // 1075 is the last x drawn: 1074 is on the line at 1075, and a pitch right of it would not be.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Insert);
    QCOMPARE(Points(), (std::vector<GlyphPoint>{{40, 53}, {43, 52}, {1074, 60}, {1071, 60}}));
  }

  // With snapping off, clicks land on the unit and arrows move a unit; the grid still says
  // its pitch.
  void snappingOffGivesUnits() {
    Folder({{65, kImported}});
    Open();
    ChooseGrid([](GridDialog& dialog) { Child<QCheckBox>(dialog, "snap")->setChecked(false); });
    QCOMPARE(Pitch(), QStringLiteral("pitch 4, no snap"));
    Key(Qt::Key_Tab);
    Key(Qt::Key_Insert);
    QCOMPARE(Points()[1], (GlyphPoint{40, 52}));
    Key(Qt::Key_Delete);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({40, 61}));
    QCOMPARE(Points().back(), (GlyphPoint{40, 61}));
    Key(Qt::Key_Right);
    QCOMPARE(Points().back(), (GlyphPoint{41, 61}));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Points().back(), (GlyphPoint{41, 71}));
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, At({39, 52}));
    QTest::mouseMove(Viewport(), At({40, 53}));
    QTest::mouseMove(Viewport(), At({42, 57}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At({42, 57}));
    QCOMPARE(Points().front(), (GlyphPoint{42, 57}));
  }

  // The choice is remembered for the folder, in the program's settings: the next editor on
  // it starts there, one on another folder does not, and no glyph file is written or made.
  void theGridIsRememberedForTheFolderOnly() {
    Folder({{65, kImported}});
    const auto before = FolderBytes(folder_);
    Open();
    window_.reset();
    QVERIFY2(!fs::exists(SettingsFile()), "opening wrote the settings");
    Open();
    ChooseGrid([](GridDialog& dialog) {
      Child<QSpinBox>(dialog, "pitch")->setValue(8);
      Child<QCheckBox>(dialog, "snap")->setChecked(false);
    });
    QCOMPARE(Pitch(), QStringLiteral("pitch 8, no snap"));
    window_.reset();
    QCOMPARE(FolderBytes(folder_), before);
    QVERIFY(fs::exists(SettingsFile()));
    QCOMPARE(QSettings(QString::fromStdString(SettingsFile().string()), QSettings::NativeFormat)
                 .value(QStringLiteral("editor/grid/%1/pitch").arg(QString::fromStdString(GridSettingsKey(folder_))))
                 .toInt(),
             8);
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 8, no snap"));
    QCOMPARE(View().Grid(), (PitchGrid{8, {31, 88}, false}));
    // Cancelled, the dialog changes nothing.
    AnswerGridDialog([](GridDialog& dialog) {
      Child<QSpinBox>(dialog, "pitch")->setValue(3);
      dialog.reject();
    });
    Child<QAction>(*window_, "grid")->trigger();
    QCOMPARE(Pitch(), QStringLiteral("pitch 8, no snap"));
    window_.reset();
    QCOMPARE(FolderBytes(folder_), before);

    // Another folder with the same files starts at its notes' pitch.
    const fs::path first = folder_;
    const auto keep = std::move(place_);
    Folder({{65, kImported}});
    QVERIFY(folder_ != first);
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 4"));
  }

  // The folder opened through a link, or through ".." after one, is the folder: its grid is
  // the one chosen for it however it was reached.
  void theGridIsRememberedThroughALink() {
    Folder({{65, kImported}});
    std::error_code error;
    fs::create_directory_symlink(folder_, *place_ / "link", error);
    if (error) QSKIP("no links here");
    fs::create_directory(*place_ / "deep");
    fs::create_directory(*place_ / "deep" / "inner");
    fs::create_directory_symlink(*place_ / "deep" / "inner", *place_ / "hop");
    const fs::path real = folder_;
    folder_ = *place_ / "link";
    Open();
    ChooseGrid([](GridDialog& dialog) { Child<QSpinBox>(dialog, "pitch")->setValue(8); });
    window_.reset();
    folder_ = real;
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 8"));
    ChooseGrid([](GridDialog& dialog) { Child<QSpinBox>(dialog, "pitch")->setValue(6); });
    window_.reset();
    // hop/.. is deep, where no such folder is: the lexical place/GLYFS is not what it names.
    fs::create_directory(*place_ / "deep" / "GLYFS");
    testkit::WriteFile(*place_ / "deep" / "GLYFS" / "65", kImported);
    folder_ = *place_ / "hop" / ".." / "GLYFS";
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 4"));
    window_.reset();
    folder_ = *place_ / "link" / ".." / "link";
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 6"));
  }

  // The folder saved as another goes on with the grid chosen for it, there too; a folder
  // whose grid was never chosen gives the copy none.
  void theGridGoesWithSaveFolderAs() {
    Folder({{65, kImported}});
    Open();
    ChooseGrid([](GridDialog& dialog) { Child<QSpinBox>(dialog, "pitch")->setValue(8); });
    const fs::path copy = *place_ / "copy";
    QVERIFY(window_->SaveFolderTo(copy));
    QCOMPARE(Pitch(), QStringLiteral("pitch 8"));
    window_.reset();
    folder_ = copy;
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 8"));
    window_.reset();

    fs::remove_all(settings_);
    Folder({{65, kImported}});
    Open();
    QVERIFY(window_->SaveFolderTo(*place_ / "copy"));
    window_.reset();
    QVERIFY2(!fs::exists(SettingsFile()), "a grid never chosen was written to the settings");
  }

  // Without notes the grid starts at every unit; the dialog offers the folder's lattice, and
  // the grid at it runs through the folder's first point.
  void theDialogOffersTheLattice() {
    Folder({{65, kLattice}});
    Open();
    QCOMPARE(Pitch(), QStringLiteral("pitch 1"));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({20, 30}));
    QCOMPARE(Points().back(), (GlyphPoint{20, 30}));
    QString about;
    ChooseGrid([&about](GridDialog& dialog) {
      about = Child<QLabel>(dialog, "gridAbout")->text();
      QCOMPARE(Child<QSpinBox>(dialog, "pitch")->value(), 1);
      Child<QPushButton>(dialog, "useLattice")->click();
    });
    QVERIFY2(about.contains(QStringLiteral("no pitch")), qPrintable(about));
    QVERIFY2(about.contains(QStringLiteral("lattice of 2 units")), qPrintable(about));
    QCOMPARE(Pitch(), QStringLiteral("pitch 2"));
    // The point added at 20, 30 keeps the lattice at 2; without it, 6.
    Key(Qt::Key_Delete);
    ChooseGrid([](GridDialog& dialog) { Child<QPushButton>(dialog, "useLattice")->click(); });
    QCOMPARE(Pitch(), QStringLiteral("pitch 6"));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({21, 35}));
    QCOMPARE(Points().back(), (GlyphPoint{22, 34}));
  }

  // The grid's lines are drawn a pitch apart, through the origin, and nowhere between.
  void theGridLinesFollowThePitch() {
    Folder({{65, kImported}});
    Open();
    // A row of the view on no horizontal line of either grid, and the units shown across it.
    int row = View().Geometry().UnitAt(QPointF(Viewport()->rect().center())).y;
    while (row % 4 == 0 || (row - 88) % 5 == 0) ++row;
    const auto shown = [&](int u) {
      const QPointF at = View().ScreenOf({static_cast<Int16>(u), static_cast<Int16>(row)});
      return Viewport()->rect().adjusted(2, 2, -2, -2).contains(at.toPoint());
    };
    const auto gridAt = [&](int u) {
      const QImage image = Viewport()->grab().toImage();
      const QPointF at = View().ScreenOf({static_cast<Int16>(u), static_cast<Int16>(row)});
      const QRgb pixel = image.pixel(int(std::floor(at.x())), int(at.y()));
      return pixel == qRgb(0xdc, 0xdc, 0xdc) || pixel == qRgb(0xc0, 0xc4, 0xcc);
    };
    const auto check = [&](const std::function<bool(int)>& line) {
      int looked = 0;
      for (int u = -20; u < 300; ++u) {
        if (!shown(u)) continue;
        ++looked;
        QVERIFY2(gridAt(u) == line(u), qPrintable(QString::number(u)));
      }
      QVERIFY(looked >= 20);
    };
    check([](int u) { return (u - 31) % 4 == 0; });
    ChooseGrid([](GridDialog& dialog) { Child<QSpinBox>(dialog, "pitch")->setValue(5); });
    check([](int u) { return (u - 31) % 5 == 0; });
  }
};

}  // namespace glyphdot

#include "editor_grid_test.moc"

GLYPHDOT_QTEST_MAIN(glyphdot::EditorGridTest)
