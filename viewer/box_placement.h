// Where a message box comes up so that it leaves the window in view: below the window, else
// above it, else to its right, else to its left, each only where the whole box is on the
// screen; where none is, the place on the screen that hides least of the window.
#pragma once

#include <algorithm>
#include <array>

namespace glyphdot::layout {

// A rectangle in screen pixels: left and top, width and height.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }    // the first column past the box
  int Bottom() const { return top + height; }  // the first row past it
  bool Contains(const Box& inner) const {
    return inner.left >= left && inner.top >= top && inner.Right() <= Right() &&
           inner.Bottom() <= Bottom();
  }
  friend bool operator==(const Box&, const Box&) = default;
};

// The gap left between the window and a box beside it.
inline constexpr int kBoxGap = 8;

// The pixels `a` and `b` share.
inline long Overlap(const Box& a, const Box& b) {
  const long across = std::max(0, std::min(a.Right(), b.Right()) - std::max(a.left, b.left));
  const long down = std::max(0, std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top));
  return across * down;
}

// Where a box of `width` x `height` goes on `screen` (the part windows may use), next to
// `window` (its frame): the box's whole frame. A box below or above the window starts at the
// window's left edge, one beside it at its top, each moved along the window's side as far as
// it takes to stay on the screen.
inline Box PlaceBox(const Box& screen, const Box& window, int width, int height) {
  // Moved into [low, high - size], or to low where the box is larger than that.
  const auto within = [](int at, int size, int low, int high) {
    return std::max(low, std::min(at, high - size));
  };
  const int alongX = within(window.left, width, screen.left, screen.Right());
  const int alongY = within(window.top, height, screen.top, screen.Bottom());
  const std::array<Box, 4> sides{{
      {alongX, window.Bottom() + kBoxGap, width, height},        // below
      {alongX, window.top - kBoxGap - height, width, height},    // above
      {window.Right() + kBoxGap, alongY, width, height},         // right
      {window.left - kBoxGap - width, alongY, width, height},    // left
  }};
  for (const Box& side : sides) {
    if (screen.Contains(side)) return side;
  }
  // No side has room: each moved wholly onto the screen, the one that covers least.
  Box best;
  long bestOverlap = -1;
  for (const Box& side : sides) {
    const Box moved{within(side.left, width, screen.left, screen.Right()),
                    within(side.top, height, screen.top, screen.Bottom()), width, height};
    const long overlap = Overlap(moved, window);
    if (bestOverlap < 0 || overlap < bestOverlap) {
      best = moved;
      bestOverlap = overlap;
    }
  }
  return best;
}

}  // namespace glyphdot::layout
