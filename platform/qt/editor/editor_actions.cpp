/*
 * Holds the editor's commands in one table, each entry with its place, words and keys, and turns
 * entries and QActions into plain text. The table keeps no window: an entry is given one when it
 * runs, and so sees the window's state at that moment. Entries without a call only describe a
 * click, wheel or key. Order carries meaning, so the table is joined from three stretches: fixed
 * entries, one for each thumbnail size, and the rest. The text functions undo the menu notation:
 * an ampersand for an access key, a slash for a submenu, a tab before a key.
 */
#include "platform/qt/editor/editor_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QStringList>

#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_pictures.h"

namespace glyphdot {
namespace {

// The text itself is the key of the lookup, under this fixed context: when either is changed, the
// translation made for the old one is no longer found, and Qt gives back the text as it was
// passed.
QString Tr(const char* text) { return QCoreApplication::translate("glyphdot::EditorActions", text); }

// The keys are named, not taken from the platform's standard keys, so that every platform
// and the manual say the same: these are the free desktops' (Ctrl is Command on a Mac).
QKeySequence Ctrl(Qt::Key key) { return QKeySequence(QKeyCombination(Qt::CTRL, key)); }
QKeySequence CtrlShift(Qt::Key key) { return QKeySequence(QKeyCombination(Qt::CTRL | Qt::SHIFT, key)); }

}  // namespace

// The menus come in the order their first entries do, and the items of each in the table's
// order; entries without a menu item are listed in the shortcut window where they stand.
std::vector<EditorAction> EditorWindow::Actions() {
  using W = EditorWindow;
  // Each title is made once, so that all entries of a menu carry the same string. The ampersand
  // marks the access key. A slash must stay out of a title and of its translations, because
  // WhereText reads it as a step into a submenu.
  const QString file = Tr("&File");
  const QString edit = Tr("&Edit");
  const QString points = Tr("&Points");
  const QString view = Tr("&View");
  const QString go = Tr("&Go");
  const QString transform = Tr("T&ransform");
  const QString help = Tr("&Help");
  // Goes into an entry's `place`, not its `menu`: WhereText gives a place back as it stands, so an
  // ampersand here would be shown.
  const QString inView = Tr("Glyph view");

  // Designated initialisers have to follow the order in which EditorAction declares its fields,
  // and a field not named keeps its default. `.keys` holds key sequences, while `.keysTaken` is
  // only text about keys or clicks that are handled elsewhere; KeysText shows the second only when
  // the first is empty, so an entry needs just one of them. The lambdas capture nothing, and being
  // written inside a member function they may use the window's private members. In the moves y
  // grows downwards, so up is (0, -1).
  std::vector<EditorAction> table = {
      {.menu = file, .name = "save", .text = Tr("&Save"), .keys = {Ctrl(Qt::Key_S)},
       .tip = Tr("Save every glyph with unsaved changes"),
       .run = [](W& w, bool) { w.SaveAll(); }, .keep = &W::save_},
      {.menu = file, .name = "saveFolderAs", .text = Tr("Save Folder &As..."), .keys = {CtrlShift(Qt::Key_S)},
       .tip = Tr("Save every glyph, with the edits, as a new or empty folder, and edit that one"),
       .run = [](W& w, bool) { w.SaveFolderAs(); }},
      {.menu = file, .name = "close", .text = Tr("&Close"),
       .keys = {Ctrl(Qt::Key_W), Ctrl(Qt::Key_Q)},
       .separatorBefore = true, .run = [](W& w, bool) { w.close(); }},

      // Their texts name the step they would take (ShowUndoSteps): the glyph's own or the
      // folder's, whichever changed the glyph shown last.
      {.menu = edit, .name = "undo", .text = Tr("&Undo"), .keys = {Ctrl(Qt::Key_Z)},
       .run = [](W& w, bool) { w.UndoStep(); }, .keep = &W::undoAction_},
      {.menu = edit, .name = "redo", .text = Tr("&Redo"), .keys = {CtrlShift(Qt::Key_Z), Ctrl(Qt::Key_Y)},
       .run = [](W& w, bool) { w.RedoStep(); }, .keep = &W::redoAction_},
      {.menu = edit, .name = "cut", .text = Tr("Cu&t"), .keys = {Ctrl(Qt::Key_X)}, .separatorBefore = true,
       .run = [](W& w, bool) { w.Cut(); }},
      {.menu = edit, .name = "copy", .text = Tr("&Copy"), .keys = {Ctrl(Qt::Key_C)},
       .run = [](W& w, bool) { w.Copy(); }},
      {.menu = edit, .name = "paste", .text = Tr("&Paste"), .keys = {Ctrl(Qt::Key_V)},
       .run = [](W& w, bool) { w.Paste(); }},

      // The view's own keys, listed in the menu to be found; the view takes them itself.
      {.menu = points, .name = "selectNext", .text = Tr("Select &next point"), .keysTaken = Tr("Tab"),
       .run = [](W& w, bool) { w.view_->StepSelection(1); }},
      {.menu = points, .name = "selectPrevious", .text = Tr("Select &previous point"), .keysTaken = Tr("Shift+Tab"),
       .run = [](W& w, bool) { w.view_->StepSelection(-1); }},
      {.menu = points, .name = "selectAll", .text = Tr("Select &all points"), .keysTaken = Tr("Ctrl+A"),
       .run = [](W& w, bool) { w.view_->SelectAll(); }},
      {.menu = points, .name = "insertPoint", .text = Tr("&Add a point right of the selection"),
       .keysTaken = Tr("Ins"), .separatorBefore = true,
       .run = [](W& w, bool) { w.view_->InsertRightOfSelection(); }},
      {.menu = points, .name = "deletePoints", .text = Tr("&Delete the selected points"),
       .keysTaken = Tr("Del, Backspace"), .run = [](W& w, bool) { w.view_->DeleteSelection(); }},
      {.menu = points, .name = "moveRight", .text = Tr("Move &right one grid step"), .keysTaken = Tr("Right (Shift: ten)"),
       .run = [](W& w, bool) { w.view_->MoveSelection(1, 0); }},
      {.menu = points, .name = "moveLeft", .text = Tr("Move &left one grid step"), .keysTaken = Tr("Left (Shift: ten)"),
       .run = [](W& w, bool) { w.view_->MoveSelection(-1, 0); }},
      {.menu = points, .name = "moveUp", .text = Tr("Move &up one grid step"), .keysTaken = Tr("Up (Shift: ten)"),
       .run = [](W& w, bool) { w.view_->MoveSelection(0, -1); }},
      {.menu = points, .name = "moveDown", .text = Tr("Move do&wn one grid step"), .keysTaken = Tr("Down (Shift: ten)"),
       .run = [](W& w, bool) { w.view_->MoveSelection(0, 1); }},
      {.menu = points, .name = "strokes", .text = Tr("Drawn in s&trokes"),
       .tip = Tr("Draw the glyph in strokes, joined point to point, or in dots"), .separatorBefore = true,
       .checkable = true,
       .run = [](W& w, bool on) { w.SetStrokes(on); }, .keep = &W::strokesNote_},
      {.menu = points, .name = "penLift", .text = Tr("&Lift or lower the pen after the point"),
       .keys = {QKeySequence(Qt::Key_U)}, .run = [](W& w, bool) { w.ToggleLift(); }},
      {.place = inView, .text = Tr("Clear the selection, or stop playing"), .keysTaken = Tr("Escape")},

      {.menu = view, .name = "zoomIn", .text = Tr("Zoom &in"),
       .keys = {Ctrl(Qt::Key_Plus), Ctrl(Qt::Key_Equal)},
       .run = [](W& w, bool) { w.view_->ZoomIn(); }, .keep = &W::zoomIn_},
      {.menu = view, .name = "zoomOut", .text = Tr("Zoom &out"), .keys = {Ctrl(Qt::Key_Minus)},
       .run = [](W& w, bool) { w.view_->ZoomOut(); }, .keep = &W::zoomOut_},
      {.menu = view, .name = "fit", .text = Tr("&Fit to window"), .keys = {Ctrl(Qt::Key_0)},
       .run = [](W& w, bool) { w.view_->FitToWindow(); }, .keep = &W::fit_},
      {.menu = view, .name = "numbers", .text = Tr("Point &numbers"), .keys = {QKeySequence(Qt::Key_N)},
       .separatorBefore = true, .checkable = true,
       .run = [](W& w, bool on) { w.view_->SetNumbersShown(on); }, .keep = &W::numbers_},
      {.menu = view, .name = "strokeLines", .text = Tr("Stroke &lines"), .keys = {QKeySequence(Qt::Key_L)},
       .tip = Tr("Draw the lines joining the points of each stroke (L)"), .checkable = true,
       .run = [](W& w, bool on) { w.view_->SetStrokesShown(on); }},
      {.menu = view, .name = "play", .text = Tr("&Play"), .keys = {QKeySequence(Qt::Key_P)},
       .tip = Tr("Draw the glyph point by point, as a press draws it (P)"),
       .run = [](W& w, bool) { w.view_->Playing() ? w.view_->StopPlay() : w.view_->Play(); }, .keep = &W::play_},
      {.menu = view, .name = "grid", .text = Tr("&Grid..."),
       .tip = Tr("The grid's pitch, and whether clicks, drags and arrows snap to it"), .separatorBefore = true,
       .run = [](W& w, bool) { w.AskGrid(); }},
  };
  // The sizes of the glyph list's pictures, one item each.
  for (const ThumbnailSize& size : ThumbnailSizes()) {
    // The path puts the sizes in a submenu: "&View/&Thumbnail size" reads "View > Thumbnail size"
    // in WhereText. The name takes the percentage, so a size of 100 is "thumbnails100", and two
    // sizes of the same percentage would share a name. The separator goes to the first size only,
    // found by its address, which needs ThumbnailSizes to give the same elements at each call.
    // `percent` is captured by value because the entry outlives the loop.
    table.push_back({.menu = view + QStringLiteral("/") + Tr("&Thumbnail size"),
                     .name = QStringLiteral("thumbnails%1").arg(size.percent),
                     .text = Tr(size.text),
                     .separatorBefore = &size == &ThumbnailSizes().front(),
                     .checkable = true,
                     .exclusive = true,
                     .run = [percent = size.percent](W& w, bool on) {
                       // A call with `on` false comes from an item being switched off; acting on
                       // it would set the size that was just left.
                       if (on) w.SetThumbnailPercent(percent);
                     }});
  }
  // Built on `transform`, so that both lists share one top menu. The entries below have the same
  // texts in both, and only the path and the "Folder" at the end of their names tell them apart.
  // AskScale and AskShift serve both as well, with `true` for the folder.
  const QString folder = transform + QStringLiteral("/") + Tr("&Whole Folder");
  // A second list, since the thumbnail sizes have to come between the View entries and these. The
  // two Go steps wrap round: from the last glyph, kGlyphCount - 1, the next is kGlyphCount %
  // kGlyphCount, which is 0; from glyph 0 the previous is (kGlyphCount - 1) % kGlyphCount, the
  // last. Adding kGlyphCount before the subtraction matters, because in C++ -1 % n is -1 (for n
  // above 1) and not n - 1.
  std::vector<EditorAction> rest = {
      // On the selected points, or on the whole glyph when none are selected.
      {.menu = transform, .name = "mirrorLeftRight", .text = Tr("Mirror &Left-Right"),
       .tip = Tr("Mirror the selected points, or the glyph, left to right about their middle"),
       .run = [](W& w, bool) {
         // Only the kind is set, as a mirror needs no pitch or origin. The second text is a string
         // of its own to translate, without the ampersand that the menu's text has.
         w.TransformPoints({.kind = TransformKind::MirrorLeftRight}, Tr("Mirror left-right"));
       }},
      {.menu = transform, .name = "mirrorTopBottom", .text = Tr("Mirror &Top-Bottom"),
       .tip = Tr("Mirror the selected points, or the glyph, top to bottom about their middle"),
       .run = [](W& w, bool) {
         w.TransformPoints({.kind = TransformKind::MirrorTopBottom}, Tr("Mirror top-bottom"));
       }},
      {.menu = transform, .name = "scale", .text = Tr("&Scale..."),
       .tip = Tr("Scale the selected points, or the glyph, by a factor about their middle"),
       .separatorBefore = true, .run = [](W& w, bool) { w.AskScale(); }},
      {.menu = transform, .name = "shift", .text = Tr("S&hift..."),
       .tip = Tr("Shift the selected points, or the glyph, by x and y units"),
       .run = [](W& w, bool) { w.AskShift(); }},
      {.menu = transform, .name = "roundToGrid", .text = Tr("&Round to Grid"),
       .tip = Tr("Move the selected points, or the glyph's, to the nearest crossing of the grid"),
       .separatorBefore = true,
       .run = [](W& w, bool) {
         // Read when the command runs, not when the table is built, so that a grid changed in
         // between is the one used. The origin goes along with the pitch, since a pitch alone does
         // not say where the crossings lie.
         const PitchGrid& grid = w.view_->Grid();
         w.TransformPoints({.kind = TransformKind::RoundToGrid, .pitch = grid.pitch, .origin = grid.origin},
                           Tr("Round to the grid"));
       }},
      // The same on every glyph of the folder, about one centre, one step to undo from any of them.
      {.menu = folder, .name = "mirrorLeftRightFolder", .text = Tr("Mirror &Left-Right"),
       .tip = Tr("Mirror every glyph of the folder left to right about the middle of all its points"),
       .run = [](W& w, bool) {
         // The step's text names the folder, unlike the one for points, so that the two can be
         // told apart where the menu path is not shown.
         w.TransformFolder({.kind = TransformKind::MirrorLeftRight}, Tr("Mirror the folder left-right"));
       }},
      {.menu = folder, .name = "mirrorTopBottomFolder", .text = Tr("Mirror &Top-Bottom"),
       .tip = Tr("Mirror every glyph of the folder top to bottom about the middle of all its points"),
       .run = [](W& w, bool) {
         w.TransformFolder({.kind = TransformKind::MirrorTopBottom}, Tr("Mirror the folder top-bottom"));
       }},
      {.menu = folder, .name = "scaleFolder", .text = Tr("&Scale..."),
       .tip = Tr("Scale every glyph of the folder, widths and origins too, about the middle of all its points"),
       .separatorBefore = true, .run = [](W& w, bool) { w.AskScale(true); }},
      {.menu = folder, .name = "shiftFolder", .text = Tr("S&hift..."),
       .tip = Tr("Shift every glyph of the folder by the same x and y units, notes' origins too"),
       .run = [](W& w, bool) { w.AskShift(true); }},
      {.menu = folder, .name = "roundToGridFolder", .text = Tr("&Round to Grid"),
       .tip = Tr("Move every point of the folder to the nearest crossing of the grid"),
       .separatorBefore = true,
       .run = [](W& w, bool) {
         // The grid is the view's, the same one for all glyphs of the folder, whichever glyph is
         // shown.
         const PitchGrid& grid = w.view_->Grid();
         w.TransformFolder({.kind = TransformKind::RoundToGrid, .pitch = grid.pitch, .origin = grid.origin},
                           Tr("Round the folder to the grid"));
       }},

      {.menu = go, .name = "nextGlyph", .text = Tr("&Next glyph"), .keys = {QKeySequence(Qt::Key_PageDown)},
       .run = [](W& w, bool) { w.GoTo((w.current_ + 1) % kGlyphCount); }, .keep = &W::next_},
      {.menu = go, .name = "previousGlyph", .text = Tr("&Previous glyph"), .keys = {QKeySequence(Qt::Key_PageUp)},
       .run = [](W& w, bool) { w.GoTo((w.current_ + kGlyphCount - 1) % kGlyphCount); }, .keep = &W::previous_},
      {.menu = go, .name = "goTo", .text = Tr("&Go to glyph..."), .keys = {Ctrl(Qt::Key_G)},
       .run = [](W& w, bool) { w.AskGoTo(); }},
      {.place = Tr("Glyph list"), .text = Tr("Show the glyph clicked"), .keysTaken = Tr("Click")},
      {.place = Tr("Findings"), .text = Tr("Select the point the finding is about"), .keysTaken = Tr("Click")},
      {.place = Tr("Text line"), .text = Tr("Go to the glyph of the letter clicked"), .keysTaken = Tr("Click a letter")},
      {.place = Tr("Text line"), .text = Tr("Scroll a long line sideways"), .keysTaken = Tr("Wheel")},

      {.place = inView, .text = Tr("Add a point there, after the selected point"),
       .keysTaken = Tr("Click an empty place")},
      {.place = inView, .text = Tr("Select the point"), .keysTaken = Tr("Click a point")},
      {.place = inView, .text = Tr("Move the selected points, one step to undo"), .keysTaken = Tr("Drag a point")},
      {.place = inView, .text = Tr("Add the point to the selection, or take it out"),
       .keysTaken = Tr("Shift+click a point")},
      {.place = inView, .text = Tr("Select the points in the rectangle (Shift: add them)"),
       .keysTaken = Tr("Drag an empty place")},
      {.place = inView, .text = Tr("Zoom in and out about the mouse"), .keysTaken = Tr("Ctrl+wheel")},

      // Help last, as on every desktop: a menu is placed where its first entry is, so a new
      // menu's entries go above these.
      {.menu = help, .name = "shortcuts", .text = Tr("&Keyboard Shortcuts"), .keys = {QKeySequence(Qt::Key_F1)},
       .run = [](W& w, bool) { w.ShowShortcuts(); }},
      {.menu = help, .name = "about", .text = Tr("&About glyphdot"), .run = [](W& w, bool) { w.ShowAbout(); }},
  };
  // Appended at the end, which keeps Transform, Go and Help behind the menus begun above. The
  // entries are moved, not copied, and `rest` is not used again.
  table.insert(table.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return table;
}

// Takes the access key marks out of a menu text: "Zoom &in" becomes "Zoom in", and "A && B"
// becomes "A & B". Stepping over the mark and then adding the next character, whatever it is,
// keeps the second ampersand of a pair from being read as another mark. One at the very end has
// nothing to mark and stays.
QString PlainText(const QString& text) {
  QString plain;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&x" is "x", "&&" is "&"
    plain += text[i];
  }
  return plain;
}

// An entry with a menu is named by its path, and `place` is then not looked at. "T&ransform/&Whole
// Folder" gives "Transform > Whole Folder".
QString WhereText(const EditorAction& action) {
  if (action.menu.isEmpty()) return action.place;
  QStringList path;
  // Each level is cleaned by itself after the split, so an ampersand at the end of one title
  // cannot take the slash for the character it marks.
  for (const QString& menu : action.menu.split(u'/')) path << PlainText(menu);
  return path.join(QStringLiteral(" > "));
}

namespace {

QString Joined(const QList<QKeySequence>& keys, QKeySequence::SequenceFormat format) {
  QStringList texts;
  for (const QKeySequence& key : keys) {
    // An empty sequence would leave a stray comma in the list.
    if (!key.isEmpty()) texts << key.toString(format);
  }
  return texts.join(QStringLiteral(", "));
}

}  // namespace

// The keys of a table entry: its own sequences, as "Ctrl+W, Ctrl+Q" in the portable format, or
// else the text in `keysTaken`. That text is already worded and translated, so `format` does not
// change it.
QString KeysText(const EditorAction& action, QKeySequence::SequenceFormat format) {
  return action.keys.isEmpty() ? action.keysTaken : Joined(action.keys, format);
}

// The same for a QAction, which has no `keysTaken`: without shortcuts, the keys are what follows
// the tab in its text, where Qt's menus show a key column.
QString KeysText(const QAction& action, QKeySequence::SequenceFormat format) {
  if (!action.shortcuts().isEmpty()) return Joined(action.shortcuts(), format);
  // In "Select &next point", a tab, "Tab", the tab is at 18 and the keys start at 19. Without a
  // tab the index is -1, and mid(0) would pass the whole text off as keys, hence the test.
  const qsizetype tab = action.text().indexOf(u'\t');
  return tab < 0 ? QString() : action.text().mid(tab + 1);
}

// The words alone, without the keys that KeysText reads: the part before the first tab, or the
// whole text when there is none, and then without its access key mark. "Select &next point" with a
// tab and "Tab" after it gives "Select next point".
QString ActionText(const QAction& action) { return PlainText(action.text().section(u'\t', 0, 0)); }

}  // namespace glyphdot
