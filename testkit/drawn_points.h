// What a press draws from a glyph file's bytes, read back from its circles: the loader run on
// the bytes in memory, each circle's centre turned back into the file's units. Independent
// of what the editor's model keeps, so that tests and the fuzzer can hold it to this.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "glyphedit/glyph_document.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"
#include "viewer/drawing_area.h"

namespace glyphdot::testkit {

struct Drawn {
  std::vector<GlyphPoint> points;
  bool failed = false;  // the load stopped at an error
  int count = 0;        // the count the file begins with
};

inline Drawn DrawnPoints(std::span<const std::uint8_t> bytes) {
  struct Circles final : Canvas {
    void Cls() override { points.clear(); }
    void Circle(float x, float y, float) override { points.push_back(layout::NearestPoint(x, y)); }
    std::vector<GlyphPoint> points;
  } circles;
  HeadlessForm form;
  GView view(form.With(circles), {});
  BinaryFile file;
  file.OpenBytes("glyph", bytes);
  Drawn drawn;
  try {
    const GlyphReport report = view.LoadGlyph(view.Glyphs, 0, file);
    drawn.count = report.count;
  } catch (const FileError&) {
    drawn.failed = true;
  }
  drawn.points = std::move(circles.points);
  return drawn;
}

inline Drawn DrawnPoints(const std::string& text) {
  return DrawnPoints({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace glyphdot::testkit
