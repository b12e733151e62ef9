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
#include "foldercheck/finding_text.h"
#include "glyphedit/glyph_document.h"
#include "platform/runtime/file_error.h"
#include "viewer/drawing_area.h"

namespace glyphdot::fontimport {
namespace {

std::string Points(std::size_t n) { return Counted(static_cast<long>(n), "point", "points"); }

// The placed points as a glyph file's: they lie on the drawing area, so in 16 bits.
std::vector<GlyphPoint> GlyphPoints(const std::vector<UnitPoint>& points) {
  std::vector<GlyphPoint> out;
  out.reserve(points.size());
  for (const UnitPoint p : points) out.push_back({static_cast<Int16>(p.x), static_cast<Int16>(p.y)});
  return out;
}

// A font read at one size and placed.
struct Trial {
  SourceFont source;
  Placement placement;
};

Trial Read(const std::filesystem::path& font, bool hershey, const ImportOptions& options) {
  Trial trial;
  trial.source = hershey ? LoadHersheyFont(font, options) : LoadFreeTypeFont(font, options);
  if (!Bounds(trial.source.glyphs)) {
    throw FileError(font, std::nullopt, "has no visible character among the characters 0 to 127");
  }
  trial.placement = Place(trial.source.glyphs);
  return trial;
}

bool EveryGlyphFits(const Placement& placement) {
  return std::all_of(placement.glyphs.begin(), placement.glyphs.end(),
                     [](const PlacedGlyph& g) { return g.leftOut == 0; });
}

// Whether every glyph of `font` fits at `size`; a size the font cannot be read at (a
// Hershey glyph too large for a file) does not.
bool FitsAt(const std::filesystem::path& font, bool hershey, ImportOptions options, int size) {
  options.size = size;
  options.fitSize = false;
  try {
    return EveryGlyphFits(Read(font, hershey, options).placement);
  } catch (const FileError&) {
    return false;
  }
}

// The largest size below `below` at which every glyph fits: of a bitmap font's strikes
// (`strikes`), the tallest; of a font drawn at any size, found as a font's extent grows with
// its size: doubled from the smallest size until it no longer fits, then halved between the
// last that fits and the first that does not, so that no size tried is much larger than the
// one found (a large one costs the most to make). None when none fits.
std::optional<int> LargestFit(const std::filesystem::path& font, bool hershey,
                              const ImportOptions& options, const std::vector<int>& strikes,
                              int below) {
  if (!strikes.empty()) {
    std::vector<int> heights = strikes;
    std::sort(heights.rbegin(), heights.rend());
    for (const int height : heights) {
      if (height < below && FitsAt(font, hershey, options, height)) return height;
    }
    return std::nullopt;
  }
  int fits = kSmallestSize, over = std::min(below, kLargestSize + 1);
  if (over <= fits || !FitsAt(font, hershey, options, fits)) return std::nullopt;
  for (int next = 2 * fits; next < over; next = 2 * fits) {
    if (!FitsAt(font, hershey, options, next)) {
      over = next;
      break;
    }
    fits = next;
  }
  while (over - fits > 1) {
    const int middle = fits + (over - fits) / 2;
    (FitsAt(font, hershey, options, middle) ? fits : over) = middle;
  }
  return fits;
}

// The size a trial was read at: --size, else the default (a bitmap font's first strike).
int SizeRead(const Trial& trial, const ImportOptions& options) {
  if (options.size) return *options.size;
  return trial.source.strikeHeights.empty() ? kDefaultSize : trial.source.strikeHeights.front();
}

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
  // tolower is undefined for a negative char, hence the unsigned char parameter.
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
  ImportOptions used = options;
  used.fitSize = false;
  if (options.fitSize) {
    // A bitmap font's sizes are its strikes, known once it is read; a Hershey font is not
    // read at the default size first, where a glyph may be too large for a file.
    used.size.reset();
    const std::vector<int> strikes =
        hershey ? std::vector<int>{} : Read(font, hershey, used).source.strikeHeights;
    const std::optional<int> fit = LargestFit(font, hershey, used, strikes, kLargestSize + 1);
    // Where no size fits every glyph, the smallest fits the most.
    used.size = fit ? *fit
                    : strikes.empty() ? kSmallestSize
                                      : *std::min_element(strikes.begin(), strikes.end());
  }
  const Trial trial = Read(font, hershey, used);
  const SourceFont& source = trial.source;
  ImportPlan plan;
  for (const PlacedGlyph& placed : trial.placement.glyphs) {
    const SourceGlyph& glyph = placed.glyph;
    if (glyph.points.size() > kMostGlyphPoints) {
      throw FileError(font, std::nullopt,
                      "its " + CharacterName(glyph.code) + " would need " +
                          Points(glyph.points.size()) + ", more than a glyph file holds (" +
                          std::to_string(kMostGlyphPoints) +
                          "); a larger --spacing or a smaller --size gives fewer");
    }
    if (placed.leftOut > 0) {
      const auto leftOut = static_cast<std::size_t>(placed.leftOut);
      plan.warnings.push_back(
          {glyph.code, "the " + CharacterName(glyph.code) + " of " + source.name +
                           " does not fit the drawing area at " + source.sizeText + ": " +
                           Grouped(placed.leftOut) + " of its " +
                           Points(glyph.points.size() + leftOut) +
                           (leftOut == 1 ? " is" : " are") + " left out"});
    }
    const std::string notes = Notes(source, glyph, trial.placement.shift);
    const std::string header = HeaderLine(source.name, glyph.code, source.sizeText);
    plan.files.push_back({glyph.code,
                          GlyphFileText(GlyphPoints(glyph.points), notes.empty() ? header : header + " " + notes,
                                        source.strokes ? glyph.lifts : std::vector<std::size_t>{}),
                          glyph.points.size()});
  }
  if (!plan.warnings.empty()) {
    // The first says what would fit; the others, what helps.
    const std::optional<int> fit =
        options.fitSize ? std::nullopt
                        : LargestFit(font, hershey, used, source.strikeHeights, SizeRead(trial, used));
    plan.warnings.front().text +=
        fit ? "; every glyph fits at --size " + std::to_string(*fit) +
                  ", the largest such size (--size fit takes it)"
            : options.fitSize || !source.strikeHeights.empty()
                ? std::string("; no --size fits every glyph")
                : std::string("; no --size fits every glyph, and a smaller one fits more");
    for (std::size_t i = 1; i < plan.warnings.size(); ++i) {
      plan.warnings[i].text += "; a smaller --size fits more";
    }
  }
  return plan;
}

}  // namespace glyphdot::fontimport
