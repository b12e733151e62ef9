// What every load must hold to, whatever the files hold, shared by the fuzz targets and by
// the test that replays what they found: a scratch glyph folder kept for many loads, a
// window-less load checked as it ends, and the number reader against a plain reference.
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
#include "platform/runtime/binary_file.h"
#include "platform/runtime/file_error.h"
#include "platform/runtime/path_text.h"
#include "viewer/finding_text.h"
#include "viewer/glyph_check.h"
#include "viewer/gview.h"
#include "viewer/headless_form.h"

namespace glyphdot::testing {

namespace fs = std::filesystem;

constexpr int kGlyphCount = 128;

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
// load does not create files. Write() fills it for one input and empties what the previous
// input left.
class ScratchGlyphFolder {
public:
  explicit ScratchGlyphFolder(fs::path appFolder) : app_(std::move(appFolder)) {
    fs::create_directories(app_ / "GLYFS");
    for (int k = 0; k < kGlyphCount; ++k) Put(k, {});
  }

  const fs::path& App() const { return app_; }
  fs::path Glyph(int k) const { return app_ / "GLYFS" / std::to_string(k); }

  void Write(const std::vector<std::string_view>& files) {
    for (int k = 0; k < kGlyphCount; ++k) {
      const auto index = static_cast<std::size_t>(k);
      if (index < files.size()) {
        Put(k, files[index]);
      } else if (sizes_[index] != 0) {
        Put(k, {});
      }
    }
  }

  std::uint64_t Size(int k) const { return sizes_[static_cast<std::size_t>(k)]; }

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
    sizes_[static_cast<std::size_t>(k)] = bytes.size();
  }

  fs::path app_;
  std::array<std::uint64_t, kGlyphCount> sizes_{};
};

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

// How a load is run: alone, or with the button pressed again at the first yield, which
// runs a whole nested load while the first one waits in its point loop.
enum class Press { Once, AgainInTheFirstYield };

// Runs one load over `folder` into a fresh window and checks how it ended: either every
// entry loaded, or a FileError that names one glyph file, at a place inside it, with the
// entries before that file loaded and (for a lone load) those after it untouched. Anything
// else that escapes the load (another exception, a crash) is a fault in itself. Returns
// the error, if any.
inline std::optional<FileError> LoadAndCheck(const ScratchGlyphFolder& folder, Press press = Press::Once) {
  HeadlessForm form;
  NoCanvas canvas;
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
  if (press == Press::AgainInTheFirstYield) return error;
  // Entry 128 no load fills.
  for (int k = std::min(stoppedAt + 1, kGlyphCount); k < static_cast<int>(view.Glyphs.size()); ++k) {
    if (!view.Glyphs[static_cast<std::size_t>(k)].Coords.empty()) {
      Fail("entry " + std::to_string(k) + " was filled after the load stopped");
    }
  }
  return error;
}

// Runs the check over `folder` and holds it to what a lone load of the same folder does:
// the same circles for every file the load reached, and the load's error, if any, as the
// check's error for that file at the same place; no error before it. Every finding must
// name its file and format without fault.
inline void CheckAgreesWithLoad(const ScratchGlyphFolder& folder) {
  HeadlessForm form;
  CountingCanvas loadCircles;
  GView view(form.With(loadCircles), GlyphFolder::BesideExecutable(folder.App()));
  std::optional<FileError> loadError;
  try {
    view.LoadGlyphs(view.Glyphs);
  } catch (const FileError& e) {
    loadError = e;
  }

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
  if (circlesBeforeTheStop != loadCircles.circles) {
    Fail("the check drew " + std::to_string(circlesBeforeTheStop) + " circles where the load drew " +
         std::to_string(loadCircles.circles));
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

// ---- The number reader against a plain one that reads the bytes from memory, one at a
// time, exactly as the format is defined: what a faster reader must still give.

struct ReferenceToken {
  bool found = false;
  bool error = false;
  double value = 0;
  std::uint64_t offset = 0;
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
      return {false, false, 0, pos_};
    }
    const std::uint64_t offset = hash;
    pos_ = hash + 1;
    std::string text;
    for (std::uint8_t b = Read(); FileInput::IsNumberChar(b); b = Read()) text += static_cast<char>(b);
    return Convert(text, offset);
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
// reference, and aborts at the first difference: value, place, error, position or end of
// file. Stops after the first error, and after a few reads past the end.
inline void CompareTokens(const fs::path& path, std::string_view bytes) {
  BinaryFile file;
  file.Open(path);
  ReferenceReader reference(bytes);
  for (int pastTheEnd = 0; pastTheEnd < 2;) {
    const ReferenceToken expected = reference.Next();
    std::optional<FileInput::Token> got;
    std::optional<FileError> error;
    try {
      got = FileInput::ReadToken(file);
    } catch (const FileError& e) {
      error = e;
    }
    const std::string at = " at byte " + std::to_string(expected.offset);
    if (expected.error) {
      if (!error) Fail("a number was read where the reference finds an error" + at);
      if (error->Offset() != expected.offset) Fail("the error is placed elsewhere: " + error->Describe() + at);
      return;
    }
    if (error) Fail("an error where the reference reads a number: " + error->Describe() + at);
    if (got->found != expected.found || got->offset != expected.offset ||
        got->value != expected.value || std::signbit(got->value) != std::signbit(expected.value)) {
      char text[160];
      std::snprintf(text, sizeof text, "read %.17g (found %d) at %llu, the reference %.17g (found %d)",
                    got->value, got->found, static_cast<unsigned long long>(got->offset),
                    expected.value, expected.found);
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

}  // namespace glyphdot::testing
