#include "fontimport/font_import.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "fontimport/font_points.h"
#include "fontimport/freetype_font.h"
#include "fontimport/glyph_text.h"
#include "fontimport/hershey_font.h"
#include "fontimport/placement.h"
#include "glyphnotes/glyph_notes.h"
#include "platform/runtime/file_error.h"

namespace glyphdot::fontimport {
namespace {

// The largest point count the loader takes.
constexpr std::size_t kMostPoints = 16383;

std::string Points(std::size_t n) { return std::to_string(n) + (n == 1 ? " point" : " points"); }

// The notes of a glyph's first line (glyphnotes/): whether it is drawn in strokes, its
// advance, and the font's origin (where the import's shift put it), ascent, descent and pitch.
std::string Notes(const SourceFont& font, const SourceGlyph& glyph, UnitPoint shift) {
  const auto given = [](int value) { return value > 0 ? std::optional<int>(value) : std::nullopt; };
  std::string notes = glyphnotes::MetricsNote(
      given(glyph.advance), glyphnotes::NotePoint{shift.x, shift.y}, given(font.ascent),
      given(font.descent), given(font.pitch));
  if (font.strokes) notes = std::string(glyphnotes::kStrokeNote) + " " + notes;
  return notes;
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
                           std::to_string(placed.leftOut) + " of its " +
                           Points(glyph.points.size() + static_cast<std::size_t>(placed.leftOut)) +
                           " are left out; a smaller --size fits more"});
    }
    plan.files.push_back({glyph.code,
                          GlyphFileText(HeaderLine(source.name, glyph.code, source.sizeText),
                                        glyph.points, Notes(source, glyph, placement.shift),
                                        source.strokes ? glyph.lifts : std::vector<std::size_t>{}),
                          glyph.points.size()});
  }
  return plan;
}

}  // namespace glyphdot::fontimport
