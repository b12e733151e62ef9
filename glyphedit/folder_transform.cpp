#include "glyphedit/folder_transform.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace glyphdot {
namespace {

// `document` after `transform` of the whole folder about `centre`; why not, when refused.
std::variant<std::vector<std::uint8_t>, std::string> GlyphAfter(const GlyphDocument& document,
                                                                const Transform& transform,
                                                                TransformCentre centre) {
  if (!document.Editable()) {
    GlyphDocument trial = document;
    return trial.SetPoints({}, {}).value_or("the glyph cannot be edited");
  }
  const std::vector<GlyphPoint>& points = document.Points();
  if (points.empty()) {
    // A space: only its notes, and only where they move with the font.
    if (transform.kind != TransformKind::Scale && transform.kind != TransformKind::Shift) return document.Bytes();
    return MovedNotes(document.Bytes(), document.Notes(), transform, centre);
  }
  const TransformCentre own = BoxCentre(points);
  auto moved = Transformed(points, transform, centre);
  if (const auto* why = std::get_if<std::string>(&moved)) return *why;
  // The notes are tried before a point moves: refused, the glyph is left as it was.
  const auto tried = MovedNotes(document.Bytes(), document.Notes(), transform, centre, own);
  if (const auto* why = std::get_if<std::string>(&tried)) return *why;
  GlyphDocument trial = document;
  std::vector<int> indices(points.size());
  std::iota(indices.begin(), indices.end(), 0);
  if (auto why = trial.SetPoints(indices, std::get<std::vector<GlyphPoint>>(moved))) return *why;
  // The notes stand before the count, where the points' numbers did not move them.
  return MovedNotes(trial.Bytes(), trial.Notes(), transform, centre, own);
}

}  // namespace

TransformCentre FolderCentre(std::span<const GlyphDocument* const> documents) {
  std::vector<GlyphPoint> corners;  // each glyph's extremes stand for its points
  for (const GlyphDocument* document : documents) {
    const std::vector<GlyphPoint>& points = document->Points();
    if (points.empty()) continue;
    const auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                                   [](GlyphPoint a, GlyphPoint b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                                   [](GlyphPoint a, GlyphPoint b) { return a.y < b.y; });
    corners.insert(corners.end(), {*left, *right, *top, *bottom});
  }
  return BoxCentre(corners);
}

std::variant<std::vector<FolderGlyphChange>, FolderTransformRefusal> FolderTransform(
    std::span<const GlyphDocument* const> documents, const Transform& transform) {
  std::vector<const GlyphDocument*> order(documents.begin(), documents.end());
  std::sort(order.begin(), order.end(),
            [](const GlyphDocument* a, const GlyphDocument* b) { return a->Number() < b->Number(); });
  // A glyph that cannot be edited has no points to count; it refuses the transform below.
  std::vector<const GlyphDocument*> drawn;
  for (const GlyphDocument* document : order) {
    if (document->Editable()) drawn.push_back(document);
  }
  const TransformCentre centre = FolderCentre(drawn);
  // A transform that is none (a scale by 0) is refused before any glyph is looked at.
  const auto none = Transformed({}, transform, centre);
  if (const auto* why = std::get_if<std::string>(&none)) return FolderTransformRefusal{-1, *why};
  std::vector<FolderGlyphChange> changes;
  for (const GlyphDocument* document : order) {
    auto after = GlyphAfter(*document, transform, centre);
    if (auto* why = std::get_if<std::string>(&after)) return FolderTransformRefusal{document->Number(), std::move(*why)};
    auto& bytes = std::get<std::vector<std::uint8_t>>(after);
    if (bytes != document->Bytes()) changes.push_back({document->Number(), std::move(bytes)});
  }
  return changes;
}

}  // namespace glyphdot
