// The editor reads each glyph's bytes on opening, but through the loader and the check only
// when the glyph is first shown, drawn in the list, asked about or edited. A glyph reached
// that way after opening (shown, its picture drawn first or after its tooltip, edited before
// it was ever shown, changed on disk before it was ever read) shows exactly what a glyph
// read at once shows: its points, its findings, its picture to the pixel and its marks.
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPixmap>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pixels.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_pictures.h"
#include "child_widget.h"
#include "scratch_editor.h"
#include "qt_test_main.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::Child;

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Glyphs far down the list from 65, where the editor opens: not drawn on opening.
constexpr int kWarned = 120;
constexpr int kFailed = 121;
constexpr int kPlain = 122;
constexpr char kOpened[] = "#1\r\n#60 #70\r\n";
constexpr char kOutside[] = "#2\r\n#10 #40\r\n#-100 #40\r\n";  // point 2 out of sight: a warning
constexpr char kBroken[] = "#2\r\n#10 #40\r\n#x\r\n";          // an error at point 2
constexpr char kOnePoint[] = "#1\r\n#10 #40\r\n";

struct Editor : testkit::ScratchEditor {
  using ScratchEditor::ScratchEditor;
  QAbstractItemModel& Pictures() { return *Child<QListView>(*window, QStringLiteral("glyphs"))->model(); }
  // Glyph k's picture as the list draws it, and its tooltip.
  QImage ListPicture(int k) {
    const QPixmap picture = Pictures().index(k, 0).data(Qt::DecorationRole).value<QPixmap>();
    return picture.toImage().convertToFormat(QImage::Format_RGB32);
  }
  QString Tooltip(int k) { return Pictures().index(k, 0).data(Qt::ToolTipRole).toString(); }
  // Glyph k's picture as a document of its bytes read at once draws it, with its marks.
  QImage PictureReadAtOnce(int k) {
    const GlyphDocument& shown = window->Document(k);
    const GlyphDocument made(shown.Path(), k, shown.Bytes(), shown.Exists());
    const qreal ratio = Pictures().index(k, 0).data(Qt::DecorationRole).value<QPixmap>().devicePixelRatio();
    const int percent = Child<GlyphPictures>(*window, QStringLiteral("pictures"))->Percent();
    return GlyphPicture(made, MarksOf(made, window->Unsaved(k), window->ChangedOnDisk(k)), ratio, percent)
        .convertToFormat(QImage::Format_RGB32);
  }
  // The findings pane's lines.
  QStringList Findings() {
    QStringList lines;
    auto* findings = Child<QListWidget>(*window, QStringLiteral("findings"));
    for (int i = 0; i < findings->count(); ++i) lines << findings->item(i)->text();
    return lines;
  }
  // What a document of glyph k's bytes read at once says, as the pane shows it.
  QStringList FindingsReadAtOnce(int k) {
    const GlyphDocument& shown = window->Document(k);
    const GlyphDocument made(shown.Path(), k, shown.Bytes(), shown.Exists());
    QStringList lines;
    for (const std::string& line : made.FindingLines(window->Folder())) lines << QString::fromStdString(line);
    return lines;
  }
  QString Summary() { return Child<QLabel>(*window, QStringLiteral("findingsSummary"))->text(); }
};

}  // namespace

class EditorFirstShowTest : public QObject {
  Q_OBJECT

private slots:
  // Opening reads through the loader the glyph shown and those the list draws, not the rest;
  // one reached later, by its picture, its tooltip or being shown, is as if read at once.
  void aGlyphReachedAfterOpeningIsAsIfReadAtOnce() {
    Editor e({{65, kOpened}, {kWarned, kOutside}, {kFailed, kBroken}, {kPlain, kOnePoint}});
    EditorWindow& editor = e.Open(65);
    QVERIFY(editor.Document(65).Checked());
    for (const int k : {kWarned, kFailed, kPlain}) QVERIFY(!editor.Document(k).Checked());

    // Its picture drawn first: its marks come from the reading that drew it.
    QCOMPARE(e.ListPicture(kFailed), e.PictureReadAtOnce(kFailed));
    QVERIFY(editor.Document(kFailed).Checked());
    QVERIFY(e.Tooltip(kFailed).contains(QStringLiteral("error")));
    QVERIFY(testkit::CountColor(e.ListPicture(kFailed), e.ListPicture(kFailed).rect(), ErrorMark()) > 0);
    // Its tooltip first, then its picture.
    QVERIFY(e.Tooltip(kWarned).contains(QStringLiteral("warning")));
    QVERIFY(!e.Tooltip(kWarned).contains(QStringLiteral("error")));
    QVERIFY(editor.Document(kWarned).Checked());
    QCOMPARE(e.ListPicture(kWarned), e.PictureReadAtOnce(kWarned));
    // Shown first: its points and findings, then its picture.
    editor.GoTo(kPlain);
    QCOMPARE(editor.Document(kPlain).Points(), (std::vector<GlyphPoint>{{10, 40}}));
    QCOMPARE(e.Summary(), QStringLiteral("no findings"));
    QCOMPARE(e.ListPicture(kPlain), e.PictureReadAtOnce(kPlain));
    // And the glyph drawn in the list before it is shown.
    editor.GoTo(kWarned);
    QCOMPARE(e.Findings(), e.FindingsReadAtOnce(kWarned));
    QVERIFY2(e.Findings().front().contains(QStringLiteral("lies wholly outside")), qPrintable(e.Findings().front()));
    QCOMPARE(e.Summary(), QStringLiteral("0 errors, 1 warning"));
    editor.GoTo(kFailed);
    QCOMPARE(e.Findings(), e.FindingsReadAtOnce(kFailed));
    QCOMPARE(e.Summary(), QStringLiteral("1 error, 0 warnings"));
    QVERIFY(Child<QLabel>(editor, QStringLiteral("banner"))->isVisible());
    QVERIFY(!editor.Document(kFailed).Editable());
    // The glyph shown on opening, drawn after its reading.
    QCOMPARE(e.ListPicture(65), e.PictureReadAtOnce(65));
  }

  // A whole-folder shift edits glyphs never shown or drawn: each is read for it, moved, its
  // picture marked unsaved, and one undo gives every byte back.
  void anEditBeforeAGlyphIsFirstShown() {
    Editor e({{65, kOpened}, {kPlain, kOnePoint}, {kWarned, kOutside}});
    EditorWindow& editor = e.Open(65);
    QVERIFY(!editor.Document(kPlain).Checked());
    Transform shift;
    shift.dx = 2;
    shift.dy = -1;
    editor.TransformFolder(shift, QStringLiteral("Shift"));
    QCOMPARE(Text(editor.Document(kPlain).Bytes()), std::string("#1\r\n#12 #39\r\n"));
    QCOMPARE(Text(editor.Document(kWarned).Bytes()), std::string("#2\r\n#12 #39\r\n#-98 #39\r\n"));
    QVERIFY(editor.Unsaved(kPlain));
    QTRY_COMPARE(e.ListPicture(kPlain), e.PictureReadAtOnce(kPlain));
    QVERIFY(testkit::CountColor(e.ListPicture(kPlain), e.ListPicture(kPlain).rect(), UnsavedMark()) > 0);
    editor.GoTo(kWarned);
    QCOMPARE(editor.Document(kWarned).Points(), (std::vector<GlyphPoint>{{12, 39}, {-98, 39}}));
    QCOMPARE(e.Findings(), e.FindingsReadAtOnce(kWarned));
    QCOMPARE(e.Summary(), QStringLiteral("0 errors, 1 warning"));

    // The step is the folder's: Edit > Undo takes it from any glyph it changed.
    Child<QAction>(editor, QStringLiteral("undo"))->trigger();
    QCOMPARE(Text(editor.Document(kPlain).Bytes()), std::string(kOnePoint));
    QCOMPARE(Text(editor.Document(kWarned).Bytes()), std::string(kOutside));
    QCOMPARE(Text(editor.Document(65).Bytes()), std::string(kOpened));
    QVERIFY(!editor.AnyUnsaved());
    QCOMPARE(editor.Document(kWarned).Points(), (std::vector<GlyphPoint>{{10, 40}, {-100, 40}}));
  }

  // A file changed on disk before its glyph was ever read through the loader is followed:
  // the editor shows it as it now is, findings, picture and all.
  void aChangeOnDiskBeforeAGlyphIsFirstRead() {
    Editor e({{65, kOpened}, {kPlain, kOnePoint}, {kFailed, kBroken}});
    EditorWindow& editor = e.Open(65);
    QVERIFY(!editor.Document(kPlain).Checked());
    QVERIFY(!editor.Document(kFailed).Checked());
    testkit::WriteFile(e.Glyph(kPlain), kOutside);
    testkit::WriteFile(e.Glyph(kFailed), kOnePoint);  // its error mended outside
    QTRY_COMPARE(Text(editor.Document(kPlain).Bytes()), std::string(kOutside));
    QTRY_COMPARE(Text(editor.Document(kFailed).Bytes()), std::string(kOnePoint));
    QVERIFY(!editor.AnyUnsaved());

    QVERIFY(e.Tooltip(kPlain).contains(QStringLiteral("warning")));
    QCOMPARE(e.ListPicture(kPlain), e.PictureReadAtOnce(kPlain));
    QVERIFY(!e.Tooltip(kFailed).contains(QStringLiteral("error")));
    QCOMPARE(e.ListPicture(kFailed), e.PictureReadAtOnce(kFailed));
    editor.GoTo(kPlain);
    QCOMPARE(editor.Document(kPlain).Points(), (std::vector<GlyphPoint>{{10, 40}, {-100, 40}}));
    QCOMPARE(e.Findings(), e.FindingsReadAtOnce(kPlain));
    QCOMPARE(e.Summary(), QStringLiteral("0 errors, 1 warning"));
    editor.GoTo(kFailed);
    QVERIFY(editor.Document(kFailed).Editable());
    QCOMPARE(e.Summary(), QStringLiteral("no findings"));
    QVERIFY(!Child<QLabel>(editor, QStringLiteral("banner"))->isVisible());
  }
};

}  // namespace glyphdot

GLYPHDOT_QTEST_MAIN(glyphdot::EditorFirstShowTest)
#include "editor_first_show_test.moc"
