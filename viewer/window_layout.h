// Where things stand on the window, in twips (15 to a pixel): what the loader's circles can
// be seen on, and the button that covers part of it.
#pragma once

namespace glyphdot::layout {

inline constexpr int kTwipsPerPixel = 15;

// The client area, the drawing surface: 312 x 213 pixels.
inline constexpr int kClientWidth = 4680;
inline constexpr int kClientHeight = 3195;

// Command1: left 224, top 24, 57 x 33 pixels.
inline constexpr int kCommand1Left = 3360;
inline constexpr int kCommand1Top = 360;
inline constexpr int kCommand1Width = 855;
inline constexpr int kCommand1Height = 495;

// The radius of every circle the loader draws.
inline constexpr int kCircleRadius = 50;

// Twips in pixels, for the window's own layout.
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

}  // namespace glyphdot::layout
