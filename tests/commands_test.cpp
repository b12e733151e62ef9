// The commands without a window as the command line runs them: what each prints where, and
// the exit status it ends with.
#include "foldercheck/check_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "support/case_name.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using testkit::WriteFile;

// Runs the folder check in-process against a scratch folder built from a table row, then compares
// its exit status, the first line of its normal output and its whole error output. A row sets up
// the folder state first and the glyph files second, since the files need the folder to be there.
// Findings about glyphs are expected on the normal output, and a folder that cannot be checked on
// the error output.
struct CheckCommandCase {
  const char* name;
  friend void PrintTo(const CheckCommandCase& c, std::ostream* os) { *os << c.name; }
  enum class Folder { Made, Missing, AFile } folder;
  std::map<int, std::string> files;
  int status;
  std::string out;  // its first line
  std::string err;
};

class CheckCommand : public ::testing::TestWithParam<CheckCommandCase> {};

TEST_P(CheckCommand, EndsWithItsStatus) {
  const CheckCommandCase& c = GetParam();
  TempFolder scratch;
  // The second path is the scratch folder, and the expected messages name "glyphs" relative to it,
  // so no row depends on where the scratch folder lies.
  const GlyphFolder folder{scratch / "glyphs", scratch.Path()};
  if (c.folder == CheckCommandCase::Folder::Made) fs::create_directory(folder.path);
  if (c.folder == CheckCommandCase::Folder::AFile) WriteFile(folder.path, "#1 #1 #1 ");
  for (const auto& [k, bytes] : c.files) WriteFile(folder.Glyph(k), bytes);

  std::ostringstream out, err;
  EXPECT_EQ(RunCheck(folder, out, err), c.status);
  // With no line break in the output, find gives npos and substr keeps the whole text, so empty
  // output compares equal to "".
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), c.out);
  EXPECT_EQ(err.str(), c.err);
}

using Folder = CheckCommandCase::Folder;
// In the first row one file, 65, is present, which leaves 127 of the 128 glyph files missing, yet
// the status is still kExitClean.
INSTANTIATE_TEST_SUITE_P(
    Folders, CheckCommand,
    ::testing::Values(
        CheckCommandCase{"CleanIsZero", Folder::Made, {{65, "#1\n#10 #40\n"}}, kExitClean,
                         "glyphs: 1 glyph, 1 point, 127 files missing; 0 errors, 0 warnings", ""},
        CheckCommandCase{"WarningsAloneAreZero", Folder::Made, {{65, "#1"}}, kExitClean,
                         "glyphs/65:1:1: warning: nothing follows the count 1, so the glyph is "
                         "stored but never shown; a line break after it would show it", ""},
        CheckCommandCase{"AnErrorIsOne", Folder::Made, {{65, "#1\n# 1\n"}}, kExitFindings,
                         "glyphs/65:2:1: error: \"#\" is not followed by a number", ""},
        CheckCommandCase{"NoFolderIsTwo", Folder::Missing, {}, kExitProblem, "",
                         "glyphdot: the folder \"glyphs\" does not exist\n"},
        CheckCommandCase{"AFileIsTwo", Folder::AFile, {}, kExitProblem, "",
                         "glyphdot: \"glyphs\" is not a folder\n"}),
    testkit::CaseName());

}  // namespace
}  // namespace glyphdot
