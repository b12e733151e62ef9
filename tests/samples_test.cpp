// The sample glyph folder: the committed files are what the generator writes, and a load
// of them shows every glyph, legibly distinct, inside the window and clear of Command1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "samples/sample_glyphs.h"
#include "support/recording_form.h"
#include "testkit/temp_folder.h"
#include "viewer/gview.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::RecordingForm;
using testkit::TempFolder;
using testkit::WriteFile;
using Requests = std::vector<std::string>;
using Points = std::vector<std::pair<Int16, Int16>>;

const fs::path kCommitted = GLYPHDOT_SAMPLE_GLYFS;

// The window's client area and Command1, in twips, and the room every dot keeps from them.
constexpr double kWidth = 4680;
constexpr double kHeight = 3195;
constexpr double kButtonLeft = 3360;
constexpr double kButtonTop = 360;
constexpr double kButtonRight = 3360 + 855;
constexpr double kButtonBottom = 360 + 495;
constexpr double kMargin = 150;

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> SampleNames() {
  std::vector<std::string> names;
  for (int code = kFirstSampleGlyph; code <= kLastSampleGlyph; ++code) {
    names.push_back(std::to_string(code));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SampleGlyphs, CommittedFolderIsWhatTheGeneratorWrites) {
  TempFolder fresh;
  WriteSampleGlyphs(fresh.Path());
  // Only 32 to 126: the program creates the others empty on its first load.
  ASSERT_EQ(FileNames(kCommitted), SampleNames());
  ASSERT_EQ(FileNames(fresh.Path()), SampleNames());
  for (const std::string& name : SampleNames()) {
    EXPECT_EQ(testkit::ReadFile(kCommitted / name), testkit::ReadFile(fresh / name)) << "file " << name;
  }
}

TEST(SampleGlyphs, GeneratorReplacesItsFilesOnly) {
  TempFolder folder;
  WriteFile(folder / "17", "#1 #2 #3\n");
  WriteFile(folder / "65", "stale");
  WriteSampleGlyphs(folder.Path());
  EXPECT_EQ(testkit::ReadFile(folder / "17"), "#1 #2 #3\n");
  EXPECT_EQ(testkit::ReadFile(folder / "65"), SampleGlyphText(65));
  EXPECT_EQ(testkit::ReadFile(folder / "32"), "#0\n");
}

bool IsNumberByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Each "#" opens a number of digits that a byte other than "#" ends, so no number
// swallows the next, and a file's last number is followed by a line break.
TEST(SampleGlyphs, EveryNumberIsEndedByASeparator) {
  for (const std::string& name : SampleNames()) {
    const std::string text = testkit::ReadFile(kCommitted / name);
    ASSERT_FALSE(text.empty()) << "file " << name;
    EXPECT_EQ(text.back(), '\n') << "file " << name;
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1)) {
      std::size_t end = at + 1;
      while (end < text.size() && IsNumberByte(text[end])) ++end;
      EXPECT_GT(end, at + 1) << "file " << name << ", byte " << at << ": no digits";
      ASSERT_LT(end, text.size()) << "file " << name << ": ends in a number";
      EXPECT_NE(text[end], '#') << "file " << name << ", byte " << end;
    }
  }
}

struct Circle {
  double x = 0;
  double y = 0;
  double radius = 0;
};

bool ParseCircle(const std::string& request, Circle& circle) {
  return std::sscanf(request.c_str(), "circle %lf %lf %lf", &circle.x, &circle.y,
                     &circle.radius) == 3;
}

// Two boxes [left, right] x [top, bottom] that do not overlap.
bool Apart(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2) {
  return r1 <= l2 || r2 <= l1 || b1 <= t2 || b2 <= t1;
}

// A copy of the committed folder beside a scratch executable, loaded once.
struct SampleLoad {
  TempFolder app;
  RecordingForm form;
  GView view{form.AsForm(), GlyphFolder::BesideExecutable(app.Path())};

  SampleLoad() {
    fs::copy(kCommitted, app / "GLYFS", fs::copy_options::recursive);
    view.LoadGlyphs(view.Glyphs);
  }
  // The requests of each glyph shown, from the one after its "ok" to the next "ok".
  std::vector<Requests> Shown() const {
    std::vector<Requests> shown;
    for (const std::string& request : form.requests) {
      if (request == "message ok") {
        shown.emplace_back();
      } else if (!shown.empty()) {
        shown.back().push_back(request);
      } else {
        ADD_FAILURE() << "before the first ok: " << request;
      }
    }
    return shown;
  }
  Points PointsOf(int code) const {
    const std::vector<Int16>& coords = view.Glyphs[static_cast<std::size_t>(code)].Coords;
    Points points;
    for (std::size_t k = 1; k + 1 < coords.size(); k += 2) {
      points.emplace_back(coords[k], coords[k + 1]);
    }
    return points;
  }
};

TEST(SampleGlyphs, LoadShowsEachGlyphOnce) {
  std::unique_ptr<SampleLoad> load;
  ASSERT_NO_THROW(load = std::make_unique<SampleLoad>());
  const std::vector<Requests> shown = load->Shown();
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(kLastSampleGlyph - kFirstSampleGlyph + 1));

  EXPECT_EQ(shown[0], (Requests{"cls"})) << "the space clears the window and draws nothing";
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const int code = kFirstSampleGlyph + static_cast<int>(k);
    const Requests& requests = shown[k];
    const std::size_t count = load->PointsOf(code).size();
    ASSERT_EQ(requests.size(), 1 + 2 * count) << "glyph " << code;
    EXPECT_EQ(requests[0], "cls") << "glyph " << code;
    for (std::size_t j = 0; j < count; ++j) {
      Circle c;
      const std::string where = "glyph " + std::to_string(code) + ": " + requests[1 + 2 * j];
      ASSERT_TRUE(ParseCircle(requests[1 + 2 * j], c)) << where;
      EXPECT_EQ(requests[2 + 2 * j], "yield") << where;
      const double left = c.x - c.radius, right = c.x + c.radius;
      const double top = c.y - c.radius, bottom = c.y + c.radius;
      EXPECT_EQ(c.radius, 50) << where;
      EXPECT_GE(left, kMargin) << where;
      EXPECT_GE(top, kMargin) << where;
      EXPECT_LE(right, kWidth - kMargin) << where;
      EXPECT_LE(bottom, kHeight - kMargin) << where;
      EXPECT_TRUE(Apart(left, top, right, bottom, kButtonLeft - kMargin, kButtonTop - kMargin,
                        kButtonRight + kMargin, kButtonBottom + kMargin))
          << where << " is too near Command1";
    }
  }
}

// Each printable glyph is a distinct pattern on the font's grid of 5 columns and 8 rows,
// 10 units apart, with no dot drawn twice.
TEST(SampleGlyphs, GlyphsAreDistinctDotPatterns) {
  std::unique_ptr<SampleLoad> load;
  ASSERT_NO_THROW(load = std::make_unique<SampleLoad>());
  EXPECT_TRUE(load->PointsOf(' ').empty());
  std::map<Points, int> seen;
  for (int code = kFirstSampleGlyph + 1; code <= kLastSampleGlyph; ++code) {
    Points points = load->PointsOf(code);
    EXPECT_FALSE(points.empty()) << "glyph " << code;
    for (const auto& [x, y] : points) {
      const bool onGrid = x >= 19 && x <= 59 && (x - 19) % 10 == 0 &&
                          y >= 40 && y <= 110 && (y - 40) % 10 == 0;
      EXPECT_TRUE(onGrid) << "glyph " << code << " has a dot off the grid at " << x << ", " << y;
    }
    std::sort(points.begin(), points.end());
    EXPECT_EQ(std::adjacent_find(points.begin(), points.end()), points.end())
        << "glyph " << code << " draws a dot twice";
    const auto [it, fresh] = seen.emplace(points, code);
    EXPECT_TRUE(fresh) << "glyphs " << it->second << " and " << code << " look the same";
  }
}

}  // namespace
}  // namespace glyphdot
