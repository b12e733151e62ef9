// What every load must hold to, whatever the files hold, shared by the fuzz targets and by
// the test that replays what they found: a scratch glyph folder kept for many loads, a
// window-less load checked as it ends, and the number readers against a plain reference.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fileinput/file_input.h"
#include "fileinput/token_stream.h"
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "foldercheck/finding_text.h"
#include "foldercheck/glyph_check.h"
#include "viewer/gview.h"
#include "testkit/temp_folder.h"
#include "testkit/token_outcome.h"
#include "viewer/headless_form.h"

namespace glyphdot::testkit {

namespace fs = std::filesystem;

// In many-files mode the input is cut at every byte 0xFF: piece k becomes glyph file k.
constexpr char kFileSeparator = '\xff';

// The pieces of a many-files input; pieces past the 128th are dropped.
inline std::vector<std::string_view> SplitIntoGlyphs(std::string_view bytes) {
  std::vector<std::string_view> files;
  while (static_cast<int>(files.size()) < kGlyphCount) {
    const auto cut = bytes.find(kFileSeparator);
    files.push_back(bytes.substr(0, cut));
    if (cut == std::string_view::npos) break;
    bytes.remove_prefix(cut + 1);
  }
  return files;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "headless load: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// The GLYFS folder of an application folder, made once with all 128 files empty, so that a
// load does not create files. Write() fills it for one input: it rewrites in place the files
// whose bytes differ from the last input's, and empties what that input left in the others.
class ScratchGlyphFolder {
public:
  explicit ScratchGlyphFolder(fs::path appFolder) : app_(std::move(appFolder)) {
    fs::create_directories(app_ / "GLYFS");
    for (int k = 0; k < kGlyphCount; ++k) paths_[static_cast<std::size_t>(k)] = app_ / "GLYFS" / std::to_string(k);
    for (int k = 0; k < kGlyphCount; ++k) Put(k, {});
  }

  const fs::path& App() const { return app_; }
  const fs::path& Glyph(int k) const { return paths_[static_cast<std::size_t>(k)]; }

  void Write(const std::vector<std::string_view>& files) {
    for (int k = 0; k < kGlyphCount; ++k) {
      const auto index = static_cast<std::size_t>(k);
      const std::string_view bytes = index < files.size() ? files[index] : std::string_view();
      if (bytes != contents_[index]) Put(k, bytes);
    }
  }

  std::uint64_t Size(int k) const { return contents_[static_cast<std::size_t>(k)].size(); }

private:
  void Put(int k, std::string_view bytes) {
#ifdef _WIN32
    // The wide name: a narrow one goes through the ANSI code page, which may not spell it.
    std::FILE* out = _wfopen(Glyph(k).c_str(), L"wb");
#else
    std::FILE* out = std::fopen(Glyph(k).c_str(), "wb");
#endif
    if (out == nullptr) Fail("cannot write " + PathText(Glyph(k)));
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      Fail("cannot write " + PathText(Glyph(k)));
    }
    std::fclose(out);
    contents_[static_cast<std::size_t>(k)].assign(bytes);
  }

  fs::path app_;
  std::array<fs::path, kGlyphCount> paths_;
  std::array<std::string, kGlyphCount> contents_;  // what each file holds
};

// One scratch glyph folder for the whole process (a fuzz target's), made on first use under
// the system's temporary folder and removed at exit.
inline ScratchGlyphFolder& ProcessScratchFolder() {
  static const TempFolder scratch;
  static ScratchGlyphFolder folder(scratch.Path());
  return folder;
}

// A loaded entry holds n >= 0 at index 0, 2n+2 values in all, and a 0 at the end.
inline void CheckEntry(const GlyphTable& table, int k) {
  const auto& coords = table[static_cast<std::size_t>(k)].Coords;
  if (coords.empty()) Fail("entry " + std::to_string(k) + " was not loaded");
  const int n = coords[0];
  if (n < 0 || coords.size() != static_cast<std::size_t>(2 * n + 2) || coords.back() != 0) {
    Fail("entry " + std::to_string(k) + " has " + std::to_string(coords.size()) +
         " values for the point count " + std::to_string(n));
  }
}

// A canvas that counts the circles drawn on it.
struct CountingCanvas final : Canvas {
  void Cls() override {}
  void Circle(float, float, float) override { ++circles; }
  long circles = 0;
};

// How a load ended: its error, if any, and the circles it drew (a nested load's included).
struct LoadOutcome {
  std::optional<FileError> error;
  long circles = 0;
};

// How a load is run: alone, or with the button pressed again at the first yield, which
// runs a whole nested load while the first one waits in its point loop.
enum class Press { Once, AgainInTheFirstYield };

// Runs one load over `folder` into a fresh window and checks how it ended: either every
// entry loaded, or a FileError that names one glyph file, at a place inside it, with the
// entries before that file loaded and (for a lone load) those after it untouched. Anything
// else that escapes the load (another exception, a crash) is a fault in itself. Returns
// the error, if any.
inline LoadOutcome LoadAndCheck(const ScratchGlyphFolder& folder, Press press = Press::Once) {
  HeadlessForm form;
  CountingCanvas canvas;
  GView view(form.With(canvas), GlyphFolder::BesideExecutable(folder.App()));
  if (press == Press::AgainInTheFirstYield) {
    form.onYield = [&form, &view] {
      GView& again = view;  // the closure goes with the next line
      form.onYield = nullptr;
      again.Command1Click();  // shows its own error, if any
    };
  }
  int stoppedAt = kGlyphCount;
  std::optional<FileError> error;
  try {
    view.LoadGlyphs(view.Glyphs);
  } catch (const FileError& e) {
    error = e;
    for (int k = 0; k < kGlyphCount && stoppedAt == kGlyphCount; ++k) {
      if (e.Path() == folder.Glyph(k)) stoppedAt = k;
    }
    if (stoppedAt == kGlyphCount) Fail("the error names no glyph file: " + e.Describe());
    if (e.Reason().empty()) Fail("the error gives no reason: " + e.Describe());
    if (e.Offset() && *e.Offset() > folder.Size(stoppedAt)) {
      Fail("the error lies past the end of the file: " + e.Describe());
    }
    const std::string shown = e.Describe(folder.App());
    if (shown.rfind("GLYFS/" + std::to_string(stoppedAt), 0) != 0) {
      Fail("the error is shown as \"" + shown + "\"");
    }
  }
  for (int k = 0; k < stoppedAt; ++k) CheckEntry(view.Glyphs, k);
  // A nested load may have gone further than the outer one.
  if (press == Press::AgainInTheFirstYield) return {error, canvas.circles};
  // Entry 128 no load fills.
  for (int k = std::min(stoppedAt + 1, kGlyphCount); k < static_cast<int>(view.Glyphs.size()); ++k) {
    if (!view.Glyphs[static_cast<std::size_t>(k)].Coords.empty()) {
      Fail("entry " + std::to_string(k) + " was filled after the load stopped");
    }
  }
  return {error, canvas.circles};
}

// Runs the check over `folder` and holds it to what a lone load of the same folder did
// (`load`, from LoadAndCheck with one press): the same circles for every file the load
// reached, and the load's error, if any, as the check's error for that file at the same
// place; no error before it. Every finding must name its file and format without fault.
inline void CheckAgreesWithLoad(const ScratchGlyphFolder& folder, const LoadOutcome& load) {
  const std::optional<FileError>& loadError = load.error;

  const GlyphFolder glyphs = GlyphFolder::BesideExecutable(folder.App());
  CountingCanvas checkCircles;
  long circlesBeforeTheStop = -1;
  int stoppedAt = kGlyphCount;
  if (loadError) {
    for (int k = 0; k < kGlyphCount; ++k) {
      if (loadError->Path() == folder.Glyph(k)) stoppedAt = k;
    }
  }
  const CheckResult result = CheckGlyphs(glyphs, &checkCircles, [&](int k) {
    if (k == stoppedAt + 1) circlesBeforeTheStop = checkCircles.circles;
  });
  if (circlesBeforeTheStop < 0) circlesBeforeTheStop = checkCircles.circles;
  if (circlesBeforeTheStop != load.circles) {
    Fail("the check drew " + std::to_string(circlesBeforeTheStop) + " circles where the load drew " +
         std::to_string(load.circles));
  }
  for (const Finding& finding : result.findings) {
    const std::string line = FormatFinding(finding, glyphs);
    if (line.rfind("GLYFS/", 0) != 0) Fail("a finding is shown as \"" + line + "\"");
    int k = 0;
    while (k < kGlyphCount && finding.file != folder.Glyph(k)) ++k;
    if (k > stoppedAt) break;
    if (finding.severity != Severity::Error) continue;
    if (k < stoppedAt) Fail("the check finds an error the load passed: " + line);
    if (finding.offset != loadError->Offset() || finding.text != loadError->Reason()) {
      Fail("the check says \"" + line + "\" where the load says \"" + loadError->Describe() + "\"");
    }
    return;
  }
  if (loadError) Fail("the check does not find the load's error: " + loadError->Describe());
}

// ---- One glyph file alone: what a load of the folder does with glyph 0, without the 127
// other files, which a one-file input leaves empty and which would cost most of the time.

// Loads glyph 0 of `folder` as a load of the whole folder would (into a fresh window, its
// file opened as a press opens it) and checks how it ended: the entry loaded, or a FileError
// that names the file, at a place inside it; no other entry touched.
inline LoadOutcome LoadGlyphZeroAndCheck(const ScratchGlyphFolder& folder) {
  HeadlessForm form;
  CountingCanvas canvas;
  const GlyphFolder glyphs = GlyphFolder::BesideExecutable(folder.App());
  GView view(form.With(canvas), glyphs);
  std::optional<FileError> error;
  try {
    BinaryFile f;
    f.Open(glyphs.Glyph(0), glyphs.missing);
    (void)view.LoadGlyph(view.Glyphs, 0, f);
  } catch (const FileError& e) {
    error = e;
    if (e.Path() != folder.Glyph(0)) Fail("the error names another file: " + e.Describe());
    if (e.Reason().empty()) Fail("the error gives no reason: " + e.Describe());
    if (e.Offset() && *e.Offset() > folder.Size(0)) {
      Fail("the error lies past the end of the file: " + e.Describe());
    }
    const std::string shown = e.Describe(folder.App());
    if (shown.rfind("GLYFS/0", 0) != 0) Fail("the error is shown as \"" + shown + "\"");
  }
  if (!error) CheckEntry(view.Glyphs, 0);
  for (std::size_t k = 1; k < view.Glyphs.size(); ++k) {
    if (!view.Glyphs[k].Coords.empty()) Fail("entry " + std::to_string(k) + " was filled");
  }
  return {error, canvas.circles};
}

// Checks glyph 0 of `folder` as the check of the folder would, and holds it to what the load
// of it did (`load`, from LoadGlyphZeroAndCheck): the same circles, and the load's error,
// if any, as the check's one error at the same place. Every finding must name the file and
// format without fault.
inline void CheckGlyphZeroAgreesWithLoad(const ScratchGlyphFolder& folder, const LoadOutcome& load) {
  const GlyphFolder glyphs = GlyphFolder::BesideExecutable(folder.App());
  CountingCanvas circles;
  BinaryFile f;
  f.Open(glyphs.Glyph(0), MissingFile::ReadAsEmpty);
  const GlyphCheck check = CheckGlyph(f, 0, circles);
  if (circles.circles != load.circles || check.points != load.circles) {
    Fail("the check drew " + std::to_string(circles.circles) + " circles where the load drew " +
         std::to_string(load.circles));
  }
  int errors = 0;
  for (const Finding& finding : check.findings) {
    const std::string line = FormatFinding(finding, glyphs);
    if (line.rfind("GLYFS/0:", 0) != 0) {
      Fail("a finding is shown as \"" + line + "\"");
    }
    if (finding.severity != Severity::Error) continue;
    ++errors;
    if (!load.error) Fail("the check finds an error the load passed: " + line);
    if (finding.offset != load.error->Offset() || finding.text != load.error->Reason()) {
      Fail("the check says \"" + line + "\" where the load says \"" + load.error->Describe() + "\"");
    }
  }
  if (load.error && errors != 1) {
    Fail("the check finds " + std::to_string(errors) + " errors where the load stops at " +
         load.error->Describe());
  }
}

// ---- The number reader against a plain one that reads the bytes from memory, one at a
// time, exactly as the format is defined: what a faster reader must still give.

struct ReferenceToken {
  bool found = false;
  bool error = false;
  double value = 0;
  std::uint64_t offset = 0;
  std::uint64_t end = 0;  // where the byte that ended the run stands, or the file's end
};

class ReferenceReader {
public:
  explicit ReferenceReader(std::string_view bytes) : bytes_(bytes) {}

  ReferenceToken Next() {
    // Reading byte by byte up to the next "#", found in one step: filler can be long.
    const auto hash = bytes_.find('#', pos_);
    if (hash == std::string_view::npos) {
      pos_ = bytes_.size();
      eof_ = true;
      return {false, false, 0, pos_, pos_};
    }
    const std::uint64_t offset = hash;
    pos_ = hash + 1;
    std::string text;
    text.reserve(16);
    for (std::uint8_t b = Read(); FileInput::IsNumberChar(b); b = Read()) text += static_cast<char>(b);
    ReferenceToken token = Convert(text, offset);
    token.end = eof_ ? pos_ : pos_ - 1;
    return token;
  }
  std::uint64_t Position() const { return pos_; }
  bool Eof() const { return eof_; }

private:
  std::uint8_t Read() {
    if (pos_ < bytes_.size()) return static_cast<std::uint8_t>(bytes_[pos_++]);
    eof_ = true;
    return 0;
  }

  // An optional leading "-", digits with at most one ".", one digit at least; a value too
  // small for a double is 0, one too large is an error.
  static ReferenceToken Convert(const std::string& text, std::uint64_t offset) {
    const ReferenceToken bad{true, true, 0, offset};
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (std::count(digits.begin(), digits.end(), '.') > 1 ||
        digits.find('-') != std::string_view::npos ||
        digits.find_first_of("0123456789") == std::string_view::npos) {
      return bad;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
      const auto whole = digits.substr(0, digits.find('.'));
      return whole.find_first_of("123456789") == std::string_view::npos
                 ? ReferenceToken{true, false, 0, offset}
                 : bad;
    }
    if (error != std::errc() || end != text.data() + text.size()) return bad;
    return {true, false, value, offset};
  }

  std::string_view bytes_;
  std::uint64_t pos_ = 0;
  bool eof_ = false;
};

// Reads every number of `path`, which holds `bytes`, with FileInput::ReadToken and with the
// reference, and aborts at the first difference: value, place, where its text ends, error,
// position or end of file. The token stream reads it too, with each scan (the native, the
// portable and the widest the processor runs), each from a file of its own (the native and
// the widest taking every second number with NextRightAfter, as the loader takes a point's
// y), and must give just what ReadToken gives at every call, its error included.
// Stops after the first error, and after a few reads past the end. The files read ahead
// `blockSize` bytes at a time, so that a short file can have many edges.
inline void CompareTokens(const fs::path& path, std::string_view bytes,
                          std::size_t blockSize = BinaryFile::kDefaultBlockSize) {
  BinaryFile file(blockSize);
  file.Open(path);
  BinaryFile nativeFile(blockSize);
  nativeFile.Open(path);
  BinaryFile portableFile(blockSize);
  portableFile.Open(path);
  BinaryFile bestFile(blockSize);
  bestFile.Open(path);
  FileInput::TokenStream native(nativeFile, FileInput::Kernel::Native);
  FileInput::TokenStream portable(portableFile, FileInput::Kernel::Portable);
  // The widest kernel the processor runs, as the loader reads with: AVX2's where it can.
  FileInput::TokenStream best(bestFile, FileInput::BestKernel());
  ReferenceReader reference(bytes);
  for (int pastTheEnd = 0, calls = 0; pastTheEnd < 2; ++calls) {
    const ReferenceToken expected = reference.Next();
    const TokenOutcome plain =
        ReadOutcome(file, [&](FileInput::ReadPath& way) { return FileInput::ReadToken(file, way); });
    const std::string at = " at byte " + std::to_string(expected.offset);
    const TokenOutcome streams[] = {
        StreamOutcome(nativeFile, native, [&] {
          return calls % 2 == 1 ? native.NextRightAfter() : native.Next();  // as a point's x, y
        }),
        StreamOutcome(portableFile, portable, [&] { return portable.Next(); }),
        StreamOutcome(bestFile, best, [&] {
          return calls % 2 == 1 ? best.NextRightAfter() : best.Next();
        })};
    const char* const kScans[] = {"native", "portable", "widest"};
    for (std::size_t k = 0; k < std::size(streams); ++k) {
      if (!SameOutcome(streams[k], plain)) {
        Fail(std::string("the token stream (") + kScans[k] + " scan) reads " + DescribeOutcome(streams[k]) +
             " where ReadToken reads " + DescribeOutcome(plain) + at);
      }
    }
    const std::optional<FileInput::Token>& got = plain.token;
    const std::optional<FileError>& error = plain.error;
    if (expected.error) {
      if (!error) Fail("a number was read where the reference finds an error" + at);
      if (error->Offset() != expected.offset) Fail("the error is placed elsewhere: " + error->Describe() + at);
      return;
    }
    if (error) Fail("an error where the reference reads a number: " + error->Describe() + at);
    if (got->found != expected.found || got->offset != expected.offset ||
        got->end != expected.end || got->value != expected.value || std::signbit(got->value) != std::signbit(expected.value)) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "read %.17g (found %d) at %llu to %llu, the reference %.17g (found %d) to %llu",
                    got->value, got->found, static_cast<unsigned long long>(got->offset),
                    static_cast<unsigned long long>(got->end), expected.value, expected.found,
                    static_cast<unsigned long long>(expected.end));
      Fail(text + at);
    }
    if (file.Position() != reference.Position() || file.Eof() != reference.Eof()) {
      Fail("the file stands at " + std::to_string(file.Position()) + (file.Eof() ? " (end)" : "") +
           ", the reference at " + std::to_string(reference.Position()) +
           (reference.Eof() ? " (end)" : "") + at);
    }
    if (!expected.found) ++pastTheEnd;
  }
}

}  // namespace glyphdot::testkit
