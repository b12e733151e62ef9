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

namespace glyphdot {

// Where a command finds the bytes and puts them back: the editor, which rereads the glyph
// and shows it.
class GlyphBytesSink {
public:
  virtual ~GlyphBytesSink() = default;
  virtual const std::vector<std::uint8_t>& BytesOf(int k) const = 0;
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

class EditCommand : public QUndoCommand {
public:
  // The edit of glyph `k`, already made: `after` is what the document holds now. `drag`
  // names the run of moves it belongs to (0: none), a drag or arrow presses in a row: the
  // moves of one run merge into one command.
  // Only the bytes that differ are kept, so that a long glyph's many small edits cost little.
  EditCommand(GlyphBytesSink& sink, int k, const QString& text, const std::vector<std::uint8_t>& before,
              const std::vector<std::uint8_t>& after, int drag = 0);

  void undo() override;
  // The first redo is the edit itself, made before the command was pushed.
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

private:
  GlyphBytesSink& sink_;
  int k_;
  ByteChange change_;
  int drag_;
  bool done_ = true;
};

// One edit of many glyphs as one step to undo: a transform of the whole folder. Each glyph's
// bytes before and after it. Undo puts back the bytes before of each glyph that still holds
// the bytes after, and leaves a glyph edited since with its later edit, telling `tell` which;
// redo likewise the other way.
class FolderEditCommand : public QUndoCommand {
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

private:
  void Put(bool undoing);

  GlyphBytesSink& sink_;
  std::vector<Glyph> glyphs_;
  std::function<void(const QString&)> tell_;
  bool done_ = true;
};

}  // namespace glyphdot
