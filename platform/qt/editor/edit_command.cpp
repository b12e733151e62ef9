/*
 * Keeps edits as steps that can be taken back and made again through the sink, which holds the
 * glyphs' bytes. A step of one glyph stores only the stretch that differs and applies it to what
 * the sink holds, so it is right only while those are the bytes it left or began from. A step of
 * many glyphs stores whole versions and compares before it writes. Both are built once their edit
 * is made, and both take their times from one clock, so that steps on different stacks can be put
 * in order.
 */
#include "platform/qt/editor/edit_command.h"

#include <QObject>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

namespace glyphdot {
namespace {

constexpr int kDragId = 1;

using Bytes = std::vector<std::uint8_t>;

// `bytes` with `length` bytes at `at` replaced by `with`.
Bytes Replaced(const Bytes& bytes, std::size_t at, std::size_t length, const Bytes& with) {
  // Needs `at` + `length` to lie within `bytes`, or the size would wrap and the iterators pass the
  // end.
  Bytes result;
  result.reserve(bytes.size() - length + with.size());
  result.insert(result.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  result.insert(result.end(), with.begin(), with.end());
  result.insert(result.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + length), bytes.end());
  return result;
}

// The clock of every step: only the order matters.
std::uint64_t Tick() {
  // The first tick is 1, which leaves the 0 a step starts with to mean never.
  static std::uint64_t now = 0;
  return ++now;
}

}  // namespace

void OrderedStep::MarkDone() { doneAt_ = Tick(); }
void OrderedStep::MarkUndone() { undoneAt_ = Tick(); }

ByteChange ByteChange::Between(const Bytes& before, const Bytes& after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  // The suffix stops where the prefix ended, so that no byte counts in both: from "aa" to "aaa"
  // the prefix is 2 and the suffix 0, giving `at` 2, nothing before and one "a" after. Without
  // that bound the suffix would be 2 as well and the ranges below would run backwards.
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
    ++suffix;
  }
  ByteChange change;
  change.at = prefix;
  change.before.assign(before.begin() + static_cast<std::ptrdiff_t>(prefix),
                       before.end() - static_cast<std::ptrdiff_t>(suffix));
  change.after.assign(after.begin() + static_cast<std::ptrdiff_t>(prefix),
                      after.end() - static_cast<std::ptrdiff_t>(suffix));
  return change;
}

Bytes ByteChange::Undone(const Bytes& bytes) const { return Replaced(bytes, at, after.size(), before); }
Bytes ByteChange::Redone(const Bytes& bytes) const { return Replaced(bytes, at, before.size(), after); }

// The sink must hold the edited bytes by now, since the digest of the version after is read from
// it.
EditCommand::EditCommand(GlyphBytesSink& sink, int k, const QString& text, const Bytes& before,
                         const ContentDigest& beforeContent, const Bytes& after, int drag)
    : sink_(sink),
      k_(k),
      change_(ByteChange::Between(before, after)),
      before_(beforeContent),
      after_(sink.ContentOf(k)),
      drag_(drag) {
  setText(text);
  MarkDone();
}

void EditCommand::undo() {
  MarkUndone();
  sink_.PutBytes(k_, change_.Undone(sink_.BytesOf(k_)));
}

void EditCommand::redo() {
  // QUndoStack::push calls redo at once; applying the change then would make the edit twice.
  if (std::exchange(done_, false)) return;
  MarkDone();
  sink_.PutBytes(k_, change_.Redone(sink_.BytesOf(k_)));
}

// Qt never tries to merge a command whose id is -1, so an edit outside a run stays a step of its
// own.
int EditCommand::id() const { return drag_ != 0 ? kDragId : -1; }

bool EditCommand::mergeWith(const QUndoCommand* other) {
  // Qt offers only a command with the same id, which is what the cast rests on.
  const auto* next = static_cast<const EditCommand*>(other);
  if (next->drag_ != drag_ || next->k_ != k_) return false;
  // The document holds what `next` made of what this made of the bytes before.
  const Bytes& now = sink_.BytesOf(k_);
  // Where this step made B of A and `next` made C of B, undoing both on C gives A, and the merged
  // change runs from A to C. `before_` stays the digest of A.
  change_ = ByteChange::Between(change_.Undone(next->change_.Undone(now)), now);
  after_ = next->after_;
  MarkDone();
  // A drag that came back to where it started is no step at all.
  setObsolete(change_.None());
  return true;
}

FolderEditCommand::FolderEditCommand(GlyphBytesSink& sink, const QString& text, std::vector<Glyph> glyphs,
                                     std::function<void(const QString&)> tell)
    : sink_(sink), tell_(std::move(tell)) {
  setText(text);
  for (Glyph& glyph : glyphs) parts_.push_back({std::move(glyph)});
  MarkDone();
}

void FolderEditCommand::undo() {
  MarkUndone();
  Put(true);
}

void FolderEditCommand::redo() {
  if (done_) {
    done_ = false;
    return;
  }
  MarkDone();
  Put(false);
}

const FolderEditCommand::Part* FolderEditCommand::Find(int k) const {
  for (const Part& part : parts_) {
    if (part.glyph.k == k) return &part;
  }
  return nullptr;
}

bool FolderEditCommand::UndoesIn(int k, const std::vector<std::uint8_t>& bytes) const {
  const Part* part = Find(k);
  return part != nullptr && part->applied && bytes == part->glyph.after;
}

void FolderEditCommand::UndoIn(int k) {
  auto* part = const_cast<Part*>(Find(k));
  if (part == nullptr || !UndoesIn(k, sink_.BytesOf(k))) return;
  part->applied = false;
  MarkUndone();
  sink_.PutBytes(k, part->glyph.before);
}

void FolderEditCommand::Forget(int k) {
  std::erase_if(parts_, [k](const Part& part) { return part.glyph.k == k; });
}

void FolderEditCommand::Put(bool undoing) {
  QStringList kept;
  for (Part& part : parts_) {
    // Undone, a step no longer in effect in a glyph leaves it; redone, one in effect does.
    if (part.applied != undoing) continue;
    const Glyph& glyph = part.glyph;
    const std::vector<std::uint8_t>& from = undoing ? glyph.after : glyph.before;
    const std::vector<std::uint8_t>& to = undoing ? glyph.before : glyph.after;
    // A glyph that holds anything else keeps its flag as well as its bytes: if an undo passes over
    // glyph 65, `applied` stays true there, and the redo after it skips that glyph too.
    if (sink_.BytesOf(glyph.k) == from) {
      part.applied = !undoing;
      sink_.PutBytes(glyph.k, to);
    } else {
      kept.push_back(QString::number(glyph.k));
    }
  }
  if (!kept.isEmpty() && tell_) {
    tell_(QObject::tr("%1 %2: glyph %3 was edited since and keeps its later edit.")
              .arg(undoing ? QObject::tr("Undo") : QObject::tr("Redo"), text(), kept.join(QStringLiteral(", "))));
  }
}

}  // namespace glyphdot
