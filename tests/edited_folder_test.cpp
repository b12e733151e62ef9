// The edited folder's disk rules as a table: what a change found on disk means for a glyph
// with and without unsaved edits (adopted, a conflict, nothing new), the editor's own save
// taken for what it is, a file rewritten under its old size and time seen by its content;
// the author's two answers to a conflict; what is saved, judged by content; names in bytes.
#include "glyphedit/edited_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::TempFolder;

std::string TextOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

constexpr char kOriginal[] = "#1\r\n#10 #10\r\n";
constexpr char kEdited[] = "#1\r\n#11 #10\r\n";   // the edit of every row: point 1 one unit right
constexpr char kOutside[] = "#1\r\n#30 #30\r\n";  // what the outside writes: the same size

// A folder holding glyph 65, opened, and how each row changes the file.
struct Opened {
  TempFolder scratch;
  fs::path file;
  std::unique_ptr<EditedFolder> folder;

  explicit Opened(const char* bytes, const fs::path& name = "GLYFS") {
    fs::create_directory(scratch / name);
    file = scratch / name / "65";
    if (bytes != nullptr) testkit::WriteFile(file, bytes);
    folder = std::make_unique<EditedFolder>(GlyphFolder::AsGiven(scratch / name));
  }
  void Edit() {
    ASSERT_FALSE(folder->Change(65, [](GlyphDocument& d) { return d.MovePoints(std::vector<int>{0}, 1, 0); }));
  }
  // Writes `bytes` over the file in place and puts its old time back, as cp -p does.
  void WriteKeepingTime(const std::string& bytes) {
    const fs::file_time_type before = fs::last_write_time(file);
    testkit::WriteFile(file, bytes);
    fs::last_write_time(file, before);
  }
  // What the editor does when it saves: the document written whole, then marked saved.
  void SaveAsTheEditorDoes() {
    testkit::WriteFile(file, TextOf(folder->Document(65).Bytes()));
    folder->Saved(65);
  }
};

struct DiskCase {
  const char* name;
  const char* before;  // glyph 65 at opening; nullptr: no file
  bool edited;         // with the unsaved edit kEdited when the file changes
  std::function<void(Opened&)> change;
  DiskNews news;       // what the watcher's look at glyph 65 then brings
  bool unsaved;
  bool conflicted;
  std::string shows;   // the document's bytes after it
};

class DiskRules : public ::testing::TestWithParam<DiskCase> {};

TEST_P(DiskRules, AChangeOnDiskMeans) {
  const DiskCase& c = GetParam();
  Opened o(c.before);
  if (c.edited) o.Edit();
  // Without an edit, the file changes before its document was ever read through the loader.
  EXPECT_EQ(o.folder->Document(65).Checked(), c.edited);
  c.change(o);
  const auto news = o.folder->LookAtDisk({65});
  const DiskNews found = news.empty() ? DiskNews::Nothing : news.front().second;
  EXPECT_EQ(found, c.news);
  EXPECT_EQ(o.folder->Unsaved(65), c.unsaved);
  EXPECT_EQ(o.folder->Conflicted(65), c.conflicted);
  const GlyphDocument& shown = o.folder->Document(65);
  EXPECT_EQ(TextOf(shown.Bytes()), c.shows);
  // What it shows is read as a document of those bytes read at once reads them; a file
  // that cannot be read has its error.
  if (shown.Unreadable()) {
    EXPECT_FALSE(shown.Editable());
  } else {
    const GlyphDocument made(shown.Path(), 65, shown.Bytes(), shown.Exists());
    EXPECT_EQ(shown.Points(), made.Points());
    EXPECT_EQ(shown.Editable(), made.Editable());
    EXPECT_EQ(shown.FindingLines(o.folder->Folder()), made.FindingLines(o.folder->Folder()));
  }
  // The rest of the folder is left alone.
  EXPECT_LE(news.size(), 1u);
}

const auto kWrite = [](const char* bytes) { return [bytes](Opened& o) { testkit::WriteFile(o.file, bytes); }; };

INSTANTIATE_TEST_SUITE_P(
    EditedFolder, DiskRules,
    ::testing::Values(
        DiskCase{"rewritten_without_edits_is_adopted", kOriginal, false, kWrite(kOutside),
                 DiskNews::Adopted, false, false, kOutside},
        DiskCase{"rewritten_under_its_old_size_and_time_is_adopted", kOriginal, false,
                 [](Opened& o) { o.WriteKeepingTime(kOutside); }, DiskNews::Adopted, false, false, kOutside},
        DiskCase{"touched_with_the_same_bytes_is_nothing_new", kOriginal, false,
                 [](Opened& o) {
                   fs::last_write_time(o.file, fs::last_write_time(o.file) + std::chrono::seconds(5));
                 },
                 DiskNews::Nothing, false, false, kOriginal},
        DiskCase{"written_again_with_the_same_bytes_under_edits_is_nothing_new", kOriginal, true,
                 kWrite(kOriginal), DiskNews::Nothing, true, false, kEdited},
        DiskCase{"removed_without_edits_is_adopted", kOriginal, false, [](Opened& o) { fs::remove(o.file); },
                 DiskNews::Adopted, false, false, ""},
        DiskCase{"made_without_edits_is_adopted", nullptr, false, kWrite(kOutside), DiskNews::Adopted, false,
                 false, kOutside},
        DiskCase{"turned_bad_without_edits_is_adopted", kOriginal, false, kWrite("#1\r\n#x\r\n"),
                 DiskNews::Adopted, false, false, "#1\r\n#x\r\n"},
        // No bytes before and after, but it can no longer be read.
        DiskCase{"an_empty_file_turned_into_a_folder_is_adopted", "", false,
                 [](Opened& o) {
                   fs::remove(o.file);
                   fs::create_directory(o.file);
                 },
                 DiskNews::Adopted, false, false, ""},
        DiskCase{"rewritten_under_edits_is_a_conflict", kOriginal, true, kWrite(kOutside), DiskNews::Conflict,
                 true, true, kEdited},
        DiskCase{"rewritten_under_its_old_size_and_time_under_edits_is_a_conflict", kOriginal, true,
                 [](Opened& o) { o.WriteKeepingTime(kOutside); }, DiskNews::Conflict, true, true, kEdited},
        DiskCase{"removed_under_edits_is_a_conflict", kOriginal, true, [](Opened& o) { fs::remove(o.file); },
                 DiskNews::Conflict, true, true, kEdited},
        DiskCase{"the_editors_own_save_is_nothing_new", kOriginal, true,
                 [](Opened& o) { o.SaveAsTheEditorDoes(); }, DiskNews::Nothing, false, false, kEdited},
        DiskCase{"the_edits_written_by_someone_else_are_saved", kOriginal, true, kWrite(kEdited),
                 DiskNews::Nothing, false, false, kEdited},
        DiskCase{"a_conflict_over_when_the_file_goes_back", kOriginal, true,
                 [](Opened& o) {
                   testkit::WriteFile(o.file, kOutside);
                   ASSERT_EQ(o.folder->Look(65), DiskNews::Conflict);
                   o.WriteKeepingTime(kOriginal);
                 },
                 DiskNews::Settled, true, false, kEdited},
        DiskCase{"a_conflict_changed_again_is_one_still", kOriginal, true,
                 [](Opened& o) {
                   testkit::WriteFile(o.file, kOutside);
                   ASSERT_EQ(o.folder->Look(65), DiskNews::Conflict);
                   testkit::WriteFile(o.file, "#1\r\n#40 #40\r\n");
                 },
                 DiskNews::Conflict, true, true, kEdited},
        DiskCase{"kept_then_changed_again_is_a_conflict_again", kOriginal, true,
                 [](Opened& o) {
                   testkit::WriteFile(o.file, kOutside);
                   ASSERT_EQ(o.folder->Look(65), DiskNews::Conflict);
                   o.folder->KeepMine(65);
                   ASSERT_FALSE(o.folder->Conflicted(65));
                   testkit::WriteFile(o.file, "#1\r\n#40 #40\r\n");
                 },
                 DiskNews::Conflict, true, true, kEdited}),
    testkit::CaseName());

// The author's answers to a conflict: take the file's version (the edits go), or keep
// theirs (saved over the file, asking no more).
TEST(EditedFolder, TakingTheFilesVersionDropsTheEdits) {
  Opened o(kOriginal);
  o.Edit();
  testkit::WriteFile(o.file, kOutside);
  ASSERT_EQ(o.folder->Look(65), DiskNews::Conflict);
  EXPECT_EQ(o.folder->TakeFilesVersion(65), DiskNews::Adopted);
  EXPECT_EQ(TextOf(o.folder->Document(65).Bytes()), kOutside);
  EXPECT_FALSE(o.folder->Unsaved(65));
  EXPECT_FALSE(o.folder->Conflicted(65));
}

// Edits all undone while the file changed: nothing is unsaved, and the file's version is due.
TEST(EditedFolder, UndoneUnderAChangeIsOutdated) {
  Opened o(kOriginal);
  const std::vector<std::uint8_t> original = o.folder->Document(65).Bytes();
  o.Edit();
  testkit::WriteFile(o.file, kOutside);
  ASSERT_EQ(o.folder->Look(65), DiskNews::Conflict);
  EXPECT_FALSE(o.folder->OutdatedByDisk(65));
  o.folder->Put(65, original);
  EXPECT_FALSE(o.folder->Unsaved(65));
  EXPECT_TRUE(o.folder->OutdatedByDisk(65));
  EXPECT_TRUE(o.folder->ConflictsAmong(o.folder->UnsavedGlyphs()).empty());
  EXPECT_EQ(o.folder->TakeFilesVersion(65), DiskNews::Adopted);
  EXPECT_FALSE(o.folder->OutdatedByDisk(65));
  EXPECT_EQ(TextOf(o.folder->Document(65).Bytes()), kOutside);
}

TEST(EditedFolder, KeepingMineIsSavedOverTheFile) {
  Opened o(kOriginal);
  o.Edit();
  testkit::WriteFile(o.file, kOutside);
  ASSERT_EQ(o.folder->Look(65), DiskNews::Conflict);
  EXPECT_EQ(o.folder->ConflictsAmong(o.folder->UnsavedGlyphs()), std::vector<int>{65});
  o.folder->KeepMine(65);
  EXPECT_TRUE(o.folder->ConflictsAmong(o.folder->UnsavedGlyphs()).empty());
  EXPECT_TRUE(o.folder->Unsaved(65));
  o.SaveAsTheEditorDoes();
  EXPECT_EQ(testkit::ReadFile(o.file), kEdited);
  EXPECT_FALSE(o.folder->Unsaved(65));
  EXPECT_EQ(o.folder->Look(65), DiskNews::Nothing);
}

// What is saved is judged by content: an edit undone (its bytes put back) is saved again,
// whatever put them back; a file first made by a save exists from then on.
TEST(EditedFolder, SavedIsJudgedByContent) {
  Opened o(kOriginal);
  const std::vector<std::uint8_t> original = o.folder->Document(65).Bytes();
  EXPECT_FALSE(o.folder->AnyUnsaved());
  o.Edit();
  EXPECT_TRUE(o.folder->Unsaved(65));
  EXPECT_EQ(o.folder->UnsavedGlyphs(), std::vector<int>{65});
  o.folder->Put(65, original);
  EXPECT_FALSE(o.folder->Unsaved(65));
  // The same size and other bytes: unsaved, however alike.
  o.folder->Put(65, std::vector<std::uint8_t>(std::begin(kOutside), std::end(kOutside) - 1));
  EXPECT_TRUE(o.folder->Unsaved(65));

  ASSERT_FALSE(o.folder->Document(66).Exists());
  ASSERT_FALSE(o.folder->Change(66, [](GlyphDocument& d) { return d.InsertPoints(-1, std::vector<GlyphPoint>{{5, 6}}); }));
  EXPECT_TRUE(o.folder->Unsaved(66));
  testkit::WriteFile(o.file.parent_path() / "66", TextOf(o.folder->Document(66).Bytes()));
  o.folder->Saved(66);
  EXPECT_TRUE(o.folder->Document(66).Exists());
  EXPECT_FALSE(o.folder->Unsaved(66));
  EXPECT_TRUE(o.folder->OnDisk(66));
}

// Without a name from the watcher, a file is read again when its directory entry changed,
// and left alone when it did not; a full look reads every file.
TEST(EditedFolder, TheFilesLookedAt) {
  Opened o(kOriginal);
  testkit::WriteFile(o.file.parent_path() / "66", "#1\r\n#1 #1\r\n");  // appears: a new entry
  o.WriteKeepingTime(kOutside);  // the same entry
  auto news = o.folder->LookAtDisk({});
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news.front(), std::make_pair(66, DiskNews::Adopted));
  EXPECT_EQ(TextOf(o.folder->Document(65).Bytes()), kOriginal);
  news = o.folder->LookAtDisk({}, true);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news.front(), std::make_pair(65, DiskNews::Adopted));
  EXPECT_EQ(TextOf(o.folder->Document(65).Bytes()), kOutside);
}

// A document stays where it is through every change, so that the view may hold it.
TEST(EditedFolder, ADocumentStaysPut) {
  Opened o(kOriginal);
  const GlyphDocument* before = &o.folder->Document(65);
  testkit::WriteFile(o.file, kOutside);
  ASSERT_EQ(o.folder->Look(65), DiskNews::Adopted);
  EXPECT_EQ(&o.folder->Document(65), before);
}

#ifndef _WIN32
// A folder named in bytes that are not UTF-8 is read, followed and saved by its bytes.
TEST(EditedFolder, ANameInBytesThatAreNotUtf8) {
  Opened o(kOriginal, fs::path(std::string("f\xff")));
  EXPECT_EQ(TextOf(o.folder->Document(65).Bytes()), kOriginal);
  EXPECT_TRUE(o.folder->OnDisk(65));
  o.WriteKeepingTime(kOutside);
  EXPECT_EQ(o.folder->Look(65), DiskNews::Adopted);
  EXPECT_EQ(DiskStampOf(o.file).size, std::string(kOutside).size());
}
#endif

// The digest tells apart contents a size and a time would not.
TEST(ContentDigest, TellsContentsApart) {
  const auto of = [](const std::string& text) {
    return ContentDigest::Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  };
  EXPECT_EQ(of(kOriginal), of(kOriginal));
  const std::vector<std::string> differing{"", "#", "#1\r\n#10 #10\r\n", "#1\r\n#30 #30\r\n", "#1\r\n#10 #01\r\n",
                                           // two 8-byte words swapped; a tail of one byte more
                                           "abcdefgh12345678", "12345678abcdefgh", std::string("12345678abcdefgh\0", 17),
                                           std::string(8, '\0'), std::string(9, '\0')};
  for (std::size_t i = 0; i < differing.size(); ++i) {
    for (std::size_t j = i + 1; j < differing.size(); ++j) {
      EXPECT_NE(of(differing[i]), of(differing[j])) << i << " and " << j;
    }
  }
}

}  // namespace
}  // namespace glyphdot
