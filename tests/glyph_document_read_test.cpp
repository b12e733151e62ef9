// A document read from a folder reads its bytes whole at once, and through the loader and
// the check only when something of that reading is first asked for. Whatever it is asked
// first (its findings, its points, the point at a place, its drawing, an edit, its notes),
// it answers then and afterwards just as a document made from the same bytes and read at
// once does; and it is not read through the loader before that.
#include "glyphedit/glyph_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/recording_form.h"
#include "testkit/temp_folder.h"

namespace glyphdot {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// What the document draws, call by call.
std::vector<std::string> Drawing(const GlyphDocument& document) {
  testkit::RecordingForm canvas;
  document.Draw(canvas);
  return canvas.requests;
}

// Glyph 65 as a file holds it; `file` none for no file, and `folderInstead` for a folder
// in its place, which cannot be read.
struct FileCase {
  const char* name;
  std::optional<std::string> file;
  bool folderInstead = false;
};

const FileCase kFiles[] = {
    {"clean", "#2\r\n#10 #40\r\n#20 #50\r\n"},
    // A point outside the area, a glued letter and a number never read.
    {"slips", "points\n#3\n#10 #40\n#-100 #40\n#20 #50x\n#7\n"},
    {"an_error", "#3\n#10 #40\n#x\n"},
    {"a_count_promising_more", "#3\r\n#1 #2\r\n"},
    {"never_shown", "#2"},
    {"empty", ""},
    {"strokes", "A [glyphdot strokes]\r\n#3\r\n#10 #40\r\npen up\r\n#20 #50\r\n#30 #60\r\n"},
    {"no_file", std::nullopt},
    {"a_folder_in_its_place", std::nullopt, true},
};

// What is asked first, and its answer as text.
struct Question {
  const char* name;
  std::function<std::string(GlyphDocument&)> ask;
};

std::optional<std::string> MoveFirst(GlyphDocument& document) {
  return document.MovePoints(std::vector<int>{0}, 1, -1);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string PointsText(const std::vector<GlyphPoint>& points) {
  std::string text;
  for (const GlyphPoint p : points) text += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
  return text;
}

std::string Outcome(const std::optional<std::string>& refused, const GlyphDocument& d) {
  return refused.value_or("done") + ": " + std::string(d.Bytes().begin(), d.Bytes().end());
}

const Question kQuestions[] = {
    {"findings",
     [](GlyphDocument& d) {
       std::string text;
       for (const Finding& f : d.Check().findings) {
         text += std::to_string(f.offset.value_or(~0ull)) + (f.severity == Severity::Error ? " error " : " warning ") +
                 f.text + "\n";
       }
       return std::to_string(static_cast<int>(d.Check().state)) + "\n" + text;
     }},
    {"finding_lines", [](GlyphDocument& d) { return Joined(d.FindingLines({"glyphs", {}})); }},
    {"editable", [](GlyphDocument& d) { return std::string(d.Editable() ? "editable" : "not editable"); }},
    {"points", [](GlyphDocument& d) { return PointsText(d.Points()); }},
    {"the_point_at_a_place",
     [](GlyphDocument& d) { return std::to_string(d.PointAt(d.Bytes().size() / 2).value_or(-1)); }},
    {"its_drawing", [](GlyphDocument& d) { return Joined(Drawing(d)); }},
    {"an_edit", [](GlyphDocument& d) { return Outcome(MoveFirst(d), d); }},
    {"insertion",
     [](GlyphDocument& d) { return Outcome(d.InsertPoints(-1, std::vector<GlyphPoint>{{5, 6}}), d); }},
};

// Everything the two answer, compared; `read` is asked in another order than the question's.
void ExpectSameAnswers(const GlyphDocument& read, const GlyphDocument& made, const GlyphFolder& folder) {
  EXPECT_EQ(Drawing(read), Drawing(made));
  EXPECT_EQ(read.Points(), made.Points());
  EXPECT_EQ(read.Check().state, made.Check().state);
  EXPECT_EQ(read.Check().points, made.Check().points);
  EXPECT_EQ(read.FindingLines(folder), made.FindingLines(folder));
  EXPECT_EQ(read.Editable(), made.Editable());
  EXPECT_EQ(read.Notes().strokes, made.Notes().strokes);
  EXPECT_EQ(read.Notes().lifts, made.Notes().lifts);
  ASSERT_EQ(read.Bytes(), made.Bytes());
  for (std::uint64_t at = 0; at <= read.Bytes().size(); ++at) {
    EXPECT_EQ(read.PointAt(at), made.PointAt(at)) << "at byte " << at;
  }
}

TEST(GlyphDocumentReadTest, WhateverIsAskedFirstTheAnswersAreThoseOfADocumentReadAtOnce) {
  for (const FileCase& file : kFiles) {
    testkit::TempFolder scratch;
    const GlyphFolder folder = GlyphFolder::AsGiven(scratch / "glyphs");
    fs::create_directories(folder.path);
    if (file.file) testkit::WriteFile(folder.Glyph(65), *file.file);
    if (file.folderInstead) fs::create_directories(folder.Glyph(65));
    for (const Question& question : kQuestions) {
      SCOPED_TRACE(std::string(file.name) + ", asked first for " + question.name);
      GlyphDocument read = GlyphDocument::Read(folder, 65);
      // Its bytes, name and whether it is there are known without the loader.
      EXPECT_EQ(read.Bytes(), BytesOf(file.file.value_or("")));
      EXPECT_EQ(read.Exists(), file.file.has_value() || file.folderInstead);
      EXPECT_EQ(read.Unreadable(), file.folderInstead);
      EXPECT_FALSE(read.Checked());

      // The same bytes read at once; a file that cannot be read has no bytes to make one
      // of, and is held to a document read from the folder whose check is asked first.
      GlyphDocument made = file.folderInstead
                               ? GlyphDocument::Read(folder, 65)
                               : GlyphDocument(folder.Glyph(65), 65, read.Bytes(), read.Exists());
      if (file.folderInstead) (void)made.Check();
      ASSERT_TRUE(made.Checked());

      EXPECT_EQ(question.ask(read), question.ask(made));
      EXPECT_TRUE(read.Checked());
      ExpectSameAnswers(read, made, folder);
      // And an edit after, with what it refuses.
      EXPECT_EQ(MoveFirst(read), MoveFirst(made));
      ExpectSameAnswers(read, made, folder);
    }
  }
}

// A copy of a document not read through the loader yet reads it when asked, on its own.
TEST(GlyphDocumentReadTest, ACopyReadsOnItsOwn) {
  testkit::TempFolder scratch;
  const GlyphFolder folder = GlyphFolder::AsGiven(scratch / "glyphs");
  fs::create_directories(folder.path);
  testkit::WriteFile(folder.Glyph(65), "#2\n#10 #40\n#-100 #40\n");
  const GlyphDocument read = GlyphDocument::Read(folder, 65);
  const GlyphDocument copy = read;
  ASSERT_EQ(copy.Check().findings.size(), 1u);
  EXPECT_EQ(copy.Check().findings[0].severity, Severity::Warning);
  EXPECT_FALSE(read.Checked());
  EXPECT_EQ(read.Points(), copy.Points());
}

// A reading cut short (a drawing that fails halfway, as one short of memory does) is made
// again, whole, when next asked for.
TEST(GlyphDocumentReadTest, AReadingCutShortIsMadeAgain) {
  testkit::TempFolder scratch;
  const GlyphFolder folder = GlyphFolder::AsGiven(scratch / "glyphs");
  fs::create_directories(folder.path);
  const std::string text = "#3\n#10 #40\n#-100 #40\n#20 #50\n";
  testkit::WriteFile(folder.Glyph(65), text);
  struct FailingCanvas final : Canvas {
    void Cls() override {}
    void Circle(float, float, float) override { throw std::runtime_error("no room for the circle"); }
  } failing;
  const GlyphDocument read = GlyphDocument::Read(folder, 65);
  EXPECT_THROW(read.Draw(failing), std::runtime_error);
  EXPECT_FALSE(read.Checked());
  const GlyphDocument made(folder.Glyph(65), 65, BytesOf(text), true);
  EXPECT_EQ(read.FindingLines(folder), made.FindingLines(folder));
  EXPECT_EQ(read.Points(), made.Points());
  EXPECT_EQ(read.PointAt(text.find("#20")), 2);
  EXPECT_EQ(Drawing(read), Drawing(made));
}

}  // namespace
}  // namespace glyphdot
