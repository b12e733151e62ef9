// What GView needs of the window it lives in, one interface a job: a canvas to draw on, the
// boxes it shows, and the pass through pending events. The program's window is all three on
// Qt; the check, the sheet and the tests put window-less ones together.
#pragma once

#include <string_view>

namespace glyphdot {

// A surface the loader draws its glyphs on: the window's, a contact sheet's cell, the editor's.
// Drawing never reads the glyph file being loaded: the loader takes the numbers it read ahead
// as if nothing had moved the file since (docs/hot-path.md).
class Canvas {
public:
  virtual ~Canvas() = default;
  // Erases everything drawn, to the background colour.
  virtual void Cls() = 0;
  // Draws a circle outline; centre and radius in twips, origin top left, y down.
  virtual void Circle(float x, float y, float radius) = 0;
};

// A canvas that keeps nothing: for loads whose drawing nobody looks at.
class NoCanvas final : public Canvas {
public:
  void Cls() override {}
  void Circle(float, float, float) override {}
};

// The modal boxes a load shows.
class Boxes {
public:
  virtual ~Boxes() = default;
  // Shows `text` in a box captioned with the application's title, with an OK button
  // only, modal for the whole application; returns once the user dismisses it.
  virtual void ShowMessage(std::string_view text) = 0;
  // Shows why a load failed, in a box like ShowMessage's with a critical icon.
  virtual void ShowError(std::string_view text) = 0;
};

// The event loop as a load sees it from inside the click handler.
class EventPass {
public:
  virtual ~EventPass() = default;
  // Processes every pending event, paints included, then returns IsClosing(): what a load asks
  // after every point, in one call.
  virtual bool Yield() = 0;
  // True once the window is being closed: a load in progress stops at the next chance.
  virtual bool IsClosing() const = 0;
};

// The window's parts that GView uses.
struct Form {
  Canvas& canvas;
  Boxes& boxes;
  EventPass& events;

  // A window that is all three at once.
  template <class Window>
  static Form Of(Window& window) {
    return {window, window, window};
  }
};

}  // namespace glyphdot
