#include "platform/qt/editor/edit_command.h"

#include <utility>

namespace glyphdot {
namespace {

constexpr int kDragId = 1;

}  // namespace

EditCommand::EditCommand(GlyphBytesSink& sink, int k, const QString& text,
                         std::vector<std::uint8_t> before, std::vector<std::uint8_t> after, int drag)
    : sink_(sink), k_(k), before_(std::move(before)), after_(std::move(after)), drag_(drag) {
  setText(text);
}

void EditCommand::undo() { sink_.PutBytes(k_, before_); }

void EditCommand::redo() {
  if (std::exchange(done_, false)) return;
  sink_.PutBytes(k_, after_);
}

int EditCommand::id() const { return drag_ != 0 ? kDragId : -1; }

bool EditCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const EditCommand*>(other);
  if (next->drag_ != drag_ || next->k_ != k_) return false;
  after_ = next->after_;
  // A drag that came back to where it started is no step at all.
  setObsolete(after_ == before_);
  return true;
}

}  // namespace glyphdot
