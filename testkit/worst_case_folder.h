// The largest glyph folder a load can get through: 128 glyphs of 16383 points each, the
// points spread over the whole drawable range and written in every way the reader accepts.
#pragma once

#include <cstdint>
#include <filesystem>

#include "testkit/temp_folder.h"
#include "viewer/drawing_area.h"
#include "viewer/glyph_table.h"

namespace glyphdot::bench {

constexpr int kGlyphs = kGlyphCount;
constexpr int kPoints = layout::kMostPoints;

// An application folder holding such a GLYFS folder, made under the system's temporary
// folder and removed with its contents when the object goes.
class WorstCaseFolder {
public:
  WorstCaseFolder();
  WorstCaseFolder(const WorstCaseFolder&) = delete;
  WorstCaseFolder& operator=(const WorstCaseFolder&) = delete;

  const std::filesystem::path& AppFolder() const { return app_.Path(); }
  std::filesystem::path Glyph(int number) const;
  std::uint64_t Bytes() const { return bytes_; }
  // The sum of every value the files hold once rounded, count included, to check a load by.
  std::int64_t ValueSum() const { return valueSum_; }

private:
  testkit::TempFolder app_;
  std::uint64_t bytes_ = 0;
  std::int64_t valueSum_ = 0;
};

}  // namespace glyphdot::bench
