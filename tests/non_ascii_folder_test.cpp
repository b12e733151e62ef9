// An application folder whose name is not ASCII, as a Windows user's may well be: glyphs
// load from it, missing ones are created in it, and messages spell its name in UTF-8 with
// forward slashes. On Windows a narrow file name goes through the ANSI code page, which cannot
// spell Latin and Japanese letters at once: a narrow open, or a message made from a narrow
// name, fails these tests there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "support/recording_form.h"
#include "testkit/temp_folder.h"
#include "viewer/gview.h"

#ifdef _WIN32
// Last: it defines Yield() as a macro, which would rename Form::Yield in the headers above.
#include <windows.h>
#endif

namespace glyphdot {
namespace {

namespace fs = std::filesystem;
using testkit::RecordingForm;
using testkit::TempFolder;
using testkit::WriteFile;
using testkit::WriteGlyph;
using Coords = std::vector<Int16>;

// "glyphs-é-ü-日本", escaped so that the test does not hang on the source file's encoding.
constexpr std::u8string_view kName = u8"glyphs-\u00e9-\u00fc-\u65e5\u672c";

std::string Utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

TEST(NonAsciiFolder, LoadsItsGlyphsAndCreatesTheMissingOnes) {
  TempFolder temp;
  const fs::path app = temp / kName;
  WriteGlyph(app, 0, "#2\n#10 #40\n#20 #50\n");
  WriteGlyph(app, 127, "#1 #3 #4 ");
  RecordingForm form;
  GView view(form.AsForm(), GlyphFolder::BesideExecutable(app));

  view.LoadGlyphs(view.Glyphs);

  EXPECT_EQ(view.Glyphs[0].Coords, (Coords{2, 10, 40, 20, 50, 0}));
  EXPECT_EQ(view.Glyphs[127].Coords, (Coords{1, 3, 4, 0}));
  for (int k = 1; k <= 126; ++k) {
    const fs::path glyph = app / "GLYFS" / std::to_string(k);
    ASSERT_TRUE(fs::exists(glyph)) << "file " << k << " was not created in " << PathText(app);
    EXPECT_EQ(fs::file_size(glyph), 0u) << "file " << k;
  }
  // Nothing made beside it under a misspelt name.
  std::vector<fs::path> made;
  for (const auto& entry : fs::directory_iterator(temp.Path())) made.push_back(entry.path());
  EXPECT_EQ(made, std::vector<fs::path>{app});
}

TEST(NonAsciiFolder, ErrorsSpellTheFolderName) {
  TempFolder temp;
  const fs::path app = temp / kName;
  WriteGlyph(app, 0, "#1 #");
  RecordingForm form;
  GView view(form.AsForm(), GlyphFolder::BesideExecutable(app));
  try {
    view.LoadGlyphs(view.Glyphs);
    FAIL() << "the load went through";
  } catch (const FileError& e) {
    const std::string reason = "\"#\" is not followed by a number";
    EXPECT_EQ(std::string(e.what()),
              PathText(temp.Path()) + "/" + Utf8(kName) + "/GLYFS/0, byte 3: " + reason);
    EXPECT_EQ(std::string(e.what()).find('\\'), std::string::npos) << e.what();
    // Placing the "#" on its line reads the file again, by the same name.
    EXPECT_EQ(e.Describe(app), "GLYFS/0, line 1, column 4: " + reason);
  }
}

TEST(NonAsciiFolder, FolderFaultsSpellItsName) {
  TempFolder temp;
  WriteFile(temp / kName, "a file, not a folder");
  struct Case {
    const char* name;
    fs::path glyph;
    std::string reason;
  };
  const Case cases[] = {
      {"missing", temp / u8"\u65e5\u672c" / "0", "the folder \"" + Utf8(u8"\u65e5\u672c") + "\" does not exist"},
      {"a file", temp / kName / "0", "\"" + Utf8(kName) + "\" is not a folder"},
  };
  for (const auto& c : cases) {
    BinaryFile f;
    try {
      f.Open(c.glyph);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const FileError& e) {
      EXPECT_EQ(e.Reason(), c.reason) << c.name;
    }
  }
}

#ifdef _WIN32
// What gives the tests above their power: neither the UTF-8 bytes of the name nor its
// spelling in the ANSI code page open the file.
TEST(NonAsciiFolder, NarrowNamesDoNotReachIt) {
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "the ANSI code page is UTF-8: narrow names spell it too";
  TempFolder temp;
  const fs::path glyph = temp / kName / "GLYFS" / "0";
  WriteGlyph(temp / kName, 0, "#0 ");

  const std::wstring wide = glyph.wstring();
  std::string ansi(wide.size() * 4 + 1, '\0');
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi.data(),
                                         static_cast<int>(ansi.size()), nullptr, nullptr);
  ASSERT_GT(length, 0);
  ansi.resize(static_cast<std::size_t>(length - 1));

  for (const std::string& narrow : {PathText(glyph), ansi}) {
    std::FILE* file = std::fopen(narrow.c_str(), "rb");
    EXPECT_EQ(file, nullptr) << "a narrow open reached the file; the code page is " << GetACP();
    if (file != nullptr) std::fclose(file);
  }
}
#endif

}  // namespace
}  // namespace glyphdot
