// Makes a push button's caption readable on a button too small for the default font.
#pragma once

class QPushButton;

namespace glyphdot {

// The width the button's style leaves for its caption, in logical pixels.
int CaptionRoom(const QPushButton& button);

// Shrinks the button's font, half a point at a time, until its caption fits the room the
// style leaves for it. Leaves the font alone when it already fits.
void FitCaption(QPushButton& button);

}  // namespace glyphdot
