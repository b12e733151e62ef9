// Times moving one point of a 16383-point glyph through the editor's model (the bytes
// rewritten and read again through the loader and the check), against reading the same
// bytes back alone, on glyph 0 of the worst-case folder; and weighs the editor's model of
// the whole worst-case folder (its 128 documents) against the check of it, by the process's
// peak memory during each.
// Usage: edit_bench [timed rounds, 21 unless given]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foldercheck/glyph_check.h"
#include "testkit/worst_case_folder.h"
#include "bench/measure.h"
#ifdef GLYPHDOT_EDITOR_FIGURES
#include "bench/edit/edit_view_figures.h"
#endif
#include "glyphedit/glyph_document.h"

namespace glyphdot::bench {

double Megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The process's peak memory while the check reads the folder, and while the editor's model
// of it is read and held: the 128 documents, as the editor keeps them on opening (the
// points of a glyph read when first shown), and then with the points of every glyph read,
// as after a look at each. All include what the process held before (its code and
// libraries), as a --check process has them too.
struct MemoryFigures {
  std::uint64_t check = 0;
  std::uint64_t model = 0;
  std::uint64_t allPoints = 0;
};
std::optional<MemoryFigures> WeighTheModel(const GlyphFolder& glyphs) {
  MemoryFigures figures;
  if (!ResetPeakMemory()) return std::nullopt;
  {
    const CheckResult result = CheckGlyphs(glyphs);
    if (result.glyphs != kGlyphs) return std::nullopt;
    figures.check = PeakMemory().value_or(0);
  }
  ResetPeakMemory();
  {
    std::vector<GlyphDocument> documents;
    documents.reserve(kGlyphs);
    for (int k = 0; k < kGlyphs; ++k) documents.push_back(GlyphDocument::Read(glyphs, k));
    figures.model = PeakMemory().value_or(0);
    std::size_t points = 0;
    for (const GlyphDocument& document : documents) points += document.Points().size();
    figures.allPoints = points == std::size_t{kGlyphs} * kPoints ? PeakMemory().value_or(0) : 0;
  }
  if (figures.check == 0 || figures.model == 0 || figures.allPoints == 0) return std::nullopt;
  return figures;
}

int Run(int rounds, std::optional<MemoryFigures>& memory) {
  const WorstCaseFolder folder;
  const GlyphFolder glyphs = GlyphFolder::BesideExecutable(folder.AppFolder());
  memory = WeighTheModel(glyphs);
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
  if (memory) {
    std::printf("peak memory: --check of the worst case %.1f MB, the editor's model of it %.1f MB"
                " on opening, %.1f MB with every glyph's points read (%.2f times the check)\n",
                Megabytes(memory->check), Megabytes(memory->model), Megabytes(memory->allPoints),
                static_cast<double>(memory->allPoints) / static_cast<double>(memory->check));
  }
  return 0;
}

}  // namespace glyphdot::bench

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: edit_bench [timed rounds]\n");
    return 2;
  }
  try {
    std::optional<glyphdot::bench::MemoryFigures> memory;
    int status = glyphdot::bench::Run(rounds, memory);
#ifdef GLYPHDOT_EDITOR_FIGURES
    if (status == 0) status = glyphdot::bench::RunEditorFigures(argc, argv, rounds);
#endif
    // Last, beside the editor's open/check ratio.
    if (status == 0 && memory) {
      std::printf("edit/check memory ratio: %.2f\n",
                  static_cast<double>(memory->model) / static_cast<double>(memory->check));
    } else if (status == 0) {
      std::printf("edit/check memory ratio: not measured (no peak memory on this system)\n");
    }
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "edit_bench: %s\n", error.what());
    return 1;
  }
}
