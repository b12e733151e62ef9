/*
 * Works out where a glyph's points land under a mirror, scale, shift or grid rounding, and
 * rewrites the width and origin numbers in the file's notes to match. ApplyTransform drives the
 * rest: it picks the points, takes the middle of their box as the centre, has Transformed compute
 * every new position, and only then changes the document. Positions are computed as doubles or
 * long long and narrowed to 16 bits after a range check, so an overflow becomes a refusal message
 * instead of a wrapped coordinate. Notes follow only when the whole glyph moves, and they use the
 * same centre as the points.
 */
#include "glyphedit/glyph_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/runtime/int16.h"

namespace glyphdot {
namespace {

// `value` to the nearest whole unit, halves to even, as the loader rounds the file's numbers;
// none past what 16 bits hold.
std::optional<long long> Rounded(double value) {
  // The overflow exception becomes an empty optional, so callers can name the point or note that
  // failed.
  try {
    return RoundToInt16(value);
  } catch (const Int16Overflow&) {
    return std::nullopt;
  }
}

// Counts whole pitches from the origin, ties going to the even count: with pitch 2 and origin 0, 5
// is 2.5 steps and gives 4, while 7 is 3.5 steps and gives 8. The result can itself pass 16 bits
// (32767 gives 32768 here), so the caller still has to check it. The pitch must not be 0.
std::optional<long long> OnGrid(long long v, int pitch, long long origin) {
  const auto steps = Rounded(static_cast<double>(v - origin) / pitch);
  if (!steps) return std::nullopt;
  return origin + *steps * pitch;
}

std::optional<long long> Fitting(long long v) {
  if (v < INT16_MIN || v > INT16_MAX) return std::nullopt;
  return v;
}

}  // namespace

std::variant<std::vector<std::uint8_t>, std::string> MovedNotes(std::span<const std::uint8_t> bytes,
                                                                const glyphnotes::GlyphNotes& notes,
                                                                const Transform& transform,
                                                                TransformCentre centre,
                                                                std::optional<TransformCentre> own) {
  // One number to replace in the text; an empty `to` marks a value that does not fit and makes the
  // whole call fail.
  struct Rewrite {
    glyphnotes::NoteText text;
    int from = 0;
    std::optional<long long> to;
    const char* name = "";
  };
  std::vector<Rewrite> rewrites;
  const auto scaled = [&](int v, double about) { return Rounded(about + (v - about) * transform.factor); };
  // The width is a length, not a position, so it is multiplied without the centre: 25 by 0.5 is
  // 12.5, written as 12.
  if (notes.width && notes.widthText && transform.kind == TransformKind::Scale) {
    rewrites.push_back({*notes.widthText, *notes.width, Rounded(*notes.width * transform.factor), "width"});
  }
  // A top-bottom mirror, a grid rounding, and a left-right mirror without `own` match no branch
  // here, so the bytes come back as an unchanged copy.
  if (notes.origin && notes.originText) {
    const glyphnotes::NotePoint o = *notes.origin;
    if (transform.kind == TransformKind::Shift) {
      rewrites.push_back({notes.originText->first, o.x, Fitting(static_cast<long long>(o.x) + transform.dx), "origin's x"});
      rewrites.push_back({notes.originText->second, o.y, Fitting(static_cast<long long>(o.y) + transform.dy), "origin's y"});
    } else if (transform.kind == TransformKind::MirrorLeftRight && own) {
      // The mirror about `centre` is the glyph's own mirror (which keeps the origin), then a
      // shift by this much.
      rewrites.push_back({notes.originText->first, o.x, Rounded(o.x + 2 * (centre.x - own->x)), "origin's x"});
    } else if (transform.kind == TransformKind::Scale) {
      rewrites.push_back({notes.originText->first, o.x, scaled(o.x, centre.x), "origin's x"});
      rewrites.push_back({notes.originText->second, o.y, scaled(o.y, centre.y), "origin's y"});
    }
  }
  // Every value is checked before any byte is replaced; the loop below relies on this when it
  // dereferences `to`.
  for (const Rewrite& r : rewrites) {
    if (!r.to) return std::string("the note's ") + r.name + " " + std::to_string(r.from) + " would leave 16 bits";
  }
  // From the last number back, so that the places before it still hold.
  std::sort(rewrites.begin(), rewrites.end(),
            [](const Rewrite& a, const Rewrite& b) { return a.text.offset > b.text.offset; });
  std::vector<std::uint8_t> result(bytes.begin(), bytes.end());
  for (const Rewrite& r : rewrites) {
    // An unchanged number is skipped, which keeps its digits exactly as the file spells them.
    if (*r.to == r.from) continue;
    const std::string digits = std::to_string(*r.to);
    const auto at = result.begin() + static_cast<std::ptrdiff_t>(r.text.offset);
    result.erase(at, at + static_cast<std::ptrdiff_t>(r.text.length));
    // The position is computed afresh because the erase invalidated `at`. The new digits may
    // differ in length, as when 9 becomes 10.
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(r.text.offset), digits.begin(), digits.end());
  }
  return result;
}

// Dividing by 2.0 keeps a half unit: x from 3 to 8 has its middle at 5.5, and a mirror computes 2
// * 5.5 - 3 = 8, so the box's edges swap exactly.
TransformCentre BoxCentre(std::span<const GlyphPoint> points) {
  if (points.empty()) return {};
  int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
  for (const GlyphPoint& p : points) {
    left = std::min<int>(left, p.x);
    right = std::max<int>(right, p.x);
    top = std::min<int>(top, p.y);
    bottom = std::max<int>(bottom, p.y);
  }
  return {(left + right) / 2.0, (top + bottom) / 2.0};
}

std::variant<std::vector<GlyphPoint>, std::string> Transformed(std::span<const GlyphPoint> points,
                                                               const Transform& transform,
                                                               TransformCentre centre,
                                                               std::span<const int> numbers) {
  // Written as a negated test so that NaN, which fails every comparison, is refused along with 0,
  // negatives and infinity.
  if (transform.kind == TransformKind::Scale && !(transform.factor > 0 && std::isfinite(transform.factor))) {
    return std::string("a scale must be by a number greater than 0");
  }
  if (transform.kind == TransformKind::RoundToGrid && transform.pitch < 1) {
    return std::string("a grid's pitch must be at least 1 unit");
  }
  std::vector<GlyphPoint> result;
  result.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const GlyphPoint p = points[i];
    // Both start at the point's own coordinates, so an axis the transform does not touch passes
    // through unchanged.
    std::optional<long long> x = p.x;
    std::optional<long long> y = p.y;
    switch (transform.kind) {
      case TransformKind::MirrorLeftRight: x = Rounded(2 * centre.x - p.x); break;
      case TransformKind::MirrorTopBottom: y = Rounded(2 * centre.y - p.y); break;
      case TransformKind::Scale:
        x = Rounded(centre.x + (p.x - centre.x) * transform.factor);
        y = Rounded(centre.y + (p.y - centre.y) * transform.factor);
        break;
      case TransformKind::Shift:
        // Widened before the addition, so a large `dx` cannot overflow int.
        x = static_cast<long long>(p.x) + transform.dx;
        y = static_cast<long long>(p.y) + transform.dy;
        break;
      case TransformKind::RoundToGrid:
        x = OnGrid(p.x, transform.pitch, transform.origin.x);
        y = OnGrid(p.y, transform.pitch, transform.origin.y);
        break;
    }
    const int number = i < numbers.size() ? numbers[i] : static_cast<int>(i) + 1;
    const auto where = [&] {
      return "point " + std::to_string(number) + " would go to (" +
             (x ? std::to_string(*x) : std::string("beyond 16 bits")) + ", " +
             (y ? std::to_string(*y) : std::string("beyond 16 bits")) + ")";
    };
    // An empty value failed in rounding; a shift or grid line can also hold a value outside 16
    // bits. Both must be caught before the narrowing casts below.
    const auto fits = [](std::optional<long long> v) { return v && *v >= INT16_MIN && *v <= INT16_MAX; };
    if (!fits(x) || !fits(y)) return where() + ", which no glyph file can hold";
    const GlyphPoint to{static_cast<Int16>(*x), static_cast<Int16>(*y)};
    if (auto problem = layout::WhyNotDrawable(to.x, to.y)) return where() + ": " + *problem;
    result.push_back(to);
  }
  return result;
}

std::optional<std::string> ApplyTransform(GlyphDocument& document, std::span<const int> chosen,
                                          const Transform& transform) {
  if (!document.Editable()) return document.SetPoints({}, {});  // says why, changes nothing
  const std::vector<GlyphPoint>& all = document.Points();
  std::vector<int> indices;
  if (chosen.empty()) {
    for (std::size_t j = 0; j < all.size(); ++j) indices.push_back(static_cast<int>(j));
  } else {
    // Sorted and without repeats, so {4, 2, 4} becomes {2, 4}: each point is moved once, and
    // `indices`, `points` and `numbers` stay parallel.
    indices.assign(chosen.begin(), chosen.end());
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  }
  std::vector<GlyphPoint> points;
  std::vector<int> numbers;
  points.reserve(indices.size());
  numbers.reserve(indices.size());
  for (const int j : indices) {
    // Checked before the index is used; the message counts from 1, as `numbers` does.
    if (j < 0 || static_cast<std::size_t>(j) >= all.size()) {
      return "there is no point " + std::to_string(j + 1) + ": the glyph has " +
             std::to_string(all.size()) + (all.size() == 1 ? " point" : " points");
    }
    points.push_back(all[static_cast<std::size_t>(j)]);
    numbers.push_back(j + 1);
  }
  // Taken from the points before they move, and reused for both MovedNotes calls so that notes and
  // points share one centre.
  const TransformCentre centre = BoxCentre(points);
  auto result = Transformed(points, transform, centre, numbers);
  if (auto* why = std::get_if<std::string>(&result)) return *why;
  // Naming every point explicitly does not count as the whole glyph: the notes then stay as they
  // are.
  const bool whole = chosen.empty() && !points.empty();
  if (whole) {  // refused whole: the notes are tried before a point moves
    const auto tried = MovedNotes(document.Bytes(), document.Notes(), transform, centre);
    if (const auto* why = std::get_if<std::string>(&tried)) return *why;
  }
  if (auto why = document.SetPoints(indices, std::get<std::vector<GlyphPoint>>(result))) return why;
  if (!whole) return std::nullopt;
  // The count's line and the notes before it are as they were: the notes are where they stood.
  auto moved = MovedNotes(document.Bytes(), document.Notes(), transform, centre);
  // The notes are rewritten in the bytes SetPoints left, not in those of the trial above, which
  // still hold the old points. Equal bytes mean no note changed, and the document is not set
  // again.
  if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&moved); bytes && *bytes != document.Bytes()) {
    document.SetBytes(std::move(*bytes));
  }
  return std::nullopt;
}

}  // namespace glyphdot
