// The plan of an import: which fonts are read as Hershey fonts, the warnings for glyphs that
// do not fit (one point left out is one too many), the size the first warning names, and
// --size fit.
#include "fontimport/font_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "import_support.h"
#include "platform/runtime/file_error.h"
#include "support/case_name.h"

namespace glyphdot::fontimport {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kTimes = "/usr/share/hershey-fonts/timesrb.jhf";

TEST(FontImport, AHersheyFontIsKnownByItsEndingInAnyCase) {
  for (const char* name : {"timesrb.jhf", "TIMESRB.JHF", "a/b.Jhf", "x.jHF"}) {
    EXPECT_TRUE(IsHersheyFont(name)) << name;
  }
  for (const char* name : {"timesrb.jhf.ttf", "jhf", "a.jh", "a.jhff", "a.txt", "dir.jhf/x"}) {
    EXPECT_FALSE(IsHersheyFont(name)) << name;
  }
}

TEST(FontImport, ATimesrbNamedInCapitalsImportsAsItself) {
  ASSERT_TRUE(std::filesystem::exists(kTimes)) << "scripts/install-deps.sh installs hershey-fonts-data";
  const testkit::TempFolder scratch;
  std::filesystem::copy_file(kTimes, scratch / "TIMESRB.JHF");
  const ImportPlan lower = PlanImport(kTimes, {});
  const ImportPlan upper = PlanImport(scratch / "TIMESRB.JHF", {});
  ASSERT_EQ(lower.files.size(), upper.files.size());
  for (std::size_t i = 0; i < lower.files.size(); ++i) {
    EXPECT_EQ(lower.files[i].points, upper.files[i].points);
    const std::string& a = lower.files[i].text;
    const std::string& b = upper.files[i].text;
    EXPECT_EQ(a.substr(a.find('\n')), b.substr(b.find('\n')));
  }
}

std::string WarningFor(const ImportPlan& plan, int code) {
  for (const ImportWarning& w : plan.warnings) {
    if (w.code == code) return w.text;
  }
  return "none";
}

TEST(FontImport, AGlyphThatLosesOnePointIsNamedInTheSingular) {
  ASSERT_TRUE(std::filesystem::exists(kTimes));
  const ImportPlan plan = PlanImport(kTimes, {35, {}});
  const std::string ampersand = WarningFor(plan, '&');
  EXPECT_NE(ampersand.find(": 1 of its "), std::string::npos) << ampersand;
  EXPECT_NE(ampersand.find(" points is left out; a smaller --size fits more"), std::string::npos) << ampersand;
  EXPECT_NE(WarningFor(plan, '(').find(" points are left out;"), std::string::npos) << WarningFor(plan, '(');
}

TEST(FontImport, TheFirstWarningNamesTheLargestSizeWhereEveryGlyphFits) {
  ASSERT_TRUE(std::filesystem::exists(kDejaVu));
  const ImportPlan plan = PlanImport(kDejaVu, {40, {}});
  ASSERT_FALSE(plan.warnings.empty());
  const std::string& first = plan.warnings.front().text;
  EXPECT_NE(first.find("; every glyph fits at --size 25, the largest such size (--size fit takes it)"),
            std::string::npos)
      << first;
  for (std::size_t i = 1; i < plan.warnings.size(); ++i) {
    EXPECT_EQ(plan.warnings[i].text.find("--size fit takes"), std::string::npos) << plan.warnings[i].text;
  }
  // It is so: at 25 nothing is left out, at 26 something is.
  EXPECT_TRUE(PlanImport(kDejaVu, {25, {}}).warnings.empty());
  EXPECT_FALSE(PlanImport(kDejaVu, {26, {}}).warnings.empty());
}

TEST(FontImport, SizeFitTakesTheLargestSizeWhereEveryGlyphFits) {
  ASSERT_TRUE(std::filesystem::exists(kDejaVu));
  ImportOptions fit;
  fit.fitSize = true;
  const ImportPlan plan = PlanImport(kDejaVu, fit);
  EXPECT_TRUE(plan.warnings.empty());
  const ImportPlan at25 = PlanImport(kDejaVu, {25, {}});
  ASSERT_EQ(plan.files.size(), at25.files.size());
  for (std::size_t i = 0; i < plan.files.size(); ++i) EXPECT_EQ(plan.files[i].text, at25.files[i].text);
  // A Hershey font: the size it takes fits, one larger does not.
  const ImportPlan times = PlanImport(kTimes, fit);
  EXPECT_TRUE(times.warnings.empty());
  const std::string header = times.files[33].text.substr(0, times.files[33].text.find('\n'));
  const std::size_t px = header.rfind(" px");
  const int size = std::stoi(header.substr(header.rfind(' ', px - 1) + 1));
  EXPECT_FALSE(PlanImport(kTimes, {size + 1, {}}).warnings.empty()) << header;
}

// One stroke back and forth 998 times across 60 Hershey units: at --spacing 2 it needs 1 +
// 997 * 15 = 14,956 points at 4 px, 18,944 at 5 and 44,866 at the default 12, more than a
// file holds. --size fit takes 4, where the default size alone would be refused.
TEST(FontImport, SizeFitOfAHersheyFontTooLargeAtTheDefaultSizeTakesOneItCanHold) {
  const testkit::TempFolder scratch;
  std::string zigzag = "    1999EW";
  for (int i = 0; i < 499; ++i) zigzag += "4RpR";
  testkit::WriteFile(scratch / "zigzag.jhf", zigzag + "\n");
  ImportOptions fit;
  fit.spacing = 2;
  fit.fitSize = true;
  const ImportPlan plan = PlanImport(scratch / "zigzag.jhf", fit);
  ASSERT_EQ(plan.files.size(), 1u);
  EXPECT_NE(plan.files[0].text.find(", 4 px,"), std::string::npos) << plan.files[0].text.substr(0, 80);
  EXPECT_TRUE(plan.warnings.empty());
  EXPECT_THROW(PlanImport(scratch / "zigzag.jhf", {5, 2}), FileError);
}

}  // namespace
}  // namespace glyphdot::fontimport
