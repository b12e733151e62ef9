// Real fonts from Debian's packages imported with the defaults: a TrueType font, a
// compressed PCF and a Hershey font. Each folder loads without a finding, every printable
// character is drawn, and every circle lies whole in the drawing area clear of Command1.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "fontimport/font_import.h"
#include "import_support.h"
#include "support/case_name.h"

namespace glyphdot::fontimport {
namespace {

struct FontCase {
  const char* name;
  friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }
  const char* path;
  const char* package;
  int glyphs;  // the characters 0 to 127 the font has
};

class RealFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(RealFonts, ImportCleanlyAndDrawEveryPrintableCharacterInSight) {
  const FontCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(c.path))
      << c.path << " is missing: scripts/install-deps.sh installs " << c.package;
  const ImportPlan plan = PlanImport(c.path, {});
  EXPECT_TRUE(plan.warnings.empty()) << plan.warnings.front().text;
  const testkit::TempFolder scratch;
  testkit::WritePlan(plan, scratch / "out");
  const testkit::DrawnFolder drawn = testkit::Draw(scratch / "out");
  for (const Finding& finding : drawn.check.findings) ADD_FAILURE() << finding.text;
  EXPECT_EQ(drawn.check.errors, 0);
  EXPECT_EQ(drawn.check.warnings, 0);
  EXPECT_EQ(drawn.check.glyphs, c.glyphs);
  EXPECT_TRUE(drawn.circles[' '].empty());
  for (int code = '!'; code <= '~'; ++code) {
    EXPECT_FALSE(drawn.circles[static_cast<std::size_t>(code)].empty())
        << "character " << code << " is empty";
  }
  long circles = 0;
  for (const auto& glyph : drawn.circles) {
    for (const auto& circle : glyph) {
      EXPECT_TRUE(testkit::WhollyVisibleAndClear(circle)) << circle.x << ", " << circle.y;
      ++circles;
    }
  }
  EXPECT_EQ(circles, drawn.check.points);
  std::cout << c.path << ": " << drawn.check.glyphs << " glyphs, " << drawn.check.points
            << " points\n";
}

INSTANTIATE_TEST_SUITE_P(
    Debian, RealFonts,
    ::testing::Values(FontCase{"dejavu_sans_truetype",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               "fonts-dejavu-core", 95},
                      FontCase{"fixed_6x13_compressed_pcf", "/usr/share/fonts/X11/misc/6x13.pcf.gz",
                               "xfonts-base", 96},
                      FontCase{"hershey_roman_simplex", "/usr/share/hershey-fonts/rowmans.jhf",
                               "hershey-fonts-data", 96},
                      FontCase{"hershey_gothic_english", "/usr/share/hershey-fonts/gothiceng.jhf",
                               "hershey-fonts-data", 96}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot::fontimport
