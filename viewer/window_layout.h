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

// A glyph file's unit: 30 twips, 2 pixels.
inline constexpr int kTwipsPerUnit = 30;
// Where the point (0, 0) is drawn: 500 twips right of the window's left edge, 500 above its top.
inline constexpr int kOriginX = 500;
inline constexpr int kOriginY = -500;

struct Twips {
  int x = 0;
  int y = 0;
};

// The centre of the circle of the point (x, y) of a glyph file, in twips. The loader works it
// out in checked 16-bit arithmetic, which a point outside -1092..1075 (x) or -1075..1092 (y)
// overflows; for the values that pass, this is what it gets.
constexpr Twips CircleCentre(int x, int y) {
  return {x * kTwipsPerUnit + kOriginX, y * kTwipsPerUnit + kOriginY};
}

// Twips in pixels, for the window's own layout.
constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

}  // namespace glyphdot::layout
