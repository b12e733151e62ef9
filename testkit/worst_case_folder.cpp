#include "testkit/worst_case_folder.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "viewer/drawing_area.h"

namespace glyphdot::bench {
namespace fs = std::filesystem;
namespace {

// Drawable values: x * 30 + 500 and y * 30 - 500 must fit in 16 bits.
constexpr int kMinX = layout::kDrawableX.min, kMaxX = layout::kDrawableX.max;
constexpr int kMinY = layout::kDrawableY.min, kMaxY = layout::kDrawableY.max;

// Appends "#" and a text for `v` that the reader rounds back to `v`: plain, with leading
// zeros, with a trailing point, or with a fraction that rounds down, up or half to even.
void AppendNumber(std::string& out, int v, std::mt19937& rng) {
  out += '#';
  if (v < 0) out += '-';
  const int magnitude = std::abs(v);
  const auto below = std::to_string(magnitude - 1);
  const auto whole = std::to_string(magnitude);
  const unsigned form = rng() % 100;
  if (form < 78) {
    out += whole;
  } else if (form < 81) {
    out.append(1 + rng() % 3, '0');
    out += whole;
  } else if (form < 84) {
    out += whole + '.';
  } else if (form < 90) {
    static const char* const kDown[] = {".0", ".25", ".1", ".4", ".499", ".3125"};
    out += whole + kDown[rng() % 6];
  } else if (form < 95 && magnitude % 2 == 0) {
    out += whole + ".5";  // a half goes to the even neighbour, which is `v` itself
  } else if (magnitude >= 1) {
    static const char* const kUp[] = {".5", ".6", ".75", ".9", ".51"};
    // (|v| - 1) + a fraction above a half, or a half when |v| - 1 is odd.
    const char* up = kUp[(magnitude - 1) % 2 == 1 ? 0 : 1 + rng() % 4];
    if (magnitude == 1 && rng() % 2 == 0) {
      out += up;  // ".6", with no digit before the point
    } else {
      out += below + up;
    }
  } else {
    out += whole;
  }
}

std::string GlyphText(int number, std::int64_t& valueSum) {
  std::mt19937 rng(static_cast<std::mt19937::result_type>(number) + 1);
  std::uniform_int_distribution<int> xs(kMinX, kMaxX);
  std::uniform_int_distribution<int> ys(kMinY, kMaxY);
  // Repeated entries come up more often.
  static const char* const kBetween[] = {" ", " ", ",", "\t", ", ", " "};
  static const char* const kAfter[] = {"\n", "\n", " ", "\r\n", ";", "\n"};

  std::string text;
  text.reserve(256 * 1024);
  text += number % 2 == 0 ? "points " : "";
  AppendNumber(text, kPoints, rng);
  text += '\n';
  valueSum += kPoints;
  for (int k = 0; k < kPoints; ++k) {
    const int x = xs(rng);
    const int y = ys(rng);
    if (rng() % 256 == 0) text += "point x";
    AppendNumber(text, x, rng);
    text += kBetween[rng() % 6];
    AppendNumber(text, y, rng);
    text += kAfter[rng() % 6];
    valueSum += x + y;
  }
  return text;
}

}  // namespace

WorstCaseFolder::WorstCaseFolder() {
  fs::create_directory(app_ / "GLYFS");
  for (int i = 0; i < kGlyphs; ++i) {
    const std::string text = GlyphText(i, valueSum_);
    std::ofstream out(Glyph(i), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + Glyph(i).string());
    bytes_ += text.size();
  }
}

fs::path WorstCaseFolder::Glyph(int number) const {
  return app_ / "GLYFS" / std::to_string(number);
}

}  // namespace glyphdot::bench
