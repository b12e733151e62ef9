// One edit of a glyph as a step to undo: the document's bytes before and after it. Undo and
// redo put those bytes back, so that every kind of edit undoes the same way and undoing to
// the start gives back the file's own bytes. The moves of one drag are one step.
#pragma once

#include <QUndoCommand>

#include <cstdint>
#include <vector>

namespace glyphdot {

// Where a command puts bytes back: the editor, which rereads the glyph and shows it.
class GlyphBytesSink {
public:
  virtual ~GlyphBytesSink() = default;
  virtual void PutBytes(int k, const std::vector<std::uint8_t>& bytes) = 0;
};

class EditCommand : public QUndoCommand {
public:
  // The edit of glyph `k`, already made: `after` is what the document holds now. `drag`
  // names the drag it belongs to (0: none): the moves of one drag merge into one command.
  EditCommand(GlyphBytesSink& sink, int k, const QString& text, std::vector<std::uint8_t> before,
              std::vector<std::uint8_t> after, int drag = 0);

  void undo() override;
  // The first redo is the edit itself, made before the command was pushed.
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

  const std::vector<std::uint8_t>& Before() const { return before_; }
  const std::vector<std::uint8_t>& After() const { return after_; }

private:
  GlyphBytesSink& sink_;
  int k_;
  std::vector<std::uint8_t> before_;
  std::vector<std::uint8_t> after_;
  int drag_;
  bool done_ = true;
};

}  // namespace glyphdot
