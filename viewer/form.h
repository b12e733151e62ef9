// What GView needs of the window it lives in. The program's window implements it on
// Qt; tests implement it with a recorder, so the loader runs without a display.
#pragma once

#include <filesystem>
#include <string_view>

namespace glyphdot {

class Form {
public:
  virtual ~Form() = default;

  // Shows `text` in a box captioned with the application's title, with an OK button
  // only, modal for the whole application; returns once the user dismisses it.
  virtual void ShowMessage(std::string_view text) = 0;
  // Shows why a load failed, in a box like ShowMessage's with a critical icon.
  virtual void ShowError(std::string_view text) = 0;
  // Erases everything drawn, to the background colour.
  virtual void Cls() = 0;
  // Draws a circle outline; centre and radius in twips, origin top left, y down.
  virtual void Circle(float x, float y, float radius) = 0;
  // Processes every pending event, paints included, then returns.
  virtual void Yield() = 0;
  // True once the window is being closed: a load in progress stops at the next chance.
  virtual bool IsClosing() const = 0;
  // The folder of the executable.
  virtual std::filesystem::path ApplicationFolder() const = 0;
};

}  // namespace glyphdot
