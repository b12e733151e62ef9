// Where an installed program finds its samples: the place the install rules put them, seen
// from the executable's folder, for any prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/runtime/installed_samples.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using testkit::WriteFile;

// The install destinations, relative to the prefix, as the build's install rules have them.
const fs::path kBinDir = GLYPHDOT_INSTALL_BINDIR;
const fs::path kSamplesDir = GLYPHDOT_SAMPLES_INSTALL_DIR;

TEST(InstalledSamplesFolder, IsWhereTheInstallRulesPutTheSamplesForEveryPrefix) {
  for (const fs::path& prefix : {fs::path("/usr"), fs::path("/usr/local"), fs::path("/opt/glyph dot"),
                                fs::path("relative/prefix"), fs::path("C:/Program Files/glyphdot")}) {
    SCOPED_TRACE(prefix.string());
    EXPECT_EQ(InstalledSamplesFolder(prefix / kBinDir), (prefix / kSamplesDir).lexically_normal());
    // A folder written with a trailing separator is the same folder.
    EXPECT_EQ(InstalledSamplesFolder((prefix / kBinDir) / ""), (prefix / kSamplesDir).lexically_normal());
  }
}

TEST(FindInstalledSamples, FindsOnlyAFolderInTheInstalledPlace) {
  TempFolder prefix;
  const fs::path bin = prefix / kBinDir;
  fs::create_directories(bin);
  EXPECT_EQ(FindInstalledSamples(bin), std::nullopt) << "nothing installed yet";

  // A file where the folder belongs is no sample folder.
  fs::create_directories((prefix / kSamplesDir).parent_path());
  WriteFile(prefix / kSamplesDir, "#1 #0 #0\n");
  EXPECT_EQ(FindInstalledSamples(bin), std::nullopt);

  fs::remove(prefix / kSamplesDir);
  fs::create_directories(prefix / kSamplesDir);
  EXPECT_EQ(FindInstalledSamples(bin), (prefix / kSamplesDir).lexically_normal());
}

TEST(FindInstalledSamples, FollowsALinkToTheFolder) {
  TempFolder prefix;
  const fs::path bin = prefix / kBinDir;
  fs::create_directories(bin);
  fs::create_directories((prefix / kSamplesDir).parent_path());
  fs::create_directories(prefix / "elsewhere");
  std::error_code error;
  fs::create_directory_symlink(prefix / "elsewhere", prefix / kSamplesDir, error);
  if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
  EXPECT_EQ(FindInstalledSamples(bin), (prefix / kSamplesDir).lexically_normal());
}

// The editor's question: is this folder the installed samples, by whatever name it is given?
TEST(IsInstalledSamples, KnowsTheFolderByAnyName) {
  TempFolder prefix;
  const fs::path bin = prefix / kBinDir;
  const fs::path samples = prefix / kSamplesDir;
  fs::create_directories(bin);
  EXPECT_FALSE(IsInstalledSamples(samples, bin)) << "nothing installed";
  fs::create_directories(samples);
  EXPECT_TRUE(IsInstalledSamples(samples, bin));
  EXPECT_FALSE(IsInstalledSamples(samples / "..", bin));
  EXPECT_TRUE(IsInstalledSamples(samples / ".." / samples.filename(), bin));
  std::error_code error;
  fs::create_directory_symlink(samples, prefix / "mine", error);
  if (!error) {
    EXPECT_TRUE(IsInstalledSamples(prefix / "mine", bin));
  }
  // A copy is the author's own.
  fs::create_directories(prefix / "copy");
  EXPECT_FALSE(IsInstalledSamples(prefix / "copy", bin));
  EXPECT_FALSE(IsInstalledSamples(prefix / "missing", bin));
}

}  // namespace
}  // namespace glyphdot
