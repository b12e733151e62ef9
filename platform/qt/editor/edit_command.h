// One edit of a glyph as a step to undo: the document's bytes before and after it. Undo and
// redo put those bytes back, so that every kind of edit undoes the same way and undoing to
// the start gives back the file's own bytes. The moves of one drag, or of arrow presses in a
// row on one selection, are one step.
#pragma once

#include <QUndoCommand>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "glyphedit/content_digest.h"

namespace glyphdot {

// Where a command finds the bytes and puts them back: the editor, which rereads the glyph
// and shows it.
class GlyphBytesSink {
public:
  virtual ~GlyphBytesSink() = default;
  virtual const std::vector<std::uint8_t>& BytesOf(int k) const = 0;
  // BytesOf(k) as a digest.
  virtual const ContentDigest& ContentOf(int k) const = 0;
  virtual void PutBytes(int k, const std::vector<std::uint8_t>& bytes) = 0;
};

// Where two versions of a file differ: from `at`, `before` became `after`; the bytes around
// it are the same in both.
struct ByteChange {
  std::size_t at = 0;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;

  static ByteChange Between(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after);
  // `bytes` (the version after) as it was before, and the other way round.
  std::vector<std::uint8_t> Undone(const std::vector<std::uint8_t>& bytes) const;
  std::vector<std::uint8_t> Redone(const std::vector<std::uint8_t>& bytes) const;
  bool None() const { return before == after; }
};

// A step with the times it was last done and last undone, on one clock for every step: of the
// steps that touched the glyph shown, Edit > Undo takes the one done last, whichever stack
// holds it (the glyph's own or the folder's), and Redo the one undone last.
class OrderedStep : public QUndoCommand {
public:
  std::uint64_t DoneAt() const { return doneAt_; }
  std::uint64_t UndoneAt() const { return undoneAt_; }

protected:
  void MarkDone();
  void MarkUndone();

private:
  std::uint64_t doneAt_ = 0;
  std::uint64_t undoneAt_ = 0;
};

class EditCommand : public OrderedStep {
public:
  // The edit of glyph `k`, already made: `after` is what the document holds now, `before`
  // (whose digest is `beforeContent`) what it held. `drag`
  // names the run of moves it belongs to (0: none), a drag or arrow presses in a row: the
  // moves of one run merge into one command.
  // Only the bytes that differ are kept, so that a long glyph's many small edits cost little.
  EditCommand(GlyphBytesSink& sink, int k, const QString& text, const std::vector<std::uint8_t>& before,
              const ContentDigest& beforeContent, const std::vector<std::uint8_t>& after, int drag = 0);

  void undo() override;
  // The first redo is the edit itself, made before the command was pushed.
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;
  // Whether the glyph holds, as `now`, just what this step left (it can be undone), or what it
  // began from (it can be redone): a step of the folder's in between may have changed it.
  bool UndoesFrom(const ContentDigest& now) const { return now == after_; }
  bool RedoesFrom(const ContentDigest& now) const { return now == before_; }

private:
  GlyphBytesSink& sink_;
  int k_;
  ByteChange change_;
  ContentDigest before_;
  ContentDigest after_;
  int drag_;
  bool done_ = true;
};

// One edit of many glyphs as one step to undo: a transform of the whole folder, on the
// folder's own stack. Each glyph's bytes before and after it, and whether the step is in effect
// in it. Undo puts back the bytes before of each glyph in which it is in effect and that still
// holds the bytes after, and leaves a glyph edited since with its later edit (the step stays in
// effect there, under that edit), telling `tell` which; redo likewise the other way.
class FolderEditCommand : public OrderedStep {
public:
  struct Glyph {
    int k = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
  };
  FolderEditCommand(GlyphBytesSink& sink, const QString& text, std::vector<Glyph> glyphs,
                    std::function<void(const QString&)> tell);

  void undo() override;
  // The first redo is the edit itself, made before the command was pushed.
  void redo() override;

  // Whether the step changed glyph k.
  bool Covers(int k) const { return Find(k) != nullptr; }
  // Whether it is in effect in glyph k, which holds `bytes`, just as it left it: it can be
  // undone there.
  bool UndoesIn(int k, const std::vector<std::uint8_t>& bytes) const;
  // Undoes it in glyph k alone: for a step undone while k kept a later edit, once that edit is
  // undone too.
  void UndoIn(int k);
  // Glyph k's history no longer applies (its file's version was taken): the step leaves it be.
  void Forget(int k);

private:
  struct Part {
    Glyph glyph;
    bool applied = true;  // the step is in effect in it
  };
  void Put(bool undoing);
  const Part* Find(int k) const;

  GlyphBytesSink& sink_;
  std::vector<Part> parts_;
  std::function<void(const QString&)> tell_;
  bool done_ = true;
};

}  // namespace glyphdot
