// Helpers for the import's tests: a planned import written out, and a folder drawn by the
// loader without a window, each glyph's circles kept, to be held to the window's layout.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fontimport/font_import.h"
#include "fontimport/font_points.h"
#include "testkit/temp_folder.h"
#include "foldercheck/glyph_check.h"
#include "glyphedit/glyph_document.h"
#include "viewer/glyph_folder.h"
#include "viewer/headless_form.h"
#include "viewer/drawing_area.h"

namespace glyphdot::testkit {

// A circle as the loader asks the window to draw it, in twips.
struct DrawnCircle {
  float x = 0;
  float y = 0;
  float radius = 0;
};

struct DrawnFolder {
  CheckResult check;
  std::array<std::vector<DrawnCircle>, 128> circles;  // per glyph, in drawing order
};

inline void WritePlan(const fontimport::ImportPlan& plan, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& file : plan.files) WriteFile(folder / std::to_string(file.code), file.text);
}

// The text of a glyph file written for `points` after the line `header`, as the import
// writes one.
inline std::string ImportedText(std::string_view header, const std::vector<fontimport::UnitPoint>& points) {
  std::vector<GlyphPoint> glyph;
  for (const fontimport::UnitPoint p : points) glyph.push_back({static_cast<Int16>(p.x), static_cast<Int16>(p.y)});
  return GlyphFileText(glyph, header);
}

// Checks `folder` as --check does, keeping the circles each glyph is drawn with.
inline DrawnFolder Draw(const std::filesystem::path& folder) {
  // A canvas that keeps each glyph's circles.
  struct Recorder final : Canvas {
    explicit Recorder(DrawnFolder& into) : drawn(into) {}
    void Cls() override {}
    void Circle(float x, float y, float radius) override {
      drawn.circles[static_cast<std::size_t>(glyph)].push_back({x, y, radius});
    }
    DrawnFolder& drawn;
    int glyph = 0;
  };
  DrawnFolder drawn;
  Recorder recorder(drawn);
  drawn.check = CheckGlyphs(GlyphFolder::AsGiven(folder), &recorder, [&](int k) { recorder.glyph = k; });
  return drawn;
}

// Whether the whole circle lies in the drawing area and none of it under Command1: worked
// out from the window's layout alone, not from the import's own boxes.
inline bool WhollyVisibleAndClear(const DrawnCircle& c) {
  using namespace layout;
  const bool inside = c.x - c.radius >= 0 && c.x + c.radius <= kClientWidth &&
                      c.y - c.radius >= 0 && c.y + c.radius <= kClientHeight;
  const bool touchesButton =
      c.x + c.radius >= kCommand1Left && c.x - c.radius < kCommand1Left + kCommand1Width &&
      c.y + c.radius >= kCommand1Top && c.y - c.radius < kCommand1Top + kCommand1Height;
  return inside && !touchesButton;
}

// The point a circle was drawn for: the window puts (x, y) at x * 30 + 500, y * 30 - 500.
inline fontimport::UnitPoint PointOf(const DrawnCircle& c) {
  return {static_cast<int>((c.x - 500) / 30), static_cast<int>((c.y + 500) / 30)};
}

inline std::vector<fontimport::UnitPoint> PointsOf(const std::vector<DrawnCircle>& circles) {
  std::vector<fontimport::UnitPoint> points;
  for (const DrawnCircle& c : circles) points.push_back(PointOf(c));
  return points;
}

}  // namespace glyphdot::testkit
