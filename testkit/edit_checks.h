// What every run of edits on a glyph document must hold to, whatever the file and the edits,
// shared by the fuzz target and the test that replays what it found. The input is the file's
// bytes up to the first byte 0xFF, then the edits, drawn from the bytes after it. Each edit's
// outcome is foretold here without the document: whether it is refused, and the points it
// leaves, which a press must then draw from the document's bytes, its count equal to them.
// Undoing every edit by putting back the bytes from before it gives back, step by step, the
// points before it, and at the end the file. Bytes a press or the document has read already
// are not read again for the same answer: an edit done without changing a byte (a move by
// nothing, no points removed) is held to the press of the bytes as they were, and has no
// bytes to put back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/drawn_points.h"
#include "glyphedit/glyph_document.h"

namespace glyphdot::testkit {

[[noreturn]] inline void EditFail(const std::string& what, const std::vector<std::uint8_t>& bytes) {
  std::fprintf(stderr, "edit: %s\nthe bytes now: \"", what.c_str());
  for (const std::uint8_t b : bytes) {
    if (b >= 32 && b < 127 && b != '"' && b != '\\') {
      std::fputc(b, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", b);
    }
  }
  std::fprintf(stderr, "\"\n");
  std::fflush(stderr);
  std::abort();
}

// The bytes that drive the edits, taken one or two at a time; zeros once they run out.
class EditBytes {
public:
  explicit EditBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Empty() const { return at_ >= bytes_.size(); }
  // A number from `low` to `high`, both included.
  int Take(int low, int high) {
    const auto span = static_cast<unsigned>(high - low) + 1;
    unsigned value = Byte();
    if (span > 256) value = value << 8 | Byte();
    return low + static_cast<int>(value % span);
  }

private:
  unsigned Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0u; }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Coordinates around the drawable range and its edges, where refusals start.
inline int TakeCoordinate(EditBytes& in) {
  switch (in.Take(0, 3)) {
    case 0: return in.Take(-1100, 1100);
    case 1: return in.Take(1070, 1095);
    case 2: return in.Take(-1095, -1070);
    default: return in.Take(-60, 140);
  }
}

inline bool Drawable(int x, int y) { return layout::kDrawableX.Holds(x) && layout::kDrawableY.Holds(y); }

// Indices into `n` points, now and then one outside them.
inline std::vector<int> TakeIndices(EditBytes& in, int n) {
  std::vector<int> indices(static_cast<std::size_t>(in.Take(0, 4)));
  for (int& j : indices) j = in.Take(0, 255) == 0 ? n : in.Take(-1, n + 1) % (n + 1);
  return indices;
}

// How many edits a run makes: 24 at most, and for the fuzzer fewer on a long glyph, each of
// whose edits costs three reads of all its points (the document's, a press's and the
// findings'): `work` points in all, counting each edit's glyph once, so that a glyph of
// 16383 points gets an edit or two and every input costs about the same. A finding replays
// with no such bound: the edits before the failing one are the same.
struct EditRun {
  int mostEdits = 24;
  long work = 0;  // 0: no bound
};
inline constexpr EditRun kFuzzerRun{24, 24 * 128};

inline void RunEdits(std::span<const std::uint8_t> input, EditRun run = {}) {
  const auto cut = std::find(input.begin(), input.end(), std::uint8_t{0xFF});
  const std::vector<std::uint8_t> original(input.begin(), cut);
  EditBytes in(cut == input.end() ? std::span<const std::uint8_t>{}
                                  : std::span<const std::uint8_t>(cut + 1, input.end()));

  GlyphDocument document("glyphs/65", 65, original, true);
  const Drawn first = DrawnPoints(original);
  if (document.Points() != first.points) EditFail("the document shows other points than a press", original);
  if (document.Editable() == first.failed) EditFail("editable though the file has an error, or not though it has none", original);

  std::vector<GlyphPoint> expected = first.points;
  Drawn pressed = first;  // a press of the bytes the document holds now
  // The bytes before each edit that changed them, and the points they drew.
  struct Snapshot {
    std::vector<std::uint8_t> bytes;
    std::vector<GlyphPoint> points;
  };
  std::vector<Snapshot> snapshots;
  long work = 0;
  for (int step = 0; step < run.mostEdits && !in.Empty(); ++step) {
    work += static_cast<long>(expected.size()) + 1;
    if (run.work > 0 && step > 0 && work > run.work) break;
    std::vector<std::uint8_t> before = document.Bytes();
    const int n = static_cast<int>(expected.size());
    const auto valid = [n](int j) { return j >= 0 && j < n; };
    bool refuse = !document.Editable();
    std::vector<GlyphPoint> next = expected;
    std::optional<std::string> refused;
    std::string what;
    switch (in.Take(0, 3)) {
      case 0: {
        std::vector<int> indices = TakeIndices(in, n);
        const int dx = in.Take(0, 1) ? in.Take(-3, 3) : TakeCoordinate(in);
        const int dy = in.Take(0, 1) ? in.Take(-3, 3) : TakeCoordinate(in);
        what = "move by " + std::to_string(dx) + ", " + std::to_string(dy);
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (const int j : indices) {
          if (!valid(j)) {
            refuse = true;
            continue;
          }
          GlyphPoint& p = next[static_cast<std::size_t>(j)];
          if (!Drawable(p.x + dx, p.y + dy)) {
            refuse = true;
            continue;
          }
          p = {static_cast<Int16>(p.x + dx), static_cast<Int16>(p.y + dy)};
        }
        refused = document.MovePoints(indices, dx, dy);
        break;
      }
      case 1: {
        const int j = in.Take(-1, n);
        const int x = TakeCoordinate(in);
        const int y = TakeCoordinate(in);
        what = "set " + std::to_string(j) + " to " + std::to_string(x) + ", " + std::to_string(y);
        if (!valid(j) || !Drawable(x, y)) {
          refuse = true;
        } else {
          next[static_cast<std::size_t>(j)] = {static_cast<Int16>(x), static_cast<Int16>(y)};
        }
        refused = document.SetPoint(j, {static_cast<Int16>(std::clamp(x, -32768, 32767)),
                                        static_cast<Int16>(std::clamp(y, -32768, 32767))});
        break;
      }
      case 2: {
        const int after = in.Take(-2, n);
        std::vector<GlyphPoint> added(static_cast<std::size_t>(in.Take(0, 3)));
        bool drawable = true;
        for (GlyphPoint& p : added) {
          const int x = TakeCoordinate(in);
          const int y = TakeCoordinate(in);
          drawable = drawable && Drawable(x, y);
          p = {static_cast<Int16>(x), static_cast<Int16>(y)};
        }
        what = "insert " + std::to_string(added.size()) + " after " + std::to_string(after);
        if (after < -1 || after >= n || !drawable || n + static_cast<int>(added.size()) > layout::kMostPoints) {
          refuse = true;
        } else {
          next.insert(next.begin() + (after + 1), added.begin(), added.end());
        }
        refused = document.InsertPoints(after, added);
        break;
      }
      default: {
        std::vector<int> indices = TakeIndices(in, n);
        what = "remove " + std::to_string(indices.size());
        std::vector<int> sorted = indices;
        std::sort(sorted.rbegin(), sorted.rend());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (const int j : sorted) {
          if (valid(j)) {
            next.erase(next.begin() + j);
          } else {
            refuse = true;
          }
        }
        refused = document.RemovePoints(indices);
        break;
      }
    }

    if (refuse) {
      if (!refused) EditFail(what + ": done, but it should have been refused", document.Bytes());
      if (document.Bytes() != before) EditFail(what + ": refused, yet the bytes changed", document.Bytes());
      if (document.Points() != expected) EditFail(what + ": refused, yet the points changed", document.Bytes());
      continue;
    }
    if (refused) EditFail(what + ": refused: " + *refused, before);
    const bool changed = document.Bytes() != before;
    if (changed) pressed = DrawnPoints(document.Bytes());
    const Drawn& drawn = pressed;
    if (drawn.failed) EditFail(what + ": the file now has an error", document.Bytes());
    if (drawn.points != next) EditFail(what + ": a press draws other points than the edit meant", document.Bytes());
    if (document.Points() != next) EditFail(what + ": the document shows other points", document.Bytes());
    if (changed && drawn.count != static_cast<int>(next.size())) {
      EditFail(what + ": the count " + std::to_string(drawn.count) + " is not the " +
                   std::to_string(next.size()) + " points",
               document.Bytes());
    }
    if (changed) snapshots.push_back({std::move(before), std::move(expected)});
    expected = std::move(next);
  }

  // The findings placed in the bytes, as the editor lists them: the file's own when no edit
  // was made.
  (void)document.FindingLines({"glyphs", {}});
  for (auto it = snapshots.rbegin(); it != snapshots.rend(); ++it) {
    document.SetBytes(it->bytes);
    if (document.Points() != it->points) EditFail("undoing an edit did not give back the points before it", document.Bytes());
  }
  if (document.Bytes() != original) EditFail("undoing every edit did not give back the file", document.Bytes());
  if (document.Points() != first.points) EditFail("undoing every edit did not give back the points", document.Bytes());
}

}  // namespace glyphdot::testkit
