// Times moving one point of a 16383-point glyph through the editor's model (the bytes
// rewritten and read again through the loader and the check), against reading the same
// bytes back alone, on glyph 0 of the worst-case folder.
// Usage: edit_bench [timed rounds, 21 unless given]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "testkit/worst_case_folder.h"
#include "bench/measure.h"
#ifdef GLYPHDOT_EDITOR_FIGURES
#include "bench/edit/edit_view_figures.h"
#endif
#include "glyphedit/glyph_document.h"

namespace glyphdot::bench {
namespace {

int Run(int rounds) {
  const WorstCaseFolder folder;
  const GlyphFolder glyphs = GlyphFolder::BesideExecutable(folder.AppFolder());
  GlyphDocument document = GlyphDocument::Read(glyphs, 0);
  if (document.Points().size() != static_cast<std::size_t>(kPoints) || !document.Editable()) {
    std::fprintf(stderr, "glyph 0 of the worst case does not hold %d points\n", kPoints);
    return 1;
  }
  // A point in the middle, moved back and forth one unit within the drawable range.
  const int middle[] = {kPoints / 2};
  const GlyphPoint at = document.Points()[kPoints / 2];
  const int step = at.x < layout::kDrawableX.max ? 1 : -1;

  Timings move;
  Timings readBack;
  for (int round = 0; round < rounds + 1; ++round) {
    const int dx = round % 2 == 0 ? step : -step;
    if (round == 0) {  // a round to warm up, not counted
      (void)document.MovePoints(middle, dx, 0);
      continue;
    }
    std::string refused;
    move.Time([&] {
      if (const auto why = document.MovePoints(middle, dx, 0)) refused = *why;
    });
    if (!refused.empty()) {
      std::fprintf(stderr, "the move was refused: %s\n", refused.c_str());
      return 1;
    }
    std::vector<std::uint8_t> bytes = document.Bytes();
    readBack.Time([&] { document.SetBytes(std::move(bytes)); });
  }
  std::printf("glyph: %d points, %zu bytes, %d timed rounds\n", kPoints, document.Bytes().size(),
              rounds);
  std::printf("read back alone (loader and check): best %.3f ms, median %.3f ms\n",
              readBack.Best() * 1e3, readBack.Median() * 1e3);
  std::printf("move one point: best %.3f ms, median %.3f ms\n", move.Best() * 1e3,
              move.Median() * 1e3);
  std::printf("move/read-back ratio: %.2f\n", move.Best() / readBack.Best());
  return 0;
}

}  // namespace
}  // namespace glyphdot::bench

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: edit_bench [timed rounds]\n");
    return 2;
  }
  try {
    const int status = glyphdot::bench::Run(rounds);
#ifdef GLYPHDOT_EDITOR_FIGURES
    if (status == 0) return glyphdot::bench::RunEditorFigures(argc, argv, rounds);
#endif
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "edit_bench: %s\n", error.what());
    return 1;
  }
}
