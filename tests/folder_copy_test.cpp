// Saving the edited folder elsewhere, through the editor's model: the files a copy holds,
// with the bytes expected (a file not edited byte for byte, an edited one with only its
// numbers changed, a glyph without a file and without edits not made, files that are not
// glyphs left behind), and the folder edited from then on being the copy.
#include "glyphedit/edited_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;
using Files = std::map<std::string, std::string>;

std::string Text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

Files CopyOf(const EditedFolder& folder) {
  std::vector<int> unreadable;
  Files files;
  for (const CopiedGlyph& file : folder.CopyFiles(&unreadable)) {
    EXPECT_EQ(file.name, std::to_string(file.glyph));
    files[file.name] = Text(file.bytes);
  }
  EXPECT_TRUE(unreadable.empty());
  return files;
}

void Move(EditedFolder& folder, int k, int dx) {
  ASSERT_FALSE(folder.Change(k, [dx](GlyphDocument& d) { return d.MovePoints(std::vector<int>{0}, dx, 0); }));
}
void Add(EditedFolder& folder, int k, GlyphPoint point) {
  ASSERT_FALSE(folder.Change(k, [point](GlyphDocument& d) { return d.InsertPoints(-1, std::vector{point}); }));
}

constexpr char kOdd[] = "an author's own\n#2 ; two\r\n#10   #10 (first)\n\n#20\t#20 trailing #99";
constexpr char kOddMoved[] = "an author's own\n#2 ; two\r\n#13   #10 (first)\n\n#20\t#20 trailing #99";
constexpr char kPlain[] = "#1\r\n#40 #40\r\n";
constexpr char kBadNumber[] = "#1\r\n#10 #1x0\r\n";

struct CopyCase {
  const char* name;
  Files before;                                // the folder's files
  std::function<void(EditedFolder&)> edit;     // the unsaved edits
  Files copied;                                // what the copy holds
};

class FolderCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(FolderCopyTest, HoldsTheGlyphsWithTheEdits) {
  const CopyCase& c = GetParam();
  TempFolder scratch;
  const fs::path from = scratch / "GLYFS";
  fs::create_directory(from);
  for (const auto& [name, bytes] : c.before) testkit::WriteFile(from / name, bytes);
  fs::create_directory(from / "sub");
  testkit::WriteFile(from / "sub" / "65", kPlain);
  EditedFolder folder(GlyphFolder::AsGiven(from));
  if (c.edit) c.edit(folder);
  EXPECT_EQ(CopyOf(folder), c.copied);
}

const CopyCase kCopyCases[] = {
    {"NotEditedByteForByte", {{"65", kOdd}, {"66", kPlain}}, {}, {{"65", kOdd}, {"66", kPlain}}},
    {"EditedOnlyItsNumbers", {{"65", kOdd}, {"66", kPlain}},
     [](EditedFolder& f) { Move(f, 65, 3); }, {{"65", kOddMoved}, {"66", kPlain}}},
    {"EditedTwiceThenBack", {{"65", kOdd}},
     [](EditedFolder& f) { Move(f, 65, 3); Move(f, 65, -3); }, {{"65", kOdd}}},
    {"MissingWithoutEditNotMade", {{"65", kPlain}}, {}, {{"65", kPlain}}},
    {"MissingEditedMade", {{"65", kPlain}},
     [](EditedFolder& f) { Add(f, 67, {5, 6}); }, {{"65", kPlain}, {"67", "#1\r\n#5 #6\r\n"}}},
    {"MissingEditedAndUndoneNotMade", {{"65", kPlain}},
     [](EditedFolder& f) {
       const std::vector<std::uint8_t> before = f.Document(67).Bytes();
       Add(f, 67, {5, 6});
       f.Put(67, before);
     },
     {{"65", kPlain}}},
    {"EmptyFileKept", {{"65", ""}}, {}, {{"65", ""}}},
    {"FileWithAnErrorAsItIs", {{"65", kBadNumber}}, {}, {{"65", kBadNumber}}},
    {"NotGlyphsLeftBehind",
     {{"65", kPlain}, {"128", kPlain}, {"065", kPlain}, {"-1", kPlain}, {"65.bak", kPlain}, {"README", "notes"}},
     {}, {{"65", kPlain}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, FolderCopyTest, ::testing::ValuesIn(kCopyCases), testkit::CaseName{});

// A folder in the place of a glyph's file cannot be read: the copy names it, without it.
TEST(FolderCopy, NamesAGlyphThatCouldNotBeRead) {
  TempFolder scratch;
  fs::create_directories(scratch / "GLYFS" / "66");
  testkit::WriteFile(scratch / "GLYFS" / "65", kPlain);
  EditedFolder folder(GlyphFolder::AsGiven(scratch / "GLYFS"));
  std::vector<int> unreadable;
  const std::vector<CopiedGlyph> files = folder.CopyFiles(&unreadable);
  EXPECT_EQ(unreadable, std::vector<int>{66});
  ASSERT_EQ(files.size(), 1U);
  EXPECT_EQ(files[0].name, "65");
}

// Once the copy is written, the copy is the folder: everything is saved there, its files
// are followed and the old folder is not.
TEST(FolderCopy, TheCopyIsEditedFromThen) {
  TempFolder scratch;
  const fs::path from = scratch / "GLYFS";
  const fs::path to = scratch / "mine";
  fs::create_directory(from);
  fs::create_directory(to);
  testkit::WriteFile(from / "65", kOdd);
  testkit::WriteFile(from / "66", kPlain);
  EditedFolder folder(GlyphFolder::AsGiven(from));
  Move(folder, 65, 3);
  Add(folder, 67, {5, 6});
  for (const CopiedGlyph& file : folder.CopyFiles(nullptr)) testkit::WriteFile(to / file.name, Text(file.bytes));
  folder.MovedTo(GlyphFolder::AsGiven(to));

  EXPECT_EQ(folder.Folder().path, to);
  EXPECT_EQ(folder.Folder().missing, MissingFile::ReadAsEmpty);  // nothing created by looking
  EXPECT_FALSE(folder.AnyUnsaved());
  for (const int k : {65, 66, 67}) {
    EXPECT_EQ(folder.Document(k).Path(), to / std::to_string(k));
    EXPECT_TRUE(folder.Document(k).Exists()) << k;
    EXPECT_TRUE(folder.OnDisk(k)) << k;
  }
  EXPECT_FALSE(folder.Document(68).Exists());
  EXPECT_FALSE(folder.OnDisk(68));
  // The copy's files hold what the documents do: nothing new there.
  EXPECT_TRUE(folder.LookAtDisk({}, true).empty());
  // The old folder is left as it was, and a change there is none of the editor's business.
  EXPECT_EQ(testkit::ReadFile(from / "65"), kOdd);
  EXPECT_FALSE(fs::exists(from / "67"));
  testkit::WriteFile(from / "66", "#1\r\n#1 #1\r\n");
  EXPECT_TRUE(folder.LookAtDisk({66}, true).empty());
  // An edit now is an edit of the copy, saved against what the copy holds.
  Move(folder, 66, 1);
  EXPECT_TRUE(folder.Unsaved(66));
  Move(folder, 66, -1);
  EXPECT_FALSE(folder.Unsaved(66));
  testkit::WriteFile(to / "65", kPlain);
  const auto news = folder.LookAtDisk({65});
  ASSERT_EQ(news.size(), 1U);
  EXPECT_EQ(news[0], std::make_pair(65, DiskNews::Adopted));
  EXPECT_EQ(Text(folder.Document(65).Bytes()), kPlain);
}

}  // namespace
}  // namespace glyphdot
