// libFuzzer target: every export of any glyph folder, written into memory as --export writes
// it. The input's first byte picks the pitch of the bitmaps (the folder's lattice, or 1 to 8);
// the rest is the folder, cut into glyph files at each 0xFF byte. What must hold, whatever the
// files hold:
//   - the SVG font well-formed XML, one <glyph> per glyph exported, each with a segment for
//     every point (two ends for a dot or a stroke of one point);
//   - the BDF opened by FreeType, each glyph there by its code, its set pixels as many as the
//     glyph's points on distinct pixels;
//   - the C header's point count the points exported, its guards closed;
//   - the Hershey font read back by the import's reader, a vertex for every point of each
//     glyph it holds;
//   - a text of every printable character set as --text sets it, as an SVG: well-formed, a
//     circle for every point of the glyphs it holds, each character where the one before it
//     and its width put it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <QGuiApplication>
#include <QString>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fontimport/hershey_reader.h"
#include "glyphexport/exports.h"
#include "glyphexport/pixels.h"
#include "platform/qt/sheet/text_line.h"
#include "platform/runtime/file_error.h"

namespace {

using namespace glyphdot::glyphexport;

void Require(bool promise) {
  if (!promise) std::abort();
}

// The bytes of the bitmaps the pixels of `font` need at `pitch`, as the BDF holds them.
long BitmapBytes(const ExportFont& font, std::optional<int> pitch) {
  std::vector<ExportMessage> ignored;
  long bytes = 0;
  for (const PixelGlyph& glyph : PixelsOf(font, pitch, ignored).glyphs) {
    if (!glyph.pixels.empty()) bytes += (static_cast<long>(glyph.Width()) + 7) / 8 * glyph.Height();
  }
  return bytes;
}

void CheckSvg(const ExportFont& font, const std::string& svg) {
  QXmlStreamReader xml(QString::fromUtf8(svg.data(), static_cast<qsizetype>(svg.size())));
  std::size_t glyph = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement() || xml.name() != QStringLiteral("glyph")) continue;
    Require(glyph < font.glyphs.size());
    const ExportGlyph& expected = font.glyphs[glyph++];
    const QString d = xml.attributes().value(QStringLiteral("d")).toString();
    std::size_t ends = 0;
    for (const QChar c : d) ends += (c == QChar('M') || c == QChar('L')) ? 1 : 0;
    std::size_t want = 0;
    for (const auto& [first, last] : expected.Strokes()) want += last - first == 1 ? 2 : last - first;
    Require(ends == want);
  }
  Require(!xml.hasError());
  Require(glyph == font.glyphs.size());
}

void CheckBdf(const ExportFont& font, const ExportOutput& bdf, std::optional<int> pitch) {
  FT_Library library = nullptr;
  Require(FT_Init_FreeType(&library) == 0);
  FT_Face face = nullptr;
  Require(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bdf.bytes.data()),
                             static_cast<FT_Long>(bdf.bytes.size()), 0, &face) == 0);
  Require(FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0);
  std::vector<ExportMessage> ignored;
  const PixelFont pixels = PixelsOf(font, pitch, ignored);
  std::set<int> leftOut;
  for (const ExportMessage& message : bdf.messages) {
    if (message.severity == glyphdot::Severity::Error) leftOut.insert(message.code);
  }
  for (const PixelGlyph& glyph : pixels.glyphs) {
    if (leftOut.count(glyph.code) != 0) {
      Require(static_cast<long>(glyph.Width() + 7) / 8 * glyph.Height() > 0xFFFF);
      continue;
    }
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(glyph.code));
    Require(index != 0);
    Require(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::size_t set = 0;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        set += (bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column / 8] & (0x80u >> (column % 8))) != 0;
      }
    }
    Require(set == glyph.pixels.size());
    Require(static_cast<int>(face->glyph->advance.x >> 6) == glyph.advance);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

void CheckHeader(const ExportFont& font, const std::string& header) {
  std::size_t points = 0;
  for (const ExportGlyph& glyph : font.glyphs) points += glyph.points.size();
  Require(header.find("_POINT_COUNT " + std::to_string(points) + "\n") != std::string::npos);
  Require(header.rfind("#endif\n") == header.size() - 7);
}

void CheckHershey(const ExportFont& font, const ExportOutput& jhf) {
  if (jhf.bytes.empty()) return;  // nothing from 32 up
  const std::vector<glyphdot::fontimport::HersheyGlyph> read =
      glyphdot::fontimport::ParseHershey(jhf.bytes, "fuzz.jhf", 96);
  std::set<int> leftOut;
  for (const ExportMessage& message : jhf.messages) {
    if (message.severity == glyphdot::Severity::Error) leftOut.insert(message.code);
  }
  for (const ExportGlyph& glyph : font.glyphs) {
    if (glyph.code < 32 || leftOut.count(glyph.code) != 0) continue;
    const auto& strokes = read.at(static_cast<std::size_t>(glyph.code - 32)).strokes;
    std::size_t vertices = 0;
    for (const auto& stroke : strokes) vertices += stroke.size();
    Require(vertices == glyph.points.size());
  }
}

void CheckText(const ExportFont& font) {
  std::vector<std::string> lines(2);
  for (int c = ' '; c < 0x7f; ++c) lines[c < 'P' ? 0 : 1] += static_cast<char>(c);
  const glyphdot::TextLayout layout = glyphdot::LayOutText(font, lines);
  Require(layout.placed.size() == lines[0].size() + lines[1].size());
  std::size_t points = 0;
  for (std::size_t k = 0; k < layout.placed.size(); ++k) {
    const auto& placed = layout.placed[k];
    Require(placed.glyph == font.Glyph(placed.code));
    if (placed.glyph != nullptr) points += placed.glyph->points.size();
    if (k + 1 < layout.placed.size() && layout.placed[k + 1].baseline == placed.baseline) {
      Require(layout.placed[k + 1].x == placed.x + placed.advance);
    }
  }
  // Glyphs of thousands of points make an SVG of tens of megabytes, which says nothing more.
  if (points > 20000) return;
  const glyphdot::TextPicture picture = glyphdot::DrawText(font, lines, glyphdot::SheetFormat::Svg, 1);
  Require(!picture.problem);
  QXmlStreamReader xml(QString::fromUtf8(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size())));
  std::size_t circles = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    circles += xml.isStartElement() && xml.name() == QStringLiteral("circle");
  }
  Require(!xml.hasError());
  Require(circles == points);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // No display: the text is drawn on Qt's offscreen platform, as --text draws it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  return 0;
}

// The outputs are large strings made and dropped by the megabyte: a smaller quarantine than the
// load fuzzers' keeps the process within the fuzzer's memory limit.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:malloc_context_size=12"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::optional<int> pitch = data[0] < 128 ? std::nullopt : std::optional<int>(data[0] % 8 + 1);
  std::vector<GlyphFile> files;
  std::size_t start = 1;
  for (int k = 0; k < 128 && start <= size; ++k) {
    std::size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    if (end > start) files.push_back({k, "fuzz/" + std::to_string(k), {data + start, data + end}});
    start = end + 1;
  }
  const ExportFont font = FontOfFiles("fuzz", files);
  // A few bytes make a glyph of 16383 points ("#16383" and a line end: all of them (0, 0)), and
  // a folder of them exports tens of megabytes, whose memory the sanitizer's allocator keeps
  // from one input to the next: past 100,000 points, only the reading is fuzzed.
  std::size_t points = 0;
  for (const ExportGlyph& glyph : font.glyphs) points += glyph.points.size();
  if (points > 100000) return 0;
  CheckSvg(font, WriteSvgFont(font).bytes);
  CheckHershey(font, WriteHersheyFont(font));
  CheckText(font);
  // A folder of a few far-flung points on a fine lattice makes bitmaps of many megabytes, which
  // say nothing more and take the fuzzer past its memory.
  if (BitmapBytes(font, pitch) > (1L << 20)) return 0;
  const ExportOptions options{pitch};
  CheckBdf(font, WriteBdfFont(font, options), pitch);
  CheckHeader(font, WriteCHeader(font, options).bytes);
  return 0;
}
