#include "fontimport/font_import.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "fontimport/font_points.h"
#include "fontimport/freetype_font.h"
#include "fontimport/glyph_text.h"
#include "fontimport/hershey_font.h"
#include "fontimport/placement.h"
#include "foldercheck/finding_text.h"
#include "glyphedit/glyph_document.h"
#include "platform/runtime/file_error.h"
#include "viewer/drawing_area.h"

namespace glyphdot::fontimport {
namespace {

// The largest point count the loader takes.
constexpr auto kMostPoints = static_cast<std::size_t>(layout::kMostPoints);

std::string Points(std::size_t n) { return Counted(static_cast<long>(n), "point", "points"); }

// The placed points as a glyph file's: they lie on the drawing area, so in 16 bits.
std::vector<GlyphPoint> GlyphPoints(const std::vector<UnitPoint>& points) {
  std::vector<GlyphPoint> out;
  out.reserve(points.size());
  for (const UnitPoint p : points) out.push_back({static_cast<Int16>(p.x), static_cast<Int16>(p.y)});
  return out;
}

}  // namespace

bool IsHersheyFont(const std::filesystem::path& font) {
  std::string extension = font.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".jhf";
}

ImportPlan PlanImport(const std::filesystem::path& font, const ImportOptions& options) {
  const bool hershey = IsHersheyFont(font);
  if (options.spacing && !hershey) {
    throw FileError(font, std::nullopt,
                    "--spacing is for Hershey stroke fonts (.jhf) only, and this is not one");
  }
  const SourceFont source =
      hershey ? LoadHersheyFont(font, options) : LoadFreeTypeFont(font, options);
  if (!Bounds(source.glyphs)) {
    throw FileError(font, std::nullopt, "has no visible character among the characters 0 to 127");
  }
  const Placement placement = Place(source.glyphs);
  ImportPlan plan;
  for (const PlacedGlyph& placed : placement.glyphs) {
    const SourceGlyph& glyph = placed.glyph;
    if (glyph.points.size() > kMostPoints) {
      throw FileError(font, std::nullopt,
                      "its " + CharacterName(glyph.code) + " would need " +
                          Points(glyph.points.size()) + ", more than a glyph file holds (" +
                          std::to_string(kMostPoints) +
                          "); a larger --spacing or a smaller --size gives fewer");
    }
    if (placed.leftOut > 0) {
      plan.warnings.push_back(
          {glyph.code, "the " + CharacterName(glyph.code) + " of " + source.name +
                           " does not fit the drawing area at " + source.sizeText + ": " +
                           Grouped(placed.leftOut) + " of its " +
                           Points(glyph.points.size() + static_cast<std::size_t>(placed.leftOut)) +
                           " are left out; a smaller --size fits more"});
    }
    plan.files.push_back({glyph.code, GlyphFileText(GlyphPoints(glyph.points),
                                                    HeaderLine(source.name, glyph.code, source.sizeText)),
                          glyph.points.size()});
  }
  return plan;
}

}  // namespace glyphdot::fontimport
