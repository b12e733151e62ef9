// The steps that change the whole folder, on the folder's own undo stack beside the glyphs'
// stacks, and Edit > Undo and Redo, which choose between the two for the glyph shown: of the
// steps that changed it, Undo takes the one done last, Redo the one undone last. A glyph's own
// step is taken only while the glyph holds just what it left (or began from), so that no step
// is ever put back over bytes it was not made on.
#include <QStatusBar>
#include <QUndoStack>

#include <variant>

#include "glyphedit/folder_transform.h"
#include "platform/qt/editor/editor_window.h"
#include "platform/qt/editor/glyph_key.h"

namespace glyphdot {

// FolderTransform returns either a refusal or the list of changed glyphs with their new bytes. A
// refusal naming glyph -1 or lower concerns no single glyph, so the message leaves the name out.
void EditorWindow::TransformFolder(const Transform& transform, const QString& text) {
  std::vector<const GlyphDocument*> documents;
  for (int k = 0; k < kGlyphCount; ++k) documents.push_back(&Document(k));
  // Worked out on copies first: refused whole, before any glyph changes.
  auto result = glyphdot::FolderTransform(documents, transform);
  if (const auto* refused = std::get_if<FolderTransformRefusal>(&result)) {
    const QString why = QString::fromStdString(refused->why);
    Refuse(refused->glyph < 0 ? tr("%1: not done, %2.").arg(text, why)
                              : tr("%1: not done, %2: %3.").arg(text, GlyphName(refused->glyph), why));
    return;
  }
  auto& changes = std::get<std::vector<FolderGlyphChange>>(result);
  // Returning before the push matters: pushing onto a QUndoStack deletes the steps that were
  // undone and could still be redone.
  if (changes.empty()) {
    Refuse(tr("%1: nothing moves.").arg(text));
    return;
  }
  statusBar()->clearMessage();
  std::vector<FolderEditCommand::Glyph> glyphs;
  for (FolderGlyphChange& change : changes) {
    // The bytes a glyph holds now are taken before PutBytes replaces them below, so the step
    // carries both the state to go back to and the state to restore.
    glyphs.push_back({change.glyph, Document(change.glyph).Bytes(), std::move(change.after)});
  }
  // QUndoStack::push takes ownership of the step and calls its redo() at once, so the glyphs
  // already hold their new bytes when that first redo runs. The vector is moved into the step, so
  // this loop has to come first.
  for (const FolderEditCommand::Glyph& glyph : glyphs) PutBytes(glyph.k, glyph.after);
  folderSteps_->push(
      new FolderEditCommand(*this, text, std::move(glyphs), [this](const QString& what) { Refuse(what); }));
}

// Starts from the glyph's own last step, if its content still matches, then lets a folder step
// take over when it was done at the same time or later. With an own step done at 5, a folder step
// done at 7 wins and one done at 3 is passed over.
EditorWindow::StepChoice EditorWindow::UndoChoice(const ContentDigest& now) const {
  StepChoice choice;
  if (current_ < 0) return choice;
  const int k = current_;
  const std::vector<std::uint8_t>& bytes = Document(k).Bytes();
  std::uint64_t doneAt = 0;
  const QUndoStack& own = *stacks_[static_cast<std::size_t>(k)];
  if (own.index() > 0) {
    // The stacks own their steps; they are handed out as const only.
    auto* step = const_cast<EditCommand*>(static_cast<const EditCommand*>(own.command(own.index() - 1)));
    if (step->UndoesFrom(now)) {
      choice = {StepChoice::Kind::Own, step, {}};
      doneAt = step->DoneAt();
    }
  }
  // Folder steps below this index are done, the rest undone. With an index of 2 among three steps,
  // step 1 can be undone through the stack, step 0 is blocked until step 1 is undone, and step 2,
  // already undone on the stack but still standing in this glyph, is undone here alone.
  const int done = folderSteps_->index();
  for (int i = 0; i < folderSteps_->count(); ++i) {
    auto* step = const_cast<FolderEditCommand*>(static_cast<const FolderEditCommand*>(folderSteps_->command(i)));
    if (!step->UndoesIn(k, bytes) || step->DoneAt() < doneAt) continue;
    doneAt = step->DoneAt();
    if (i == done - 1) {
      choice = {StepChoice::Kind::Folder, step, {}};
    } else if (i >= done) {
      choice = {StepChoice::Kind::InGlyph, step, {}};
    } else {
      choice = {StepChoice::Kind::Blocked, step, folderSteps_->undoText()};
    }
  }
  return choice;
}

// Looks at one candidate on each stack, the step that redo() would take next. On a tie the glyph's
// own step is kept, and without an own step a folder step needs an UndoneAt above 0. The kinds
// InGlyph and Blocked do not come from here.
EditorWindow::StepChoice EditorWindow::RedoChoice(const ContentDigest& now) const {
  StepChoice choice;
  if (current_ < 0) return choice;
  const int k = current_;
  std::uint64_t undoneAt = 0;
  const QUndoStack& own = *stacks_[static_cast<std::size_t>(k)];
  if (own.index() < own.count()) {
    auto* step = const_cast<EditCommand*>(static_cast<const EditCommand*>(own.command(own.index())));
    if (step->RedoesFrom(now)) {
      choice = {StepChoice::Kind::Own, step, {}};
      undoneAt = step->UndoneAt();
    }
  }
  if (folderSteps_->index() < folderSteps_->count()) {
    auto* step = const_cast<FolderEditCommand*>(
        static_cast<const FolderEditCommand*>(folderSteps_->command(folderSteps_->index())));
    if (step->Covers(k) && step->UndoneAt() > undoneAt) choice = {StepChoice::Kind::Folder, step, {}};
  }
  return choice;
}

void EditorWindow::UndoStep() {
  const StepChoice choice = UndoChoice(ContentOf(current_));
  switch (choice.kind) {
    case StepChoice::Kind::Own: stacks_[static_cast<std::size_t>(current_)]->undo(); break;
    case StepChoice::Kind::Folder: folderSteps_->undo(); break;
    // This goes to the step itself and not through the stack, whose index does not move by this
    // call. The cast holds because UndoChoice gives this kind to folder steps alone.
    case StepChoice::Kind::InGlyph: static_cast<FolderEditCommand*>(choice.step)->UndoIn(current_); break;
    case StepChoice::Kind::Blocked:
    case StepChoice::Kind::None: return;
  }
  ShowUndoSteps();
}

void EditorWindow::RedoStep() {
  const StepChoice choice = RedoChoice(ContentOf(current_));
  switch (choice.kind) {
    case StepChoice::Kind::Own: stacks_[static_cast<std::size_t>(current_)]->redo(); break;
    case StepChoice::Kind::Folder: folderSteps_->redo(); break;
    case StepChoice::Kind::InGlyph:
    case StepChoice::Kind::Blocked:
    case StepChoice::Kind::None: return;
  }
  ShowUndoSteps();
}

// Has to run again after a step is taken, since the next candidates, their texts and whether they
// can be taken all follow from the glyph's content at that moment.
void EditorWindow::ShowUndoSteps() {
  if (undoAction_ == nullptr || redoAction_ == nullptr || current_ < 0) return;
  const ContentDigest now = ContentOf(current_);
  const StepChoice undo = UndoChoice(now);
  switch (undo.kind) {
    case StepChoice::Kind::None: undoAction_->setText(tr("&Undo")); break;
    case StepChoice::Kind::Own:
    case StepChoice::Kind::Folder: undoAction_->setText(tr("&Undo %1").arg(undo.step->text())); break;
    case StepChoice::Kind::InGlyph: undoAction_->setText(tr("&Undo %1 in this glyph").arg(undo.step->text())); break;
    case StepChoice::Kind::Blocked:
      // Both texts go in with one arg call, so a %2 inside the step's own text is not replaced in
      // turn.
      undoAction_->setText(tr("&Undo %1 (first undo %2, from a glyph it changed)").arg(undo.step->text(), undo.after));
      break;
  }
  undoAction_->setEnabled(undo.kind != StepChoice::Kind::None && undo.kind != StepChoice::Kind::Blocked);
  const StepChoice redo = RedoChoice(now);
  redoAction_->setText(redo.step == nullptr ? tr("&Redo") : tr("&Redo %1").arg(redo.step->text()));
  redoAction_->setEnabled(redo.step != nullptr);
}

// Goes through done and undone steps alike. The steps stay on the stack for the other glyphs they
// cover.
void EditorWindow::ForgetSteps(int k) {
  for (int i = 0; i < folderSteps_->count(); ++i) {
    const_cast<FolderEditCommand*>(static_cast<const FolderEditCommand*>(folderSteps_->command(i)))->Forget(k);
  }
}

}  // namespace glyphdot
